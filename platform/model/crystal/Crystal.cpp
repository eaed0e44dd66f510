/*
 * Puts a unit cell and a space group on a model tree and keeps generated atom copies in step with
 * their originals. Cell holds the geometry with a matrix pair, Symmetry turns a gemmi table entry
 * into fractional operators, and Cell3d keeps records tying a copy's handle to a parent atom, an
 * operator index and a lattice shift. UpdateImages recomputes the copies from those records,
 * called directly or through SymmetryMap. Handles are resolved again before a node is touched, so
 * one that is gone or has left the cell is skipped. After a geometry change, UpdateASU needs the
 * matrix from before it.
 */
#include "platform/model/crystal/Crystal.h"

#include <gemmi/symmetry.hpp>
#include <gemmi/unitcell.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/import_export/PdbReader.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

void SymmetryMap::MarkDirty(bool updateNow)
{
    // The flag goes up first, so without `updateNow` it stays up until a later Update; with it,
    // the flag is down again on return.
    dirty_ = true;
    if (updateNow) Update();
}

void SymmetryMap::Update()
{
    // A map without an owner has no images to move, yet the update still counts. The flag drops
    // only after the images have moved, so a mark set while they move is cleared with it.
    if (owner_) owner_->UpdateImages();
    dirty_ = false;
    ++updates_;
}

// ---- Symmetry ----

namespace {

// The cast checks nothing, so `group` must really be a gemmi::SpaceGroup. The groups chosen below
// are entries of gemmi's static tables, so nothing has to free them and copies of a Symmetry can
// share one.
const gemmi::SpaceGroup* AsGroup(const void* group) { return static_cast<const gemmi::SpaceGroup*>(group); }

std::string Trimmed(const CString& text)
{
    std::string s(text.GetString());
    // Taking the byte as unsigned char matters: std::isspace has undefined behaviour for negative
    // values, which bytes above 127 would be where char is signed.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && blank(s[start])) ++start;
    return s.substr(start);
}

bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The qualifier text of one of gemmi's table entries (docs/crystal.md).
std::string QualifierOf(const gemmi::SpaceGroup& sg)
{
    if (sg.ext == 'H') return "Hexagonal Axes";
    if (sg.ext == 'R') return "Rhombohedral Axes";
    const std::string q = sg.qualifier;
    if (!q.empty()) {
        std::string axis;
        int choice = 1;
        // Digits become the choice and everything else the axis: "b1" gives "Unique Axis b Choice:
        // 1", and a qualifier without a digit, such as "cab", keeps choice 1.
        for (char c : q) {
            if (std::isdigit((unsigned char)c)) choice = c - '0';
            else axis += c;
        }
        return "Unique Axis " + axis + " Choice: " + std::to_string(choice);
    }
    const int origin = sg.ext == '2' ? 2 : 1;
    return "Origin-" + std::to_string(origin) + " Choice: 1";
}

} // namespace

// Starting as P 1 gives group_ a value before the getters, which dereference it unchecked, can
// run.
Symmetry::Symmetry(Ostrel::ObjectId) { Set(&gemmi::get_spacegroup_p1(), CString()); }
Symmetry::~Symmetry() = default;
Symmetry::Symmetry(const Symmetry&) = default;
Symmetry& Symmetry::operator=(const Symmetry&) = default;

// Expands the group into one operator per symmetry operation, centring included: C 1 2 1 has 2
// operations and 2 centring vectors, so 4 operators. `group` must not be null. The members are
// assigned only once the whole list is built.
bool Symmetry::Set(const void* group, const CString& qualifier)
{
    const gemmi::SpaceGroup* sg = AsGroup(group);
    const gemmi::GroupOps ops = sg->operations();
    std::vector<SymmetryOperator> operators;
    const int order = ops.order();
    operators.reserve(size_t(order));
    for (int n = 0; n < order; ++n) {
        const gemmi::Op op = ops.get_op(n);
        SymmetryOperator out;
        // gemmi stores rotations and translations as integers over Op::DEN, which is 24, so a
        // translation of 12 becomes 0.5. The swapped indices transpose the rotation.
        for (int i = 0; i < 3; ++i) {
            // gemmi's rows act on column vectors; ours are row vectors.
            for (int j = 0; j < 3; ++j) out.rotation(j, i) = double(op.rot[i][j]) / gemmi::Op::DEN;
        }
        out.translation = Geometry::Point3d(double(op.tran[0]) / gemmi::Op::DEN, double(op.tran[1]) / gemmi::Op::DEN,
                                            double(op.tran[2]) / gemmi::Op::DEN);
        operators.push_back(out);
    }
    group_ = sg;
    qualifier_ = qualifier;
    operators_ = std::move(operators);
    return true;
}

