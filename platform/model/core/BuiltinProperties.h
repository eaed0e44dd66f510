#pragma once
// Built-in properties: values that every object of a class has as part of its state, read and
// written by name as text (Object::GetPropertyAsString, Object::SetPropertyFromString) beside the
// user properties stored on the object. A built-in name always means the built-in value.
//
//   every object   "label" (text), "id" (integer: the numeric ID), "index" (read-only: the
//                  position among the parent's children, -1 without parent), "class" (read-only:
//                  the class name)
//   tree nodes     "Visible", "Selected" (booleans; setting acts on the node and its subtree)
//   atoms          "Element" (symbol), "Atomic Number", "Formal Charge" (integers),
//                  "Partial Charge" (real)
#include "platform/mfc/CString.h"

namespace Veltrane {

class Object;

namespace BuiltinProperties {

// Whether `name` is a built-in property of the object.
bool IsBuiltin(const Object& object, const CString& name);
// The value as text; false when the name is not built in for the object.
bool Get(const Object& object, const CString& name, CString& text);
// Sets the value from text: false when the property is read-only or the text does not convert
// (the object is then unchanged). Only for names that are built in for the object.
bool Set(Object& object, const CString& name, const CString& text);

} // namespace BuiltinProperties
} // namespace Veltrane
