/*
 * Runs the solvent surface area engine over the model tree and then colours the groups it
 * produced. Do checks the settings, hands the engine either the root or one visible molecule after
 * another, and calls ColorObjects last, because the groups are found by label once the engine has
 * run. The residue selection is looked up before the first run, so that each run can be told
 * whether its object holds selected residues. Colouring also widens the stored update hint.
 */
#include "surfaces/CmdSolventSurfaceArea.h"

#include <climits>
#include <cmath>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/SolventSurfaceArea.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ColorSchemes.h"

using namespace Veltrane;

namespace Veltrane_Commands {

IMPLEMENT_DYNAMIC(CmdSolventSurfaceArea, Command)

CmdSolventSurfaceArea::CmdSolventSurfaceArea(int gridPoints, double probeRadius, bool groups, bool colorBuried,
                                             const Common::Color& buriedColor, double buriedThreshold,
                                             bool colorExposed, const Common::Color& exposedColor,
                                             double exposedThreshold, bool residueValues, bool wholeDocument)
    : gridPoints_(gridPoints), probeRadius_(probeRadius), groups_(groups), buriedColor_(buriedColor),
      colorBuried_(colorBuried), buriedThreshold_(buriedThreshold), exposedColor_(exposedColor),
      colorExposed_(colorExposed), exposedThreshold_(exposedThreshold), residueValues_(residueValues),
      wholeDocument_(wholeDocument)
{
}

Command* CmdSolventSurfaceArea::Copy() const { return new CmdSolventSurfaceArea(*this); }
CString CmdSolventSurfaceArea::GetName() const { return "Solvent Surface Area"; }
bool CmdSolventSurfaceArea::DisplayWaitCursor(ChemDoc*) { return true; }

bool CmdSolventSurfaceArea::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // Both ranges run from 1 to INT_MAX, so a single residue and a single atom are enough and
    // there is no upper limit.
    return root && root->CheckTypeExists(Residue::classType, 1, INT_MAX) &&
           root->CheckTypeExists(Atom::classType, 1, INT_MAX);
}

bool CmdSolventSurfaceArea::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    // NaN fails the negated comparison, and infinity, which passes it, is stopped by isfinite.
    if (!root || !(probeRadius_ > 0.0) || !std::isfinite(probeRadius_) || gridPoints_ < 1) return false;
    auto compute = [this](Object* object, bool selectedResidues) {
        SolventSurfaceArea engine(object, probeRadius_, selectedResidues, residueValues_, groups_, buriedThreshold_,
                                  exposedThreshold_, true);
        // The grid size is not among the constructor arguments, and nothing is called after
        // Initialize, so it has to be set in between.
        engine.SetNumberGrid(gridPoints_);
        engine.Initialize();
    };
    const bool anySelected = root->IsAnySelected(FilterType(Residue::classType, Filter::Pass), true);
    if (wholeDocument_) {
        compute(root, anySelected);
    } else {
        // Gathering the pointers first ends the walk over the tree before the engine changes it.
        std::vector<Molecule*> molecules;  // the engine adds groups to the tree
        for (Molecule* molecule : detail::Descendants<Molecule>(root))
            if (molecule->IsVisible()) molecules.push_back(molecule);
        int counted = 0;
        for (Molecule* molecule : molecules) {
            // Decided for each molecule: with residues selected only in the first of two
            // molecules, the first runs with true and the second with false.
            bool selectedResidues = false;
            if (anySelected)
                for (Residue* residue : detail::Descendants<Residue>(molecule))
                    if (residue->IsSelected()) {
                        selectedResidues = true;
                        break;
                    }
            compute(molecule, selectedResidues);
            ++counted;
        }
        if (counted == 0) return false;
    }
    // The areas are already computed here, so leaving out the colours still counts as success.
    if (!groups_ || (!colorBuried_ && !colorExposed_)) return true;
    ColorObjects(root);
    return true;
}

// Searches the whole tree by label, so a group with a matching label is coloured whichever run or
// molecule it belongs to.
void CmdSolventSurfaceArea::ColorObjects(TreeRoot* root)
{
    std::vector<NamedCollection*> groups;
    for (NamedCollection* group : detail::Descendants<NamedCollection>(root)) groups.push_back(group);
    for (NamedCollection* group : groups) {
        const CString& label = group->GetLabel();
        const bool exposed = colorExposed_ && label == SolventSurfaceArea::kExposedGroup;
        const bool buried = colorBuried_ && label == SolventSurfaceArea::kBuriedGroup;
        if (!exposed && !buried) continue;
        CustomColorScheme scheme(exposed ? exposedColor_ : buriedColor_);
        OrdCollection members;
        group->GetMembers(members);
        for (Object* member : members) {
            scheme.ApplyScheme(member, true);
            // Set only once a member has been coloured, so a run whose groups are empty keeps the
            // hint it had.
            updateHint_ |= HintColors;
            // A member that is a tree node, such as a residue, also passes the colour on to the
            // atoms below it.
            if (auto* node = ModelCast<TreeNode>(member))
                for (Atom* atom : detail::Descendants<Atom>(node)) scheme.ApplyScheme(atom, true);
        }
    }
}

} // namespace Veltrane_Commands
