/*
 * Small commands that each carry one or two view settings and hand them to the document when run,
 * failing on a null document. The text factories differ in what they assume: synced and updating
 * views are on unless told otherwise, while stereo and tiling need an explicit "true". Stereo and
 * tiling exclude each other through their suitability tests; running either command does not check
 * again. The camera command is the one that merges with its successors.
 */
#include "view/CmdViewState.h"

#include <cmath>

#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/View.h"

namespace Veltrane_Commands {

using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::TreeRoot;

namespace {

// "off" in any case (the whole text) is false; any other text true.
bool OnUnlessOff(const char* text)
{
    // The end test makes the match cover the whole text: "off" gives false, but "off now" and an
    // empty text give true.
    detail::TextReader reader(text);
    return !(reader.Accept("off") && reader.AtEnd());
}

} // namespace

// --- CmdSyncView

IMPLEMENT_DYNAMIC(CmdSyncView, Command)

CmdSyncView::~CmdSyncView() = default;

// The runtime class test also refuses null, and it is what makes the static_cast in Merge valid.
bool CmdSyncView::CanMerge(const Command* other) const { return other && other->IsKindOf(RUNTIME_CLASS(CmdSyncView)); }

bool CmdSyncView::Merge(const Command* other)
{
    if (!CanMerge(other)) return false;
    const auto* next = static_cast<const CmdSyncView*>(other);
    // The later camera simply replaces this one, so steps to A, B and C leave a single command
    // that goes to C.
    matrix_ = next->matrix_;
    viewSize_ = next->viewSize_;
    return true;
}

Command::UpdateHint CmdSyncView::GetUpdateHint() const { return HintViewTransform; }
Command::HowBadly CmdSyncView::WantsCheckpoint() const { return CheckpointInteractive; }
Command* CmdSyncView::Copy() const { return new CmdSyncView(*this); }
CString CmdSyncView::GetName() const { return "Sync View"; }

bool CmdSyncView::Do(ChemDoc* doc)
{
    // Both values are checked before either is set, so a bad camera cannot leave the view half
    // changed.
    if (!doc || !Veltrane::Camera{matrix_, viewSize_}.IsFinite()) return false;
    doc->SetMatrix(matrix_, true);
    doc->SetViewSize(viewSize_);
    return true;
}

// --- CmdSetSyncedView

CmdSetSyncedView::~CmdSetSyncedView() = default;
CmdSetSyncedView* CmdSetSyncedView::Create(const char* text) { return new CmdSetSyncedView(OnUnlessOff(text)); }
Command::HowBadly CmdSetSyncedView::WantsCheckpoint() const { return CheckpointInteractive; }
bool CmdSetSyncedView::IsUndoable() const { return false; }
Command* CmdSetSyncedView::Copy() const { return new CmdSetSyncedView(*this); }
CString CmdSetSyncedView::GetName() const { return "Set Synced View"; }

bool CmdSetSyncedView::Do(ChemDoc* doc)
{
    if (!doc) return false;
    doc->SetSyncronizedViews(on_);
    return true;
}

// --- CmdSetUpdateView

CmdSetUpdateView::~CmdSetUpdateView() = default;
CmdSetUpdateView* CmdSetUpdateView::Create(const char* text) { return new CmdSetUpdateView(OnUnlessOff(text) ? 1 : 0); }
// The test differs from the one in Do: a negative value switches updating on but asks for no
// refresh. Create yields only 1 or 0, where the two agree.
Command::UpdateHint CmdSetUpdateView::GetUpdateHint() const { return value_ > 0 ? HintAll : HintNone; }
Command::HowBadly CmdSetUpdateView::WantsCheckpoint() const { return NoCheckpoint; }
bool CmdSetUpdateView::IsUndoable() const { return false; }
Command* CmdSetUpdateView::Copy() const { return new CmdSetUpdateView(*this); }
CString CmdSetUpdateView::GetName() const { return "Set Update View"; }

bool CmdSetUpdateView::Do(ChemDoc* doc)
{
    if (!doc) return false;
    doc->SetUpdateView(value_ != 0);
    return true;
}

// --- CmdStereo

CmdStereo::~CmdStereo() = default;

CmdStereo* CmdStereo::Create(const char* text)
{
    detail::TextReader reader(text);
    // Anything but the single word gives off, including an empty text and "true" followed by more.
    return new CmdStereo(reader.Accept("true") && reader.AtEnd());
}

Command::UpdateHint CmdStereo::GetUpdateHint() const { return HintViewOptions; }
bool CmdStereo::IsUndoable() const { return true; }

bool CmdStereo::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // The root is tested first, so the document is not asked for its tiling unless it has a tree.
    return root && root->CheckAnyExist(1, TreeRoot::NoLimit, 0) && !doc->GetTileView();
}

Command* CmdStereo::Copy() const { return new CmdStereo(*this); }
CString CmdStereo::GetName() const { return "Stereo"; }

bool CmdStereo::Do(ChemDoc* doc)
{
    if (!doc) return false;
    doc->SetStereo(on_);
    return true;
}

// --- CmdTileView

CmdTileView::~CmdTileView() = default;

CmdTileView* CmdTileView::Create(const char* text)
{
    detail::TextReader reader(text);
    bool flags[2] = {false, false};
    for (bool& flag : flags) {
        // An unreadable word is skipped so that the second flag still comes from the second word:
        // "maybe true" gives false and true. An empty text gives false twice, unlike the
        // constructor's defaults.
        if (!reader.Boolean(flag)) {
            flag = false;
            CString skipped;
            reader.Word(skipped);
        }
    }
    return new CmdTileView(flags[0], flags[1]);
}

Command::UpdateHint CmdTileView::GetUpdateHint() const { return HintContent | HintViewOptions; }
bool CmdTileView::IsUndoable() const { return true; }

bool CmdTileView::IsSuitable(const ChemDoc* doc) const
{
    if (!doc || doc->GetStereo()) return false;
    const TreeRoot* root = doc->GetTreeRoot();
    if (!root) return false;
    Veltrane::OrdCollection tileable;
    // A single tileable object is not enough, as there would be nothing to set beside it.
    return Veltrane::TileViewHelper::GetTileableObjects(root, tileable, 2) > 1;
}

Command* CmdTileView::Copy() const { return new CmdTileView(*this); }
CString CmdTileView::GetName() const { return "Tile View"; }

bool CmdTileView::Do(ChemDoc* doc)
{
    if (!doc) return false;
    doc->SetTileView(tileView_);
    // The overview flag is stored even when tiling is being switched off.
    doc->SetOverViewTile(overviewTile_);
    return true;
}

} // namespace Veltrane_Commands
