/*
 * Applies a display style, colour, colour scheme, display size and ribbon size property to amino
 * acid chains and single amino acids, and reads these settings back from a tree to fill a command.
 * The setters mark a setting as defined through hint bits or flags, and the run leaves undefined
 * settings alone. Execute gathers a list of chains and a list of amino acids, from root objects if
 * the command has them, otherwise from the selection or the visible tree. It visits the chains
 * first and the amino acids last. SetInitialValues gathers from the selection or visible tree and
 * keeps the values on which the objects agree.
 */
#include "styles/CmdDisplayStyleAminoAcidChain.h"

#include <climits>
#include <memory>

#include "coloring/ColorSchemeNames.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/SharedValue.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/presentation/ResidueColorSchemes.h"

using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using AminoAcidType = Veltrane::AminoAcid;
using ChainType = Veltrane::AminoAcidChain;

namespace Veltrane_Commands {

using detail::ModelCast;

IMPLEMENT_DYNAMIC(CmdDisplayStyleAminoAcidChain, CmdDisplayStyle)

namespace {

bool Is(const CString& name, const char* text) { return name.CompareNoCase(text) == 0; }

const CString kDefaultScheme = Coloring::GetAminoAcidChainColorSchemeName(Coloring::AminoAcidChainSecondaryType);

struct StyleWord {
    const char* word;
    int style;
};
// The style words Create accepts, compared without regard to case, so "flatribbon" finds
// StyleFlatRibbon. StylePerResidue has no word here and cannot be asked for by text.
const StyleWord kStyleWords[] = {
    {"Off", ChainType::StyleOff},           {"Calpha", ChainType::StyleCAlpha},
    {"CAlphaWire", ChainType::StyleCAlphaWire}, {"LineRibbon", ChainType::StyleLineRibbon},
    {"FlatRibbon", ChainType::StyleFlatRibbon}, {"SolidRibbon", ChainType::StyleSolidRibbon},
    {"Tube", ChainType::StyleTube},         {"Schematic", ChainType::StyleSchematic},
};

// A chain's style, with the per-residue style read from its amino acids.
int ChainStyle(const ChainType& chain)
{
    const int style = chain.GetDisplayStyle();
    // StylePerResidue says only that the residues decide, so it is replaced by the style the chain
    // reports for its amino acids. Chains can then be compared by the style they really show.
    return style == ChainType::StylePerResidue ? chain.GetAminoAcidDisplayStyle() : style;
}

// Climbs from the parent upwards, so the object itself is not a candidate. Gives null for a null
// object or one with no chain above it.
ChainType* NearestChain(const Veltrane::Object* object)
{
    for (Veltrane::Object* o = object ? object->GetParent() : nullptr; o; o = o->GetParent())
        if (ChainType* chain = ModelCast<ChainType>(o)) return chain;
    return nullptr;
}

// The amino acids below a node; the walk does not enter residues.
void AminoAcidsBelow(const TreeNode* top, Veltrane::BaseCollection& out)
{
    Veltrane::WalkNodesBelow(top, [&](TreeNode* node) {
        // Nodes that are not residues are entered, however deep. A residue that is not an amino
        // acid is neither added nor entered, so the collection holds AminoAcidType nodes alone,
        // and StyleChain relies on this for its static_cast.
        if (!node->IsA(Veltrane::ClassTypes::Residue)) return Veltrane::WalkStep::Into;
        if (node->IsA(AminoAcidType::classType)) out.Add(node);
        return Veltrane::WalkStep::Over;
    });
}

// The range of a property over the amino acids of a chain, 0 to 0 when none has it.
void RibbonRange(const ChainType& chain, const CString& name, float& min, float& max)
{
    OrdCollection aminoAcids;
    AminoAcidsBelow(&chain, aminoAcids);
    min = 0.0f;
    max = 0.0f;
    Veltrane::PropertyUtils::GetMinMaxPropertyValues(aminoAcids, name, min, max);
}

// The labels whose atoms give the hint bits 0x1 .. 0x10.
const char* const kAtomLabels[] = {"CA", "CB", "O", "HN", "N"};

// Bit k stands for kAtomLabels[k], so the order of that table fixes the meaning of the hint bits.
// An object with CA, O and N below it gives 0x1 + 0x4 + 0x10 = 0x15. For a chain, one atom with
// the label anywhere below is enough to set the bit.
unsigned AtomLabelBits(const Veltrane::Object& object)
{
    unsigned bits = 0;
    for (unsigned k = 0; k < 5; ++k)
        if (object.FindDescendent(kAtomLabels[k], 0)) bits |= 1u << k;
    return bits;
}

} // namespace

// ---------------------------------------------------------------- construction

CmdDisplayStyleAminoAcidChain::CmdDisplayStyleAminoAcidChain() { SetDefaultColorSchemeName(kDefaultScheme); }

CmdDisplayStyleAminoAcidChain::CmdDisplayStyleAminoAcidChain(ColorScheme scheme)
{
    SetSchemeName(GetColorSchemeName(scheme));
}

CmdDisplayStyleAminoAcidChain::CmdDisplayStyleAminoAcidChain(const CString& scheme, SpectrumType spectrum, int bands,
                                                             float min, float max, bool clip)
    : CmdDisplayStyle(spectrum, bands, min, max, clip)
{
    SetSchemeName(scheme);
}

CmdDisplayStyleAminoAcidChain::CmdDisplayStyleAminoAcidChain(Veltrane::AminoAcidChain::DisplayStyle style,
                                                             double size)
{
    // The size passes through SetDisplaySize, so a value that fails validation leaves the size
    // undefined while the style and scheme still apply.
    SetStyle(style);
    SetSchemeName(kDefaultScheme);
    SetDisplaySize(size);
}

CmdDisplayStyleAminoAcidChain::CmdDisplayStyleAminoAcidChain(const CmdDisplayStyleAminoAcidChain& other) = default;
CmdDisplayStyleAminoAcidChain::~CmdDisplayStyleAminoAcidChain() = default;
CmdDisplayStyleAminoAcidChain&
CmdDisplayStyleAminoAcidChain::operator=(const CmdDisplayStyleAminoAcidChain& other) = default;

Veltrane::Command* CmdDisplayStyleAminoAcidChain::Copy() const { return new CmdDisplayStyleAminoAcidChain(*this); }

CString CmdDisplayStyleAminoAcidChain::GetColorSchemeName(int scheme)
{
    // This name is handled here and not by the shared name table. MakeTableScheme compares against
    // the same text, so the two strings must stay equal.
    if (scheme == ExternalSecondaryType) return "External Secondary Type";
    return Coloring::GetAminoAcidChainColorSchemeName(scheme);
}

// Builds a command from text, and the caller owns the result. Null text gives a default command,
// not a null pointer. A scheme clause wins over a style clause: when both are present, only
// ApplySchemeClause gets to work on the parameters.
CmdDisplayStyleAminoAcidChain* CmdDisplayStyleAminoAcidChain::Create(const char* text)
{
    auto* command = new CmdDisplayStyleAminoAcidChain();
    if (!text) return command;
    Parameters p;
    ParseParameters(text, p);  // a malformed clause keeps what was read before it
    if (p.schemeDefined) {
        command->ApplySchemeClause(p);
        return command;
    }
    if (!p.styleDefined) return command;
    for (const StyleWord& entry : kStyleWords)
        if (Is(p.style, entry.word)) {
            command->SetStyle(entry.style);
            // A style word also defines the default scheme, so running such a command colours the
            // chains as well as styling them. A word missing from the table leaves both style and
            // scheme as the constructor made them.
            command->SetSchemeName(kDefaultScheme);
            break;
        }
    return command;
}

// ---------------------------------------------------------------- settings

void CmdDisplayStyleAminoAcidChain::SetDisplaySize(double size)
{
    // A rejected size changes nothing: the earlier size and its defined hint both stay as they
    // were.
    if (!ValidateDisplaySize(size)) return;
    displaySize_ = size;
    SetHint(DisplaySizeDefined);
}

void CmdDisplayStyleAminoAcidChain::SetRibbonSizeProperty(const CString& name)
{
    ribbonSizeProperty_ = name;
    ribbonSizeDefined_ = true;
}

void CmdDisplayStyleAminoAcidChain::ClearRibbonSize(bool clear)
{
    // Clearing counts as a ribbon setting of its own. The defined flag has to be on, or the
    // styling steps would skip their ribbon part and the property would stay on the amino acids.
    ribbonSizeCleared_ = clear;
    ribbonSizeDefined_ = true;
}

void CmdDisplayStyleAminoAcidChain::UndefineRibbonSize()
{
    // Both flags go together, so that a later SetRibbonSizeProperty is not still taken as a
    // request to clear. The stored property name is left in place.
    ribbonSizeDefined_ = false;
    ribbonSizeCleared_ = false;
}

void CmdDisplayStyleAminoAcidChain::SetSchemeName(const CString& name)
{
    // The colour is read before the base class changes the scheme and is put back afterwards, so a
    // command can hold a colour and a scheme together whatever the base call does to the colour.
    // Reading it after the call would lose that guarantee.
    const bool hadColor = IsColorDefined();
    const Common::Color color = GetColor();
    CmdDisplayStyle::SetSchemeName(name);
    SetHint(SchemeDefined);
    if (hadColor) SetColor(color);
}

bool CmdDisplayStyleAminoAcidChain::IsSchemeDefined() const
{
    // The hint alone is not enough: under the default custom scheme name the command counts as
    // having no scheme, and StyleChain then sets the plain colour on the chain.
    return CheckHint(SchemeDefined) && const_cast<CmdDisplayStyleAminoAcidChain*>(this)->GetSchemeName().CompareNoCase(
                                           Veltrane::CustomColorScheme::GetDefaultName()) != 0;
}

void CmdDisplayStyleAminoAcidChain::UndefineScheme()
{
    ClearHint(SchemeDefined);
    CmdDisplayStyle::UndefineScheme();
}

bool CmdDisplayStyleAminoAcidChain::IsCustomColorDefined() const
{
    auto* self = const_cast<CmdDisplayStyleAminoAcidChain*>(this);
    // Needs both the custom scheme name and a colour. A colour held beside another scheme does not
    // count.
    return self->GetSchemeName().CompareNoCase(Veltrane::ColorSchemeAminoAcidCustom().GetName()) == 0 &&
           IsColorDefined();
}

// ---------------------------------------------------------------- targets

bool CmdDisplayStyleAminoAcidChain::GetApplicableObjects(const Veltrane::TreeRoot* root, OrdCollection& aminoAcids,
                                                         OrdCollection& chains) const
{
    // Appends to the two lists and tells whether they suffice for this style. The lists are filled
    // even when the answer is false, and Execute uses them without looking at the answer.
    if (!root) return false;
    OrdCollection foundAminoAcids, foundChains;
    auto take = [&](Veltrane::Object* object) {
        if (object->IsA(ChainType::classType)) foundChains.Add(object);
        else foundAminoAcids.Add(object);
    };
    if (!root->IsAnySelected(true)) {
        // The visible chains; the amino acids count only when there is none, so the first walk
        // enters neither chains nor residues (which hold no chains) and a second one is made only
        // for a tree without chains.
        Veltrane::WalkNodesBelow(root, [&](TreeNode* node) {
            if (node->IsA(ChainType::classType)) {
                // A hidden chain is left out and is not entered either, so nothing inside it is
                // seen by this walk.
                if (node->IsVisible()) take(node);
                return Veltrane::WalkStep::Over;
            }
            return node->IsA(Veltrane::ClassTypes::Residue) ? Veltrane::WalkStep::Over : Veltrane::WalkStep::Into;
        });
        // The test is for visible chains: a tree whose chains are all hidden also gets the second
        // walk, which enters them and takes the visible amino acids inside.
        if (foundChains.IsEmpty())
            Veltrane::WalkNodesBelow(root, [&](TreeNode* node) {
                if (!node->IsA(Veltrane::ClassTypes::Residue)) return Veltrane::WalkStep::Into;
                if (node->IsA(AminoAcidType::classType) && node->IsVisible()) take(node);
                return Veltrane::WalkStep::Over;
            });
        chains.Add(foundChains);
        aminoAcids.Add(foundAminoAcids);
    } else {
        // With a selection, chains and amino acids are taken side by side, so both lists can be
        // filled. This differs from the case above, where amino acids stand in for missing chains.
        const Veltrane::FilterType types(std::vector<uint16_t>{ChainType::classType, AminoAcidType::classType});
        const Veltrane::FilterVisible visible(false, Veltrane::Filter::Pass);
        OrdCollection selected;
        root->CollectSelected(selected, Veltrane::FilterExpression(types, visible, Veltrane::FilterExpression::And));
        for (Veltrane::Object* object : selected) take(object);
        aminoAcids.Add(foundAminoAcids);
        chains.Add(foundChains);
    }
    // One chain is enough, but loose amino acids must number at least three: two selected amino
    // acids without a chain give false. The sizes are those of the caller's lists, so entries
    // already in them count too.
    return chains.GetSize() >= 1 || aminoAcids.GetSize() >= 3;
}

bool CmdDisplayStyleAminoAcidChain::GetApplicableObjects(const Veltrane::TreeRoot* root, OrdCollection& objects) const
{
    OrdCollection aminoAcids, chains;
    if (!GetApplicableObjects(root, aminoAcids, chains)) return false;
    // The hints record which kind of object gave the initial values, and the same kind is returned
    // here. FromChains is tested first and wins if both are set. With neither hint, both kinds are
    // returned, amino acids first.
    if (CheckHint(FromChains)) objects.Add(chains);
    else if (CheckHint(FromAminoAcids)) objects.Add(aminoAcids);
    else {
        objects.Add(aminoAcids);
        objects.Add(chains);
    }
    return true;
}

bool CmdDisplayStyleAminoAcidChain::IsDisplayStyleSuitable(const Veltrane::ChemDoc* doc, long) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection aminoAcids, chains;
    // The lists are thrown away; just the answer of the one-chain or three-amino-acids test is
    // wanted.
    return GetApplicableObjects(root, aminoAcids, chains);
}