// Accepts a table number, a symbol, or a number followed by a symbol, then narrows the setting by
// the qualifier. Each failing path returns before Set, so a refused text leaves the previous group
// in place.
bool Symmetry::LoadSpaceGroup(const CString& group, const CString& qualifier)
{
    const std::string text = Trimmed(group);
    if (text.empty() || text.size() > 64) return false;
    const gemmi::SpaceGroup* found = nullptr;
    bool byNumber = false;
    if (std::isdigit((unsigned char)text[0])) {
        // "%d" or "%-3d  %s": a table number, optionally followed by the symbol.
        size_t end = 0;
        while (end < text.size() && std::isdigit((unsigned char)text[end])) ++end;
        // At most three digits reach atoi, so the conversion cannot overflow.
        if (end > 3) return false;
        const int number = std::atoi(text.substr(0, end).c_str());
        if (number < 1 || number > 230) return false;
        std::string name = text.substr(end);
        const size_t start = name.find_first_not_of(" \t");
        name = start == std::string::npos ? std::string() : name.substr(start);
        if (name.empty()) {
            // A bare number names no setting, so gemmi's reference setting stands in, and a
            // qualifier may later pick any setting with that number.
            found = &gemmi::get_spacegroup_reference_setting(number);
            byNumber = true;
        } else {
            found = gemmi::find_spacegroup_by_name(name);
            // Number and symbol must agree: "5 C 1 2 1" loads, while "4 C 1 2 1" is refused
            // because that symbol belongs to number 5.
            if (found && found->number != number) return false;
        }
    } else {
        found = gemmi::find_spacegroup_by_name(text);
    }
    if (!found) return false;
    const std::string wanted = Trimmed(qualifier);
    // Without a qualifier the found entry is used as it is and qualifier_ stays empty, which
    // QualifierString(false) reports as an empty string.
    if (wanted.empty()) return Set(found, CString());
    // The qualifier picks the setting among the entries of the same group (of the same symbol,
    // when one was given).
    for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main) {
        if (sg.number != found->number) continue;
        if (!byNumber && std::string(sg.hm) != std::string(found->hm)) continue;
        // The comparison ignores case, but the table's own spelling is stored. For example, "R 3"
        // with "rhombohedral axes" moves from the hexagonal entry to the rhombohedral one of the
        // same symbol and stores "Rhombohedral Axes".
        if (SameText(QualifierOf(sg), wanted)) return Set(&sg, CString(QualifierOf(sg).c_str()));
    }
    return false;
}

int Symmetry::GetTableNumber() const { return AsGroup(group_)->number; }
CString Symmetry::GetName() const { return CString(AsGroup(group_)->short_name().c_str()); }
CString Symmetry::GetHermannMauguin() const { return CString(AsGroup(group_)->hm); }

// With `full` the text is derived from the group even if no qualifier was given at load time;
// otherwise it is empty in that case.
CString Symmetry::QualifierString(bool full) const
{
    if (!full && qualifier_.IsEmpty()) return CString();
    return CString(QualifierOf(*AsGroup(group_)).c_str());
}

// Builds the same wording as QualifierOf, which is what LoadSpaceGroup compares against. The table
// number is only checked for range; it does not influence the text.
CString Symmetry::GetSymmetryQualifierString(int table, SymQualifier qualifier, CellChoice choice)
{
    if (table < 1 || table > 230) return CString();
    const int n = choice == ChoiceDefault ? 1 : int(choice);
    CString out;
    switch (qualifier) {
    // Only origins 1 and 2 are written, so a choice of 3 falls back to "Origin-1 Choice: 1".
    case QualifierOrigin: out.Format("Origin-%d Choice: 1", n > 2 ? 1 : n); break;
    case QualifierUniqueAxis: out.Format("Unique Axis b Choice: %d", n); break;
    case QualifierHexagonal: out = n == 2 ? "Rhombohedral Axes" : "Hexagonal Axes"; break;
    default: break;
    }
    return out;
}

