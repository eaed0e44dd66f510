#pragma once
#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point2d.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/Object.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

// Bakes the document's view matrix into the coordinates ("Apply Matrix").
class CmdApplyMatrix : public Veltrane::Command {
public:
    CmdApplyMatrix() = default;
    // Ignores the text.
    static CmdApplyMatrix* Create(const char* text);
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    UpdateHint GetUpdateHint() const override { return HintProperties | HintViewTransform; }
    Veltrane::Command* Copy() const override { return new CmdApplyMatrix(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Turns the selected objects about the x, y and z axes of the view through their centre, so that
// the turn looks the same on screen whatever the camera. A selected atom stands for its molecule
// (MoleculeTools::ExpandAtomSelection, depth 2). Merges a following rotation by adding its angles.
//
// The objects to turn are kept as persistent references and resolved at each run; a collection
// given with SetSelection is used run after run.
class CmdRotateSelection : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdRotateSelection)
public:
    CmdRotateSelection(float a, float b, float c);
    CmdRotateSelection(float a, float b, float c, bool flag);
    CmdRotateSelection(const CmdRotateSelection&) = default;
    CmdRotateSelection& operator=(const CmdRotateSelection&) = default;
    ~CmdRotateSelection() override;

    // Three words x, y, z; each that reads as a real becomes its angle reduced modulo 360 (with
    // its sign), any other or a missing word 0. Never null.
    static CmdRotateSelection* Create(const char* text);

    void SetSelection(const Veltrane::OrdCollection& objects);
    // The working collection as it resolves in `doc`'s tree (the last run's objects).
    void GetSelection(Veltrane::OrdCollection& out, const Veltrane::ChemDoc* doc) const;
    Geometry::Point3d GetAngles() const { return {angles_[0], angles_[1], angles_[2]}; }
    const Geometry::Matrix4x4& GetTransform() const { return transform_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    UpdateHint GetUpdateHint() const override { return HintCoordinates | HintContent; }
    HowBadly WantsCheckpoint() const override { return HowBadly(3); }
    Veltrane::Command* Copy() const override { return new CmdRotateSelection(*this); }
    // False without a root, with nothing to turn, or when no object to turn is active.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

    // The view-space rotation about the centre of the active objects; false (the transform kept)
    // when none is active.
    virtual bool CreateTransform(Veltrane::ChemDoc* doc, const Veltrane::OrdCollection& objects,
                                 const Geometry::Point3d& angles);
    virtual bool RotateCollection(Veltrane::ChemDoc* doc, const Veltrane::OrdCollection& objects) const;

private:
    CmdRotateSelection() = default;
    // The selected Geometric objects, atoms expanded to their molecules; else the last molecule's
    // Geometric objects.
    void CollectFromSelection(Veltrane::ChemDoc* doc);

    double angles_[3] = {0.0, 0.0, 0.0};
    Geometry::Matrix4x4 transform_;
    bool flag_ = false;
    Veltrane::OIV::Array working_;
    bool givenSelection_ = false;
};

// Moves the selected objects by a 3D offset (atoms expanded as for rotation) and selected 2D
// objects by a 2D offset, or, with the text-box flag, widens selected text boxes by the 2D x
// offset. Merges a following translation of the same kind by adding its offsets.
class CmdTranslateSelection : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdTranslateSelection)
public:
    CmdTranslateSelection(float x = 0.0f, float y = 0.0f, float z = 0.0f);
    explicit CmdTranslateSelection(const Geometry::Point3d& offset);
    CmdTranslateSelection(const CmdTranslateSelection&) = default;
    CmdTranslateSelection& operator=(const CmdTranslateSelection&) = default;
    ~CmdTranslateSelection() override;

    // Three words x, y, z, each a real or 0. Never null.
    static CmdTranslateSelection* Create(const char* text);

    void Set2DTranslation(float x, float y);
    void Set2DTranslation(const Geometry::Point2d& offset, const Geometry::Point2d& second, bool textBox);
    const Geometry::Point3d& GetOffset() const { return offset_; }
    Geometry::Point2d Get2DOffset() const { return {offset2d_[0], offset2d_[1]}; }
    bool GetTextBoxFlag() const { return textBox_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    // Adds the offsets of a translation with the same text-box flag; refuses one with the other.
    bool Merge(const Veltrane::Command* other) override;
    UpdateHint GetUpdateHint() const override { return HintCoordinates | HintContent; }
    HowBadly WantsCheckpoint() const override { return HowBadly(3); }
    Veltrane::Command* Copy() const override { return new CmdTranslateSelection(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Point3d offset_;
    double offset2d_[2] = {0.0, 0.0};
    double second2d_[2] = {0.0, 0.0};
    bool textBox_ = false;
};

} // namespace Veltrane_Commands
