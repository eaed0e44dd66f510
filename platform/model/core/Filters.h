#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry/CellList.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/ClassTypes.h"

namespace Veltrane {

class BaseCollection;
class Object;

// A test on model objects. Mode 1 passes the objects that meet the test, mode 0 the others.
class Filter {
public:
    enum FilterMode { Block = 0, Pass = 1 };

    explicit Filter(int mode = Pass) : mode_(mode) {}
    virtual ~Filter() = default;
    virtual Filter* Copy() const = 0;
    // The raw test, before the mode is applied.
    virtual bool DoTest(const Object* object) const = 0;
    // Objects that are not valid are never passed, whatever the mode.
    virtual bool IsValidObject(const Object* object) const { return object != nullptr; }

    bool Passes(const Object* object) const
    {
        if (!IsValidObject(object)) return false;
        return DoTest(object) == (mode_ != Block);
    }
    bool CheckPassMode() const { return mode_ != Block; }
    bool CheckBlockMode() const { return mode_ == Block; }
    int GetMode() const { return mode_; }

private:
    int mode_;
};

// By class type (any of several); IsA matches derived classes.
class FilterType : public Filter {
public:
    explicit FilterType(uint16_t type, int mode = Pass) : Filter(mode), types_{type} { BuildAccepted(); }
    FilterType(std::vector<uint16_t> types, int mode = Pass) : Filter(mode), types_(std::move(types)) { BuildAccepted(); }
    Filter* Copy() const override { return new FilterType(*this); }
    bool DoTest(const Object* object) const override;
    // Whether `type` is one of the types or derives from one.
    bool CheckValue(uint16_t type) const
    {
        return type < ClassTypes::Count && ((accepted_[type >> 6] >> (type & 63)) & 1u);
    }
    const std::vector<uint16_t>& GetTypes() const { return types_; }

private:
    void BuildAccepted();
    std::vector<uint16_t> types_;
    uint64_t accepted_[kClassWords] = {};   // every class type that passes
};

// By selection. With `hierarchy` true an object under a selected ancestor counts as selected.
class FilterSelection : public Filter {
public:
    explicit FilterSelection(bool hierarchy = false, int mode = Pass) : Filter(mode), hierarchy_(hierarchy) {}
    Filter* Copy() const override { return new FilterSelection(*this); }
    bool DoTest(const Object* object) const override;

private:
    bool hierarchy_;
};

// By visibility, optionally and-ed with an inner filter.
class FilterVisible : public Filter {
public:
    explicit FilterVisible(bool hierarchy = false, int mode = Pass, const Filter* inner = nullptr);
    FilterVisible(const FilterVisible& other);
    Filter* Copy() const override { return new FilterVisible(*this); }
    bool DoTest(const Object* object) const override;

private:
    bool hierarchy_;
    std::unique_ptr<Filter> inner_;
};

// Selected and visible.
class FilterVisibleSelection : public Filter {
public:
    explicit FilterVisibleSelection(int hierarchy = 2, int mode = Pass) : Filter(mode), hierarchy_(hierarchy) {}
    Filter* Copy() const override { return new FilterVisibleSelection(*this); }
    bool DoTest(const Object* object) const override;

private:
    int hierarchy_;
};

// By activation state.
class FilterActive : public Filter {
public:
    explicit FilterActive(int mode = Pass) : Filter(mode) {}
    Filter* Copy() const override { return new FilterActive(*this); }
    bool DoTest(const Object* object) const override;
};

// By label: exact and case-sensitive.
class FilterLabel : public Filter {
public:
    explicit FilterLabel(const CString& label, int mode = Pass) : Filter(mode), label_(label) {}
    Filter* Copy() const override { return new FilterLabel(*this); }
    bool DoTest(const Object* object) const override;
    bool CheckValue(const CString& label) const { return label == label_; }

private:
    CString label_;
};

// By property: objects that have the named property (or, with a value, whose property reads as
// that text). Names and values match exactly and case-sensitively.
class FilterProperty : public Filter {
public:
    explicit FilterProperty(const CString& name, int mode = Pass) : Filter(mode), name_(name) {}
    FilterProperty(const CString& name, const CString& value, int mode = Pass)
        : Filter(mode), name_(name), value_(value), hasValue_(true)
    {
    }
    Filter* Copy() const override { return new FilterProperty(*this); }
    bool DoTest(const Object* object) const override;
    // Whether a property text matches: any text without a value, else exactly the value.
    bool CheckValue(const CString& text) const { return !hasValue_ || text == value_; }
    const CString& GetPropertyName() const { return name_; }
    bool HasValue() const { return hasValue_; }

private:
    CString name_, value_;
    bool hasValue_ = false;
};

// By distance to a set of centres: an object passes the test when its position lies within the
// radius (inclusive) of the nearest centre. Only objects with a position (Geometric) are valid:
// containers and bonds pass in neither mode. The centres are the positions of the Geometric
// members of the collection when the filter is made; they are kept in a cell list, shared by
// copies, so a test costs the centres near the object, not all of them. A radius that is not a
// number, or is below 0, matches nothing.
class FilterRadius : public Filter {
public:
    FilterRadius(const BaseCollection& centres, double radius, int mode = Pass);
    FilterRadius(const std::vector<Geometry::Point3d>& centres, double radius, int mode = Pass);
    Filter* Copy() const override { return new FilterRadius(*this); }
    bool DoTest(const Object* object) const override;
    bool IsValidObject(const Object* object) const override;
    double GetRadius() const { return radius_; }
    size_t GetNumCentres() const { return centres_->GetSize(); }

protected:
    // The distance test on the object's own position.
    bool TestPosition(const Object* object) const;

private:
    std::shared_ptr<const Geometry::CellList> centres_;
    double radius_;
};

// ---- Structure editing ----
// By element: atoms whose element type (atomic number) is the given one.
class FilterElement : public Filter {
public:
    explicit FilterElement(int elementType, int mode = Pass) : Filter(mode), elementType_(elementType) {}
    Filter* Copy() const override { return new FilterElement(*this); }
    bool DoTest(const Object* object) const override;
    int GetElementType() const { return elementType_; }

private:
    int elementType_;
};

// Two filters combined: op 0 is AND, 1 is OR (each operand with its own mode).
class FilterExpression : public Filter {
public:
    enum Operator { And = 0, Or = 1 };
    FilterExpression(const Filter& first, const Filter& second, int op = And, int mode = Pass);
    FilterExpression(const FilterExpression& other);
    Filter* Copy() const override { return new FilterExpression(*this); }
    bool DoTest(const Object* object) const override;

private:
    std::unique_ptr<Filter> first_, second_;
    int op_;
};

} // namespace Veltrane
