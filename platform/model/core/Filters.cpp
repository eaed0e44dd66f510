/*
 * Implements the raw tests behind the filters. Callers normally enter through Passes, which
 * rejects invalid objects, runs DoTest and compares the result with the mode; DoTest therefore may
 * dereference its object without a null check. A false result means "passes" in Block mode, which
 * matters wherever a test returns false for an object of an unsuitable kind. Filters that hold
 * other filters own copies of them, so the originals need not outlive them.
 */
#include "platform/model/core/Filters.h"

#include <algorithm>
#include <cmath>

#include "platform/common/StringLoader.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Geometric.h"

#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

// Resolves inheritance once, so that CheckValue is a single bit test. Each class type has one bit:
// type 70 is bit 6 of word 1 (70 >> 6 is 1, 70 & 63 is 6). Type 0 is left out and never matches.
void FilterType::BuildAccepted()
{
    for (uint16_t t = 1; t < ClassTypes::Count; ++t)
        if (std::any_of(types_.begin(), types_.end(), [t](uint16_t wanted) { return ClassRegistry::IsDerived(t, wanted); }))
            accepted_[t >> 6] |= uint64_t(1) << (t & 63);
}

bool FilterType::DoTest(const Object* object) const { return CheckValue(object->GetClassType()); }

bool FilterSelection::DoTest(const Object* object) const
{
    // One selected node on the way up is enough. Without hierarchy the step yields null, so only
    // the object itself is tested.
    for (const TreeNode* n = ModelCast<TreeNode>(object); n; n = hierarchy_ ? n->GetParent() : nullptr)
        if (n->IsSelected()) return true;
    return false;
}

FilterVisible::FilterVisible(bool hierarchy, int mode, const Filter* inner)
    : Filter(mode), hierarchy_(hierarchy), inner_(inner ? inner->Copy() : nullptr)
{
}

// Written out because the unique_ptr member cannot be copied; Copy depends on it to give each
// filter its own inner filter.
FilterVisible::FilterVisible(const FilterVisible& other)
    : Filter(other), hierarchy_(other.hierarchy_), inner_(other.inner_ ? other.inner_->Copy() : nullptr)
{
}

bool FilterVisible::DoTest(const Object* object) const
{
    // The inner filter is part of the test and so is subject to the outer mode: an object that
    // fails it makes DoTest false, and a Block filter then passes that object.
    if (inner_ && !inner_->Passes(object)) return false;
    const TreeNode* n = ModelCast<TreeNode>(object);
    if (!n) return false;
    if (!hierarchy_) return n->IsVisible();
    // Unlike selection, visibility must hold for the node and every ancestor; one hidden parent is
    // enough to fail.
    for (; n; n = n->GetParent())
        if (!n->IsVisible()) return false;
    return true;
}

bool FilterVisibleSelection::DoTest(const Object* object) const
{
    const TreeNode* n = ModelCast<TreeNode>(object);
    return n && n->IsSelected() && n->IsVisible();
}

bool FilterActive::DoTest(const Object* object) const
{
    const TreeNode* n = ModelCast<TreeNode>(object);
    return n && n->IsActive();
}

bool FilterLabel::DoTest(const Object* object) const { return CheckValue(object->GetLabel()); }

bool FilterProperty::DoTest(const Object* object) const
{
    // An object that has the property is decided here, even if the value differs; the label is not
    // tried as a second chance.
    if (object->HasProperty(name_)) return !hasValue_ || CheckValue(object->GetPropertyAsString(name_));
    // The name property (string resource NameId) of an object without one is its label, as
    // offline objects are matched by it.
    static const CString nameProperty(Common::ToSString(Common::StringLoader::Instance().GetString(Common::StringLoader::NameId)).c_str());
    // The emptiness check keeps a filter with an empty name from matching labels when the resource
    // string is empty. Without a wanted value CheckValue accepts any label, so asking for the name
    // property alone succeeds for every object that gets here.
    return name_ == nameProperty && !nameProperty.IsEmpty() && CheckValue(object->GetLabel());
}

namespace {
std::shared_ptr<const Geometry::CellList> CentreCells(const std::vector<Geometry::Point3d>& points, double radius)
{
    // Only the cell size falls back to 0 when the radius is not finite or not positive; the filter
    // keeps the radius as given for the distance test.
    const double cell = std::isfinite(radius) && radius > 0 ? radius : 0.0;
    return std::make_shared<const Geometry::CellList>(points, cell);
}
} // namespace

FilterRadius::FilterRadius(const BaseCollection& centres, double radius, int mode) : Filter(mode), radius_(radius)
{
    std::vector<Geometry::Point3d> points;
    points.reserve(size_t(centres.GetSize()));
    // Positions are copied here, so moving or deleting a centre later does not affect the filter.
    // Members that are not Geometric contribute no centre.
    for (int i = 0, n = centres.GetSize(); i < n; ++i)
        if (const Geometric* g = ModelCast<Geometric>(centres.GetAt(i))) points.push_back(g->GetXYZ());
    centres_ = CentreCells(points, radius);
}

FilterRadius::FilterRadius(const std::vector<Geometry::Point3d>& centres, double radius, int mode)
    : Filter(mode), centres_(CentreCells(centres, radius)), radius_(radius)
{
}

// Rejecting objects without a position here, before the mode applies, keeps them out of Block mode
// too; a false from DoTest alone would let them pass.
bool FilterRadius::IsValidObject(const Object* object) const { return object && object->IsA(ClassTypes::Geometric); }

bool FilterRadius::TestPosition(const Object* object) const
{
    const Geometric* g = ModelCast<Geometric>(object);
    return g && centres_->AnyWithin(g->GetXYZ(), radius_);
}

bool FilterRadius::DoTest(const Object* object) const { return TestPosition(object); }

bool FilterElement::DoTest(const Object* object) const
{
    // The class check must come first, since the static_cast is valid only for an atom.
    return object->IsA(ClassTypes::Atom) && static_cast<const Atom*>(object)->GetElementType() == elementType_;
}

FilterExpression::FilterExpression(const Filter& first, const Filter& second, int op, int mode)
    : Filter(mode), first_(first.Copy()), second_(second.Copy()), op_(op)
{
}

FilterExpression::FilterExpression(const FilterExpression& other)
    : Filter(other), first_(other.first_->Copy()), second_(other.second_->Copy()), op_(other.op_)
{
}

bool FilterExpression::DoTest(const Object* object) const
{
    // Operands are asked through Passes, so their own modes and validity rules apply before this
    // filter's mode. With a passing A and a blocking B, And is true for objects that meet A but
    // not B; mode Block on the expression then passes all other non-null objects. The second
    // operand is skipped when the first settles the result, and any op other than 0 acts as Or.
    bool a = first_->Passes(object);
    if (op_ == 0) return a && second_->Passes(object);
    return a || second_->Passes(object);
}

} // namespace Veltrane
