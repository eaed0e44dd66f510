/*
 * Turns the current selection into query features and leaves the new features as the selection. Do
 * gathers the selected objects once, settles on a query, and then a chain of type names, compared
 * without regard to case, hands both to the matching factory or constructor. Each branch puts its
 * results in one list and names the kind of annotation they get; a shared tail then labels,
 * attaches, selects and annotates whatever is in that list. An empty list means failure, unless an
 * existing shape absorbed the selection. Numeric parameters are parsed once, before the branches,
 * so a branch only picks the fields it needs.
 */
#include "queries/CmdCreateFeature.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/queries/Queries.h"

namespace Veltrane_Commands {

using namespace Veltrane;
using detail::ModelCast;
using detail::RootOf;

namespace {

// Upper limit for the Location and ExclusionSphere radii only; the radius given to a Normal plane
// is not capped by it.
constexpr float MaxRadius = 15.0f;
// Used when the parsed radius is 0, which is also what a missing or unreadable number gives.
constexpr float DefaultLocationRadius = 1.6f;
const char* const ErrorRingAromatic =
    "At least 2 sp2-hybridized ring atoms have to be selected\nto create a RingAromatic feature";

// A fixed ASCII set: the result does not depend on the locale, and negative char values need no
// cast as they would with isspace.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void SkipBlanks(const std::string& s, size_t& pos)
{
    while (pos < s.size() && IsBlank(s[pos])) ++pos;
}

// A number at `pos` (blanks before it skipped): sign, digits with an optional point, an optional
// exponent, as a stream reads it; it must be a finite 32-bit float. On success `pos` moves past it.
bool ReadNumber(const std::string& s, size_t& pos, float& out)
{
    // All scanning is done on a copy, so a failed read leaves the caller's position where it was.
    size_t p = pos;
    SkipBlanks(s, p);
    const size_t start = p;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and a bare
    // sign are not.
    size_t digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        // The exponent is taken only if a digit follows it: "2e" reads as 2 and leaves the "e"
        // unread.
        size_t q = p + 1;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
        const size_t expStart = q;
        while (q < s.size() && s[q] >= '0' && s[q] <= '9') ++q;
        if (q > expStart) p = q;
    }
    const char* first = s.data() + start;
    if (*first == '+') ++first;   // from_chars takes no plus sign
    double value = 0.0;
    // from_chars ignores the locale, so the decimal mark is always a point. It reads a double
    // first, and the range test comes before the cast because converting a double beyond the float
    // range is undefined; "3.5e38" is rejected here.
    const auto parsed = std::from_chars(first, s.data() + p, value);
    if (parsed.ec != std::errc() || !std::isfinite(value) || std::fabs(value) > 3.4028234663852886e38) return false;
    out = float(value);
    pos = p;
    return true;
}

bool TypeIs(const CString& type, const char* name) { return type.CompareNoCase(name) == 0; }

} // namespace

CmdCreateFeature::CmdCreateFeature(const CString& type, const CString& parameter, const CString& label)
    : type_(type), label_(label), parameter_(parameter)
{
}

CmdCreateFeature::~CmdCreateFeature() = default;

// Null text counts as empty and gives a command with an empty type, which no branch of Do matches.
// The label stays empty on this path; only the constructor can supply one.
Command* CmdCreateFeature::Create(const char* text)
{
    detail::TextReader in(text ? text : "");
    CString type;
    in.Word(type);
    return new CmdCreateFeature(type, in.Remaining(), CString());
}

Command* CmdCreateFeature::Copy() const { return new CmdCreateFeature(*this); }

CString CmdCreateFeature::GetName() const { return type_; }

// Only a tree root is required. Whether the selection fits the type is found out in Do, which then
// returns false.
bool CmdCreateFeature::IsSuitable(const ChemDoc* doc) const { return RootOf(doc) != nullptr; }

// The selection hint is added because Do replaces the selection with the features it made.
Command::UpdateHint CmdCreateFeature::GetUpdateHint() const { return Command::GetUpdateHint() | HintSelection; }