// ---- Cell ----

Cell::Cell(TreeNode* parent) : TreeNode(parent) { SetCellGeometry(lengths_, angles_); }
Cell::~Cell() = default;

void Cell::GetLengths(double out[3]) const { std::copy(lengths_, lengths_ + 3, out); }
void Cell::GetAngles(double out[3]) const { std::copy(angles_, angles_ + 3, out); }

// Checks that three such angles can meet at a corner: they must total less than 360 and each must
// be smaller than the other two together. Angles 90, 90, 90 pass; 30, 40, 80 fail because 80 is
// not below 70.
bool Cell::IsValidGeometry(const double lengths[3], const double angles[3])
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(lengths[i]) || lengths[i] <= 0.0 || lengths[i] > 1e6) return false;
        if (!std::isfinite(angles[i]) || angles[i] <= 0.0 || angles[i] >= 180.0) return false;
    }
    const double sum = angles[0] + angles[1] + angles[2];
    if (sum >= 360.0) return false;
    for (int i = 0; i < 3; ++i)
        if (angles[i] >= sum - angles[i]) return false;
    return true;
}

// Goes through the full check with a changed copy, so a refused length leaves the cell untouched.
// `axis` must be 0, 1 or 2, since it indexes the array directly.
bool Cell::SetLength(int axis, double value)
{
    double lengths[3];
    GetLengths(lengths);
    lengths[axis] = value;
    return SetCellGeometry(lengths, angles_);
}

// Stores lengths, angles and both matrices together, after all checks have passed, so the matrices
// keep matching the stored geometry.
bool Cell::SetCellGeometry(const double lengths[3], const double angles[3])
{
    if (!IsValidGeometry(lengths, angles)) return false;
    const gemmi::UnitCell uc(lengths[0], lengths[1], lengths[2], angles[0], angles[1], angles[2]);
    // Written as a negated comparison so that a NaN volume is refused too.
    if (!(uc.volume > 0.0) || !std::isfinite(uc.volume)) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Transposed for row vectors, just as the rotations in Symmetry::Set are; mixing the
            // two conventions would misplace atoms in skewed cells.
            fracToCart_(j, i) = uc.orth.mat[i][j];
            cartToFrac_(j, i) = uc.frac.mat[i][j];
        }
    std::copy(lengths, lengths + 3, lengths_);
    std::copy(angles, angles + 3, angles_);
    return true;
}

// ---- SymmetryImageTable ----

void SymmetryImageTable::Order() const
{
    // Sorting is put off until a lookup needs it, so a run of additions costs one sort.
    if (sorted_) return;
    // Handle order; of two records of one handle the later stays.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.handle < b.handle; });
    // Compacts in place, keeping the last of each run. Records (7,A), (3,B), (7,C) sort to 3B, 7A,
    // 7C and end as 3B, 7C; the stable sort is what makes C the later one.
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i + 1 < entries_.size() && entries_[i + 1].handle == entries_[i].handle) continue;
        entries_[out++] = entries_[i];
    }
    entries_.resize(out);
    // The buckets hold positions in entries_, so they are void once the entries have moved.
    buckets_.clear();
    sorted_ = true;
}

// Narrows the search to one bucket of neighbouring handles, then searches that bucket by halves.
// The result points into entries_, so do not hold it across changes to the table.
const SymmetryImage* SymmetryImageTable::Find(uint32_t handle) const
{
    if (entries_.empty()) return nullptr;
    Order();
    const uint32_t base = entries_.front().handle;
    if (handle < base || handle > entries_.back().handle) return nullptr;
    if (buckets_.empty()) {
        // Widened to 64 bits because a span covering all 32-bit handles plus one would wrap to 0.
        const uint64_t range = uint64_t(entries_.back().handle - base) + 1;
        shift_ = 0;
        while ((range >> shift_) > 2 * uint64_t(entries_.size())) ++shift_;
        // Handles 100, 101, 102 and 1000 span 901; with a limit of 8 the shift becomes 7, giving 8
        // buckets. The first three share bucket 0 and 1000 falls in bucket 7.
        const size_t count = size_t((range - 1) >> shift_) + 1;
        buckets_.assign(count + 1, 0);
        size_t e = 0;
        for (size_t b = 0; b < count; ++b) {
            buckets_[b] = uint32_t(e);
            while (e < entries_.size() && ((entries_[e].handle - base) >> shift_) == b) ++e;
        }
        // The extra last element closes the final bucket, so `b + 1` below is a valid index for it
        // as well.
        buckets_[count] = uint32_t(entries_.size());
    }
    const size_t b = size_t((handle - base) >> shift_);
    const auto first = entries_.begin() + buckets_[b], last = entries_.begin() + buckets_[b + 1];
    const auto it = std::lower_bound(first, last, handle, [](const Entry& e, uint32_t h) { return e.handle < h; });
    return it != last && it->handle == handle ? &it->image : nullptr;
}