bool CmdDisplayStyleAminoAcidChain::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // Uses the same minimum counts as GetApplicableObjects, one chain or three amino acids. The
    // two places must change together.
    return root->CheckTypeApplicable(ChainType::classType, 1, INT_MAX, 0) ||
           root->CheckTypeApplicable(AminoAcidType::classType, 3, INT_MAX, 0);
}

void CmdDisplayStyleAminoAcidChain::GetApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root,
                                                                        OrdCollection& aminoAcids,
                                                                        OrdCollection& chains) const
{
    OrdCollection roots;
    if (GetRootObjects(root, roots) == 0) return;
    // Sets are used because one root may lie below another, so the same node can be reached twice.
    // It must still be listed once.
    Veltrane::SetCollection residues(47, 50), chainSet(47, 50);
    for (Veltrane::Object* top : roots) {
        const TreeNode* node = ModelCast<TreeNode>(top);
        if (!node) continue;
        Veltrane::WalkNodesBelow(node, [&](TreeNode* below) {
            // A chain is recorded and then entered, so its residues land in the other list. Both
            // lists are therefore usually filled for root objects, and StyleChain leaves the
            // ribbon work to StyleAminoAcids. Visibility is not looked at here.
            if (below->IsA(ChainType::classType)) chainSet.Add(below);
            if (!below->IsA(Veltrane::ClassTypes::Residue)) return Veltrane::WalkStep::Into;
            if (below->IsA(AminoAcidType::classType)) residues.Add(below);
            return Veltrane::WalkStep::Over;
        });
    }
    aminoAcids.Add(residues);
    chains.Add(chainSet);
}

