#pragma once
// Colouring of biopolymer chains: protein chains and their amino acids (a custom colour, a
// protein scheme, a colour-map scheme or a numeric residue property), and DNA and RNA chains (a
// backbone colour on each chain, a base-pair colour on its nucleotides, or a nucleic-acid scheme).
#include "coloring/CmdColorBase.h"
#include "coloring/ColorSchemeNames.h"

namespace Veltrane_Commands {

// Targets: the visible protein chains and amino acids, only the selected ones when anything is
// selected.
class CmdColorAminoAcidChain : public CmdColorBase {
public:
    // The default scheme "Secondary Type", nothing defined.
    CmdColorAminoAcidChain();
    explicit CmdColorAminoAcidChain(Coloring::AminoAcidChainColorScheme scheme);
    CmdColorAminoAcidChain(const CString& scheme, Coloring::SpectrumType spectrum, int bands, float min, float max,
                           bool clip);
    CmdColorAminoAcidChain(const CmdColorAminoAcidChain& other);
    CmdColorAminoAcidChain& operator=(const CmdColorAminoAcidChain& other);
    ~CmdColorAminoAcidChain() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Proteins"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
};

// Targets: the applicable nucleic-acid chains. A chain without a backbone colour has its scheme
// cleared and its colour reset on every run.
class CmdColorNucleicAcidChain : public CmdColorBase {
public:
    // The default scheme "Residue", nothing defined.
    CmdColorNucleicAcidChain();
    explicit CmdColorNucleicAcidChain(Coloring::NucleicAcidChainColorScheme scheme);
    CmdColorNucleicAcidChain(const CString& scheme, Coloring::SpectrumType spectrum, int bands, float min, float max,
                             bool clip);
    CmdColorNucleicAcidChain(const CmdColorNucleicAcidChain& other);
    CmdColorNucleicAcidChain& operator=(const CmdColorNucleicAcidChain& other);
    ~CmdColorNucleicAcidChain() override;

    Veltrane::Command* Copy() const override;
    CString GetName() const override { return "Color Nucleic Acids"; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    void SetInitialValues(const Veltrane::TreeRoot* root) override;
    void UndefineAll() override;

    void DefineBackboneColor(const Common::Color& c) { backbone_.Define(c); }
    void SetBackboneColor(const Common::Color& c) { backbone_.Set(c); }
    Common::Color GetBackboneColor() const { return backbone_.Get(); }
    bool IsBackboneColorDefined() const { return backbone_.IsDefined(); }
    void UndefineBackboneColor() { backbone_.Undefine(); }
    void DefineBasepairColor(const Common::Color& c) { basepair_.Define(c); }
    void SetBasepairColor(const Common::Color& c) { basepair_.Set(c); }
    Common::Color GetBasepairColor() const { return basepair_.Get(); }
    bool IsBasepairColorDefined() const { return basepair_.IsDefined(); }
    void UndefineBasepairColor() { basepair_.Undefine(); }

private:
    DefinableValuePair<Common::Color> backbone_;
    DefinableValuePair<Common::Color> basepair_;
};

} // namespace Veltrane_Commands