// "2.5-4" reads 2.5, steps over the hyphen and reads 4, giving the range 2.5 to 4. Only one hyphen
// is a separator, so "2--4" gives 2 and -4. "25%" gives 25 with the percent flag. Text after a
// complete range is ignored, a percent sign included.
CmdCreateFeature::FeatureValue CmdCreateFeature::ParseFeatureValue(const CString& text)
{
    FeatureValue value;
    const std::string& s = text.str();
    // A range: a number, blanks and/or one hyphen, a number.
    size_t pos = 0;
    float first = 0.0f, second = 0.0f;
    if (ReadNumber(s, pos, first)) {
        size_t p = pos;
        SkipBlanks(s, p);
        if (p < s.size() && s[p] == '-') ++p;
        // At least one separator character must have been passed. Without that test "1.2.3" would
        // split into 1.2 and .3; as it is, the result is the lone number 1.2.
        if (p > pos && ReadNumber(s, p, second)) {
            value.first = first;
            value.second = second;
            return value;
        }
        // A lone number, perhaps with a percent sign.
        value.first = first;
        p = pos;
        SkipBlanks(s, p);
        value.percent = p < s.size() && s[p] == '%';
    }
    return value;
}

// Climbs until the next parent has no parent itself, which marks that parent as the root. With
// root > A > B > C, starting at C gives A. An object without a parent is returned unchanged, and
// null gives null.
Object* CmdCreateFeature::FindParentUnderRoot(Object* object) const
{
    if (!object) return nullptr;
    while (TreeNode* parent = object->GetParent()) {
        if (!parent->GetParent()) break;
        object = parent;
    }
    return object;
}

// Whole top-level branches are moved, not the feature alone, so a feature hanging from something
// inside a molecule brings the entire molecule along. A feature directly under a query or directly
// under the root stays where it is.
void CmdCreateFeature::AttachToQuery(Object* feature, Query* query, bool watchedItems) const
{
    // Moves `top` under the query, unless it is the query or holds it (a move into itself).
    auto moveUnder = [query](Object* object) {
        auto* top = ModelCast<TreeNode>(object);
        // The parent test keeps the root itself from being moved. The ancestor test prevents a
        // cycle when the query lies somewhere inside the branch.
        if (top && top != query && top->GetParent() && !query->HasAncestor(top)) top->SetParent(query);
    };
    if (!feature || !query) return;
    TreeNode* parent = feature->GetParent();
    if (parent && !parent->IsA(Query::classType) && parent->GetParent()) moveUnder(FindParentUnderRoot(parent));
    const auto* monitor = ModelCast<Monitor>(feature);
    if (!watchedItems || !monitor) return;
    // Each watched item is resolved separately. Once a branch is under the query, a later item
    // from it climbs to the branch holding the query, or to the query itself, and moveUnder then
    // does nothing.
    for (int i = 0, n = monitor->GetNumItemsMonitoring(); i < n; ++i) {
        Object* item = monitor->GetItem(i);
        if (item && !item->IsA(Query::classType)) moveUnder(FindParentUnderRoot(item));
    }
}

