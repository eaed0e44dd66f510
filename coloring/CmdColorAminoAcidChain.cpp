/*
 * Colours protein chains with their amino acids, and nucleic-acid chains with their nucleotides,
 * using the colour and scheme state held in CmdColorBase. SetInitialValues reads the document into
 * that state: the lists to choose from, then the colour and scheme the objects agree on. Do works
 * the other way and writes the defined values to the objects. The nucleic-acid command adds a
 * backbone and a base-pair colour, which take the place of the single custom colour used for
 * proteins.
 */
#include "coloring/CmdColorAminoAcidChain.h"

#include "coloring/ColorAgreement.h"
#include "coloring/ColorSchemeLists.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/ResidueColorSchemes.h"

using namespace Veltrane;

namespace Veltrane_Commands {

namespace {

// Start value of the backbone and base-pair colours. The constructors pass it together with false,
// so it is held without counting as defined.
const Common::Color kStartColor = Common::Color::FromBytes(0, 255, 0, 255);

// A shared colour-map scheme also defines the colour map; another kind undefines it.
template <class Command>
void DefineSchemeFrom(Command& command, const BaseCollection& objects)
{
    ColorSchemeWrapper scheme;
    // If the objects share no scheme, both the scheme and the colour map are undefined, so nothing
    // from an earlier call stays behind.
    if (Coloring::IsColorSchemeDefined(objects, scheme)) {
        command.DefineScheme(scheme.GetColorSchemeName());
        // This test must come before the cast below: static_cast does no check at run time, and
        // only a colour-map scheme has the parameters read there.
        if (Coloring::IsColorMapColorScheme(scheme))
            command.DefineColorMap(
                static_cast<const ColorMapColorSchemeBase*>(scheme.GetColorScheme())->GetColorMapParameters());
        else command.UndefineColorMap();
    } else {
        command.UndefineScheme();
        command.UndefineColorMap();
    }
}

// Appends to `out` without emptying it, which lets Do gather the nucleotides of several chains in
// one collection.
void NucleotidesOf(const Object* chain, OrdCollection& out)
{
    ChildIterator children(chain, NucleicAcid::classType);
    while (Object* nucleotide = children.GetNext()) out.Add(nucleotide);
}

} // namespace

// ---------------------------------------------------------------- proteins

CmdColorAminoAcidChain::CmdColorAminoAcidChain()
{
    DefineDefaultScheme(Coloring::GetAminoAcidChainColorSchemeName(Coloring::AminoAcidChainSecondaryType));
}

CmdColorAminoAcidChain::CmdColorAminoAcidChain(Coloring::AminoAcidChainColorScheme scheme)
{
    DefineScheme(Coloring::GetAminoAcidChainColorSchemeName(scheme));
}

CmdColorAminoAcidChain::CmdColorAminoAcidChain(const CString& scheme, Coloring::SpectrumType spectrum, int bands,
                                               float min, float max, bool clip)
    : CmdColorBase(spectrum, bands, min, max, clip)
{
    DefineScheme(scheme);
}

CmdColorAminoAcidChain::CmdColorAminoAcidChain(const CmdColorAminoAcidChain& other) = default;
CmdColorAminoAcidChain& CmdColorAminoAcidChain::operator=(const CmdColorAminoAcidChain& other) = default;
CmdColorAminoAcidChain::~CmdColorAminoAcidChain() = default;

Command* CmdColorAminoAcidChain::Copy() const { return new CmdColorAminoAcidChain(*this); }

bool CmdColorAminoAcidChain::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    // The two checks pass different numbers, 1 for chains and 3 for amino acids. 0x7FFFFFFF is the
    // largest signed 32-bit value, so it sets no practical upper limit.
    return root && (root->CheckTypeApplicable(AminoAcidChain::classType, 1, 0x7FFFFFFF, 0) ||
                    root->CheckTypeApplicable(AminoAcid::classType, 3, 0x7FFFFFFF, 0));
}

