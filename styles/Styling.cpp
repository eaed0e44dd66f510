#include "styles/Styling.h"

#include "platform/model/core/Collections.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SolidSurface.h"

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

// Whether every member gives the same value (members must be of `requiredType` unless it is 0);
// the value is the common one, or the default when there is none.
template <class Value, class Get>
bool IsCommon(const Veltrane::BaseCollection& objects, uint16_t requiredType, Value& value, Get get)
{
    value = Value();
    const int n = objects.GetSize();
    if (n == 0) return false;
    Value first = Value();
    for (int i = 0; i < n; ++i) {
        const Veltrane::Object* object = objects.GetAt(i);
        if (!object || (requiredType && !object->IsA(requiredType))) return false;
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
    return IsCommon(objects, 0, style, [](const Veltrane::Object& o) { return o.GetDisplayStyle(); });
}

bool IsAtomStyleDefined(const Veltrane::BaseCollection& objects, int& style)
{
    return IsCommon(objects, Atom::classType, style,
                    [](const Veltrane::Object& o) { return FixAtomDisplayStyleShowBondOrder(o.GetDisplayStyle()); });
}

bool IsAtomBallSizeDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, Atom::classType, value, [](const Veltrane::Object& o) { return AsAtom(o).GetBallSize(); });
}

bool IsAtomCPKScaleDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, Atom::classType, value, [](const Veltrane::Object& o) { return AsAtom(o).GetCPKScale(); });
}

bool IsAtomStickRadiusDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, Atom::classType, value, [](const Veltrane::Object& o) { return AsAtom(o).GetStickRadius(); });
}

bool IsSurfaceDisplayAsWireMeshDefined(const Veltrane::BaseCollection& objects, bool& flag)
{
    return IsCommon(objects, Veltrane::SolidSurface::classType, flag, [](const Veltrane::Object& o) {
        return static_cast<const Veltrane::SolidSurface&>(o).GetDisplayAsWireMesh();
    });
}

} // namespace Styling
} // namespace Veltrane_Commands
