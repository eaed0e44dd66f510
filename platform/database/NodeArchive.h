#pragma once
// The one stored form of model nodes, shared by offline records (SubtreeArchive), document
// archives (ChemDoc::Serialize, the clipboard) and selection copies (CopyTools).
//
// A forest is written as: a class table (u16 count; each entry a text: the class name), a u32
// record count, then one record per node in tree order. Each record is framed by its u32 body
// length, so that a reader bounds every field of a record by its frame and skips fields a later
// writer appended. A record body: class code (u16, index into the class table), parent record
// index (i32, -1 for a top), label, numeric ID (i32), display style (i32), colour (RGBA bytes),
// state byte (1 selected, 2 hidden, 4 visibility locked, 8 expanded, 16 no monitor input),
// deactivation count (i16), properties (u32 count; each: name, kind byte 0 bool / 1 integer /
// 2 real / 3 text, value, flags i32, shown byte), then the fields of the node's class (see
// docs/document-archive.md). Numbers are little-endian; texts are a u32 length and bytes;
// reals are IEEE doubles or floats and must be finite. References to other nodes (bond ends,
// group members, monitored items, surface atoms, a callout's target) are a byte (1: a record
// index of this forest, 0: an object number outside it) and a u32.
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

namespace Veltrane {
class Object;
class TreeNode;
}

namespace OstrelDatabase {

class NodeArchive {
public:
    struct WriteOptions {
        // Subtrees topped by a node of a class the form does not keep: left out, or the whole
        // write refused.
        bool skipUnkept = false;
        // Whether the selection state is written (a copy that must come out unselected: false).
        bool keepSelection = true;
        // When given, only the nodes it accepts are written (their descendants are still
        // visited); a written node's parent record is its nearest written ancestor.
        bool (*include)(const Veltrane::TreeNode*, void*) = nullptr;
        void* includeData = nullptr;
    };
    struct ReadOptions {
        // References to objects outside the forest: resolved by object number among the live
        // objects (an offline record coming back into its own document), or dropped (a document
        // read from outside).
        bool resolveOutside = true;
    };

    // Appends the forest of `tops` (each with its subtree) to `out`; false, with `out` as it was
    // and a message in `error`, when a node of a class the form does not keep is met (unless
    // skipped) or a bond has an end outside the written nodes.
    static bool Write(const std::vector<const Veltrane::TreeNode*>& tops, std::string& out, const WriteOptions& options,
                      CString* error = nullptr);
    // Reads one forest from `bytes` starting at `pos` (moved past it on success). The tops come
    // back detached, owned by the caller, in order. All or nothing: false, with nothing made,
    // `pos` unchanged and a message, when the bytes are not a complete forest.
    static bool Read(const std::string& bytes, size_t& pos, std::vector<std::unique_ptr<Veltrane::TreeNode>>& tops,
                     const ReadOptions& options, CString& error);

    // An object's label and properties alone (the tree root of a document), in the record's form.
    static void WriteLabelAndProperties(const Veltrane::Object& object, std::string& out);
    // Gives them to `object` (its other properties stay); false, with the object unchanged, when
    // the bytes do not hold them.
    static bool ReadLabelAndProperties(const std::string& bytes, size_t& pos, Veltrane::Object& object,
                                       CString& error);

    // Whether the form keeps nodes of this class.
    static bool IsKeptClass(unsigned short classType);
};

} // namespace OstrelDatabase
