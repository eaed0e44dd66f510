#include "properties/CmdProperty.h"

#include <memory>
#include <sstream>
#include <string>

#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/ObjectSelector.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/utils/StringUtils.h"

using namespace Veltrane;

namespace Veltrane_Commands {

// ---------------------------------------------------------------- CmdProperty

CmdProperty::CmdProperty(const CString& path, bool access) : specification_(path), access_(access) {}

CmdProperty::~CmdProperty() = default;

void CmdProperty::GetIdentifiedObjects(const TreeRoot* root, BaseCollection& out) const
{
    objects_.GetObjects(root, out);
}

bool CmdProperty::IdentifyObjects(const TreeRoot& root)
{
    const std::string& text = specification_.str();
    const size_t colon = text.find(':');
    NamedProperty property;
    if (colon != std::string::npos) {
        CString propertyText(text.substr(colon + 1));
        propertyText.Trim();
        property.Parse(propertyText);
    }
    propertyName_ = property.GetName();
    propertyValue_ = property.GetValue();
    if (colon == std::string::npos) return false;

    std::vector<CString> steps;
    std::istringstream in(text.substr(0, colon));
    while (!in.eof() && !in.fail()) {
        CString field = StringUtils::ExtractString(in, ';');
        if (in.fail()) break;
        field.TrimRight();
        steps.push_back(field);
    }
    if (steps.empty()) return false;

    OrdCollection current;
    current.Add(const_cast<TreeRoot*>(&root));
    for (const CString& step : steps) {
        OrdCollection next;
        if (!ObjectSelector(step).GetObjects(current, next)) return false;
        current = next;
        if (current.GetSize() == 0) return false;
    }
    return objects_.AddObjects(current) != 0;
}

bool CmdProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    if (objects_.IsEmpty()) IdentifyObjects(*root);
    if (!access_) return true;
    return AccessProperties(*root);
}

bool CmdProperty::AccessProperties(const TreeRoot& root)
{
    std::unique_ptr<Enumerator> enumerator(CreateEnumerator());
    if (!enumerator) return false;
    return EnumerateObjects(root, *enumerator);
}

bool CmdProperty::EnumerateObjects(const TreeRoot& root, Enumerator& enumerator)
{
    return objects_.Enumerate(&root, enumerator) != 0;
}

// ---------------------------------------------------------------- CmdGetProperty

CmdGetProperty::CmdGetProperty(const CString& path, bool access) : CmdProperty(path, access) {}
CmdGetProperty::~CmdGetProperty() = default;

CmdGetProperty* CmdGetProperty::Create(const char* text) { return new CmdGetProperty(CString(text), true); }

Command* CmdGetProperty::Copy() const { return new CmdGetProperty(*this); }
CString CmdGetProperty::GetName() const { return "Get Property"; }
Command::UpdateHint CmdGetProperty::GetUpdateHint() const { return 0; }

CString CmdGetProperty::GetIdentity(const Object& object)
{
    std::string identity = object.GetCommonName();
    identity += " label=";
    identity += object.GetPropertyAsString("label").str();
    identity += " ; id=";
    identity += object.GetPropertyAsString("id").str();
    identity += " ; index=";
    identity += object.GetPropertyAsString("index").str();
    return CString(std::move(identity));
}

template <class Text>
CString CmdGetProperty::Join(const char* separator, Text text) const
{
    const bool nul = !separator || !*separator;
    std::string out;
    for (int i = 0; i < list_.GetSize(); ++i) {
        if (i > 0) {
            if (nul) out.push_back('\0');
            else out += separator;
        }
        out += text(list_[i]);
    }
    return CString(std::move(out));
}

CString CmdGetProperty::GetResultString(const char* separator) const
{
    const std::string name = GetPropertyName().str();
    return Join(separator, [&](const PropertyData& record) {
        return record.identity.str() + " : " + name + "=" + record.value.str();
    });
}

Enumerator* CmdGetProperty::CreateEnumerator() { return new GetPropertyEnumerator(list_, GetPropertyName()); }

