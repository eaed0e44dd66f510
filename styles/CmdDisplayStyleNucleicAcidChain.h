#pragma once
// The nucleic-acid display style: how DNA and RNA chains are drawn (arrows or tubes for the
// backbone, ladder or rings for the bases), a backbone colour, a base-pair colour and the
// nucleic-acid colour schemes. A chain without a backbone colour is reset to its default colour
// on every run.
#include "platform/model/molecules/Molecule.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane_Commands {

class CmdDisplayStyleNucleicAcidChain : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleNucleicAcidChain)
public:
    enum ColorScheme { Residue = 0, BaseType = 1, Cell = 2, Molecule = 3, NucleicAcidChain = 4 };

    CmdDisplayStyleNucleicAcidChain();
    // The style with the scheme "Residue".
    explicit CmdDisplayStyleNucleicAcidChain(Veltrane::NucleicAcidChain::DisplayStyle style);
    explicit CmdDisplayStyleNucleicAcidChain(ColorScheme scheme);
    CmdDisplayStyleNucleicAcidChain(const CString& scheme, SpectrumType spectrum, int bands, float min, float max,
                                    bool clip);
    CmdDisplayStyleNucleicAcidChain(const CmdDisplayStyleNucleicAcidChain& other);
    ~CmdDisplayStyleNucleicAcidChain() override;
    CmdDisplayStyleNucleicAcidChain& operator=(const CmdDisplayStyleNucleicAcidChain& other);

    // "ColorScheme NAME Spectrum ..." reads the common grammar; otherwise the words: a style word
    // ("Off", "ArrowLadder" or "Ladder", "ArrowRings" or "Rings", "Arrows", "TubeLadder",
    // "TubeRings", "Tubes"), "backbonecolor R G B", "color R G B" (the base-pair colour, which
    // drops a scheme read before it), "colorscheme NAME" ("Base" means "Base Type"). Null for a
    // colour without three integers and for "colorscheme" without a name.
    static CmdDisplayStyleNucleicAcidChain* Create(const char* text);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Execute(Veltrane::ChemDoc* doc) override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    // A scheme other than the base-pair scheme drops the base-pair colour.
    void SetSchemeName(const CString& name) override;

    void SpecifyDisplayStylePiece(int piece);
    bool IsDisplayStylePieceSpecified() const { return pieceSpecified_; }
    int GetDisplayStylePiece() const { return piece_; }
    Common::Color GetBackboneColor() const { return backboneColor_; }
    void SetBackboneColor(const Common::Color& color);
    bool IsBackboneColorSpecified() const { return backboneColorSpecified_; }
    void UnsetBackboneColor() { backboneColorSpecified_ = false; }
    Common::Color GetBasepairColor() const { return basepairColor_; }
    void SetBasepairColor(const Common::Color& color);
    bool IsBasepairColorSpecified() const { return basepairColorSpecified_; }
    void UnsetBasepairColor() { basepairColorSpecified_ = false; }

    // Root objects: the chains beneath them, each once.
    void GetApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root, Veltrane::OrdCollection& chains) const;
    bool HasApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root) const;

    static CString GetColorSchemeName(int scheme);

private:
    void ApplyScheme(const CString& name, Veltrane::Object& chain);

    int piece_ = 0;
    bool pieceSpecified_ = false;
    Common::Color backboneColor_;
    bool backboneColorSpecified_ = false;
    Common::Color basepairColor_;
    bool basepairColorSpecified_ = false;
};

} // namespace Veltrane_Commands
