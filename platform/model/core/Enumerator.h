#pragma once
// Visitors over lists of model objects: OIV::Array::Enumerate and the collections' Enumerate
// hand every entry to an enumerator in order, a reference that no longer resolves as null.
#include "platform/model/core/Filters.h"

namespace Veltrane {

class Object;

class Enumerator {
public:
    // The filter, when given, is copied; entries that fail it are not visited.
    explicit Enumerator(const Filter* filter = nullptr);
    virtual ~Enumerator();
    Enumerator(const Enumerator&) = delete;
    Enumerator& operator=(const Enumerator&) = delete;

    // Called once before the first entry.
    virtual void Initialize() {}
    // Called for each entry (null for a reference that does not resolve); false stops the walk.
    virtual bool Apply(Object* object, void* arg) = 0;
    // Called once after the last entry visited.
    virtual void Finalize() {}
    // Whether the entry is visited at all: every null entry is, others when they pass the filter.
    virtual bool IsValidObject(const Object* object) const;

private:
    Filter* filter_ = nullptr;
};

// An enumerator around a function and its data: the function is called for every entry and the
// walk always goes on.
class Mutator : public Enumerator {
public:
    typedef void (*Function)(Object* object, void* data);
    Mutator(Function function, void* data) : function_(function), data_(data) {}
    bool Apply(Object* object, void*) override
    {
        if (function_) function_(object, data_);
        return true;
    }

private:
    Function function_;
    void* data_;
};

} // namespace Veltrane
