/*
 * Declares five commands that share one pattern: a value beside a flag, where the setter turns the
 * flag on and a run writes only flagged values. A command is built for a view, filled by
 * SetInitialValues or by setters, and then run through Do. Style and colour live in the base,
 * while the diagram colour scheme is kept here, apart from the base's named scheme. What differs
 * is where the work is done: the atom command overrides Execute and inherits Do, the other four
 * override Do.
 */
#pragma once
// The display styles of 2D interaction diagrams (TwoDView): atoms, interactions, pi bonds,
// residues and the view itself. Each holds its view by reference and changes only the view's
// proxies, never the 3D objects. Targets: when any target (the tree object an item shows) is
// selected only the selected ones change; a defined colour scheme then recolours every item.
// A colour applies to items only with the scheme defined as 0 (custom). None has a text form:
// Create always gives null.
#include <string>

#include "platform/common/Font.h"
#include "platform/model/drawing/TwoDView.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane_Commands {

// Atoms. Keeps the base's Do: its own Execute, then the added display-style commands.
class CmdDisplayStyle2dAtom : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyle2dAtom)
public:
    // No view is given, and no setter adds one later; assignment from another atom command is what
    // can supply it.
    CmdDisplayStyle2dAtom();
    // Sizes above 0 are stored and defined; the style is set.
    CmdDisplayStyle2dAtom(Veltrane::TwoDView& view, Veltrane::ProxyAtom::DisplayStyle style, float stickRadius,
                          float ballSize, bool setSizeDefaults);
    // Explicit, so that a TwoDView is never turned into a command by an implicit conversion.
    explicit CmdDisplayStyle2dAtom(Veltrane::TwoDView& view);
    CmdDisplayStyle2dAtom(const CmdDisplayStyle2dAtom& other);
    ~CmdDisplayStyle2dAtom() override;
    CmdDisplayStyle2dAtom& operator=(const CmdDisplayStyle2dAtom& other);
    static CmdDisplayStyle2dAtom* Create(const char* text);

    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // Called by the base's Do before the added commands run. Calling it directly applies the atom
    // settings alone.
    bool Execute(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    // Returns the held value whether or not it is defined, so ask IsDiagramColorSchemeDefined
    // before relying on it. The same goes for the other getters.
    unsigned GetDiagramColorScheme() const { return diagramColorScheme_; }
    void SetDiagramColorScheme(unsigned scheme) { diagramColorScheme_ = scheme; diagramColorSchemeDefined_ = true; }
    bool IsDiagramColorSchemeDefined() const { return diagramColorSchemeDefined_; }
    bool GetShowSas() const { return showSas_; }
    void SetShowSas(bool on) { showSas_ = on; showSasDefined_ = true; }
    bool IsShowSasDefined() const { return showSasDefined_; }
    const Common::Color& GetSasColor() const { return sasColor_; }
    void SetSasColor(const Common::Color& color) { sasColor_ = color; sasColorDefined_ = true; }
    bool IsSasColorDefined() const { return sasColorDefined_; }
    float GetBallSize() const { return ballSize_; }
    // Stores any size and defines it. The test for sizes above 0 exists only in the constructor,
    // so 0 passed here does reach the proxies.
    void SetBallSize(float size) { ballSize_ = size; ballSizeDefined_ = true; }
    bool IsBallSizeDefined() const { return ballSizeDefined_; }
    float GetStickRadius() const { return stickRadius_; }
    void SetStickRadius(float radius) { stickRadius_ = radius; stickRadiusDefined_ = true; }
    bool IsStickRadiusDefined() const { return stickRadiusDefined_; }

protected:
    // Null without a root. It does not check that the view belongs to that root's tree; IsSuitable
    // does, and must come first.
    Veltrane::TwoDView* GetTwoDView(const Veltrane::TreeRoot* root) const;

private:
    bool diagramColorSchemeDefined_ = false;
    // 0 applies the command's own colour, 1 the element colours and 2 each atom's own colour. The
    // initial 0 has no effect until the flag is on.
    unsigned diagramColorScheme_ = 0;
    bool showSasDefined_ = false;
    bool showSas_ = true;
    bool sasColorDefined_ = false;
    Common::Color sasColor_ = Common::Color::Blue();
    bool ballSizeDefined_ = false;
    // The initial sizes are only what the getters report at first; they reach no proxy while their
    // flags are off.
    float ballSize_ = 0.4f;
    bool stickRadiusDefined_ = false;
    float stickRadius_ = 0.2f;
    // Names the view instead of pointing at it. It is resolved against a tree root at each use,
    // which is why GetTwoDView needs one and may return null.
    Veltrane::OIV diagramView_;
    // When true, a defined ball size or stick radius also becomes the ProxyAtom default. It is
    // true unless the long constructor says otherwise.
    bool setSizeDefaults_ = true;
};

