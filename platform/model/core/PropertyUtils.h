#pragma once
// Property queries over collections of model objects.
//
// Numeric properties are those holding an integer or a real (booleans and texts are not).
// A user property is one stored on an object (Object::SetProperty). An intrinsic property is
// a built-in value of the object's class: for atoms "Atomic Number", "Formal Charge" and
// "Partial Charge". The class types passed to the name queries widen them from the objects
// to their ancestors of those types: an atom's molecule contributes its properties when
// Molecule is among the types.
//
// The numeric value of a named property for an object is, in this order: its own numeric user
// property, its intrinsic property of that name, or the numeric user property of the nearest
// ancestor that has one.
#include <cstdint>
#include <initializer_list>

#include "platform/mfc/Collections.h"
#include "platform/mfc/CString.h"

namespace Veltrane {

class BaseCollection;
class Object;
class TreeRoot;

// An array of class types.
class ClassTypeArray : public CArray<uint16_t, uint16_t> {
public:
    ClassTypeArray() = default;
    ClassTypeArray(std::initializer_list<uint16_t> types)
    {
        for (uint16_t t : types) Add(t);
    }
    bool Contains(uint16_t type) const;
};

class PropertyUtils {
public:
    // The numeric user property names of the objects (and of their ancestors of `types`), each
    // once, in the order first met; appended to `out` (names already there are not looked at).
    static void GetNumericUserPropertyNames(const BaseCollection& objects, const ClassTypeArray& types,
                                            CStringArray& out);
    // The same query as the dynamic-properties table answers it for a tree.
    static void GetNumericUserPropertyNamesFromDynamicPropertiesTable(const TreeRoot* root,
                                                                      const BaseCollection& objects,
                                                                      const ClassTypeArray& types, CStringArray& out);
    // The numeric intrinsic property names of the objects' classes (and of their ancestors of
    // `types`), each once, in the order first met; appended to `out`.
    static void GetNumericIntrinsicPropertyNames(const BaseCollection& objects, const ClassTypeArray& types,
                                                 CStringArray& out);
    // The intrinsic names of one class (empty for classes without any).
    static void GetIntrinsicPropertyNames(uint16_t classType, CStringArray& out);

    // The numeric value of a property for one object (see above); false when it has none.
    static bool GetNumericPropertyValue(const Object& object, const CString& name, double& value);
    // The smallest and largest value of the property over the objects; both are left untouched
    // when no object has it.
    static void GetMinMaxPropertyValues(const BaseCollection& objects, const CString& name, float& min, float& max);

    // Whether any object of `type` (any class for 0) below the root carries a user property.
    static bool HasUserProperties(const TreeRoot* root, uint16_t type);
    // The index of `name` in the list: the exact name, else the first that equals it without
    // regard to case; -1 when none does.
    static int FindPropertyIndex(const CStringArray& names, const CString& name);
};

} // namespace Veltrane
