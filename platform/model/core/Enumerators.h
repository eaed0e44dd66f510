#pragma once
#include "platform/model/core/Filters.h"

namespace Veltrane {

class Object;

// Visits objects one by one: Initialize, then Enumerate on each object that is valid (and passes
// the filter, when one was given) until it returns false, then Finalize.
class Enumerator {
public:
    explicit Enumerator(const Filter* filter = nullptr) : filter_(filter ? filter->Copy() : nullptr) {}
    Enumerator(const Enumerator& other) : filter_(other.filter_ ? other.filter_->Copy() : nullptr) {}
    virtual ~Enumerator() { delete filter_; }
    virtual void Initialize() {}
    // The work on one object; false stops the walk.
    virtual bool Enumerate(Object* object, void* arg) = 0;
    virtual void Finalize() {}
    virtual bool IsValidObject(const Object* object) const { return object && (!filter_ || filter_->Passes(object)); }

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

} // namespace Veltrane