// Interactions: the viewable ones only. Do is its own; added display-style commands never run.
class CmdDisplayStyle2dInteraction : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyle2dInteraction)
public:
    CmdDisplayStyle2dInteraction();
    CmdDisplayStyle2dInteraction(Veltrane::TwoDView& view, unsigned style, bool setSizeDefaults);
    explicit CmdDisplayStyle2dInteraction(Veltrane::TwoDView& view);
    CmdDisplayStyle2dInteraction(const CmdDisplayStyle2dInteraction& other);
    ~CmdDisplayStyle2dInteraction() override;
    CmdDisplayStyle2dInteraction& operator=(const CmdDisplayStyle2dInteraction& other);
    static CmdDisplayStyle2dInteraction* Create(const char* text);

    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // Needed because Execute is pure in the base. It hands over to the base command's version, so
    // Do must not call it: by the base header's account that version runs Do again.
    bool Execute(Veltrane::ChemDoc* doc) override { return Command::Execute(doc); }
    // Replaces the base's Do completely, which is why commands added with AddDisplayStyleCommand
    // are held but not run.
    bool Do(Veltrane::ChemDoc* doc) override;
    // The style read back is the OR of the styles of every viewable interaction.
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    unsigned GetDiagramColorScheme() const { return diagramColorScheme_; }
    void SetDiagramColorScheme(unsigned scheme) { diagramColorScheme_ = scheme; diagramColorSchemeDefined_ = true; }
    bool IsDiagramColorSchemeDefined() const { return diagramColorSchemeDefined_; }
    bool GetShowLength() const { return showLength_; }
    void SetShowLength(bool on) { showLength_ = on; showLengthDefined_ = true; }
    bool IsShowLengthDefined() const { return showLengthDefined_; }

protected:
    Veltrane::TwoDView* GetTwoDView(const Veltrane::TreeRoot* root) const;

private:
    bool diagramColorSchemeDefined_ = false;
    // 0 applies the command's own colour and 1 a colour worked out from each interaction. Other
    // values are only stored on the proxies.
    unsigned diagramColorScheme_ = 0;
    bool showLengthDefined_ = false;
    bool showLength_ = false;
    Veltrane::OIV diagramView_;
    bool setSizeDefaults_ = true;
};

// Pi bonds: the interaction components that are ObservedPiBond objects.
class CmdDisplayStyle2dPiBond : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyle2dPiBond)
public:
    CmdDisplayStyle2dPiBond();
    CmdDisplayStyle2dPiBond(Veltrane::TwoDView& view, unsigned style, bool setSizeDefaults);
    explicit CmdDisplayStyle2dPiBond(Veltrane::TwoDView& view);
    CmdDisplayStyle2dPiBond(const CmdDisplayStyle2dPiBond& other);
    ~CmdDisplayStyle2dPiBond() override;
    CmdDisplayStyle2dPiBond& operator=(const CmdDisplayStyle2dPiBond& other);
    static CmdDisplayStyle2dPiBond* Create(const char* text);

    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // Forwards for the same reason as in the interaction command: the work is in Do, and Do must
    // not come back here.
    bool Execute(Veltrane::ChemDoc* doc) override { return Command::Execute(doc); }
    // Like the interaction command's Do, it does not run added display-style commands.
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    unsigned GetDiagramColorScheme() const { return diagramColorScheme_; }
    void SetDiagramColorScheme(unsigned scheme) { diagramColorScheme_ = scheme; diagramColorSchemeDefined_ = true; }
    bool IsDiagramColorSchemeDefined() const { return diagramColorSchemeDefined_; }
    bool GetShowLength() const { return showLength_; }
    void SetShowLength(bool on) { showLength_ = on; showLengthDefined_ = true; }
    bool IsShowLengthDefined() const { return showLengthDefined_; }

