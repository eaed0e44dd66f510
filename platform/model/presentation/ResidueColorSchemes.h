#pragma once
// Colour schemes of residues. Applied to a container (a chain or a molecule) each colours the
// residues of its kind below it (amino acids, or nucleotides) and records itself on the
// container too; applied to a residue or an atom, it colours that object as its residue.
//
// What they paint:
//  - hydrophobicity: the Kyte-Doolittle value of the amino acid through the colour map;
//  - residue: one colour per residue name from the model's colour-by-index table "Residue";
//  - pKa: the side-chain pKa of ASP 3.9, GLU 4.07, HIS 6.04, CYS 8.18, TYR 10.46, LYS 10.54 and
//    ARG 12.48 through the colour map; other amino acids grey;
//  - C-alpha: the colour of the amino acid's CA atom (nothing without one);
//  - N-to-C terminal: along each chain from blue (first amino acid) to red (last);
//  - amino-acid chain (by name): what the named scheme of that name paints for the residue;
//  - nucleic acid: A red, C yellow, G green, T blue, U cyan (DNA names too), others grey;
//  - base type: purines (A, G) blue, pyrimidines (C, T, U) orange, others grey;
//  - amino-acid custom: paints nothing; it marks the chains and amino acids whose colour the
//    caller sets itself (the custom colour of a protein);
//  - backbone colour: the given colour on the chain itself (its backbone);
//  - base-pair colour: the given colour on the nucleotides.
// The residue name is the first word of the residue's label.
#include <unordered_map>

#include "platform/model/presentation/ColorSchemes.h"

namespace Veltrane {

class Residue;

// The shared part: containers stand for their residues of one class type.
class ResidueColorScheme : public ColorScheme {
public:
    explicit ResidueColorScheme(uint16_t residueType, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorScheme(id), residueType_(residueType)
    {
    }
    void ApplyScheme(Object* object, bool record) override;
    void ApplyScheme(const BaseCollection& objects, bool record) override;

    // The residue an object is or lies in, of the scheme's residue type; null for none.
    const Residue* EnclosingResidue(const Object& object) const;
    // The residue name: the first word of the label.
    static CString GetResidueName(const Object& residue);

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    // The colour of one residue; false when the scheme gives it none.
    virtual bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const = 0;
    // Called once per application with the residues it will colour, before any is coloured.
    virtual void Prepare(const BaseCollection&) const {}

private:
    uint16_t residueType_;
};

class ColorSchemeHydrophobicity : public ColorMapColorSchemeBase {
    VELTRANE_COLOR_SCHEME(ColorSchemeHydrophobicity)
public:
    explicit ColorSchemeHydrophobicity(const ColorMapParameters& parameters, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorMapColorSchemeBase(parameters, id)
    {
    }
    CString GetName() const override { return "Hydrophobicity"; }
    void ApplyScheme(Object* object, bool record) override;
    void ApplyScheme(const BaseCollection& objects, bool record) override;
    // The Kyte-Doolittle value of a residue name; false for names outside the twenty.
    static bool GetHydrophobicity(const CString& residueName, double& value);

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool GetValue(const Object& object, double& value) const override;
};

class ColorSchemepKa : public ColorMapColorSchemeBase {
    VELTRANE_COLOR_SCHEME(ColorSchemepKa)
public:
    explicit ColorSchemepKa(const ColorMapParameters& parameters, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorMapColorSchemeBase(parameters, id)
    {
    }
    CString GetName() const override { return "pKa"; }
    void ApplyScheme(Object* object, bool record) override;
    void ApplyScheme(const BaseCollection& objects, bool record) override;
    static bool GetSideChainPKa(const CString& residueName, double& value);

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool GetValue(const Object& object, double& value) const override;
};

class ColorSchemeResidue : public ResidueColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeResidue)
public:
    explicit ColorSchemeResidue(Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return "Residue"; }

protected:
    bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const override;
};

class ColorSchemeCAlpha : public ResidueColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeCAlpha)
public:
    explicit ColorSchemeCAlpha(Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return "CAlpha"; }

protected:
    bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const override;
};

class ColorSchemeNCTerm : public ResidueColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeNCTerm)
public:
    explicit ColorSchemeNCTerm(Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return "N-to-C Terminal"; }

protected:
    bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const override;
    // Numbers the amino acids of every chain met, once per application.
    void Prepare(const BaseCollection& residues) const override;

private:
    mutable std::unordered_map<const Residue*, double> positions_;
};

class ColorSchemeAminoAcidChain : public ResidueColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeAminoAcidChain)
public:
    explicit ColorSchemeAminoAcidChain(const CString& name, Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return named_.GetName(); }

protected:
    bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    ColorSchemeNamed named_;
};

class ColorSchemeNucleicAcid : public ResidueColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeNucleicAcid)
public:
    explicit ColorSchemeNucleicAcid(Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return "Residue"; }

protected:
    bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const override;
};

class ColorSchemeBaseType : public ResidueColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeBaseType)
public:
    explicit ColorSchemeBaseType(Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return "Base Type"; }

protected:
    bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const override;
};

class ColorSchemeAminoAcidCustom : public ColorScheme {
    VELTRANE_COLOR_SCHEME(ColorSchemeAminoAcidCustom)
public:
    explicit ColorSchemeAminoAcidCustom(Ostrel::ObjectId id = Ostrel::ObjectId()) : ColorScheme(id) {}
    CString GetName() const override { return "Custom"; }
    // Records itself on each object and, for a container, on the amino acids below it.
    void ApplyScheme(Object* object, bool record) override;
    void ApplyScheme(const BaseCollection& objects, bool record) override;

protected:
    bool ComputeColor(const Object&, Context&, Common::Color&) const override { return false; }
};

class BackboneColorScheme : public ColorScheme {
    VELTRANE_COLOR_SCHEME(BackboneColorScheme)
public:
    explicit BackboneColorScheme(const Common::Color& color, Ostrel::ObjectId id = Ostrel::ObjectId())
        : ColorScheme(id), color_(color)
    {
    }
    CString GetName() const override { return "Backbone Color"; }
    const Common::Color& GetColor() const { return color_; }

protected:
    bool ComputeColor(const Object& object, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    Common::Color color_;
};

class BasepairColorScheme : public ResidueColorScheme {
    VELTRANE_COLOR_SCHEME(BasepairColorScheme)
public:
    explicit BasepairColorScheme(const Common::Color& color, Ostrel::ObjectId id = Ostrel::ObjectId());
    CString GetName() const override { return "Basepair Color"; }
    const Common::Color& GetColor() const { return color_; }

protected:
    bool ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const override;
    bool SameArguments(const ColorScheme& other) const override;

private:
    Common::Color color_;
};

} // namespace Veltrane
