/*
 * Answers which numeric properties a set of objects offers and what values they hold. The name
 * queries share one walk over the objects and their ancestors of chosen classes, and pass what
 * they find through a filter that drops repeats. The value queries all rest on
 * GetNumericPropertyValue, which sets the order in which sources are tried. Values travel as
 * double, and only the range query narrows them to float at its end.
 */
#include "platform/model/core/PropertyUtils.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/model/core/Collections.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/Object.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/core/Iterators.h"

namespace Veltrane {

namespace {

const char* const kAtomicNumber = "Atomic Number";
const char* const kFormalCharge = "Formal Charge";
const char* const kPartialCharge = "Partial Charge";

// Leaves `out` alone when the value is neither integer nor real, so callers must look at the
// result before using it.
bool NumericValue(const PropertyValue& value, double& out)
{
    if (const long* l = std::get_if<long>(&value)) {
        out = double(*l);
        return true;
    }
    if (const double* d = std::get_if<double>(&value)) {
        out = *d;
        return true;
    }
    return false;
}

bool NumericUserValue(const Object& object, const CString& name, double& value)
{
    const Property* p = object.FindProperty(name);
    return p && NumericValue(p->value, value);
}

// The class test comes before the cast because the cast itself checks nothing; `value` is written
// only when one of the three names matches exactly.
bool IntrinsicValue(const Object& object, const CString& name, double& value)
{
    if (!object.IsA(Atom::classType)) return false;
    const Atom& atom = static_cast<const Atom&>(object);
    if (name == kAtomicNumber) value = atom.GetAtomicNumber();
    else if (name == kFormalCharge) value = atom.GetFormalCharge();
    else if (name == kPartialCharge) value = atom.GetPartialCharge();
    else return false;
    return true;
}

// Appends each name once, in the order first met.
class UniqueAppender {
public:
    explicit UniqueAppender(CStringArray& out) : out_(out) {}
    // Up to 16 distinct names are found by plain comparison. The 17th moves them all into the hash
    // set, and from then on only the set is asked, because it is no longer empty.
    void Add(const CString& name)
    {
        // The same few names come once per object: while they are few, comparing finds them.
        if (seen_.empty()) {
            for (const CString& added : few_)
                if (added == name) return;
            if (few_.size() < 16) {
                few_.push_back(name);
                out_.Add(name);
                return;
            }
            for (const CString& added : few_) seen_.insert(added.str());
        }
        // insert reports whether the name was new, so one lookup both tests and records it.
        if (seen_.insert(name.str()).second) out_.Add(name);
    }

private:
    CStringArray& out_;
    std::vector<CString> few_;
    std::unordered_set<std::string> seen_;
};

// Calls fn for each object and for each of its ancestors whose class is among `types`.
template <class Fn>
void ForObjectsAndTypedAncestors(const BaseCollection& objects, const ClassTypeArray& types, Fn fn)
{
    // Starting at null also suits objects without a parent: they compare equal to it and have no
    // ancestors to walk.
    const Object* lastParent = nullptr;
    for (int i = 0; i < objects.GetSize(); ++i) {
        const Object* object = objects.GetAt(i);
        if (!object) continue;
        fn(*object);
        if (types.IsEmpty()) continue;
        // Siblings share their ancestors: those of the object before were given to fn already.
        if (object->GetParent() == lastParent) continue;
        // Only runs of neighbours with the same parent are cut short. For parents P, P, Q, P the
        // ancestors of P are walked twice, so `fn` has to tolerate being given the same ancestor
        // again.
        lastParent = object->GetParent();
        for (const Object* a = object->GetParent(); a; a = a->GetParent())
            for (uint16_t t : types)
                if (a->IsA(t)) {
                    fn(*a);
                    // An ancestor that matches several of the types is still handed over once per
                    // walk.
                    break;
                }
    }
}

} // namespace

bool ClassTypeArray::Contains(uint16_t type) const
{
    for (uint16_t t : *this)
        if (t == type) return true;
    return false;
}

void PropertyUtils::GetNumericUserPropertyNames(const BaseCollection& objects, const ClassTypeArray& types,
                                                CStringArray& out)
{
    UniqueAppender names(out);
    ForObjectsAndTypedAncestors(objects, types, [&](const Object& o) {
        double ignored;
        for (const Property& p : o.GetProperties())
            if (NumericValue(p.value, ignored)) names.Add(p.name);
    });
}

void PropertyUtils::GetNumericUserPropertyNamesFromDynamicPropertiesTable(const TreeRoot*, const BaseCollection& objects,
                                                                          const ClassTypeArray& types, CStringArray& out)
{
    GetNumericUserPropertyNames(objects, types, out);
}

void PropertyUtils::GetIntrinsicPropertyNames(uint16_t classType, CStringArray& out)
{
    // Classes derived from Atom get the names too, which agrees with the IsA test in
    // IntrinsicValue.
    if (!ClassRegistry::IsDerived(classType, Atom::classType)) return;
    out.Add(kAtomicNumber);
    out.Add(kFormalCharge);
    out.Add(kPartialCharge);
}

void PropertyUtils::GetNumericIntrinsicPropertyNames(const BaseCollection& objects, const ClassTypeArray& types,
                                                     CStringArray& out)
{
    UniqueAppender names(out);
    // Intrinsic names depend on the class alone, so each class is asked once however many objects
    // have it. The extra slot takes class numbers at or above Count, which keeps the index in
    // range.
    std::vector<bool> classesSeen(ClassTypes::Count + 1u, false);
    ForObjectsAndTypedAncestors(objects, types, [&](const Object& o) {
        const size_t type = std::min<size_t>(o.GetClassType(), ClassTypes::Count);
        if (classesSeen[type]) return;
        classesSeen[type] = true;
        CStringArray own;
        GetIntrinsicPropertyNames(o.GetClassType(), own);
        for (const CString& name : own) names.Add(name);
    });
}

bool PropertyUtils::GetNumericPropertyValue(const Object& object, const CString& name, double& value)
{
    // A user property hides the intrinsic one only if it is numeric: an atom with a text property
    // "Formal Charge" still yields its built-in charge.
    if (NumericUserValue(object, name, value) || IntrinsicValue(object, name, value)) return true;
    // Ancestors are asked for user properties only, and a non-numeric one does not end the climb.
    for (const Object* a = object.GetParent(); a; a = a->GetParent())
        if (NumericUserValue(*a, name, value)) return true;
    return false;
}

void PropertyUtils::GetMinMaxPropertyValues(const BaseCollection& objects, const CString& name, float& min, float& max)
{
    bool any = false;
    double low = 0.0, high = 0.0;
    for (int i = 0; i < objects.GetSize(); ++i) {
        const Object* object = objects.GetAt(i);
        double v;
        // NaN has to be skipped: every comparison with it is false, so as the first value it would
        // stay in both bounds. The values 3, NaN, 1 give 1 and 3.
        if (!object || !GetNumericPropertyValue(*object, name, v) || std::isnan(v)) continue;
        if (!any || v < low) low = v;
        if (!any || v > high) high = v;
        any = true;
    }
    if (!any) return;
    min = float(low);
    max = float(high);
}

bool PropertyUtils::HasUserProperties(const TreeRoot* root, uint16_t type)
{
    if (!root) return false;
    const TreeNode* top = root;
    // The root is tested by itself ahead of the walk over its descendants, so properties on the
    // root count as well.
    if ((type == 0 || top->IsA(type)) && !top->GetProperties().empty()) return true;
    for (const TreeNode* node : Descendants<TreeNode>(top))
        if ((type == 0 || node->IsA(type)) && !node->GetProperties().empty()) return true;
    return false;
}

int PropertyUtils::FindPropertyIndex(const CStringArray& names, const CString& name)
{
    // Two passes let an exact match win over an earlier one that differs in case: in "charge",
    // "Charge" the name "Charge" gives 1, while "CHARGE" gives 0.
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i] == name) return i;
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i].CompareNoCase(name) == 0) return i;
    return -1;
}

} // namespace Veltrane