protected:
    Veltrane::TwoDView* GetTwoDView(const Veltrane::TreeRoot* root) const;

private:
    bool diagramColorSchemeDefined_ = false;
    // Stored on the proxies whatever its value; only 0, with a colour defined, makes Do write a
    // colour.
    unsigned diagramColorScheme_ = 0;
    bool showLengthDefined_ = false;
    bool showLength_ = false;
    Veltrane::OIV diagramView_;
    bool setSizeDefaults_ = true;
};

// Residues of the environment.
class CmdDisplayStyle2dResidue : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyle2dResidue)
public:
    CmdDisplayStyle2dResidue();
    // The radius is stored (single precision) and defined only when above 0.
    CmdDisplayStyle2dResidue(Veltrane::TwoDView& view, unsigned style, double displayRadius, bool setSizeDefaults);
    explicit CmdDisplayStyle2dResidue(Veltrane::TwoDView& view);
    CmdDisplayStyle2dResidue(const CmdDisplayStyle2dResidue& other);
    ~CmdDisplayStyle2dResidue() override;
    CmdDisplayStyle2dResidue& operator=(const CmdDisplayStyle2dResidue& other);
    static CmdDisplayStyle2dResidue* Create(const char* text);

    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Execute(Veltrane::ChemDoc* doc) override { return Command::Execute(doc); }
    // Also leaves added display-style commands out, as it never calls the base's Do.
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    // The radius range a dialog offers; the command applies any radius it holds.
    static double GetDisplayRadiusMinimum() { return 0.1; }
    static double GetDisplayRadiusMaximum() { return 2.0; }
    // Both ends are included: 0.1 and 2.0 pass, 0.05 does not, and a NaN fails both comparisons. A
    // float 0.1f also passes, since it widens to slightly more than 0.1. The limits are written
    // out again here, so change them together with the two functions above.
    static bool ValidateDisplayRadius(double r) { return r >= 0.1 && r <= 2.0; }

    unsigned GetDiagramColorScheme() const { return diagramColorScheme_; }
    void SetDiagramColorScheme(unsigned scheme) { diagramColorScheme_ = scheme; diagramColorSchemeDefined_ = true; }
    bool IsDiagramColorSchemeDefined() const { return diagramColorSchemeDefined_; }
    float GetDisplayRadius() const { return displayRadius_; }
    // Does not call ValidateDisplayRadius; a caller that wants the dialog's range kept must check
    // first.
    void SetDisplayRadius(float radius) { displayRadius_ = radius; displayRadiusDefined_ = true; }
    bool IsDisplayRadiusDefined() const { return displayRadiusDefined_; }
    bool GetShowSas() const { return showSas_; }
    void SetShowSas(bool on) { showSas_ = on; showSasDefined_ = true; }
    bool IsShowSasDefined() const { return showSasDefined_; }
    const Common::Color& GetSasColor() const { return sasColor_; }
    void SetSasColor(const Common::Color& color) { sasColor_ = color; sasColorDefined_ = true; }
    bool IsSasColorDefined() const { return sasColorDefined_; }
    float GetPlateHeight() const { return plateHeight_; }
    void SetPlateHeight(float height) { plateHeight_ = height; plateHeightDefined_ = true; }
    bool IsPlateHeightDefined() const { return plateHeightDefined_; }
    float GetPlateWidth() const { return plateWidth_; }
    void SetPlateWidth(float width) { plateWidth_ = width; plateWidthDefined_ = true; }
    bool IsPlateWidthDefined() const { return plateWidthDefined_; }

protected:
    Veltrane::TwoDView* GetTwoDView(const Veltrane::TreeRoot* root) const;

