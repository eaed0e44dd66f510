/*
 * Answers whether a collection agrees on one display property, so that a single value can stand
 * for all its objects. Each public test passes a getter, and a required type where the property
 * belongs to one class, to the IsCommon template, which does the walking and comparing. The
 * bond-order functions forward to AtomStyles, and the atom style test uses one of them to even out
 * styles before comparing.
 */
#include "styles/Styling.h"

#include "framework/detail/SharedValue.h"
#include "platform/model/core/Collections.h"
#include "platform/model/molecules/AtomStyles.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SolidSurface.h"

using Veltrane::Atom;

namespace Veltrane_Commands {
namespace Styling {

int FixAtomDisplayStyleShowBondOrder(int style) { return Veltrane::AtomStyles::ShowBondOrder(style); }
int FixAtomDisplayStyleHideBondOrder(int style) { return Veltrane::AtomStyles::HideBondOrder(style); }
bool CheckAtomDisplayStyleShowBondOrder(int style) { return Veltrane::AtomStyles::ShowsBondOrder(style); }

namespace {

// Whether every member gives the same value (members must be of `requiredType` unless it is 0);
// the value is the common one, or the default when there is none.
template <class Value, class Get>
bool IsCommon(const Veltrane::BaseCollection& objects, uint16_t requiredType, Value& value, Get get)
{
    // Reset first, so that each early return below leaves 0, 0.0 or false rather than the caller's
    // old value.
    value = Value();
    detail::SharedValue<Value> common;
    for (int i = 0, n = objects.GetSize(); i < n; ++i) {
        const Veltrane::Object* object = objects.GetAt(i);
        // The type test must come before the getter runs, since the getters cast the object
        // without checking it. One null or foreign member makes the whole answer false.
        if (!object || (requiredType && !object->IsA(requiredType))) return false;
        common.Take(get(*object));
        // The first differing value settles the answer, so the rest of the collection is not
        // visited.
        if (!common.shared) return false;
    }
    if (common.shared) value = common.value;
    return common.shared;
}

} // namespace

bool IsStyleDefined(const Veltrane::BaseCollection& objects, int& style)
{
    return IsCommon(objects, 0, style, [](const Veltrane::Object& o) { return o.GetDisplayStyle(); });
}

bool IsAtomStyleDefined(const Veltrane::BaseCollection& objects, int& style)
{
    // Styles 1 and 6 differ only in bond orders, so a mix of them counts as common and gives 1.
    return IsCommon(objects, Atom::classType, style,
                    [](const Veltrane::Object& o) { return FixAtomDisplayStyleShowBondOrder(o.GetDisplayStyle()); });
}

bool IsAtomBallSizeDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, Atom::classType, value,
                    [](const Veltrane::Object& o) { return Veltrane::ModelCast<Atom>(&o)->GetBallSize(); });
}

bool IsAtomCPKScaleDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, Atom::classType, value,
                    [](const Veltrane::Object& o) { return Veltrane::ModelCast<Atom>(&o)->GetCPKScale(); });
}

bool IsAtomStickRadiusDefined(const Veltrane::BaseCollection& objects, float& value)
{
    return IsCommon(objects, Atom::classType, value,
                    [](const Veltrane::Object& o) { return Veltrane::ModelCast<Atom>(&o)->GetStickRadius(); });
}

bool IsSurfaceDisplayAsWireMeshDefined(const Veltrane::BaseCollection& objects, bool& flag)
{
    return IsCommon(objects, Veltrane::SolidSurface::classType, flag, [](const Veltrane::Object& o) {
        // The static_cast relies on IsCommon having checked classType for this object.
        return static_cast<const Veltrane::SolidSurface&>(o).GetDisplayAsWireMesh();
    });
}

} // namespace Styling
} // namespace Veltrane_Commands