// ---- Cell3d ----

Cell3d::Cell3d(TreeNode* parent) : Cell(parent) {}
Cell3d::~Cell3d() = default;

// The map gets this cell as its owner, so its Update comes back to UpdateImages.
void Cell3d::EnableSymmetryMap(bool on)
{
    if (on && !symmetryMap_) symmetryMap_ = std::make_unique<SymmetryMap>(this);
    symmetryMapEnabled_ = on;
}

// Names are listed at most once, and enabling a name that is not listed changes nothing.
void Cell3d::SetCellBuilderEnabled(const CString& name, bool enabled)
{
    auto it = std::find(disabledBuilders_.begin(), disabledBuilders_.end(), name);
    if (enabled && it != disabledBuilders_.end()) disabledBuilders_.erase(it);
    if (!enabled && it == disabledBuilders_.end()) disabledBuilders_.push_back(name);
}

bool Cell3d::SetGeometry(const double lengths[3], const double angles[3]) { return SetCellGeometry(lengths, angles); }

// Keeps the originals at the same fractional coordinates after the cell has changed. `cartToFrac`
// is the matrix from before the change, so the new geometry must be set first: in a cube grown
// from 10 to 20, an atom at x = 5 has fraction 0.5 and moves to 10.
void Cell3d::UpdateASU(const Geometry::Matrix3x3& cartToFrac)
{
    Geometry::Matrix3x3 fracToCart, present;
    GetFracToCart(fracToCart);
    GetCartToFrac(present);
    // The present cell's own matrix leaves the atoms where they are (no round-off).
    for (TreeNode* top : cartToFrac == present ? std::vector<TreeNode*>() : GetAsymmetricUnit()) {
        if (auto* atom = ModelCast<Atom>(top)) atom->SetXYZ(fracToCart.Transform(cartToFrac.Transform(atom->GetXYZ())));
        // Generated atoms can sit below an original top node; they are left out here because
        // UpdateImages places them from their parents.
        for (Atom* atom : Descendants<Atom>(top))
            if (!IsGenerated(atom)) atom->SetXYZ(fracToCart.Transform(cartToFrac.Transform(atom->GetXYZ())));
    }
    UpdateImages();
}

// Places each copy at its parent's fractional position with the operator applied, plus the shift.
// With the operator (-x, y+1/2, -z) and shift (1, 0, 0), a parent at (0.1, 0.2, 0.3) gives (0.9,
// 0.7, -0.3). Parents must already be in their final place.
void Cell3d::UpdateImages()
{
    const Symmetry* symmetry = GetSymmetry();
    for (const auto& [handle, image] : images_) {
        auto* atom = ModelCast<Atom>(Base::GetObjectA(handle));
        auto* parent = ModelCast<Atom>(Base::GetObjectA(image.parent));
        if (!atom || !parent || !atom->HasAncestor(this) || !parent->HasAncestor(this)) continue;
        Geometry::Point3d f = ToFractional(parent->GetXYZ());
        // Without a symmetry, or with an index outside its list, only the lattice shift is
        // applied.
        if (symmetry && image.op >= 0 && image.op < symmetry->GetNumOperators())
            f = symmetry->GetOperators()[size_t(image.op)].Apply(f);
        atom->SetXYZ(ToCartesian(f + Geometry::Point3d(image.shift[0], image.shift[1], image.shift[2])));
    }
}

