// Script readers for the sketch commands, which are built only by their typed constructors.
// Grammars: docs/host-adapters.md.
#include <charconv>
#include <cstdint>
#include <string>

#include "editing/CmdChangeBondType.h"
#include "editing/CmdChangeElement.h"
#include "editing/CmdSketchAtom.h"
#include "editing/CmdSprout.h"
#include "editing/CmdTorsion.h"
#include "framework/detail/TextReader.h"
#include "host/adapters/Adapters.h"
#include "host/adapters/ObjectWords.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/MoleculeTools.h"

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
    uint32_t number = 0;
    if (!ReadObjectNumber(in, number)) return false;
    atom = Veltrane::ModelCast<Atom3d>(Veltrane::Base::GetObjectA(number));
    return true;
}

// An optional integer within [min, max]: absent leaves `value` as it is.
bool ReadOptional(TextReader& in, int& value, int min, int max) { return in.AtEnd() || in.Integer(value, min, max); }

bool ReadBondType(TextReader& in, int& type)
{
    return ReadOptional(in, type, Bond::Unknown, Bond::MetalPiDelocalized) && Bond::IsBondType(type);
}

// FROM: an object word, or "-" for none (a free chain or ring in a new molecule). An object
// word that names nothing now also gives none.
bool ReadFromObject(TextReader& in, Veltrane::Object*& object)
{
    object = nullptr;
    if (in.Accept("-")) return true;
    uint32_t number = 0;
    if (!ReadObjectNumber(in, number)) return false;
    object = Veltrane::ModelCast<Veltrane::Object>(Veltrane::Base::GetObjectA(number));
    return true;
}

// COUNT X1 Y1 Z1 X2 Y2 Z2 [FLAG [STYLE]] of the chain and ring lines.
struct DrawWords {
    int count = 0;
    Point3d start, end;
    int flag = 0;
    int style = DefaultDisplayStyle;
};

bool ReadDrawWords(TextReader& in, DrawWords& words, int minCount, int maxCount)
{
    return in.Integer(words.count, minCount, maxCount) && ReadPosition(in, words.start) && ReadPosition(in, words.end) &&
           ReadOptional(in, words.flag, 0, 1) && ReadOptional(in, words.style, Atom::StyleNone, Atom::StyleScaledBallAndStickSingle) &&
           in.AtEnd();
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

// SproutAtom ATOM [ELEMENT [BONDTYPE]]
Veltrane::Command* ReadSproutAtom(const char* text)
{
    TextReader in(text);
    Atom3d* from = nullptr;
    CString element = "C";
    int bondType = DefaultBondType;
    if (!ReadAtom(in, from)) return nullptr;
    if (!in.AtEnd() && !in.Word(element)) return nullptr;
    if (!ReadBondType(in, bondType) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdSproutAtom(from, element, bondType);
}

// SproutChain FROM COUNT X1 Y1 Z1 X2 Y2 Z2 [FIT [STYLE]]
Veltrane::Command* ReadSproutChain(const char* text)
{
    TextReader in(text);
    Veltrane::Object* from = nullptr;
    DrawWords words;
    if (!ReadFromObject(in, from) || !ReadDrawWords(in, words, 1, Atom3d::MaxChainAtoms)) return nullptr;
    Veltrane::OrdCollection none;
    return new Veltrane_Commands::CmdSproutChain(from, none, words.start, words.end, words.count, words.flag, words.style, 0);
}

// SproutRing FROM SIZE X1 Y1 Z1 X2 Y2 Z2 [UNSATURATED [STYLE]]
Veltrane::Command* ReadSproutRing(const char* text)
{
    TextReader in(text);
    Veltrane::Object* from = nullptr;
    DrawWords words;
    if (!ReadFromObject(in, from) || !ReadDrawWords(in, words, 3, Atom3d::MaxRingAtoms)) return nullptr;
    Veltrane::OrdCollection none;
    return new Veltrane_Commands::CmdSproutRing(from, none, words.start, words.end, words.count, words.flag, words.style);
}

// ChangeElement ELEMENT
Veltrane::Command* ReadChangeElement(const char* text)
{
    TextReader in(text);
    CString element;
    if (!in.Word(element) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdChangeElement(element);
}

// ChangeBondType BONDTYPE (0 steps through the cycle)
Veltrane::Command* ReadChangeBondType(const char* text)
{
    TextReader in(text);
    int bondType = 0;
    if (!in.Integer(bondType, Bond::Unknown, Bond::MetalPiDelocalized) || !Bond::IsBondType(bondType) || !in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdChangeBondType(bondType);
}

// ChangeFormalCharge NUMERATOR [DENOMINATOR [absolute]]
Veltrane::Command* ReadChangeFormalCharge(const char* text)
{
    TextReader in(text);
    int numerator = 0, denominator = 1;
    if (!in.Integer(numerator, -Atom::MaxFormalCharge, Atom::MaxFormalCharge)) return nullptr;
    if (in.AtEnd()) return new Veltrane_Commands::CmdChangeFormalCharge(numerator);
    if (!in.Integer(denominator, 1, 255)) return nullptr;
    const bool absolute = in.Accept("absolute");
    if (!in.AtEnd()) return nullptr;
    return new Veltrane_Commands::CmdChangeFormalCharge(numerator, denominator, absolute);
}

// Torsion ATOM ATOM ANGLE: turns the side of the second atom about their bond by ANGLE degrees, so
// that every dihedral X-ATOM-ATOM-Y changes by ANGLE. Null when the atoms are not bonded, the bond
// lies in a ring, or the angle is not a finite number.
Veltrane::Command* ReadTorsion(const char* text)
{
    TextReader in(text);
    Atom3d* near = nullptr;
    Atom3d* far = nullptr;
    double angle = 0.0;
    if (!ReadAtom(in, near) || !ReadAtom(in, far) || !in.Real(angle) || !in.AtEnd() || !near || !far) return nullptr;
    const std::vector<Atom*> side = Veltrane::MoleculeTools::AtomsBeyondBond(near, far);
    if (side.empty()) return nullptr;
    Veltrane::OIV::Array objects;
    for (Atom* atom : side) objects.Add(atom);
    return new Veltrane_Commands::CmdTorsion(far->GetXYZ() - near->GetXYZ(), far->GetXYZ(), objects, angle);
}

} // namespace VhostAdapters