// A colour and a scheme may be defined together. The scheme is then applied first and the colour
// is written to the residues after it, so the residues end with the custom colour. The result is
// true if at least one step took effect.
bool CmdColorAminoAcidChain::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The amino acids of chains are needed for a custom colour only (a scheme reaches them
    // through their chains).
    OrdCollection chains, residues;
    Coloring::GetAminoAcidChainApplicableObjects(root, chains, residues, IsColorDefined());
    if (chains.IsEmpty() && residues.IsEmpty()) return false;
    bool result = false;
    // This step carries no colour, only the custom scheme; the colour itself is written further
    // down with SetColor.
    if (IsColorDefined() && !chains.IsEmpty()) {
        ColorSchemeAminoAcidCustom().ApplyScheme(chains, true);
        AddUpdateHint(HintColors);
        result = true;
    }
    // The hint and the result depend on the scheme really being applied, not just on its being
    // defined.
    if (IsSchemeDefined() && Coloring::ApplyAminoAcidChainColorScheme(root, chains, residues, GetColoringState())) {
        AddUpdateHint(HintColors);
        result = true;
    }
    if (IsColorDefined()) {
        const Common::Color color = GetColor();
        if (!residues.IsEmpty()) {
            // One wrapper is built before the loop and passed to each residue, since the custom
            // scheme is the same for all of them.
            const ColorSchemeWrapper custom{ColorSchemeAminoAcidCustom()};
            for (Object* residue : residues) {
                residue->SetColorSchemeWrapper(custom, true);
                residue->SetColor(color);
            }
            AddUpdateHint(HintColors);
            result = true;
        }
        // When a scheme is defined as well, the chains do not get the plain colour, so what the
        // scheme did to them is not overwritten.
        if (!IsSchemeDefined() && !chains.IsEmpty()) {
            for (Object* chain : chains) chain->SetColor(color);
            AddUpdateHint(HintColors);
            result = true;
        }
    }
    return result;
}

void CmdColorAminoAcidChain::SetInitialValues(const TreeRoot* root)
{
    // The scheme lists are assembled before the test for empty targets, so they are filled even
    // when there is nothing to colour.
    AssembleSchemeList(Coloring::SchemeListAssembler(root, AminoAcidChain::classType, AminoAcid::classType));
    AssembleColorMappableSchemeList(
        Coloring::ColorMappableSchemeListAssembler(root, AminoAcidChain::classType, AminoAcid::classType));
    OrdCollection chains, residues;
    Coloring::GetAminoAcidChainApplicableObjects(root, chains, residues);
    SetApplicableObjects(residues);
    if (chains.IsEmpty() && residues.IsEmpty()) {
        UndefineAll();
        return;
    }
    const ClassTypeArray types{Residue::classType};
    AssembleColorMappablePropertyList(Coloring::ColorMappablePropertyListAssembler(root, residues, types));
    // Decides whose colour is shown. With a selection, or without chains, the residues are asked;
    // otherwise the chains are. For example, two chains with nothing selected give the chains'
    // colour, and selecting a few residues switches to the residues.
    const bool useResidues = (root && root->IsAnySelected(true)) || chains.IsEmpty();
    Common::Color color;
    // `color` is used only if the call returns true; otherwise the command's colour becomes
    // undefined.
    if (Coloring::IsColorDefined(useResidues ? residues : chains, color)) DefineColor(color);
    else UndefineColor();
    if (!useResidues) {
        ColorSchemeWrapper scheme;
        if (Coloring::IsColorSchemeDefined(chains, scheme)) DefineScheme(scheme.GetColorSchemeName());
        else UndefineScheme();
    }
    DefineSchemeFrom(*this, residues);
}

// ---------------------------------------------------------------- nucleic acids

CmdColorNucleicAcidChain::CmdColorNucleicAcidChain() : backbone_(kStartColor, false), basepair_(kStartColor, false)
{
    DefineDefaultScheme(Coloring::GetNucleicAcidChainColorSchemeName(Coloring::NucleicAcidChainResidue));
}

CmdColorNucleicAcidChain::CmdColorNucleicAcidChain(Coloring::NucleicAcidChainColorScheme scheme)
    : backbone_(kStartColor, false), basepair_(kStartColor, false)
{
    DefineScheme(Coloring::GetNucleicAcidChainColorSchemeName(scheme));
}

CmdColorNucleicAcidChain::CmdColorNucleicAcidChain(const CString& scheme, Coloring::SpectrumType spectrum, int bands,
                                                   float min, float max, bool clip)
    : CmdColorBase(spectrum, bands, min, max, clip), backbone_(kStartColor, false), basepair_(kStartColor, false)
{
    DefineScheme(scheme);
}

CmdColorNucleicAcidChain::CmdColorNucleicAcidChain(const CmdColorNucleicAcidChain& other) = default;

