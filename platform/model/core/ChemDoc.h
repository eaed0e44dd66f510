#pragma once
#include <map>
#include <memory>
#include <vector>

#include <boost/enable_shared_from_this.hpp>

#include "platform/common/AnyType.h"
#include "platform/database/ObjectId.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Options.h"
#include "platform/model/core/View.h"
#include "platform/model/table/PageLayout.h"

class CArchive;

namespace OstrelDatabase::CopyAndMoveContext {
class ChoiceHelper;
}

namespace Veltrane {

class Command;
class TreeRoot;

// One applied step, as the host and tests read them back.
struct CommandStep {
    CString name;
    bool ok = false;
    unsigned hint = 0;
    int depth = 0;   // 0 for a step the host applied, >0 for one applied from inside another
};

// A molecular document: the object tree, the view and the options; it applies commands.
class ChemDoc : public boost::enable_shared_from_this<ChemDoc> {
public:
    ChemDoc();
    // A document without a tree root (for hosts that build one later, and for tests).
    struct NoRoot {};
    explicit ChemDoc(NoRoot);
    // A new, empty document (own tree root and model id) with the view and the options of
    // `source` (import reads into one before moving what it read into `source`).
    explicit ChemDoc(const ChemDoc* source);
    ChemDoc(const ChemDoc&) = delete;
    ChemDoc& operator=(const ChemDoc&) = delete;
    virtual ~ChemDoc();

    TreeRoot* GetTreeRoot() { return root_.get(); }
    const TreeRoot* GetTreeRoot() const { return root_.get(); }
    Ostrel::ObjectId GetTreeRootId() const;
    uint16_t GetModelId() const { return modelId_; }

    // Runs the command as a document step and records it. The document calls Do: a decorator
    // brackets a run it did not start itself, and a display style runs its own Execute and then
    // its added styles. Safe to call again from inside a running command (reversal).
    bool ApplyCommand(Command& command);
    const std::vector<CommandStep>& GetHistory() const { return history_; }
    void ClearHistory() { history_.clear(); }

    // The view: a row-vector transform from model to view space, and the view size. A matrix
    // or product with an element that is not finite, and a size that is not finite, are refused
    // (the view stays). Defined in ChemDocView.cpp with the rest of the view.
    const Geometry::Matrix4x4& GetMatrix() const { return matrix_; }
    void SetMatrix(const Geometry::Matrix4x4& matrix, bool = true);
    // view = view * m.
    void MultiplyMatrix(const Geometry::Matrix4x4& m);
    double GetViewSize() const { return viewSize_; }
    void SetViewSize(double size);

    // Bakes the view matrix into the coordinates: every 3D object but screen annotations moves to
    // where the view showed it, and the view matrix becomes the identity, so the picture stays.
    // Defined in ChemDocCoordinates.cpp.
    void ApplyMatrix();

    // ---- View state (view commands; ChemDocView.cpp) ----
    Camera GetCamera() const { return Camera{matrix_, viewSize_}; }
    // The home view: the one saved with SaveView, else the fit of the shown content under the
    // identity orientation (an empty document: the identity and the default size). Each
    // restores its half and returns false only when there is neither a saved view nor a tree.
    void SaveView() { view_.SaveHome(GetCamera()); }
    bool RestoreViewMatrix();
    bool RestoreViewSize();
    // The document's own fit: keeps the orientation, centres the box of the shown 3D content
    // and sizes the view to its largest side (below 1 counts as 5) plus 5. With `saveAsHome`
    // the fitted view also becomes the home view. False (the view stays) without content.
    bool FitToScreen(bool saveAsHome);
    void SetSyncronizedViews(bool on) { view_.SetSynchronizedViews(on, GetCamera()); }
    bool GetSyncronizedViews() const { return view_.GetSynchronizedViews(); }
    void SetUpdateView(bool on) { view_.SetUpdateView(on, GetCamera()); }
    bool GetUpdateView() const { return view_.GetUpdateView(); }
    void SetStereo(bool on) { view_.SetStereo(on); }
    bool GetStereo() const { return view_.GetStereo(); }
    void SetTileView(bool on) { view_.SetTileView(on); }
    bool GetTileView() const { return view_.GetTileView(); }
    void SetOverViewTile(bool on) { view_.SetOverViewTile(on); }
    bool GetOverViewTile() const { return view_.GetOverViewTile(); }
    // Another view on the document, starting at the document's camera; its index.
    int OpenView() { return view_.OpenView(GetCamera()); }
    ViewState& GetViewState() { return view_; }
    const ViewState& GetViewState() const { return view_; }

