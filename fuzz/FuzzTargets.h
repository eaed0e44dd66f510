#pragma once
// The bodies of the libFuzzer targets, shared with the test that replays their corpora. Each
// runs one input and aborts when a rule of the input rules is broken: a failed read that changed
// the document or gave no message, a read or command that left a non-finite or absurd
// coordinate, a view matrix with a NaN.
#include <cstddef>
#include <cstdint>

namespace FuzzTargets {

// Reads the input as a structure text of `format` ("pdb", "mol", "mol2", "smi").
void ReadStructure(const char* format, const uint8_t* data, size_t size);

// Reads the input as a CCP4 / MRC density map. A failed read must give a message and leave the
// document as it was; a read that succeeds must add one density map whose grid holds finite
// values and whose contour at its level has finite vertices.
void ReadMap(const uint8_t* data, size_t size);

// Makes a command from the input and runs it on a small document. The input is a script line
// "Keyword text" when it starts with a registered keyword; otherwise its first byte picks the
// keyword and the rest is the text.
void RunCommand(const uint8_t* data, size_t size);

// Reads the input as a DCD trajectory: once in memory (any atom count) and once through the
// trajectory import on a water document. A failed read must give a message and leave the
// document as it was; a read that succeeds must give whole, finite frames.
void ReadTrajectory(const uint8_t* data, size_t size);

// Settings the targets share: a short embedding bound, so that one input stays well under the
// fuzzer's time limit.
void Initialize();

} // namespace FuzzTargets