private:
    bool diagramColorSchemeDefined_ = false;
    // 0 applies the command's own colour and 1 colours residues from their interactions. Other
    // values are only stored on the proxies.
    unsigned diagramColorScheme_ = 0;
    bool displayRadiusDefined_ = false;
    // The initial 0 lies outside the dialog's range and stands for "none given"; the flag keeps it
    // from reaching a proxy.
    float displayRadius_ = 0.0f;
    bool showSasDefined_ = false;
    bool showSas_ = true;
    bool sasColorDefined_ = false;
    Common::Color sasColor_ = Common::Color(191, 223, 255, 255);
    bool plateHeightDefined_ = false;
    float plateHeight_ = 0.6f;
    bool plateWidthDefined_ = false;
    float plateWidth_ = 2.0f;
    Veltrane::OIV diagramView_;
    // When true, a defined display radius also becomes the ProxyResidue default. Plate sizes have
    // no such effect.
    bool setSizeDefaults_ = true;
};

// The view: background colour (the base's colour), residue and interaction label font faces and
// font scales.
class CmdDisplayStyle2dView : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyle2dView)
public:
    CmdDisplayStyle2dView();
    CmdDisplayStyle2dView(Veltrane::TwoDView& view, bool setSizeDefaults);
    CmdDisplayStyle2dView(const CmdDisplayStyle2dView& other);
    ~CmdDisplayStyle2dView() override;
    CmdDisplayStyle2dView& operator=(const CmdDisplayStyle2dView& other);
    static CmdDisplayStyle2dView* Create(const char* text);

    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Execute(Veltrane::ChemDoc* doc) override { return Command::Execute(doc); }
    // Applies the defined properties only and does not run added display-style commands.
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;

    std::wstring GetResidueFontFace() const { return residueFont_.GetFace(); }
    // Changes the face of the held font only. Do later takes nothing but that face from it, so the
    // font's other attributes never reach the view.
    void SetResidueFontFace(const std::wstring& face) { residueFont_.SetFace(face); residueFontFaceDefined_ = true; }
    bool IsResidueFontFaceDefined() const { return residueFontFaceDefined_; }
    // Turns the flag off but keeps the face, so the getter still returns it while Do leaves the
    // view's font face alone. The other Undefine methods here work the same way.
    void UndefineResidueFontFace() { residueFontFaceDefined_ = false; }
    std::wstring GetInteractionFontFace() const { return interactionFont_.GetFace(); }
    void SetInteractionFontFace(const std::wstring& face)
    {
        interactionFont_.SetFace(face);
        interactionFontFaceDefined_ = true;
    }
    bool IsInteractionFontFaceDefined() const { return interactionFontFaceDefined_; }
    void UndefineInteractionFontFace() { interactionFontFaceDefined_ = false; }
    float GetResidueFontScale() const { return residueFontScale_; }
    // Any scale is accepted and stored. It is independent of the face, so one can be defined
    // without the other.
    void SetResidueFontScale(float scale) { residueFontScale_ = scale; residueFontScaleDefined_ = true; }
    bool IsResidueFontScaleDefined() const { return residueFontScaleDefined_; }
    void UndefineResidueFontScale() { residueFontScaleDefined_ = false; }
    float GetInteractionFontScale() const { return interactionFontScale_; }
    void SetInteractionFontScale(float scale) { interactionFontScale_ = scale; interactionFontScaleDefined_ = true; }
    bool IsInteractionFontScaleDefined() const { return interactionFontScaleDefined_; }
    void UndefineInteractionFontScale() { interactionFontScaleDefined_ = false; }

protected:
    Veltrane::TwoDView* GetTwoDView(const Veltrane::TreeRoot* root) const;

private:
    Veltrane::OIV diagramView_;
    bool setSizeDefaults_ = true;
    // Starts as the default font and serves as a carrier for the face name.
    Common::Font residueFont_ = Common::Font::DefaultFont();
    bool residueFontFaceDefined_ = false;
    float residueFontScale_ = 1.0f;
    bool residueFontScaleDefined_ = false;
    Common::Font interactionFont_ = Common::Font::DefaultFont();
    bool interactionFontFaceDefined_ = false;
    float interactionFontScale_ = 1.0f;
    bool interactionFontScaleDefined_ = false;
};

} // namespace Veltrane_Commands
