#include "styles/Styling.h"

#include "platform/model/Collections.h"
#include "platform/model/Molecule.h"

using Veltrane::Atom;

namespace Veltrane_Commands {
namespace Styling {

int FixAtomDisplayStyleShowBondOrder(int style)
{
    switch (style) {
    case Atom::StyleLineSingle: return Atom::StyleLine;
    case Atom::StyleStickSingle: return Atom::StyleStick;
    case Atom::StyleBallAndStickSingle: return Atom::StyleBallAndStick;
    case Atom::StyleScaledBallAndStickSingle: return Atom::StyleScaledBallAndStick;
    default: return style;
    }
}

int FixAtomDisplayStyleHideBondOrder(int style)
{
    switch (style) {
    case Atom::StyleLine: return Atom::StyleLineSingle;
    case Atom::StyleStick: return Atom::StyleStickSingle;
    case Atom::StyleBallAndStick: return Atom::StyleBallAndStickSingle;
    case Atom::StyleScaledBallAndStick: return Atom::StyleScaledBallAndStickSingle;
    default: return style;
    }
}

bool CheckAtomDisplayStyleShowBondOrder(int style)
{
    return style != Atom::StyleLineSingle && style != Atom::StyleStickSingle &&
           style != Atom::StyleBallAndStickSingle && style != Atom::StyleScaledBallAndStickSingle;
}

namespace {

// Whether every member gives the same value (members must be atoms when `atomsOnly`); the
// value is the common one, or the default when there is none.
template <class Value, class Get>
bool IsCommon(const Veltrane::BaseCollection& objects, bool atomsOnly, Value& value, Get get)
{
    value = Value();
    const int n = objects.GetSize();
    if (n == 0) return false;
    Value first = Value();
    for (int i = 0; i < n; ++i) {
        const Veltrane::Object* object = objects.GetAt(i);
        if (!object || (atomsOnly && !object->IsA(Atom::classType))) return false;
        const Value v = get(*object);
        if (i == 0) first = v;
        else if (!(v == first)) return false;
    }
    value = first;
    return true;
}

const Atom& AsAtom(const Veltrane::Object& object) { return static_cast<const Atom&>(object); }

} // namespace

bool IsStyleDefined(const Veltrane::BaseCollection& objects, int& style)
{
    return IsCommon(objects, false, style, [](const Veltrane::Object& o) { return o.GetDisplayStyle(); });
}

bool IsAtomStyleDefined(const Veltrane::BaseCollection& objects, int& style)
{
    return IsCommon(objects, true, style,
                    [](const Veltrane::Object& o) { return FixAtomDisplayStyleShowBondOrder(o.GetDisplayStyle()); });
}

bool IsAtomBallSizeDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, true, value, [](const Veltrane::Object& o) { return AsAtom(o).GetBallSize(); });
}

bool IsAtomCPKScaleDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, true, value, [](const Veltrane::Object& o) { return AsAtom(o).GetCPKScale(); });
}

bool IsAtomStickRadiusDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, true, value, [](const Veltrane::Object& o) { return AsAtom(o).GetStickRadius(); });
}

} // namespace Styling
} // namespace Veltrane_Commands
