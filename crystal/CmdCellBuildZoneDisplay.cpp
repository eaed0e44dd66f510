/*
 * Builds the surroundings of a set of centres in the cells of a document. The centres are either
 * given to the command, and then serve every cell, or taken from the selected or applicable
 * objects, and then sorted by the cell that holds them. Do checks the input first, pairs each cell
 * handle with its list of points, runs the "Zone" builder per cell, and counts atoms at the end.
 * IsSuitable uses the same two helpers as Do, so both look at the same cells and candidates.
 */
#include "crystal/CmdCellBuildZoneDisplay.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "crystal/CmdCellBuild.h"
#include "crystal/detail/ResultText.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::Cell3d;

namespace {

// Takes the cells of the whole tree, whether selected or not; the selection decides only about
// centres.
std::vector<Cell3d*> AllCells(const Veltrane::TreeRoot* root)
{
    std::vector<Cell3d*> cells;
    for (Cell3d* cell : detail::Descendants<Cell3d>(root)) cells.push_back(cell);
    return cells;
}

// The selected geometric objects, else the applicable 3D atoms inside cells.
void Candidates(const Veltrane::TreeRoot* root, Veltrane::OrdCollection& out)
{
    root->GetSelectionSet(out, Veltrane::Geometric::classType, 0, true);
    // A selection with at least one geometric object settles the matter, even if none of them lies
    // in a cell; the applicable atoms are not tried then.
    if (out.GetSize() > 0) return;
    const Veltrane::FilterSymmetry filter(Veltrane::FilterType(Veltrane::Atom3d::classType, Veltrane::Filter::Pass),
                                          true, Veltrane::Filter::Pass);
    root->GetApplicableObjects(out, filter, false);
}

} // namespace

CmdCellBuildZoneDisplay* CmdCellBuildZoneDisplay::Create(const char* text)
{
    detail::TextReader reader(text);
    double radius = 10.0;
    CString word;
    // "5 residues" gives radius 5 with residues on, and "abc residues" gives 10 with residues on.
    // The single word "residues" is used up as the radius, so it gives 10 with residues off.
    if (!reader.Real(radius)) {
        radius = 10.0;
        reader.Word(word);   // the first word is taken as the radius either way
    }
    const bool residues = reader.Word(word) && word.CompareNoCase("residues") == 0;
    return new CmdCellBuildZoneDisplay(radius, residues);
}

bool CmdCellBuildZoneDisplay::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root || AllCells(root).empty()) return false;
    // Given centres need no object in the tree, only a cell to build.
    if (!centres_.IsEmpty()) return true;
    Veltrane::OrdCollection candidates;
    Candidates(root, candidates);
    for (int i = 0; i < candidates.GetSize(); ++i)
        if (Veltrane::FindCellOf(candidates.GetAt(i))) return true;
    return false;
}

