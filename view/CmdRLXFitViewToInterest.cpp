/*
 * Fits the view to the place of interest in a document. Do selects a target: a visible binding
 * site, else a visible sphere, else the molecule in the receptor group. If it has a receptor it
 * replaces the receptor group with it, then runs CmdFitView while the selection stands and clears
 * the selection afterwards.
 */
#include "view/CmdRLXFitViewToInterest.h"

#include "document/CmdFitView.h"
#include "document/CmdGroup.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/BindingSite.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::NamedCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

const CString kReceptorGroup("RLX_Receptor");
const CString kExperimentTag("RLX_Experiment_Tag");
const CString kSiteSphere("RLX_Site_Sphere");

// Starts at the parent, so a node that is itself a molecule is not returned; null when no ancestor
// is one.
Molecule* NearestMolecule(const TreeNode* node)
{
    for (TreeNode* p = node->GetParent(); p; p = p->GetParent()) {
        if (auto* molecule = detail::ModelCast<Molecule>(p)) return molecule;
    }
    return nullptr;
}

template <class T>
T* FirstVisible(const TreeRoot* root)
{
    for (T* object : detail::Descendants<T>(root)) {
        if (object->IsVisible()) return object;
    }
    return nullptr;
}

} // namespace

CmdRLXFitViewToInterest::~CmdRLXFitViewToInterest() = default;

CmdRLXFitViewToInterest* CmdRLXFitViewToInterest::Create(const char*) { return new CmdRLXFitViewToInterest(); }

Command* CmdRLXFitViewToInterest::Copy() const { return new CmdRLXFitViewToInterest(); }

CString CmdRLXFitViewToInterest::GetName() const { return "Fit View To BindingSite"; }

bool CmdRLXFitViewToInterest::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    bool selected = false;
    Molecule* receptor = nullptr;

    // A sphere is looked for just when no binding site is visible, and it is also tagged as the
    // site sphere.
    if (Veltrane::BindingSite* site = FirstVisible<Veltrane::BindingSite>(root)) {
        site->Select(true);
        selected = true;
        receptor = NearestMolecule(site);
    } else if (Veltrane::SphereObject* sphere = FirstVisible<Veltrane::SphereObject>(root)) {
        sphere->Select(true);
        sphere->SetProperty(kExperimentTag, kSiteSphere, 1);
        selected = true;
        receptor = NearestMolecule(sphere);
    }

    for (TreeNode* child : root->GetChildren()) {
        auto* group = detail::ModelCast<NamedCollection>(child);
        if (!group || group->GetLabel().Compare(kReceptorGroup) != 0) continue;
        // The group outranks the molecule found through the parents, even when its first item is
        // no Molecule: receptor is then null and the group is not replaced.
        receptor = detail::ModelCast<Molecule>(group->GetFirstItem());
        // A site or sphere chosen above stays the target; the whole receptor is selected only for
        // want of one.
        if (!selected && receptor) {
            receptor->Select(true);
            selected = true;
        }
        break;
    }

    if (receptor) {
        Veltrane::OrdCollection receptors;
        receptors.Add(receptor);
        CmdReplaceGroup group(kReceptorGroup, receptors, true, nullptr);
        receptor->LockVisibility(true, true);
        group.Execute(doc);
    }

    CmdFitView fit;
    fit.Execute(doc);
    // Goes through the root, so objects selected before the command lose their selection too.
    // Without a target the selection is left alone.
    if (selected) root->UnSelect(true);
    return true;
}

} // namespace Veltrane_Commands
