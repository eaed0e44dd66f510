#pragma once
#include "platform/mfc/CString.h"

namespace Veltrane {

class Object;

// The description of a model event handler: two 16-bit codes (an event code and its type:
// 4 tree structure, 32 selection), a handler, a flag, a client pointer and an optional name.
class Event {
public:
    typedef void (*Handler)(Event&);

    Event() = default;
    Event(unsigned short code, unsigned short type, Handler handler, bool flag = false,
          void* client = nullptr, const char* name = nullptr)
        : code_(code), type_(type), handler_(handler), flag_(flag), client_(client),
          hasName_(name != nullptr), name_(name ? name : "")
    {
    }

    unsigned short GetCode() const { return code_; }
    unsigned short GetType() const { return type_; }
    Handler GetHandler() const { return handler_; }
    bool GetFlag() const { return flag_; }
    void* GetClient() const { return client_; }
    bool HasName() const { return hasName_; }
    // Null when the event has no name.
    const char* GetName() const { return hasName_ ? (const char*)name_ : nullptr; }

    // The object that raised the event, set while a handler runs.
    Object* GetSource() const { return source_; }
    void SetSource(Object* source) { source_ = source; }

    bool operator==(const Event& o) const
    {
        return code_ == o.code_ && type_ == o.type_ && handler_ == o.handler_ && flag_ == o.flag_ &&
               client_ == o.client_ && hasName_ == o.hasName_ && name_ == o.name_;
    }

    enum Types : unsigned short { TreeStructure = 4, Selection = 32 };

private:
    unsigned short code_ = 0;
    unsigned short type_ = 0;
    Handler handler_ = nullptr;
    bool flag_ = false;
    void* client_ = nullptr;
    bool hasName_ = false;
    CString name_;
    Object* source_ = nullptr;
};

} // namespace Veltrane