bool CmdCellBuildZoneDisplay::Do(Veltrane::ChemDoc* doc)
{
    // Both counts are reset before the checks, so a refused run does not show the numbers of the
    // run before.
    centerCount_ = 0;
    pointCount_ = 0;
    if (radius_ < 0.0) {
        SetErrorMessage("Radius is negative. The command is ignored.");
        return false;
    }
    // NaN needs this test of its own, because the comparison with 0 above is false for it;
    // positive infinity is caught here as well.
    if (!std::isfinite(radius_)) {
        SetErrorMessage("Radius is not a finite number. The command is ignored.");
        return false;
    }
    if (!doc) {
        SetErrorMessage("No document available");
        return false;
    }
    Veltrane::TreeRoot* root = doc->GetTreeRoot();
    if (!root) {
        SetErrorMessage("Document is empty");
        return false;
    }
    const std::vector<Cell3d*> gathered = AllCells(root);
    if (gathered.empty()) {
        SetErrorMessage("No cell object available");
        return false;
    }
    Veltrane::OrdCollection candidates;
    if (centres_.IsEmpty()) {
        Candidates(root, candidates);
        if (candidates.GetSize() == 0) {
            SetErrorMessage("No geometric objects selected or available");
            return false;
        }
        bool inside = false;
        // The first candidate found inside a cell ends the search; the full sorting by cell
        // follows below.
        for (int i = 0; i < candidates.GetSize() && !inside; ++i) inside = Veltrane::FindCellOf(candidates.GetAt(i));
        if (!inside) {
            SetErrorMessage("No geometric object inside a cell selected");
            return false;
        }
    }
    // Distinct cells by handle, in tree order, each with its own centres.
    std::unordered_map<uint32_t, size_t> indexOf;
    // cells[i] and points[i] belong together: the map stores the position a handle is about to
    // take, and a handle already present adds nothing.
    std::vector<uint32_t> cells;
    for (Cell3d* cell : gathered)
        if (indexOf.emplace(cell->GetOID(), cells.size()).second) cells.push_back(cell->GetOID());
    // With given centres this stays empty and must not be indexed; the choice of `list` below
    // respects that.
    std::vector<Common::LegacyArray<Geometry::Point3d>> points(centres_.IsEmpty() ? cells.size() : 0);
    if (centres_.IsEmpty()) {
        int counted = 0;
        for (int i = 0; i < candidates.GetSize(); ++i) {
            auto* object = detail::ModelCast<Veltrane::Geometric>(candidates.GetAt(i));
            Cell3d* cell = object ? Veltrane::FindCellOf(object) : nullptr;
            // Objects outside a cell are left out and not counted: five selected objects with
            // three inside cells give a center count of 3.
            if (!cell) continue;
            const auto it = indexOf.find(cell->GetOID());
            if (it == indexOf.end()) {
                SetErrorMessage("Lookup error");
                return false;
            }
            points[it->second].Add(object->GetXYZ());
            ++counted;
        }
        if (counted == 0) {
            SetErrorMessage("No geometric object inside a cell selected");
            return false;
        }
        centerCount_ = counted;
    } else {
        // Given centres are counted once although every cell uses them: two centres and three
        // cells give 2.
        centerCount_ = centres_.GetSize();
    }
    CString message;
    // Unlike in RunBuild, a single failure makes the whole run fail, but the remaining cells are
    // still built so that their failure texts are collected too.
    bool allBuilt = true;
    for (size_t index = 0; index < cells.size(); ++index) {
        auto* cell = detail::ModelCast<Cell3d>(Veltrane::Base::GetObjectA(cells[index]));
        if (!cell) continue;
        std::unique_ptr<Veltrane::CellBuilder> builder(cell->GetCellBuilder("Zone"));
        if (!builder) {
            CmdCellBuild::AddToErrorMessage(message, CmdCellBuild::GetErrorMessageNoBuilder());
            allBuilt = false;
            continue;
        }
        std::unique_ptr<Veltrane::CellBuildParameters> record(builder->CreateParameters());
        // Only this record type carries the radius, the centres and the residues flag, so any
        // other record, or none, is reported as a parameter failure.
        auto* zone = dynamic_cast<Veltrane::ZoneCellBuildParameters*>(record.get());
        if (!zone) {
            CmdCellBuild::AddToErrorMessage(message, CmdCellBuild::GetErrorMessageNoParameters());
            allBuilt = false;
            continue;
        }
        zone->cutoff = 0.001;
        zone->computeBonds = false;
        zone->residues = residues_;
        const Common::LegacyArray<Geometry::Point3d>& list = centres_.IsEmpty() ? points[index] : centres_;
        // A cell holding none of the chosen objects keeps its present state, which is no failure.
        if (list.IsEmpty()) continue;
        zone->radius = radius_;
        zone->centres = list;
        builder->SetParameters(zone);
        if (!builder->Build()) {
            CmdCellBuild::AddToErrorMessage(message, builder->GetErrorText());
            allBuilt = false;
        }
    }
    if (!allBuilt) {
        SetErrorMessage(message);
        return false;
    }
    // Counts the atoms now present in all the cells, including cells skipped for lack of centres.
    // The handles are resolved again because the builds have run since.
    for (uint32_t handle : cells)
        if (auto* cell = detail::ModelCast<Cell3d>(Veltrane::Base::GetObjectA(handle)))
            for ([[maybe_unused]] Veltrane::Atom3d* atom : detail::Descendants<Veltrane::Atom3d>(cell)) ++pointCount_;
    return true;
}

CString CmdCellBuildZoneDisplay::GetResultString(const char* separator) const
{
    CString radius, centres, points;
    // The format prints six decimals, so a radius of 10 reads "Radius = 10.000000".
    radius.Format("Radius = %lf", radius_);
    centres.Format("Center Count = %d", centerCount_);
    points.Format("Point Count = %d", pointCount_);
    return detail::ResultText(GetName(), {radius, centres, points}, separator);
}

} // namespace Veltrane_Commands