// Stops at the first visible amino acid or chain below a root. It asks for visibility, which the
// gathering method above does not.
bool CmdDisplayStyleAminoAcidChain::HasApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root) const
{
    OrdCollection roots;
    if (GetRootObjects(root, roots) == 0) return false;
    for (Veltrane::Object* top : roots) {
        const TreeNode* node = ModelCast<TreeNode>(top);
        if (!node) continue;
        for (const AminoAcidType* aminoAcid : Veltrane::Descendants<AminoAcidType>(node))
            if (aminoAcid->IsVisible()) return true;
        for (const ChainType* chain : Veltrane::Descendants<ChainType>(node))
            if (chain->IsVisible()) return true;
    }
    return false;
}

// ---------------------------------------------------------------- running

bool CmdDisplayStyleAminoAcidChain::Execute(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection aminoAcids, chains;
    // The answer of GetApplicableObjects is not used, so one or two selected amino acids are still
    // styled. When nothing is found the loops do nothing and Execute still returns true.
    if (HasRootObjects()) GetApplicableObjectsFromRootObjects(root, aminoAcids, chains);
    else GetApplicableObjects(root, aminoAcids, chains);

    // The schemes of the table colour each chain on its own, so every chain is coloured and
    // styled in one visit (its residues are read once, while they are in cache); the order of
    // style, colour and scheme of a chain touch different fields, and the custom mark comes before
    // the scheme as in a whole run. Amino acids are styled after the chains, so that their custom
    // colour comes after the scheme.
    const bool color = IsColorDefined(), scheme = IsSchemeDefined();
    std::unique_ptr<Veltrane::ColorScheme> tableScheme;
    if (scheme) {
        UpdateUpdateHint(HintColors, false);
        tableScheme = MakeTableScheme();
        // A null table scheme means the name is not in the table, and ApplyOtherScheme then deals
        // with all objects at once. Without chains, a table scheme goes to the amino acid list as
        // a whole, except for "N-to-C Terminal", which is applied to chains alone. With chains,
        // the loop below applies it to each of them.
        if (!tableScheme) ApplyOtherScheme(aminoAcids, chains);
        else if (chains.IsEmpty() && !Is(GetSchemeName(), "N-to-C Terminal")) tableScheme->ApplyScheme(aminoAcids, true);
    }
    if (color) UpdateUpdateHint(HintColors, false);
    Veltrane::ColorSchemeAminoAcidCustom custom;
    for (Veltrane::Object* object : chains) {
        // The amino acid list is passed along to show whether StyleAminoAcids will have work to
        // do. StyleChain checks whether it is empty and does not change it.
        StyleChain(aminoAcids, object);
        if (color) custom.ApplyScheme(object, true);
        if (tableScheme) tableScheme->ApplyScheme(object, true);
    }
    StyleAminoAcids(aminoAcids, chains);
    return true;
}