bool GetPropertyEnumerator::Enumerate(Object* object, void*)
{
    if (!object) return true;
    CString value = object->GetPropertyAsString(name_);
    if (value.IsEmpty()) return true;
    list_.Add(CmdGetProperty::PropertyData{CmdGetProperty::GetIdentity(*object), value});
    return true;
}

// ---------------------------------------------------------------- CmdGetTerseProperty

CmdGetTerseProperty::CmdGetTerseProperty(const CString& path, bool access)
    : CmdGetProperty(path, access)
{
}
CmdGetTerseProperty::~CmdGetTerseProperty() = default;

CmdGetTerseProperty* CmdGetTerseProperty::Create(const char* text) { return new CmdGetTerseProperty(CString(text), true); }

Command* CmdGetTerseProperty::Copy() const { return new CmdGetTerseProperty(*this); }
CString CmdGetTerseProperty::GetName() const { return "Get Terse _ZEL Property"; }

CString CmdGetTerseProperty::GetResultString(const char* separator) const
{
    return Join(separator, [](const PropertyData& record) { return record.value.str(); });
}

// ---------------------------------------------------------------- CmdSetProperty

CmdSetProperty::CmdSetProperty(const CString& path) : CmdProperty(path, true) {}
CmdSetProperty::~CmdSetProperty() = default;

CmdSetProperty* CmdSetProperty::Create(const char* text) { return new CmdSetProperty(CString(text)); }

Command* CmdSetProperty::Copy() const { return new CmdSetProperty(*this); }
CString CmdSetProperty::GetName() const { return "Set Property"; }

CString CmdSetProperty::GetResultString(const char*) const
{
    CString s;
    s.Format("%d", GetChangeCount());
    return s;
}

bool CmdSetProperty::AccessProperties(const TreeRoot& root)
{
    SetPropertyEnumerator enumerator(GetPropertyName(), GetPropertyValue());
    const bool ok = EnumerateObjects(root, enumerator);
    if (ok) changeCount_ = enumerator.GetCount();
    return ok;
}

Enumerator* CmdSetProperty::CreateEnumerator() { return new SetPropertyEnumerator(GetPropertyName(), GetPropertyValue()); }

bool SetPropertyEnumerator::Enumerate(Object* object, void*)
{
    if (object && object->SetPropertyFromString(name_, value_)) ++count_;
    return true;
}

// ---------------------------------------------------------------- CmdModifyProperty

CmdModifyProperty::CmdModifyProperty(const OIV& object, const CStringArray& names, const CStringArray& values)
    : object_(object)
{
    if (names.GetSize() != values.GetSize()) return;
    names_.Copy(names);
    values_.Copy(values);
    SetResultCount(names.GetSize());
}

CmdModifyProperty::~CmdModifyProperty() = default;

CmdModifyProperty* CmdModifyProperty::Create(const char*) { return new CmdModifyProperty(); }

Command* CmdModifyProperty::Copy() const { return new CmdModifyProperty(*this); }

CString CmdModifyProperty::GetName() const { return names_.GetSize() == 1 ? "Modify Property" : "Modify Properties"; }

bool CmdModifyProperty::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && (root->CheckAnySelected(1, 0x7fffffff, 0) || root->CheckAnyExist(1, 0x7fffffff, 0));
}

bool CmdModifyProperty::Do(ChemDoc* doc)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root || values_.GetSize() == 0 || names_.GetSize() != values_.GetSize()) return false;
    Object* object = object_.GetObjectA(root);
    if (!object) return false;
    bool anySet = false;
    bool visibility = false;
    for (int i = 0; i < names_.GetSize(); ++i) {
        const bool set = object->SetPropertyFromString(names_[i], values_[i]);
        SetResult(i, set);
        anySet |= set;
        if (set && names_[i] == "Visible") visibility = true;
    }
    if (!anySet) return false;
    SetUpdateHint(visibility ? 0x481 : 0x401);
    return true;
}

} // namespace Veltrane_Commands