// Loads into a new object first, so an unknown group leaves the cell and its records alone. On
// success the build records are dropped but their nodes stay; ResetToAsymmetricUnit works from
// those records, so it has to run beforehand if the copies are to be deleted.
bool Cell3d::AttachSpaceGroup(const CString& group, const CString& qualifier)
{
    auto symmetry = std::make_unique<Symmetry>(GetObjectId());
    if (!symmetry->LoadSpaceGroup(group, qualifier)) return false;
    SetSymmetry(std::move(symmetry));
    generated_.clear();
    images_.clear();
    replicatesValid_ = false;
    return true;
}

// Geometry and group are both checked before either is stored. An empty group is accepted and
// leaves the cell without a symmetry.
bool Cell::Restore(const double lengths[3], const double angles[3], const CString& group, const CString& qualifier)
{
    if (!IsValidGeometry(lengths, angles)) return false;
    std::unique_ptr<Symmetry> symmetry;
    if (!group.IsEmpty()) {
        symmetry = std::make_unique<Symmetry>(GetObjectId());
        if (!symmetry->LoadSpaceGroup(group, qualifier)) return false;
    }
    SetCellGeometry(lengths, angles);
    symmetry_ = std::move(symmetry);
    return true;
}

void Cell3d::RestoreBuild(std::vector<uint32_t> generated, std::unordered_map<uint32_t, SymmetryImage> images)
{
    generated_ = std::move(generated);
    images_.clear();
    images_.reserve(images.size());
    // The map's arbitrary order does no harm, since the table sorts by handle and the map's keys
    // are unique.
    for (const auto& [handle, image] : images) images_.Add(handle, image);
    replicatesValid_ = false;
}

// Atoms are judged by their image record alone, other objects by a linear search of generated_, so
// asking about many non-atoms is the slow case.
bool Cell3d::IsGenerated(const Object* object) const
{
    if (!object) return false;
    if (object->IsA(ClassTypes::Atom)) return images_.Find(object->GetOID()) != nullptr;
    return std::find(generated_.begin(), generated_.end(), object->GetOID()) != generated_.end();
}

const SymmetryImage* Cell3d::FindImage(const Atom* atom) const
{
    if (!atom) return nullptr;
    return images_.Find(atom->GetOID());
}

// An original is its own parent. Null means the atom is outside this cell, or its parent is gone
// or no longer in this cell.
Atom* Cell3d::GetSymmetryParent(Atom* atom) const
{
    if (!atom || !atom->HasAncestor(this)) return nullptr;
    const SymmetryImage* image = FindImage(atom);
    if (!image) return atom;
    auto* parent = ModelCast<Atom>(Base::GetObjectA(image->parent));
    return parent && parent->GetRoot() == GetRoot() && parent->HasAncestor(this) ? parent : nullptr;
}

// True only says that the atom belongs to the cell; an atom without copies also gives true.
// Records are keyed by parent, so asking about a copy does not list its siblings.
bool Cell3d::GetSymmetryReplicates(Atom* atom, BaseCollection& out, bool includeSelf) const
{
    if (!atom || !atom->HasAncestor(this)) return false;
    if (!replicatesValid_) {
        // Build order: the records keep no order, so the copies are listed in tree order.
        replicates_.clear();
        for (Atom* copy : Descendants<Atom>(this)) {
            const SymmetryImage* image = FindImage(copy);
            if (image) replicates_[image->parent].push_back(copy->GetOID());
        }
        replicatesValid_ = true;
    }
    if (includeSelf) out.Add(atom);
    const auto it = replicates_.find(atom->GetOID());
    if (it == replicates_.end()) return true;
    // The cached lists can outlive the copies, so each handle is resolved and checked again.
    for (uint32_t handle : it->second) {
        auto* copy = ModelCast<Atom>(Base::GetObjectA(handle));
        if (copy && copy->HasAncestor(this)) out.Add(copy);
    }
    return true;
}

void Cell3d::ResetToAsymmetricUnit()
{
    replicatesValid_ = false;
    std::vector<TreeNode*> doomed;
    doomed.reserve(generated_.size());
    for (uint32_t handle : generated_) {
        // Nodes moved out of the cell since the build are kept. They are collected before
        // generated_ is cleared, as that list is the only source of their handles here.
        auto* node = ModelCast<TreeNode>(Base::GetObjectA(handle));
        if (node && node->HasAncestor(this)) doomed.push_back(node);
    }
    generated_.clear();
    images_.clear();
    if (!doomed.empty()) TreeNode::DeleteSubtrees(doomed);
}