// The platform scheme of a name of the table; null for any other name.
std::unique_ptr<Veltrane::ColorScheme> CmdDisplayStyleAminoAcidChain::MakeTableScheme()
{
    // Names are compared without regard to case. Null is a normal result: it sends Execute to
    // ApplyOtherScheme, so a scheme added here is no longer looked up as a residue property.
    const CString name = GetSchemeName();
    const Veltrane::ColorMapParameters parameters = GetColorMapParameters();
    if (Is(name, "Hydrophobicity")) return std::make_unique<Veltrane::ColorSchemeHydrophobicity>(parameters);
    if (Is(name, "Residue")) return std::make_unique<Veltrane::ColorSchemeResidue>();
    if (Is(name, "pKa")) return std::make_unique<Veltrane::ColorSchemepKa>(parameters);
    if (Is(name, "CAlpha")) return std::make_unique<Veltrane::ColorSchemeCAlpha>();
    if (Is(name, "Secondary Type")) return std::make_unique<Veltrane::SecondaryColorScheme>(false);
    if (Is(name, "External Secondary Type")) return std::make_unique<Veltrane::SecondaryColorScheme>(true);
    if (Is(name, "N-to-C Terminal")) return std::make_unique<Veltrane::ColorSchemeNCTerm>();
    if (Is(name, "Molecule")) return std::make_unique<Veltrane::ColorSchemeMolecule>();
    return nullptr;
}

