/*
 * Turns the atoms below an object into spheres, has SurfaceBuilder measure their exposed areas,
 * and stores the results on atoms, residues and groups. Initialize first fills three parallel
 * vectors (atoms, spheres, measure flags), whose shared index ties each area back to its atom. It
 * then sums the areas by residue and compares each sum with a reference area to get the percentage
 * that decides group membership. A grid size other than the default must be set before Initialize,
 * and the totals describe its last call.
 */
#include "platform/chemistry_services/SolventSurfaceArea.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SurfaceBuilder.h"

namespace Veltrane {

const char* const SolventSurfaceArea::kAtomProperty = "SASA";
const char* const SolventSurfaceArea::kRelativeProperty = "Relative SASA";
const char* const SolventSurfaceArea::kBuriedGroup = "Buried";
const char* const SolventSurfaceArea::kExposedGroup = "Exposed";

namespace {

// An atom without a residue parent passes null here and is kept as not water.
bool IsWater(const Residue* residue)
{
    if (!residue) return false;
    const CString& name = residue->GetLabel();
    for (const char* water : {"HOH", "WAT", "DOD", "H2O"})
        if (name.CompareNoCase(water) == 0) return true;
    return false;
}

// Returns 0 as the mark for an atom that takes no part; Initialize tests for it before using an
// area. The form !(r > 0.0) also catches NaN.
double UsableRadius(const Atom* atom)
{
    const Element* element = atom->GetElement();
    const double r = element ? double(element->GetVDWRadius()) : 0.0;
    const Geometry::Point3d p = atom->GetXYZ();
    if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0.0;
    return r;
}

// Looks only at direct children of the root and takes the first with this label, so repeated runs
// reuse a group instead of adding another.
NamedCollection* GroupOf(TreeRoot* root, const char* label)
{
    for (TreeNode* child : root->GetChildren())
        if (auto* group = ModelCast<NamedCollection>(child); group && group->GetLabel() == label) return group;
    return new NamedCollection(root, CString(label));
}

// Works in double because 2 n^2 can exceed int: n = 40000 gives 3.2e9. The cap is applied before
// the conversion back.
int PointsFor(int grid)
{
    const double n = double(grid);
    const double points = 2.0 * n * n;
    return points >= SurfaceBuilder::kMaxTestPoints ? SurfaceBuilder::kMaxTestPoints : int(points);
}

} // namespace

SolventSurfaceArea::SolventSurfaceArea(Object* object, double probeRadius, bool selectedResidues, bool residueValues,
                                       bool groups, double buriedThreshold, double exposedThreshold, bool atomValues)
    : object_(object), probe_(probeRadius), buried_(buriedThreshold), exposed_(exposedThreshold),
      selectedResidues_(selectedResidues), residueValues_(residueValues), groups_(groups), atomValues_(atomValues)
{
}

double SolventSurfaceArea::GetReferenceArea(const CString& residueName)
{
    // Extended Gly-X-Gly tripeptides, square angstroms (Miller, Janin, Lesk and Chothia, 1987).
    static const std::pair<const char*, double> table[] = {
        {"ALA", 113}, {"ARG", 241}, {"ASN", 158}, {"ASP", 151}, {"CYS", 140}, {"GLN", 189}, {"GLU", 183},
        {"GLY", 85},  {"HIS", 194}, {"ILE", 182}, {"LEU", 180}, {"LYS", 211}, {"MET", 204}, {"PHE", 218},
        {"PRO", 143}, {"SER", 122}, {"THR", 146}, {"TRP", 259}, {"TYR", 229}, {"VAL", 160}};
    for (const auto& [name, area] : table)
        if (residueName.CompareNoCase(name) == 0) return area;
    return 0.0;
}

bool SolventSurfaceArea::Initialize()
{
    // Cleared before the argument checks, so a rejected call reports zero area and zero atoms.
    total_ = 0.0;
    measured_ = 0;
    auto* top = ModelCast<TreeNode>(object_);
    // The comparison is negated so that a NaN probe radius fails too; isfinite then rejects
    // infinity.
    if (!top || !(probe_ > 0.0) || !std::isfinite(probe_) || grid_ < 1 || !std::isfinite(buried_) ||
        !std::isfinite(exposed_))
        return false;

    std::vector<Atom*> atoms;
    std::vector<SurfaceSphere> spheres;
    std::vector<char> measure;
    for (Atom* atom : Descendants<Atom>(top)) {
        Residue* residue = ModelCast<Residue>(atom->GetParent());
        // Skipped before the spheres are collected, so water neither gets an area nor covers its
        // neighbours.
        if (IsWater(residue)) continue;
        atoms.push_back(atom);
        spheres.push_back({atom->GetXYZ(), UsableRadius(atom)});
        // An unselected atom still enters the sphere list, because it can cover selected ones; the
        // flag only says whose area is wanted.
        measure.push_back(!selectedResidues_ || (residue && residue->IsSelected()));
    }
    const int points = PointsFor(grid_);
    const std::vector<double> areas = SurfaceBuilder::ExposedAreas(spheres, probe_, points, &measure);

    // The indices point into atoms and spheres, which lets the fallback reference below rebuild
    // the residue's spheres.
    struct ResidueArea {
        double area = 0.0;
        std::vector<size_t> atoms;
    };
    // Keeps the residues in the order first met, since iterating the unordered_map would give no
    // defined order.
    std::vector<Residue*> residues;
    std::unordered_map<Residue*, ResidueArea> byResidue;
    for (size_t i = 0; i < atoms.size(); ++i) {
        if (!measure[i]) continue;
        if (spheres[i].radius <= 0.0) {
            // Drops a value from an earlier run that no longer applies.
            if (atomValues_) atoms[i]->RemoveProperty(kAtomProperty);
            continue;
        }
        ++measured_;
        total_ += areas[i];
        if (atomValues_) atoms[i]->SetProperty(kAtomProperty, areas[i]);
        if (Residue* residue = ModelCast<Residue>(atoms[i]->GetParent())) {
            auto [it, added] = byResidue.try_emplace(residue);
            if (added) residues.push_back(residue);
            it->second.area += areas[i];
            it->second.atoms.push_back(i);
        }
    }
    if (!residueValues_ && !groups_) return true;

    OrdCollection buried, exposed, all;
    for (Residue* residue : residues) {
        const ResidueArea& r = byResidue[residue];
        double reference = GetReferenceArea(residue->GetLabel());
        // Uses just the atoms counted in r.area, so both sides of the ratio cover the same set. A
        // residue with 60 exposed here and 240 alone comes out at 25 percent.
        if (reference <= 0.0) {  // the residue's own atoms taken alone
            std::vector<SurfaceSphere> alone;
            for (size_t i : r.atoms) alone.push_back(spheres[i]);
            for (double a : SurfaceBuilder::ExposedAreas(alone, probe_, points)) reference += a;
        }
        all.Add(residue);
        // The fallback can also sum to 0. Such a residue has no percentage: its relative property
        // is removed and it joins neither group.
        const bool relative = reference > 0.0;
        const double percent = relative ? 100.0 * r.area / reference : 0.0;
        if (residueValues_) {
            residue->SetProperty(kAtomProperty, r.area);
            if (relative)
                residue->SetProperty(kRelativeProperty, percent);
            else
                residue->RemoveProperty(kRelativeProperty);
        }
        // Both comparisons are strict. An ALA with area 28.25 is at 25 percent of 113, so with
        // thresholds 20 and 50 it enters neither group.
        if (relative && percent < buried_) buried.Add(residue);
        if (relative && percent > exposed_) exposed.Add(residue);
    }
    if (groups_) {
        TreeRoot* root = top->GetRoot();
        // The atom and residue values are already stored, so a missing root skips only the
        // grouping and still counts as success.
        if (!root) return true;
        NamedCollection* buriedGroup = GroupOf(root, kBuriedGroup);
        NamedCollection* exposedGroup = GroupOf(root, kExposedGroup);
        // Removal comes before adding: a residue that went from buried to exposed since the last
        // run would otherwise stay in both groups.
        buriedGroup->RemoveMembers(all);
        exposedGroup->RemoveMembers(all);
        buriedGroup->Add(buried);
        exposedGroup->Add(exposed);
    }
    return true;
}

} // namespace Veltrane
