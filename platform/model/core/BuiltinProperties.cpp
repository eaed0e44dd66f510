/*
 * Translates between named object state and text. Find turns a name and the object's class into a
 * Kind, and IsBuiltin, Get and Set all go through it, so they agree on which names an object has.
 * Get and Set then switch on the Kind and call the object's own accessors. A new property needs an
 * entry in the enum, in Find and in both switches.
 */
#include "platform/model/core/BuiltinProperties.h"

#include <cmath>
#include <string_view>

#include "platform/model/core/Object.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane::BuiltinProperties {

namespace {

enum class Kind { None, Label, Id, Index, Class, Visible, Selected, Element, AtomicNumber, FormalCharge, PartialCharge };

// Picks by first letter, then checks the class before comparing names, so "Element" on an object
// that is not an atom gives None. Matching is case-sensitive: "visible" is not "Visible".
Kind Find(const Object& object, const CString& text)
{
    const std::string_view name(text.str());
    // Must come before name[0], which is undefined for an empty view.
    if (name.empty()) return Kind::None;
    switch (name[0]) {
    case 'l': return name == "label" ? Kind::Label : Kind::None;
    case 'i': return name == "id" ? Kind::Id : name == "index" ? Kind::Index : Kind::None;
    case 'c': return name == "class" ? Kind::Class : Kind::None;
    case 'V':
    case 'S':
        if (!object.IsA(TreeNode::classType)) return Kind::None;
        return name == "Visible" ? Kind::Visible : name == "Selected" ? Kind::Selected : Kind::None;
    case 'E':
    case 'A':
    case 'F':
    case 'P':
        if (!object.IsA(Atom::classType)) return Kind::None;
        if (name == "Element") return Kind::Element;
        if (name == "Atomic Number") return Kind::AtomicNumber;
        if (name == "Formal Charge") return Kind::FormalCharge;
        if (name == "Partial Charge") return Kind::PartialCharge;
        return Kind::None;
    default: return Kind::None;
    }
}

CString FromInt(long value)
{
    CString s;
    s.Format("%ld", value);
    return s;
}

CString FromReal(double value)
{
    CString s;
    // Fifteen significant digits print 0.1 as "0.1", where seventeen would give
    // "0.10000000000000001".
    s.Format("%.15g", value);
    return s;
}

} // namespace

bool IsBuiltin(const Object& object, const CString& name) { return Find(object, name) != Kind::None; }

bool Get(const Object& object, const CString& name, CString& text)
{
    // Either cast may give null. The cases that use node or atom unchecked are reached only after
    // Find has tested the class; "index" exists for every object and so tests node itself.
    const TreeNode* node = ModelCast<TreeNode>(&object);
    const Atom* atom = ModelCast<Atom>(&object);
    switch (Find(object, name)) {
    case Kind::None: return false;
    case Kind::Label: text = object.GetLabel(); return true;
    case Kind::Id: text = FromInt(object.GetID()); return true;
    case Kind::Index: text = FromInt(node ? node->GetIndex() : -1); return true;
    case Kind::Class: text = object.GetCommonName(); return true;
    case Kind::Visible: text = node->IsVisible() ? "true" : "false"; return true;
    case Kind::Selected: text = node->IsSelected() ? "true" : "false"; return true;
    case Kind::Element: text = atom->GetElementSymbol(); return true;
    case Kind::AtomicNumber: text = FromInt(atom->GetAtomicNumber()); return true;
    case Kind::FormalCharge: text = FromInt(atom->GetFormalCharge()); return true;
    case Kind::PartialCharge: text = FromReal(atom->GetPartialCharge()); return true;
    }
    return false;
}

bool Set(Object& object, const CString& name, const CString& text)
{
    TreeNode* node = ModelCast<TreeNode>(&object);
    Atom* atom = ModelCast<Atom>(&object);
    int i = 0;
    double d = 0;
    bool b = false;
    switch (Find(object, name)) {
    case Kind::None:
    case Kind::Index:
    case Kind::Class: return false;
    case Kind::Label: object.SetLabel(text); return true;
    case Kind::Id:
        // Converting before assigning leaves the object unchanged when the text is not a number;
        // the other converted properties follow the same order.
        if (!StringUtils::StringToInteger(text, i)) return false;
        object.SetID(i);
        return true;
    case Kind::Visible:
        if (!StringUtils::StringToBoolean(text, b)) return false;
        if (b) node->SetVisible(true);
        else node->SetInvisible(true);
        return true;
    case Kind::Selected:
        if (!StringUtils::StringToBoolean(text, b)) return false;
        if (b) node->Select(true);
        else node->UnSelect(true);
        return true;
    // The atom decides whether the symbol is acceptable, and its answer is passed on.
    case Kind::Element: return atom->ChangeElement(text);
    case Kind::AtomicNumber:
        if (!StringUtils::StringToInteger(text, i)) return false;
        return atom->SetAtomicNumber(i);
    case Kind::FormalCharge:
        // Both limits are allowed: "-15" and "15" are set, "16" is refused. The range is tested
        // only after a successful conversion.
        if (!StringUtils::StringToInteger(text, i) || i < -15 || i > 15) return false;
        atom->SetFormalCharge(i);
        return true;
    case Kind::PartialCharge:
        // Keeps infinities and NaN out of the atom, even if the conversion accepts them.
        if (!StringUtils::StringToReal(text, d) || !std::isfinite(d)) return false;
        atom->SetPartialCharge(d);
        return true;
    }
    return false;
}

} // namespace Veltrane::BuiltinProperties