// A colour-mappable residue property, else the named amino-acid chain scheme.
void CmdDisplayStyleAminoAcidChain::ApplyOtherScheme(const OrdCollection& aminoAcids, const OrdCollection& chains)
{
    const CString name = GetSchemeName();
    OrdCollection gathered;
    if (!chains.IsEmpty()) {
        for (Veltrane::Object* chain : chains) {
            // The chain's own scheme is replaced by an empty wrapper before the amino acids are
            // coloured, so the chain does not keep its earlier one. From here the amino acids come
            // from the chains, and the list passed in is not used.
            chain->SetColorSchemeWrapper(Veltrane::ColorSchemeWrapper(), true);
            Veltrane::ChildIterator children(chain, AminoAcidType::classType);
            while (Veltrane::Object* aminoAcid = children.GetNext()) gathered.Add(aminoAcid);
        }
    } else {
        gathered = aminoAcids;
    }
    // The list of mappable properties is rebuilt from the gathered amino acids first, because the
    // loop below looks up the scheme name in it.
    MakeColorMappablePropertiesList(gathered, Veltrane::ClassTypeArray{Veltrane::Residue::classType});
    for (const CString& property : GetColorMappablePropertyNames()) {
        if (!Is(property, name)) continue;
        // The automatic range has to be worked out before GetColorMapParameters is read on the
        // next line, or the scheme would be built from the earlier range.
        if (GetAutoMinMax()) CalculateMinMaxColorMappingValues(gathered, property);
        Veltrane::ColorMapColorScheme(property, GetColorMapParameters()).ApplyScheme(gathered, true);
        return;
    }
    // Reached when no property has the scheme's name. The name is then taken as a chain scheme and
    // goes to the chains if there are any, otherwise to the amino acids.
    const OrdCollection& target = !chains.IsEmpty() ? chains : aminoAcids;
    Veltrane::ColorSchemeAminoAcidChain(name).ApplyScheme(target, true);
}

