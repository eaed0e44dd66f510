/*
 * Collects the tethers under the tree root, passes them to the aligner as one set, then refreshes
 * the surfaces and the view. The order matters, because the surfaces and the view must follow the
 * final atom positions.
 */
#include "editing/CmdAlign.h"

#include <climits>

#include "framework/detail/CommandSupport.h"
#include "platform/chemistry_services/AlignAtoms.h"
#include "platform/model/core/ClassTypes.h"
#include "platform/model/core/Collections.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;

CmdAlign* CmdAlign::Create(const char*) { return new CmdAlign(); }

bool CmdAlign::IsSuitable(const ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Veltrane::ClassTypes::TupleMonitor, 1, INT_MAX);
}

CString CmdAlign::GetName() const { return "Align Molecules"; }

bool CmdAlign::Do(ChemDoc* doc)
{
    if (!doc) return false;
    Veltrane::TreeRoot* root = doc->GetTreeRoot();
    if (!root) return true;
    Veltrane::OrdCollection tethers;
    Veltrane::DescendentIterator it(root, Veltrane::ClassTypes::TupleMonitor);
    while (Veltrane::Object* tether = it.GetNext()) tethers.Add(tether);
    // With nothing to align, the run ends here, leaving surfaces and view untouched.
    if (tethers.GetSize() == 0) return true;
    Veltrane::AlignAtoms aligner(true);
    aligner.SetApplyTo(tethers);
    aligner.Align();
    // Setting a surface's style again rebuilds it on the moved atoms.
    Veltrane::DescendentIterator surfaces(root, Veltrane::ClassTypes::Surface);
    while (Veltrane::Object* surface = surfaces.GetNext()) {
        // The style is read before it is set to 0, so that the same value can be put back.
        const int style = surface->GetDisplayStyle();
        surface->SetDisplayStyle(0);
        surface->SetDisplayStyle(style);
    }
    doc->FitToScreen(false);
    return true;
}

} // namespace Veltrane_Commands