// Looks at direct children only, so a returned node may still hold generated atoms deeper down.
std::vector<TreeNode*> Cell3d::GetAsymmetricUnit() const
{
    std::vector<TreeNode*> unit;
    for (TreeNode* child : GetChildren())
        if (!child->IsA(ClassTypes::Cell) && !child->IsA(ClassTypes::Bond) && !IsGenerated(child)) unit.push_back(child);
    return unit;
}

// The search starts at the parent, so a cell is not its own cell, and with nested cells the
// nearest one wins.
Cell3d* FindCellOf(const Object* object)
{
    for (TreeNode* node = object ? object->GetParent() : nullptr; node; node = node->GetParent())
        if (node->IsA(ClassTypes::Cell3d)) return static_cast<Cell3d*>(node);
    return nullptr;
}

// Wraps a molecule in a new cell built from its stored crystal properties. Everything that can be
// refused is tested before the cell is made, so a null result leaves the tree unchanged.
Cell3d* CreateCellFromCrystalData(Molecule* molecule)
{
    if (!molecule || !molecule->GetParent()) return nullptr;
    double lengths[3], angles[3];
    for (int i = 0; i < 3; ++i) {
        if (!molecule->GetProperty(ImportExport::kPdbCellProperties[i], lengths[i])) return nullptr;
        if (!molecule->GetProperty(ImportExport::kPdbCellProperties[i + 3], angles[i])) return nullptr;
    }
    if (!Cell::IsValidGeometry(lengths, angles)) return nullptr;
    CString group = molecule->GetPropertyAsString(ImportExport::kPdbSpaceGroupProperty);
    if (group.IsEmpty()) group = "P 1";
    // Tries the same text that AttachSpaceGroup loads below, whose result can therefore go
    // unchecked.
    Symmetry probe;
    if (!probe.LoadSpaceGroup(group, CString())) return nullptr;

    TreeNode* parent = molecule->GetParent();
    // Read before the tree changes, so that the cell takes the molecule's place among its siblings
    // and the molecule then moves beneath it.
    const int index = molecule->GetIndex();
    auto* cell = new Cell3d(nullptr);
    cell->SetLabel("Cell");
    cell->SetDisplayStyle(1);
    cell->SetGeometry(lengths, angles);
    cell->AttachSpaceGroup(group, CString());
    cell->SetParentAt(parent, index);
    molecule->SetParent(cell);
    return cell;
}

// ---- FilterSymmetry ----

FilterSymmetry::FilterSymmetry(const Filter& inner, bool asymmetricUnit, int mode)
    : Filter(mode), inner_(inner.Copy()), asymmetricUnit_(asymmetricUnit)
{
}

// The inner filter is copied too, so the two filters do not share it.
FilterSymmetry::FilterSymmetry(const FilterSymmetry& other)
    : Filter(other.GetMode()), inner_(other.inner_->Copy()), asymmetricUnit_(other.asymmetricUnit_)
{
}

// Objects outside a cell fail whatever the mode. With asymmetricUnit_ set, a part of a copied
// molecule fails even without a record of its own, because the molecule above it has one.
bool FilterSymmetry::DoTest(const Object* object) const
{
    if (!inner_->Passes(object)) return false;
    const Cell3d* cell = FindCellOf(object);
    if (!cell) return false;
    if (!asymmetricUnit_) return true;
    // An object is a copy when it or an ancestor below the cell was generated.
    for (const Object* node = object; node && node != cell; node = node->GetParent())
        if (cell->IsGenerated(node)) return false;
    return true;
}

} // namespace Veltrane

namespace Veltrane {

// Non-atoms have no image record here, so they are not periodic.
bool Cell3d::IsPeriodic(const Object* object) const
{
    const SymmetryImage* image = FindImage(ModelCast<Atom>(object));
    return image && (image->shift[0] != 0 || image->shift[1] != 0 || image->shift[2] != 0);
}

// Operator 0 with shift (1, 0, 0) is periodic but not symmetric, operator 1 without a shift is the
// reverse, and operator 1 with a shift is both. Other objects carry no operator, so being
// generated is enough.
bool Cell3d::IsSymmetric(const Object* object) const
{
    if (const auto* atom = ModelCast<Atom>(object)) {
        const SymmetryImage* image = FindImage(atom);
        return image && image->op != 0;
    }
    return IsGenerated(object);
}

} // namespace Veltrane
