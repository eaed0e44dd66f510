// Script readers for the sketch commands, which are built only by their typed constructors.
// Grammars: docs/host-adapters.md.
#include <charconv>
#include <cstdint>
#include <string>

#include "editing/CmdSketchAtom.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "platform/model/molecules/Molecule.h"

namespace VhostAdapters {

namespace {

using Geometry::Point3d;
using Veltrane::Atom;
using Veltrane::Atom3d;
using Veltrane::Bond;
using Veltrane_Commands::detail::TextReader;

// Coordinates beyond this many angstrom from the origin are refused.
constexpr double MaxCoordinate = 1e6;
// Defaults of the optional words: a single bond, atoms drawn as lines.
constexpr int DefaultBondType = Bond::Single;
constexpr int DefaultDisplayStyle = Atom::StyleLine;

bool ReadPosition(TextReader& in, Point3d& point)
{
    return in.Real(point.x, -MaxCoordinate, MaxCoordinate) && in.Real(point.y, -MaxCoordinate, MaxCoordinate) &&
           in.Real(point.z, -MaxCoordinate, MaxCoordinate);
}

// ATOM: a decimal object number, or a 64-bit object id in hexadecimal after "0x" (as vhost's
// `.let` names print it). `atom` is the 3D atom it names now, or null when it names none: the
// command is still made and its run fails, as for an atom deleted after the command was made.
bool ReadAtom(TextReader& in, Atom3d*& atom)
{
    CString word;
    if (!in.Word(word)) return false;
    const std::string& text = word.str();
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    uint32_t number = 0;
    if (hex) {
        uint64_t id = 0;
        const auto parsed = std::from_chars(first, last, id, 16);
        if (parsed.ec != std::errc() || parsed.ptr != last) return false;
        number = uint32_t(id >> 32);   // the object-number half of the id
    } else {
        const auto parsed = std::from_chars(first, last, number, 10);
        if (parsed.ec != std::errc() || parsed.ptr != last) return false;
    }
    if (number == 0) return false;
    atom = Veltrane::ModelCast<Atom3d>(Veltrane::Base::GetObjectA(number));
    return true;
}

// An optional integer within [min, max]: absent leaves `value` as it is.
bool ReadOptional(TextReader& in, int& value, int min, int max) { return in.AtEnd() || in.Integer(value, min, max); }

bool ReadBondType(TextReader& in, int& type)
{
    return ReadOptional(in, type, Bond::Unknown, Bond::Pseudo) && Bond::IsBondType(type);
}

} // namespace

// CreateAtom ELEMENT X Y Z [HYBRIDIZATION [STYLE]]
Veltrane::Command* ReadCreateAtom(const char* text)
{
    TextReader in(text);
    CString element;
    Point3d position;
    int hybridization = Atom::HybridizationUnknown, style = DefaultDisplayStyle;
    if (!in.Word(element) || !ReadPosition(in, position)) return nullptr;
    if (!ReadOptional(in, hybridization, Atom::HybridizationUnknown, Atom::MaxHybridizationType)) return nullptr;
    if (!ReadOptional(in, style, Atom::StyleNone, Atom::StyleScaledBallAndStickSingle) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdCreateAtom(position, element, hybridization, style);
}

// SketchAtom ATOM ELEMENT X Y Z [BONDTYPE]
Veltrane::Command* ReadSketchAtom(const char* text)
{
    TextReader in(text);
    Atom3d* from = nullptr;
    CString element;
    Point3d target;
    int bondType = DefaultBondType;
    if (!ReadAtom(in, from) || !in.Word(element) || !ReadPosition(in, target)) return nullptr;
    if (!ReadBondType(in, bondType) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdSketchAtom(from, target, element, bondType);
}

// SketchBond ATOM ATOM [BONDTYPE]
Veltrane::Command* ReadSketchBond(const char* text)
{
    TextReader in(text);
    Atom3d* first = nullptr;
    Atom3d* second = nullptr;
    int bondType = DefaultBondType;
    if (!ReadAtom(in, first) || !ReadAtom(in, second)) return nullptr;
    if (!ReadBondType(in, bondType) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdSketchBond(first, second, bondType);
}

} // namespace VhostAdapters