    // Geometry of the document's content: the centroid of every atom in the tree, the origin
    // when there is none (or no tree root).
    Geometry::Point3d GetCenterOfGeometry() const;

    // The options with the view transformation of the document's camera.
    void GetOptions(DataModelOptions& options) const;
    DataModelOptions GetOptions() const;
    // Stores the options; the view transformation of the set is DataModelOptions::UpdateOptions'.
    void SetOptions(const DataModelOptions& options, bool = true) { options_ = options; }
    // Options of a document imported into this one: the document's own settings stay (its look
    // does not change with what is read into it); only switches it leaves at their defaults
    // (hydrogens shown and updated) follow the source when the source turned them off.
    void MergeOptions(const DataModelOptions& options);

    // ---- Dynamic properties: named values the host attaches to the document ("ImportInto") ----
    Common::AnyType GetDynamicProperty(const CString& name) const;
    void SetDynamicProperty(const CString& name, const Common::AnyType& value);
    bool RemoveDynamicProperty(const CString& name);

    // A checkpoint copy: a new document, owned by the caller, with the view and options of this
    // one and a detached copy of every child of the tree root that the choice helper takes (all
    // of them without one), as CopySubtree copies them. Defined in ChemDocCheckpoint.cpp.
    ChemDoc* CreateCheckpoint(uint16_t modelId, int option,
                              const std::shared_ptr<OstrelDatabase::CopyAndMoveContext::ChoiceHelper>& choice) const;

    // ---- Hydrogen switches (structure editing) ----
    // Whether edits regenerate the hydrogens of the atoms they touch (automatic hydrogens).
    bool GetUpdateHydrogens() const { return options_.updateHydrogens; }
    void SetUpdateHydrogens(bool on) { options_.updateHydrogens = on; }
    // Whether the user asked for hydrogens to be hidden (the hydrogens command keeps it).
    bool GetHideHydrogens() const { return hideHydrogens_; }
    void SetHideHydrogens(bool on) { hideHydrogens_ = on; }

    // ---- Data table (platform/model/table/PageLayout.h) ----
    // The page of that name; with `create` a new one is made when there is none (then never null).
    PageLayout* GetPageLayout(const CString& name, bool create) { return table_.GetPageLayout(name, create); }
    void AddPageLayout(const PageLayout& page) { table_.AddPageLayout(page); }
    CString GetCurrentPage() const { return table_.GetCurrentPage(); }
    void SetCurrentPage(const CString& name) { table_.SetCurrentPage(name); }
    void SetDefaultTableLayout() { table_.SetDefault(); }
    void CopyTableLayout(const ChemDoc& source) { table_ = source.table_; }
    void MergeTableLayout(const ChemDoc& source) { table_.Merge(source.table_); }
    const TableLayout& GetTableLayout() const { return table_; }

    // ---- Serialisation (ChemDocArchive.cpp; the layout is in docs/document-archive.md) ----
    // Storing writes the whole document (options, view, table, tree, offline-free content);
    // loading replaces this document's content with the archive's, all or nothing: a damaged
    // archive throws CArchiveException with a message and leaves the document as it was.
    void Serialize(CArchive& archive);
    // Whether loading turns stored conformations into objects; returns the previous setting.
    static bool SetConvertConformations(bool on)
    {
        const bool previous = convertConformations_;
        convertConformations_ = on;
        return previous;
    }
    static bool GetConvertConformations() { return convertConformations_; }

private:
    uint16_t modelId_;
    std::unique_ptr<TreeRoot> root_;
    Geometry::Matrix4x4 matrix_;
    double viewSize_ = Camera::kDefaultSize;
    DataModelOptions options_;
    ViewState view_;
    TableLayout table_;
    std::map<CString, Common::AnyType> dynamicProperties_;
    std::vector<CommandStep> history_;
    int applyDepth_ = 0;
    bool hideHydrogens_ = false;
    static inline bool convertConformations_ = false;
};

} // namespace Veltrane
