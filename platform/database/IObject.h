#pragma once
#include <string>

#include <boost/shared_ptr.hpp>

#include "platform/common/AnyType.h"
#include "platform/database/ObjectId.h"

namespace Ostrel {

// The object database's view of one object, loaded or offline. It holds only the id, so it
// stays safe when the object goes away: queries then answer null, false or nothing.
class IObject {
public:
    typedef boost::shared_ptr<IObject> Ptr;

    virtual ~IObject() = default;
    virtual ObjectId GetId() const = 0;
    // The parent object (loaded or offline), or null at the top or when the object is gone.
    virtual Ptr GetParent() const = 0;
    virtual bool IsVisibilityLocked() const = 0;
    // Sets a named property; false when the object is gone or the value has no property form
    // (bool, int, long, float, double, std::string). The flag asks for change notification.
    virtual bool SetProperty(const std::wstring& name, const Common::AnyType& value, bool notify) = 0;
};

} // namespace Ostrel
