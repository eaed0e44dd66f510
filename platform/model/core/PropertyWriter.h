#pragma once
// Sets one named property from one text on many objects (Object::SetPropertyFromString is the
// one-object form), at the cost of a bare store per object: the text is
// converted to each value type at most once, whether the name is built in is decided once per
// class, the slot where the last object kept the property is tried first, and a stored value of
// the same type is overwritten in place (no property record or string is allocated for it).
#include <cstdint>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

class PropertyWriter {
public:
    PropertyWriter(const CString& name, const CString& text) : name_(name), text_(text) {}

    // Object::SetPropertyFromString(name, text) on the object. When `slot` is given it receives
    // the user property written or refused (it stays valid while
    // Object::GetPropertyLayoutGeneration holds and the object lives), null for a built-in.
    bool Set(Object& object, Property** slot = nullptr);
    // The same on a user property already found: the text converted to the property's type.
    bool Store(Property& property);

    // Loads ahead what Set will read of an object visited soon: stage 0 the object's class and
    // property list pointer, 1 the list, 2 the slot Set will try first. Each stage reads what the one before
    // loaded, so an object is handed to the stages in order, some objects apart.
    static void Prefetch(const Object& object, int stage, unsigned slot)
    {
        const std::vector<Property>* list = stage == 0 ? nullptr : object.GetPropertyList();
        if (stage == 0) {
            __builtin_prefetch(&object, 0);
            __builtin_prefetch(&object.extras_, 0);
        }
        else if (stage == 1 && list) __builtin_prefetch(list, 0);
        else if (list && slot < list->size()) __builtin_prefetch(list->data() + slot, 1);
    }
    unsigned GetSlotHint() const { return slot_; }

private:
    enum class Parse : uint8_t { Pending, Good, Bad };
    template <class T>
    bool Converted(Parse& state, T& value);

    CString name_;
    CString text_;
    unsigned slot_ = 0;             // where the last object kept the property
    uint16_t classType_ = UINT16_MAX;   // the class the built-in answer below is for (none yet)
    bool builtin_ = false;
    Parse boolState_ = Parse::Pending, longState_ = Parse::Pending, realState_ = Parse::Pending;
    bool bool_ = false;
    long long_ = 0;
    double real_ = 0;
};

} // namespace Veltrane
