#pragma once
#include "platform/geometry/Matrix4x4.h"
#include "platform/geometry/Point3d.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

// Centres the view on the selected objects, or on everything, without changing the view size;
// visible 2D diagram objects are moved onto the origin of the diagram.
class CmdCenter : public Veltrane::Command {
public:
    CmdCenter() = default;
    CmdCenter(const CmdCenter&) = default;
    ~CmdCenter() override;
    CmdCenter& operator=(const CmdCenter&) = default;

    // Ignores its text.
    static CmdCenter* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    // The tree root has at least one child.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

// Returns to the document's home view: its matrix, its size or both.
class CmdHome : public Veltrane::Command {
public:
    CmdHome() = default;
    CmdHome(bool restoreMatrix, bool restoreSize);
    CmdHome(const CmdHome&) = default;
    ~CmdHome() override;
    CmdHome& operator=(const CmdHome&) = default;

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    // The result of the last restore performed; false when none was asked for.
    bool Do(Veltrane::ChemDoc* doc) override;
    // "Reset Zoom" when only the size is restored, else "Home".
    CString GetName() const override;

private:
    bool restoreMatrix_ = true;
    bool restoreSize_ = false;
};

// Sets the view size. Reversible; consecutive zooms merge into one step (the last size wins)
// whose reversal restores the size before the first.
class CmdZoom : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdZoom)
public:
    CmdZoom() = default;
    explicit CmdZoom(float viewSize) : viewSize_(viewSize) {}
    CmdZoom(const CmdZoom&) = default;
    ~CmdZoom() override;
    CmdZoom& operator=(const CmdZoom&) = default;

    // The whole text is the view size; a text that is not one finite number gives 0.
    static CmdZoom* Create(const char* text);

    float GetViewSize() const { return viewSize_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    bool IsReversible() const override { return true; }
    bool Revert(Veltrane::ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    // False (the view stays) for a size that is not finite.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    float viewSize_ = 10.0f;
    float savedViewSize_ = 0.0f;
    bool restore_ = false;
};

// Rotates the view by a matrix, after the present orientation or, absolute, in place of it.
// Reversible and mergeable like the zoom: relative rotations multiply, of absolute ones the last
// stands.
class CmdRotate : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdRotate)
public:
    CmdRotate() = default;
    // Rx(a) * Ry(b) * Rz(c), angles in degrees.
    CmdRotate(float a, float b, float c, int absolute);
    CmdRotate(const Geometry::Matrix4x4& rotation, int absolute);
    CmdRotate(const CmdRotate&) = default;
    ~CmdRotate() override;
    CmdRotate& operator=(const CmdRotate&) = default;

    // Words a, b, c and a flag: each angle that is a finite number is reduced modulo 360 (keeping
    // its sign), any other word gives 0; the flag is "true" in any case, else false. The
    // second angle enters with its sign inverted: the command is CmdRotate(a, -b, c, flag).
    static CmdRotate* Create(const char* text);

    const Geometry::Matrix4x4& GetRotation() const { return rotation_; }
    bool IsAbsolute() const { return absolute_; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    bool IsReversible() const override { return true; }
    bool Revert(Veltrane::ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    // False (the view stays) when the rotation has an element that is not finite, or when an
    // absolute rotation meets an orientation that cannot be inverted.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Matrix4x4 rotation_;
    bool absolute_ = false;
    Geometry::Matrix4x4 saved_;
    bool restore_ = false;
};

// Translates the view. Reversible and mergeable like the zoom: merged translations add up.
class CmdTranslate : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdTranslate)
public:
    explicit CmdTranslate(float x = 0.0f, float y = 0.0f, float z = 0.0f) : x_(x), y_(y), z_(z) {}
    explicit CmdTranslate(const Geometry::Point3d& t) : x_(float(t.x)), y_(float(t.y)), z_(float(t.z)) {}
    CmdTranslate(const CmdTranslate&) = default;
    ~CmdTranslate() override;
    CmdTranslate& operator=(const CmdTranslate&) = default;

    // Words x, y, z; a word that is not a finite number gives 0.
    static CmdTranslate* Create(const char* text);

    Geometry::Point3d GetTranslation() const { return {x_, y_, z_}; }

    bool CanMerge(const Veltrane::Command* other) const override;
    bool Merge(const Veltrane::Command* other) override;
    bool IsReversible() const override { return true; }
    bool Revert(Veltrane::ChemDoc* doc) override;
    UpdateHint GetUpdateHint() const override;
    HowBadly WantsCheckpoint() const override;
    Veltrane::Command* Copy() const override;
    // False (the view stays) for a translation that is not finite.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    float x_, y_, z_;
    Geometry::Matrix4x4 saved_;
    bool restore_ = false;
};

} // namespace Veltrane_Commands
