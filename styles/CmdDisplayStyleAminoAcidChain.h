#pragma once
// The protein display style: how amino-acid chains and their amino acids are drawn (ribbons,
// C-alpha traces, tubes, schematic), the chains' display size, the residue property that
// modulates the ribbon width, a custom colour and the protein colour schemes.
//
// Targets: with root objects, every amino acid and chain beneath them; otherwise, with nothing
// selected, the visible chains (the visible amino acids when there is no chain), and with a
// selection the selected visible ones of both kinds.
#include <memory>

#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "styles/CmdDisplayStyle.h"

namespace Veltrane_Commands {

class CmdDisplayStyleAminoAcidChain : public CmdDisplayStyle {
    DECLARE_DYNAMIC(CmdDisplayStyleAminoAcidChain)
public:
    enum ColorScheme {
        CAlpha = 0,
        Hydrophobicity = 1,
        NToCTerminal = 2,
        pKa = 3,
        Residue = 4,
        SecondaryType = 5,
        AminoAcidChain = 6,
        Cell = 7,
        Molecule = 8,
        ExternalSecondaryType = 9,
    };
    // Bits of the hint set a host reads with CheckHint.
    enum HintBits : unsigned {
        HasCAlphaAtoms = 0x1,
        HasCBetaAtoms = 0x2,
        HasOxygenAtoms = 0x4,
        HasAmideHydrogens = 0x8,
        HasNitrogenAtoms = 0x10,
        FromAminoAcids = 0x20,
        FromChains = 0x40,
        DisplaySizeDefined = 0x80,
        SchemeDefined = 0x100,
    };

    CmdDisplayStyleAminoAcidChain();
    explicit CmdDisplayStyleAminoAcidChain(ColorScheme scheme);
    CmdDisplayStyleAminoAcidChain(const CString& scheme, SpectrumType spectrum, int bands, float min, float max,
                                  bool clip);
    // The style with the secondary-structure colouring; the size only within its limits.
    CmdDisplayStyleAminoAcidChain(Veltrane::AminoAcidChain::DisplayStyle style, double size);
    CmdDisplayStyleAminoAcidChain(const CmdDisplayStyleAminoAcidChain& other);
    ~CmdDisplayStyleAminoAcidChain() override;
    CmdDisplayStyleAminoAcidChain& operator=(const CmdDisplayStyleAminoAcidChain& other);

    // A style word ("Off", "LineRibbon", "FlatRibbon", "SolidRibbon", "Calpha", "Tube",
    // "Schematic", "CAlphaWire"), which brings the scheme "Secondary Type" with it, or a scheme
    // clause of the common grammar. Never null: other words define nothing.
    static CmdDisplayStyleAminoAcidChain* Create(const char* text);

    // ---- Command ----
    Veltrane::Command* Copy() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Execute(Veltrane::ChemDoc* doc) override;

    // ---- Display style ----
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    bool IsCustomColorDefined() const override;
    // Keeps a defined custom colour beside the scheme.
    void SetSchemeName(const CString& name) override;
    // Defined, and not the name "Custom".
    bool IsSchemeDefined() const override;
    void UndefineScheme() override;

    // ---- Protein style ----
    // The visible (or selected visible) amino acids and chains; true when there is a chain or
    // there are at least three amino acids.
    virtual bool GetApplicableObjects(const Veltrane::TreeRoot* root, Veltrane::OrdCollection& aminoAcids,
                                      Veltrane::OrdCollection& chains) const;
    // The same in one collection: the chains only after initial values from chains, the amino
    // acids only after initial values from amino acids, else both.
    virtual bool GetApplicableObjects(const Veltrane::TreeRoot* root, Veltrane::OrdCollection& objects) const;
    virtual bool IsDisplayStyleSuitable(const Veltrane::ChemDoc* doc, long style) const;
    virtual bool IsAnySchemeDefined() const { return anySchemeDefined_; }
    // The ribbon property every amino acid of the chains shares ("" when the first has none).
    virtual bool FindRibbonSizeProperty(const Veltrane::OrdCollection& chains, CString& name);
    virtual bool FindFirstRibbonSizeProperty(const Veltrane::OrdCollection& chains, CString& name);
    virtual void ClearRibbonSize(bool clear);
    virtual bool IsRibbonSizeCleared() const { return ribbonSizeCleared_; }
    virtual bool IsRibbonSizeDefined() const { return ribbonSizeDefined_ || ribbonSizeCleared_; }
    virtual CString GetRibbonSizeProperty() const { return ribbonSizeProperty_; }
    virtual void SetRibbonSizeProperty(const CString& name);
    virtual void UndefineRibbonSize();
    virtual double GetDisplaySize() const { return displaySize_; }
    virtual bool IsDisplaySizeDefined() const { return CheckHint(DisplaySizeDefined); }
    // Ignored outside the limits.
    virtual void SetDisplaySize(double size);
    virtual void UndefineDisplaySize() { ClearHint(DisplaySizeDefined); }

    bool CheckHint(unsigned bits) const { return (hint_ & bits) != 0; }
    void SetHint(unsigned bits) { hint_ |= bits; }
    void ClearHint(unsigned bits) { hint_ &= ~bits; }

    // Root objects: every amino acid and chain beneath them, each once.
    void GetApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root, Veltrane::OrdCollection& aminoAcids,
                                             Veltrane::OrdCollection& chains) const;
    bool HasApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root) const;

    static double GetDisplaySizeMinimum() { return 0.1; }
    static double GetDisplaySizeMaximum() { return 5.0; }
    static bool ValidateDisplaySize(double size) { return size >= 0.1 && size <= 5.0; }
    static CString GetColorSchemeName(int scheme);

private:
    void SetInitialAminoAcidValues(const Veltrane::TreeRoot* root, const Veltrane::OrdCollection& aminoAcids);
    void SetInitialAminoAcidChainValues(const Veltrane::TreeRoot* root, const Veltrane::OrdCollection& chains);
    std::unique_ptr<Veltrane::ColorScheme> MakeTableScheme();
    void ApplyOtherScheme(const Veltrane::OrdCollection& aminoAcids, const Veltrane::OrdCollection& chains);
    void StyleAminoAcids(const Veltrane::OrdCollection& aminoAcids, const Veltrane::OrdCollection& chains);
    void StyleChain(const Veltrane::OrdCollection& aminoAcids, Veltrane::Object* chain);

    unsigned hint_ = 0;
    double displaySize_ = 1.0;
    CString ribbonSizeProperty_;
    bool ribbonSizeDefined_ = false;
    bool ribbonSizeCleared_ = false;
    bool anySchemeDefined_ = false;
};

} // namespace Veltrane_Commands