bool CmdCreateFeature::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (!root) return false;

    OrdCollection selection;
    root->GetSelectionSet(selection, Object::classType, 0, true);
    // Removed before anything else reads the list, so annotations count neither as queries nor as
    // input to a feature.
    selection.ApplyFilter(Annotation::classType, BaseCollection::RemovePassing);
    const FeatureValue value = ParseFeatureValue(parameter_);

    // The query.
    OrdCollection queries(selection);
    queries.ApplyFilter(Query::classType, BaseCollection::KeepPassing);
    Query* query = nullptr;
    // True only for a query made by this call; it decides what the shape check is given and
    // whether a failed run deletes the query.
    bool newQuery = false;
    if (queries.GetSize() == 0) {
        ChildIterator it(root, Query::classType);
        query = ModelCast<Query>(it.GetNext());
        if (!query) {
            query = new Query(root);
            query->SetProperty("XVol Factor", 0.85f, 2);
            newQuery = true;
        }
    } else if (queries.GetSize() == 1) {
        query = ModelCast<Query>(queries.GetAt(0));
    } else {
        // With two or more queries selected there is no single target, so the command stops before
        // it has created anything.
        return false;
    }

    std::vector<Object*> made;
    // Set when an existing shape took in the selection. Nothing new is listed then, yet the
    // command has succeeded.
    bool shapeTook = false;
    CString labelKind;
    auto addOperator = [&]() {
        QueryOp* node = QueryTools::AddOperator(query, 6);
        if (node) node->SetLabel(label_);
        return node;
    };
    // A feature made by a constructor that its items cannot give a place is not kept.
    auto keepPlaced = [&](Feature* feature) {
        // A constructor cannot return null as the factories do, so this test takes that role. Only
        // its result matters; the centre and direction are discarded.
        Geometry::Point3d centre, direction;
        if (feature->GetGeometry(centre, direction))
            made.push_back(feature);
        else
            delete feature;
    };

    const CString& type = type_;
    if (TypeIs(type, "Point")) {
        if (PointFeature* point = PointFeature::Create(query, selection, parameter_, label_)) {
            point->SetLabel(label_);
            made.push_back(point);
        }
        labelKind = "Type";
    } else if (TypeIs(type, "Centroid")) {
        if (Object* f = CentroidFeature::Create(query, selection)) made.push_back(f);
        labelKind = "Label";
    } else if (TypeIs(type, "Vector")) {
        if (Object* f = VectorFeature::Create(query, selection, parameter_)) made.push_back(f);
        labelKind = "Label";
    } else if (TypeIs(type, "Plane")) {
        if (Object* f = PlaneFeature::Create(query, selection)) made.push_back(f);
        labelKind = "Label";
    } else if (TypeIs(type, "RingAromatic")) {
        OrdCollection atoms(selection);
        atoms.ApplyFilter(Atom::classType, BaseCollection::KeepPassing);
        // The check sees all selected atoms; the element filter comes after it and works on this
        // copy, leaving the selection intact.
        if (!RingAromaticFeature::CanCreate(atoms)) {
            SetErrorMessage(ErrorRingAromatic);
        } else {
            atoms.ApplyFilter(FilterElement(1, Filter::Pass), BaseCollection::RemovePassing);
            if (QueryOp* node = addOperator()) made.push_back(new RingAromaticFeature(node, atoms));
        }
        labelKind = "Label";
    } else if (TypeIs(type, "Acceptor") || TypeIs(type, "Donor")) {
        const bool acceptor = TypeIs(type, "Acceptor");
        // The operator is added only once the check has passed, and it is deleted again if the
        // factory still yields nothing, so no operator without a feature is left behind.
        if (acceptor ? AcceptorFeature::CanCreate(selection, true) : DonorFeature::CanCreate(selection, true)) {
            QueryOp* node = addOperator();
            Feature* f = nullptr;
            if (acceptor)
                f = AcceptorFeature::Create(node, selection, true);
            else
                f = DonorFeature::Create(node, selection, true);
            if (f)
                made.push_back(f);
            else
                delete node;
        }
        labelKind = "Label";
    } else if (TypeIs(type, "Shape")) {
        // A query made by this call is passed as null, so the check does not treat it as one that
        // was already there.
        if (ShapeFeature::CanCreate(newQuery ? nullptr : query, selection)) {
            // A query that already holds a shape gets the selection added to it rather than a
            // second shape.
            if (auto* existing = ModelCast<ShapeFeature>(query->FindDescendent(FilterType(ShapeFeature::classType)))) {
                existing->Add(selection);
                shapeTook = true;
            } else if (Object* f = ShapeFeature::Create(query, selection)) {
                made.push_back(f);
            }
        }
        labelKind = "Label";
    } else if (TypeIs(type, "QueryAtom")) {
        if (QueryAtom::CanCreate(selection)) {
            OrdCollection atoms(selection);
            QueryAtom::ApplyFilters(atoms);
            for (int i = 0; i < atoms.GetSize(); ++i) {
                auto* atom = ModelCast<Atom>(atoms.GetAt(i));
                // Atoms that already have a QueryAtom child are passed over and keep their text.
                // If that is true of all of them, nothing is made and Do returns false.
                if (!atom || atom->HasChild(QueryAtom::classType)) continue;
                if (QueryAtom* q = QueryAtom::Create(query, atom)) {
                    q->SetQueryText(parameter_);
                    made.push_back(q);
                }
            }
        }
        labelKind = "List";
    } else if (TypeIs(type, "QueryBond")) {
        if (QueryBond::CanCreate(selection)) {
            OrdCollection bonds(selection);
            QueryBond::ApplyFilters(bonds);
            for (int i = 0; i < bonds.GetSize(); ++i) {
                auto* bond = ModelCast<Bond>(bonds.GetAt(i));
                if (!bond || bond->HasChild(QueryBond::classType)) continue;
                if (QueryBond* q = QueryBond::Create(query, bond)) made.push_back(q);
            }
        }
        labelKind = "List";
    } else if (TypeIs(type, "Distance")) {
        // The numbers go in as parsed: without a parameter both are 0, and a lone number leaves
        // the second at 0.
        if (Object* f = DistanceFeature::Create(query, selection, value.first, value.second)) made.push_back(f);
        labelKind = "Range";
    } else if (TypeIs(type, "Angle")) {
        if (Object* f = AngleFeature::Create(query, selection, value.first, value.second)) made.push_back(f);
        labelKind = "Range";
    } else if (TypeIs(type, "Dihedral")) {
        if (Object* f = DihedralFeature::Create(query, selection, value.first, value.second)) made.push_back(f);
        labelKind = "Range";
    } else if (TypeIs(type, "Location")) {
        // The sign is dropped and only the first number counts: "-3" gives 3, "40" is cut to 15,
        // and no number gives 1.6.
        float radius = std::fabs(value.first);
        if (radius == 0.0f) radius = DefaultLocationRadius;
        if (radius > MaxRadius) radius = MaxRadius;
        OrdCollection list;
        LocationFeature::Create(query, selection, radius, list);
        for (int i = 0; i < list.GetSize(); ++i) {
            Object* f = list.GetAt(i);
            // Only a location watching exactly one item is labelled here; any other gets the label
            // later, and only if it is the sole result.
            if (const auto* m = ModelCast<Monitor>(f); m && m->GetNumItemsMonitoring() == 1) f->SetLabel(label_);
            made.push_back(f);
        }
        labelKind = "None";
    } else if (TypeIs(type, "ExclusionSphere")) {
        // Unlike Location there is no default, so a missing number passes a radius of 0 on.
        float radius = std::fabs(value.first);
        if (radius > MaxRadius) radius = MaxRadius;
        OrdCollection list;
        ExclusionFeature::Create(query, selection, radius, list);
        for (int i = 0; i < list.GetSize(); ++i) made.push_back(list.GetAt(i));
        labelKind = "Label";
    } else if (TypeIs(type, "PointOffset")) {
        // The only type that uses the percent flag. The number is not scaled: "50%" is passed as
        // 50 with the flag set.
        keepPlaced(new PointOffsetFeature(query, selection, value.first, value.percent));
        labelKind = "Label";
    } else if (TypeIs(type, "Line")) {
        keepPlaced(new LineFeature(query, selection));
        labelKind = "Label";
    } else if (TypeIs(type, "Normal")) {
        // Counts selected vectors that have both end points. One is enough to build the plane
        // straight from the selection; with none, two points and a vector between them are created
        // first.
        int vectors = 0;
        for (int i = 0; i < selection.GetSize(); ++i)
            if (const auto* v = ModelCast<VectorFeature>(selection.GetAt(i));
                v && v->GetStartPointFeature() && v->GetEndPointFeature())
                ++vectors;
        PlaneFeature* plane = nullptr;
        VectorFeature* vector = nullptr;
        if (vectors > 0) {
            plane = PlaneFeature::Create(query, selection);
        } else {
            PointFeature* origin = PointFeature::Create(query, selection, "Point", "origin");
            if (origin) origin->SetLabel("origin");
            PointFeature* normal = PointFeature::Create(query, selection, "Point", "normal");
            if (normal) normal->SetLabel("normal");
            if (origin && normal) {
                OrdCollection ends;
                ends.Add(origin);
                ends.Add(normal);
                vector = VectorFeature::Create(query, ends, "Unspecified");
                if (vector) {
                    vector->SetLabel("PlaneVector");
                    // The helpers must join the selection before the second attempt, since the
                    // plane factory takes its input from that list.
                    selection.Add(origin);
                    selection.Add(normal);
                    selection.Add(vector);
                    plane = PlaneFeature::Create(query, selection);
                }
            }
        }
        // The plane is the preferred result, and the vector is returned only when no plane came
        // out. Helpers behind a finished plane are not listed, so the tail neither selects nor
        // annotates them.
        if (plane) {
            if (value.first > 0.0f) plane->SetPlaneRadius(value.first);
            made.push_back(plane);
        } else if (vector) {
            made.push_back(vector);
        }
        labelKind = "None";
    }

    // Also reached with an unknown type. The selection has not been cleared yet, so a failed
    // command leaves it as it was. A new query is deleted only while it has no children.
    if (made.empty() && !shapeTook) {
        if (newQuery && query->GetNumChildren() == 0) delete query;
        return false;
    }
    if (labelKind.IsEmpty()) labelKind = "Label";
    // Applied only to a single result, so several features made at once do not all receive the
    // same label here.
    if (!label_.IsEmpty() && made.size() == 1) made.front()->SetLabel(label_);
    // Must come before the loop, which selects the new features one by one; afterwards it would
    // clear them too.
    root->UnSelect(true);
    // Only the Plane type brings its watched items under the query; a plane made through Normal
    // does not.
    const bool plane = TypeIs(type, "Plane");
    for (Object* feature : made) {
        AttachToQuery(feature, query, plane);
        if (auto* node = ModelCast<TreeNode>(feature)) node->Select(true);
        if (labelKind != "None") AnnotationProperty::Create(feature, labelKind, false);
    }
    return true;
}

} // namespace Veltrane_Commands