void CmdDisplayStyleAminoAcidChain::StyleAminoAcids(const OrdCollection& aminoAcids, const OrdCollection&)
{
    const bool style = IsStyleDefined(), color = IsColorDefined(), size = IsDisplaySizeDefined();
    const bool ribbon = IsRibbonSizeDefined();
    if (!style && !color && !size && !ribbon) return;
    const int styleValue = int(GetStyle());
    const Common::Color colorValue = GetColor();
    const float sizeValue = float(displaySize_);
    // The chain whose ribbon range is held in ribbonMin and ribbonMax. Finding a range walks the
    // whole chain, so neighbours in the list share it: 100 amino acids of one chain followed by 50
    // of another cost two walks, not 150.
    const ChainType* remembered = nullptr;
    CString ribbonName;
    float ribbonMin = 0.0f, ribbonMax = 0.0f;
    std::shared_ptr<const Veltrane::ColorScheme> custom;
    for (Veltrane::Object* object : aminoAcids) {
        AminoAcidType* aminoAcid = ModelCast<AminoAcidType>(object);
        if (!aminoAcid) continue;
        if (style) aminoAcid->SetDisplayStyle(styleValue);
        if (color) {
            // One custom scheme object is made on first need and shared by all the amino acids
            // through their wrappers, which hold it by shared_ptr after this method ends.
            if (!custom) custom = std::make_shared<Veltrane::ColorSchemeAminoAcidCustom>();
            aminoAcid->SetColorSchemeWrapper(Veltrane::ColorSchemeWrapper(custom), true);
            aminoAcid->SetColor(colorValue);
            UpdateUpdateHint(HintColors, false);
        }
        ChainType* chain = (size || ribbon) ? NearestChain(aminoAcid) : nullptr;
        // The display size belongs to the chain, so styling a single amino acid resizes its whole
        // chain. An amino acid outside any chain gets no size.
        if (size && chain) chain->SetDisplaySize(sizeValue);
        if (!ribbon) continue;
        // Clearing needs no range, so it also works for amino acids without a chain. Setting the
        // property does need the range of a chain, and amino acids without one are skipped.
        if (ribbonSizeCleared_) {
            aminoAcid->ClearRibbonSizeProperty();
            continue;
        }
        if (!chain) {
            remembered = nullptr;
            continue;
        }
        if (chain != remembered) {
            ribbonName = ribbonSizeProperty_;
            RibbonRange(*chain, ribbonName, ribbonMin, ribbonMax);
            remembered = chain;
        }
        aminoAcid->SetRibbonSizeProperty(ribbonName, ribbonMin, ribbonMax);
    }
}

void CmdDisplayStyleAminoAcidChain::StyleChain(const OrdCollection& aminoAcids, Veltrane::Object* object)
{
    ChainType* chain = ModelCast<ChainType>(object);
    if (!chain) return;
    if (IsStyleDefined()) chain->SetDisplayStyle(int(GetStyle()), true);
    // The plain colour is set on the chain only when no scheme is defined, so that it does not
    // compete with the scheme.
    if (IsColorDefined() && !IsSchemeDefined()) {
        chain->SetColor(GetColor());
        UpdateUpdateHint(HintColors, false);
    }
    if (IsDisplaySizeDefined()) chain->SetDisplaySize(float(displaySize_));
    // When the command also has an amino acid list, the ribbon is left to StyleAminoAcids.
    // Otherwise that method would have nothing to visit, so the chain's own amino acids are
    // handled here.
    if (!aminoAcids.IsEmpty() || !IsRibbonSizeDefined()) return;
    OrdCollection members;
    AminoAcidsBelow(chain, members);
    float min = 0.0f, max = 0.0f;
    // One range covers the whole chain, so that ribbon widths can be compared along it. Clearing
    // needs no range and saves the walk.
    if (!ribbonSizeCleared_) RibbonRange(*chain, ribbonSizeProperty_, min, max);
    for (Veltrane::Object* member : members) {
        auto* aminoAcid = static_cast<AminoAcidType*>(member);
        if (ribbonSizeCleared_) aminoAcid->ClearRibbonSizeProperty();
        else aminoAcid->SetRibbonSizeProperty(ribbonSizeProperty_, min, max);
    }
}

