/*
 * Writes one text to the same property of many objects, carrying over what the last object taught
 * it. Set first settles whether the name is built in, then finds or creates the user property and
 * passes a found one to Store. Store picks the conversion by the type already held, and Converted
 * remembers its outcome for each type.
 */
#include "platform/model/core/PropertyWriter.h"

#include <type_traits>

#include "platform/model/core/BuiltinProperties.h"
#include "platform/utils/StringUtils.h"

namespace Veltrane {

template <class T>
bool PropertyWriter::Converted(Parse& state, T& value)
{
    // A failed parse is remembered as well, so a text like "abc" is tried as an integer once and
    // then refused for every later integer property.
    if (state == Parse::Pending) {
        bool ok = false;
        if constexpr (std::is_same_v<T, bool>) ok = StringUtils::StringToBoolean(text_, value);
        else if constexpr (std::is_same_v<T, long>) ok = StringUtils::StringToInteger(text_, value);
        else ok = StringUtils::StringToReal(text_, value);
        state = ok ? Parse::Good : Parse::Bad;
    }
    return state == Parse::Good;
}

bool PropertyWriter::Set(Object& object, Property** slot)
{
    if (slot) *slot = nullptr;
    const uint16_t type = object.GetClassType();
    // The answer is kept for the last class only, so objects grouped by class ask least often.
    if (type != classType_) {
        classType_ = type;
        builtin_ = BuiltinProperties::IsBuiltin(object, name_);
    }
    if (builtin_) return BuiltinProperties::Set(object, name_, text_);

    Property* p = nullptr;
    if (std::vector<Property>* list = object.GetPropertyList()) {
        const size_t n = list->size();
        // The remembered slot is just a guess, as another object may hold its properties in a
        // different order; the size and name checks decide whether it can be used.
        if (slot_ < n && (*list)[slot_].name == name_) {
            p = &(*list)[slot_];
        } else {
            for (size_t i = 0; i < n; ++i)
                if ((*list)[i].name == name_) {
                    p = &(*list)[i];
                    slot_ = unsigned(i);
                    break;
                }
        }
    }
    if (!p) {
        // A new property set from text is a text property.
        object.SetProperty(name_, text_);
        slot_ = unsigned(object.GetPropertyList()->size() - 1);
        if (slot) *slot = &object.GetPropertyList()->back();
        return true;
    }
    if (slot) *slot = p;
    return Store(*p);
}

bool PropertyWriter::Store(Property& property)
{
    // Text converts to the property's own type; the property keeps its flags.
    switch (property.value.index()) {
    // The case numbers follow the order of the variant's alternatives, and std::get throws if the
    // two disagree.
    case 0:
        if (!Converted(boolState_, bool_)) return false;
        std::get<bool>(property.value) = bool_;
        return true;
    case 1:
        if (!Converted(longState_, long_)) return false;
        std::get<long>(property.value) = long_;
        return true;
    case 2:
        if (!Converted(realState_, real_)) return false;
        std::get<double>(property.value) = real_;
        return true;
    default:
        std::get<CString>(property.value) = text_;
        return true;
    }
}

} // namespace Veltrane