CmdColorNucleicAcidChain& CmdColorNucleicAcidChain::operator=(const CmdColorNucleicAcidChain& other)
{
    // The base part is assigned before the self-assignment test, so CmdColorBase::operator= must
    // itself cope with being given the same object.
    CmdColorBase::operator=(other);
    if (this == &other) return *this;
    backbone_ = other.backbone_;
    basepair_ = other.basepair_;
    return *this;
}

CmdColorNucleicAcidChain::~CmdColorNucleicAcidChain() = default;

Command* CmdColorNucleicAcidChain::Copy() const { return new CmdColorNucleicAcidChain(*this); }

// The base class knows nothing of the two extra colours, so they are undefined here.
// SetInitialValues relies on this when it finds no targets.
void CmdColorNucleicAcidChain::UndefineAll()
{
    CmdColorBase::UndefineAll();
    basepair_.Undefine();
    backbone_.Undefine();
}

bool CmdColorNucleicAcidChain::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(NucleicAcidChain::classType, 1, 0x7FFFFFFF, 0);
}

bool CmdColorNucleicAcidChain::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection chains;
    root->GetApplicableObjects(chains, NucleicAcidChain::classType, false);
    if (chains.IsEmpty()) return false;
    // The range is calculated once, before the loop, from the nucleotides of all chains together,
    // so the chains are not each mapped over a range of their own.
    if (CheckAutoCalculateMinMaxValues()) {
        OrdCollection nucleotides;
        for (Object* chain : chains) NucleotidesOf(chain, nucleotides);
        CalculateMinMaxColorMappingValues(nucleotides);
    }
    // Added without a test because the loop writes to each chain it accepts, even when no colour
    // is defined.
    AddUpdateHint(HintColors);
    for (Object* object : chains) {
        NucleicAcidChain* chain = detail::ModelCast<NucleicAcidChain>(object);
        if (!chain) continue;
        if (IsBackboneColorDefined()) {
            BackboneColorScheme(GetBackboneColor()).ApplyScheme(chain, true);
        } else {
            // The reset comes before the scheme step below. In the reverse order it would wipe
            // whatever the scheme had set on the chain.
            chain->SetColorSchemeWrapper(ColorSchemeWrapper(), true);
            chain->SetDefaultColor();
        }
        // A base-pair colour takes precedence: when it is defined, the scheme is not applied even
        // if one is defined too.
        if (IsBasepairColorDefined()) {
            OrdCollection nucleotides;
            NucleotidesOf(chain, nucleotides);
            BasepairColorScheme(GetBasepairColor()).ApplyScheme(nucleotides, true);
        } else if (IsSchemeDefined()) {
            Coloring::ApplyNucleicAcidChainColorScheme(root, chain, GetColoringState());
        }
    }
    return true;
}

void CmdColorNucleicAcidChain::SetInitialValues(const TreeRoot* root)
{
    AssembleSchemeList(Coloring::SchemeListAssembler(root, NucleicAcidChain::classType, NucleicAcid::classType));
    OrdCollection chains, nucleotides;
    // A null root leaves both collections empty, so the method ends in the UndefineAll branch
    // below.
    if (root) {
        root->GetApplicableObjects(chains, NucleicAcidChain::classType, false);
        root->GetApplicableObjects(nucleotides, NucleicAcid::classType, false);
    }
    OrdCollection both;
    both.Add(chains);
    both.Add(nucleotides);
    SetApplicableObjects(both);
    if (both.IsEmpty()) {
        UndefineAll();
        return;
    }
    const ClassTypeArray types{Residue::classType};
    AssembleColorMappablePropertyList(Coloring::ColorMappablePropertyListAssembler(root, nucleotides, types));
    Common::Color color;
    // The base-pair colour is read from the nucleotides and the backbone colour from the chains,
    // matching where Do writes them.
    if (Coloring::IsColorDefined(nucleotides, color)) basepair_.Define(color);
    else basepair_.Undefine();
    DefineSchemeFrom(*this, nucleotides);
    if (Coloring::IsColorDefined(chains, color)) {
        ColorSchemeWrapper scheme;
        // A colour shared by the chains counts as a backbone colour only if they have no common
        // scheme or that scheme bears the backbone scheme's name, in any letter case. Chains that
        // are all red under some other scheme leave the backbone colour undefined.
        if (!Coloring::IsColorSchemeDefined(chains, scheme) ||
            scheme.GetColorSchemeName().CompareNoCase(BackboneColorScheme(color).GetName()) == 0)
            backbone_.Define(color);
        else backbone_.Undefine();
    }
}

} // namespace Veltrane_Commands