// ---------------------------------------------------------------- initial values

bool CmdDisplayStyleAminoAcidChain::FindFirstRibbonSizeProperty(const OrdCollection& chains, CString& name)
{
    // Looks at the first amino acid child of the first chain and no further. On false, name is
    // left untouched.
    if (chains.IsEmpty() || !chains.GetAt(0)) return false;
    Veltrane::ChildIterator children(chains.GetAt(0), AminoAcidType::classType);
    const auto* first = static_cast<const AminoAcidType*>(children.GetNext());
    if (!first || first->GetRibbonSizeProperty().IsEmpty()) return false;
    name = first->GetRibbonSizeProperty();
    return true;
}

bool CmdDisplayStyleAminoAcidChain::FindRibbonSizeProperty(const OrdCollection& chains, CString& name)
{
    CString first;
    // True here means that there is no conflict, not that a property was found. If the first amino
    // acid has no property, or there are no chains, the name comes back empty and the remaining
    // amino acids are not examined.
    if (!FindFirstRibbonSizeProperty(chains, first)) {
        name.Empty();
        return true;
    }
    for (Veltrane::Object* chain : chains) {
        Veltrane::ChildIterator children(chain, AminoAcidType::classType);
        while (Veltrane::Object* object = children.GetNext()) {
            const CString& own = static_cast<const AminoAcidType*>(object)->GetRibbonSizeProperty();
            // From here a property is expected on each amino acid: a missing or different name
            // gives false and leaves the caller's name as it was. Names that differ in case alone
            // count as equal.
            if (own.IsEmpty() || own.CompareNoCase(first) != 0) return false;
        }
    }
    name = first;
    return true;
}

void CmdDisplayStyleAminoAcidChain::SetInitialAminoAcidValues(const Veltrane::TreeRoot*,
                                                              const OrdCollection& aminoAcids)
{
    SetHint(FromAminoAcids);
    detail::SharedValue<Common::Color> color;
    detail::SharedValue<int> style;
    detail::SharedValue<double> size;
    detail::SharedValue<CString> ribbon;
    bool first = true;
    for (Veltrane::Object* object : aminoAcids) {
        const AminoAcidType* aminoAcid = ModelCast<AminoAcidType>(object);
        if (!aminoAcid) continue;
        const ChainType* chain = NearestChain(aminoAcid);
        // The size is read from the chain, with 0.0 for an amino acid outside any chain.
        // SetDisplaySize still validates the shared value at the end.
        const double chainSize = chain ? double(chain->GetDisplaySize()) : 0.0;
        SetHint(AtomLabelBits(*aminoAcid));
        if (first) {
            color.Start(aminoAcid->GetColor());
            style.Start(aminoAcid->GetDisplayStyle());
            size.Start(chainSize);
            ribbon.Start(aminoAcid->GetRibbonSizeProperty());
            // Replaces what Start has set: an empty property name is not a value to share, so the
            // ribbon setting stays undefined if the first amino acid has none.
            ribbon.shared = !aminoAcid->GetRibbonSizeProperty().IsEmpty();
            first = false;
            continue;
        }
        color.Meet(aminoAcid->GetColor());
        style.Meet(aminoAcid->GetDisplayStyle());
        size.Meet(chainSize);
        // Compared by hand and not with Meet, because property names are matched without regard to
        // case.
        if (ribbon.shared && ribbon.value.CompareNoCase(aminoAcid->GetRibbonSizeProperty()) != 0) ribbon.shared = false;
    }
    // No amino acid was seen, so the shared values were never started and must not be copied into
    // the command.
    if (first) return;
    if (color.shared) SetColor(color.value);
    if (style.shared) SetStyle(style.value);
    if (size.shared) SetDisplaySize(size.value);
    if (ribbon.shared) SetRibbonSizeProperty(ribbon.value);
}

