#pragma once
#include "framework/CommandWithUpdateHint.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Options.h"

namespace Veltrane_Commands {

// Applies an option set to the document for its clipping planes; merging takes over the next
// command's near and far plane adjustments.
class CmdClippingPlanes : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdClippingPlanes)
public:
    CmdClippingPlanes();
    explicit CmdClippingPlanes(const Veltrane::DataModelOptions& options) : options_(options) {}
    CmdClippingPlanes(const CmdClippingPlanes&) = default;
    ~CmdClippingPlanes() override;
    CmdClippingPlanes& operator=(const CmdClippingPlanes&) = default;

    // Ignores its text: the default option set.
    static CmdClippingPlanes* Create(const char* text);

    const Veltrane::DataModelOptions& GetOptions() const { return options_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::DataModelOptions options_;
};

// Adds a numbered clipping plane under the tree root (or moves the plane of that number) and
// lets the given objects be clipped by it (indexes 1 to 8 address a plane's mask bit; others
// place the plane and clip nothing). Merging makes it a copy of the next command.
class CmdSlicingPlanes : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdSlicingPlanes)
public:
    CmdSlicingPlanes() = default;
    CmdSlicingPlanes(unsigned index, const Geometry::Point3d& position, const Geometry::Point3d& normal,
                     const Veltrane::OrdCollection& objects);
    CmdSlicingPlanes(const CmdSlicingPlanes&) = default;
    ~CmdSlicingPlanes() override;
    // Assigns the plane and its objects, not the base command's state.
    CmdSlicingPlanes& operator=(const CmdSlicingPlanes& other);

    // Ignores its text: index 0 at the origin, no objects.
    static CmdSlicingPlanes* Create(const char* text);

    unsigned GetIndex() const { return index_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    // False without a document or tree root.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    unsigned index_ = 0;
    Geometry::Point3d position_;
    Geometry::Point3d normal_;
    Veltrane::OIV::Array objects_;
};

// Applies a whole set of view options. The group mask says which groups of the command's own
// set are applied (0x1 scene, 0x2 material, 0x4 lighting); the groups it leaves out keep the
// document's values, which the command's set takes over for later runs too. The view
// transformation is the set's own unless the document's is kept.
class CmdOptions : public CommandWithUpdateHint {
    DECLARE_DYNAMIC(CmdOptions)
public:
    enum GroupMask : unsigned { Scene = 0x1, Material = 0x2, Lighting = 0x4, AllGroups = 0x7 };

    explicit CmdOptions(const char* name = nullptr, unsigned mask = AllGroups);
    CmdOptions(const Veltrane::DataModelOptions& options, const char* name, unsigned mask);
    CmdOptions(const CmdOptions&) = default;
    ~CmdOptions() override;
    // Assigns the parameters; the hint stays this command's own.
    CmdOptions& operator=(const CmdOptions& other);

    // Ignores its text: the default set, every group.
    static CmdOptions* Create(const char* text);

    void SetKeepViewTransformation(bool keep) { keepViewTransformation_ = keep; }
    const Veltrane::DataModelOptions& GetOptions() const { return options_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    HowBadly WantsCheckpoint() const override;
    bool IsUndoable() const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::DataModelOptions options_;
    CString name_;
    bool keepViewTransformation_ = false;
    unsigned groupMask_ = AllGroups;
};

} // namespace Veltrane_Commands
