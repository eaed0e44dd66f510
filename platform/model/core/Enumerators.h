#pragma once
#include "platform/model/core/Filters.h"

namespace Veltrane {

class Object;

// Visits objects one by one: Initialize, then Enumerate on each entry that is valid until it
// returns false, then Finalize. A collection hands over its members; a reference list
// (OIV::Array::Enumerate) hands over each reference resolved, null for one that does not resolve.
class Enumerator {
public:
    explicit Enumerator(const Filter* filter = nullptr) : filter_(filter ? filter->Copy() : nullptr) {}
    Enumerator(const Enumerator& other) : filter_(other.filter_ ? other.filter_->Copy() : nullptr) {}
    virtual ~Enumerator() { delete filter_; }
    virtual void Initialize() {}
    // The work on one object; false stops the walk.
    virtual bool Enumerate(Object* object, void* arg) = 0;
    virtual void Finalize() {}
    // Null entries are valid (an enumerator sees unresolved references); others when they pass the
    // filter, if one was given.
    virtual bool IsValidObject(const Object* object) const { return !object || !filter_ || filter_->Passes(object); }

private:
    Enumerator& operator=(const Enumerator&) = delete;
    Filter* filter_;
};

// Shows (or hides) each tree node it is given, as a node, leaving visibility-locked nodes as they are.
class VisibleEnumerator : public Enumerator {
public:
    explicit VisibleEnumerator(bool show) : show_(show) {}
    bool Enumerate(Object* object, void* arg) override;
    // How many nodes changed state in the last walk.
    int GetNumChanged() const { return changed_; }
    void Initialize() override { changed_ = 0; }

private:
    bool show_;
    int changed_ = 0;
};

// An enumerator around a function and its data: the function is called for every entry and the
// walk always goes on.
class Mutator : public Enumerator {
public:
    typedef void (*Function)(Object* object, void* data);
    Mutator(Function function, void* data) : function_(function), data_(data) {}
    bool Enumerate(Object* object, void*) override
    {
        if (function_) function_(object, data_);
        return true;
    }

private:
    Function function_;
    void* data_;
};

} // namespace Veltrane
