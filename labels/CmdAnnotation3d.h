#pragma once
// 3D labels and screen annotations: creating them, adding a label at the 3D pointer, editing
// a label, and showing or hiding every label.
#include "framework/CommandWithUpdateHint.h"
#include "platform/common/Color.h"
#include "platform/geometry/Point3d.h"
#include "platform/mfc/CString.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"
#include "platform/utils/Font.h"

namespace Veltrane {
class Annotation3d;
class Object;
} // namespace Veltrane

namespace Veltrane_Commands {

// Creates a 3D label at a point under a parent (the tree root when the parent is null or gone)
// and makes it the only selected object.
class CmdAnnotation3d : public Veltrane::Command {
public:
    CmdAnnotation3d(Veltrane::Object* parent, const CString& text, const Geometry::Point3d& point);
    CmdAnnotation3d(const CString& text, const Geometry::Point3d& point);
    CmdAnnotation3d(Veltrane::Object* parent, const CString& text, const Veltrane::Font& font, Common::Color color,
                    const Geometry::Point3d& point);
    CmdAnnotation3d(const CString& text, const Veltrane::Font& font, Common::Color color, const Geometry::Point3d& point);
    CmdAnnotation3d(const CmdAnnotation3d& other);
    ~CmdAnnotation3d() override;
    CmdAnnotation3d& operator=(const CmdAnnotation3d& other);

    // "X Y Z text": the point from the front of the text, the rest is the label text (a text
    // without a readable point gives the origin and keeps all of it). Never null. The command
    // is suitable only at a point of finite coordinates within 1e6 A: three numbers that are
    // not such a point ("nan", "inf", "1e308") make one that is never suitable.
    static CmdAnnotation3d* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::OIV parent_;
    Geometry::Point3d position_;
    CString text_;
    Common::Color color_;
    Veltrane::Font font_;
};

// Creates a screen annotation under the tree root and makes it the only selected object.
class CmdAnnotation : public Veltrane::Command {
public:
    CmdAnnotation(const CString& text, const Geometry::Point3d& point);
    CmdAnnotation(const CmdAnnotation& other);
    ~CmdAnnotation() override;
    CmdAnnotation& operator=(const CmdAnnotation& other);

    // "X Y Z text", as CmdAnnotation3d::Create. Never null.
    static CmdAnnotation* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Geometry::Point3d position_;
    CString text_;
};

// Adds a 3D label under the tree root at the position of the 3D pointer.
class CmdAdd3dLabel : public Veltrane::Command {
public:
    CmdAdd3dLabel();
    CmdAdd3dLabel(const Veltrane::Font& font, const Common::Color& color, const CString& text);
    CmdAdd3dLabel(const CmdAdd3dLabel& other);
    ~CmdAdd3dLabel() override;
    CmdAdd3dLabel& operator=(const CmdAdd3dLabel& other);

    UpdateHint GetUpdateHint() const override;
    // The document has a visible 3D pointer.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::Font font_;
    Common::Color color_;
    CString text_;
};

// Sets colour, font and text of a 3D label: the one given, else (when it is gone or none was
// given) the first selected label.
class CmdEdit3dLabel : public Veltrane::Command {
public:
    CmdEdit3dLabel();
    CmdEdit3dLabel(const Veltrane::Font& font, const Common::Color& color, const CString& text);
    CmdEdit3dLabel(Veltrane::Annotation3d* label, const Veltrane::Font& font, const Common::Color& color,
                   const CString& text);
    CmdEdit3dLabel(const CmdEdit3dLabel& other);
    ~CmdEdit3dLabel() override;
    CmdEdit3dLabel& operator=(const CmdEdit3dLabel& other);

    UpdateHint GetUpdateHint() const override;
    // Some 3D label is selected.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    Veltrane::OIV label_;
    Veltrane::Font font_;
    Common::Color color_;
    CString text_;
};

// Shows or hides every 3D label of the document; showing also gives labels of display style 0
// the style 1. The hint only grows over repeated runs.
class CmdDisplay3dLabels : public CommandWithUpdateHint {
public:
    explicit CmdDisplay3dLabels(bool show = true);
    CmdDisplay3dLabels(const CmdDisplay3dLabels& other);
    ~CmdDisplay3dLabels() override;
    CmdDisplay3dLabels& operator=(const CmdDisplay3dLabels& other);

    // The document has a 3D label.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    bool show_;
};

} // namespace Veltrane_Commands