void CmdDisplayStyleAminoAcidChain::SetInitialAminoAcidChainValues(const Veltrane::TreeRoot*,
                                                                   const OrdCollection& chains)
{
    SetHint(FromChains);
    detail::SharedValue<Common::Color> color;
    detail::SharedValue<double> size;
    detail::SharedValue<int> style;
    detail::SharedValue<Veltrane::ColorSchemeWrapper> scheme;
    bool first = true;
    for (Veltrane::Object* object : chains) {
        const ChainType* chain = ModelCast<ChainType>(object);
        if (!chain) continue;
        SetHint(AtomLabelBits(*chain));
        if (first) {
            color.Start(chain->GetColor());
            size.Start(double(chain->GetDisplaySize()));
            style.Start(ChainStyle(*chain));
            scheme.Start(chain->GetColorSchemeWrapper());
            // The first chain must carry a valid scheme for one to be shared at all. Later chains
            // can only turn this off, by having a different wrapper.
            scheme.shared = chain->HasValidColorScheme();
            first = false;
            continue;
        }
        color.Meet(chain->GetColor());
        size.Meet(double(chain->GetDisplaySize()));
        style.Meet(ChainStyle(*chain));
        if (scheme.shared && scheme.value != chain->GetColorSchemeWrapper()) scheme.shared = false;
    }
    if (first) return;
    if (scheme.shared) SetSchemeName(scheme.value.GetColorSchemeName());
    if (color.shared) SetColor(color.value);
    if (style.shared) SetStyle(style.value);
    if (size.shared) SetDisplaySize(size.value);
}

void CmdDisplayStyleAminoAcidChain::SetInitialValues(const Veltrane::TreeRoot* root)
{
    if (!root) return;
    OrdCollection aminoAcids, chains;
    GetApplicableObjects(root, aminoAcids, chains);
    // Amino acids come first when both kinds are selected, and the chains then give no values.
    // With nothing selected, a visible chain keeps the amino acid list empty, so the chain branch
    // runs.
    if (!aminoAcids.IsEmpty()) {
        SetInitialAminoAcidValues(root, aminoAcids);
    } else {
        SetInitialAminoAcidChainValues(root, chains);
        CString ribbon;
        if (FindRibbonSizeProperty(chains, ribbon)) SetRibbonSizeProperty(ribbon);
    }
    MakeSchemeList(root, ChainType::classType, AminoAcidType::classType);
    MakeColorMappableSchemeList(root, ChainType::classType, AminoAcidType::classType);

    OrdCollection objects;
    root->GetApplicableObjects(objects, AminoAcidType::classType, false);
    SetObjectList(objects);
    MakeColorMappablePropertiesList(objects, Veltrane::ClassTypeArray{Veltrane::Residue::classType});

    // The scheme every object carries, if one does.
    anySchemeDefined_ = false;
    // The first object's wrapper becomes the holder, and each later one must equal it, or the loop
    // ends with both flags off. For example, two objects with one scheme and a third with another
    // leave the scheme name as it was, while anySchemeDefined_ stays true from the first object.
    bool colorMap = true, through = true;
    Veltrane::ColorSchemeWrapper holder;
    for (int i = 0; i < objects.GetSize(); ++i) {
        const Veltrane::Object* object = objects.GetAt(i);
        if (!object->HasValidColorScheme() || (i > 0 && object->GetColorSchemeWrapper() != holder)) {
            through = false;
            colorMap = false;
            break;
        }
        if (i == 0) {
            holder = object->GetColorSchemeWrapper();
            anySchemeDefined_ = true;
        }
        if (!object->IsColorSchemeA(Veltrane::ColorMapColorSchemeBase::classType)) colorMap = false;
    }
    if (!through) return;
    // Replaces any scheme name read from the chains above, since this one is shared by all the
    // objects in the list.
    SetSchemeName(holder.GetColorSchemeName());
    // The static_cast rests on colorMap, which stays true only if no object in the loop had a
    // scheme of another class. The pointer is tested as well, because an empty list leaves the
    // flag true with an empty wrapper.
    if (colorMap && holder.GetColorScheme())
        SetColorMapParameters(
            static_cast<const Veltrane::ColorMapColorSchemeBase*>(holder.GetColorScheme())->GetColorMapParameters());
}

} // namespace Veltrane_Commands
