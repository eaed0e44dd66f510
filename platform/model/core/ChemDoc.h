#pragma once
#include <memory>
#include <vector>

#include <boost/enable_shared_from_this.hpp>

#include "platform/database/ObjectId.h"
#include "platform/geometry/Matrix4x4.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Options.h"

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

    // The view: a row-vector transform from model to view space, and the view size. Both hold
    // finite numbers only: a matrix or size with a NaN or infinity is not taken (the view stays).
    const Geometry::Matrix4x4& GetMatrix() const { return matrix_; }
    void SetMatrix(const Geometry::Matrix4x4& matrix, bool = true);
    void MultiplyMatrix(const Geometry::Matrix4x4& m) { SetMatrix(matrix_ * m); }
    double GetViewSize() const { return viewSize_; }
    void SetViewSize(double size);

    // Geometry of the document's content: the centroid of every atom in the tree, the origin
    // when there is none (or no tree root).
    Geometry::Point3d GetCenterOfGeometry() const;

    void GetOptions(DataModelOptions& options) const { options = options_; }
    const DataModelOptions& GetOptions() const { return options_; }
    void SetOptions(const DataModelOptions& options, bool = true) { options_ = options; }

    // ---- Hydrogen switches (structure editing) ----
    // Whether edits regenerate the hydrogens of the atoms they touch (automatic hydrogens).
    bool GetUpdateHydrogens() const { return options_.updateHydrogens; }
    void SetUpdateHydrogens(bool on) { options_.updateHydrogens = on; }

private:
    uint16_t modelId_;
    std::unique_ptr<TreeRoot> root_;
    Geometry::Matrix4x4 matrix_;
    double viewSize_ = 20.0;
    DataModelOptions options_;
    std::vector<CommandStep> history_;
    int applyDepth_ = 0;
};

} // namespace Veltrane
