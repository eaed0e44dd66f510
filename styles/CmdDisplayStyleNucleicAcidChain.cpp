/*
 * Styles nucleic-acid chains on two levels: the chain object carries the backbone's colouring and
 * its nucleotide children carry that of the bases. Settings come from a constructor, from text
 * through Create, or from a document through SetInitialValues, and Execute applies them chain by
 * chain. The targets are the chains under the command's root objects when it has some, otherwise
 * the applicable chains of the whole tree. A specified base-pair colour takes precedence over a
 * scheme, and SetSchemeName keeps the two in step by dropping the colour when a different scheme
 * is chosen. Automatic colour ranges are computed before any chain is painted.
 */
#include "styles/CmdDisplayStyleNucleicAcidChain.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "coloring/ColorSchemeNames.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/presentation/ResidueColorSchemes.h"

using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using ChainType = Veltrane::NucleicAcidChain;
using NucleotideType = Veltrane::NucleicAcid;

namespace Veltrane_Commands {

using detail::ModelCast;

IMPLEMENT_DYNAMIC(CmdDisplayStyleNucleicAcidChain, CmdDisplayStyle)

namespace {

const Common::Color kDefaultColor = Common::Color::FromBytes(0, 255, 0, 255);
// This scheme is the starting point of two constructors: one makes it the default name, the other
// sets it outright.
const CString kDefaultScheme = Coloring::GetNucleicAcidChainColorSchemeName(Coloring::NucleicAcidChainResidue);

bool Is(const CString& name, const char* text) { return name.CompareNoCase(text) == 0; }

struct StyleWord {
    const char* word;
    int style;
};
// Searched from the top without regard to case. Two spellings may share a style, so the short word
// "Ladder" gives the same result as "ArrowLadder".
const StyleWord kStyleWords[] = {
    {"Off", ChainType::StyleOff},         {"ArrowLadder", ChainType::StyleArrowLadder},
    {"Ladder", ChainType::StyleArrowLadder}, {"ArrowRings", ChainType::StyleArrowRings},
    {"Rings", ChainType::StyleArrowRings}, {"Arrows", ChainType::StyleArrows},
    {"TubeLadder", ChainType::StyleTubeLadder}, {"TubeRings", ChainType::StyleTubeRings},
    {"Tubes", ChainType::StyleTubes},
};

// Three integers clamped to 0 .. 255, as red, green and blue; false when one is missing.
bool ReadColor(detail::TextReader& reader, Common::Color& color)
{
    long rgb[3];
    // All three numbers must be read before `color` is written, so a failed read leaves the
    // caller's colour alone. "300 -5 128" becomes 255, 0, 128, while "12x" in any position is
    // refused.
    for (long& v : rgb) {
        CString word;
        if (!reader.Word(word)) return false;
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise reject a good number.
        errno = 0;
        const long long value = std::strtoll(word.GetString(), &end, 10);
        // An empty word needs its own test, because strtoll then stops at the terminator and would
        // pass as a complete zero.
        if (word.IsEmpty() || *end != '\0' || errno == ERANGE) return false;
        v = long(std::clamp<long long>(value, 0, 255));
    }
    color = Common::Color::FromBytes(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]), 255);
    return true;
}

// Appends the nucleotide children of one chain without clearing the list. Execute relies on this
// to pool the nucleotides of several chains in one collection.
void Nucleotides(const Veltrane::Object* chain, OrdCollection& out)
{
    Veltrane::ChildIterator children(chain, NucleotideType::classType);
    while (Veltrane::Object* nucleotide = children.GetNext()) out.Add(nucleotide);
}

} // namespace

// ---------------------------------------------------------------- construction

CmdDisplayStyleNucleicAcidChain::CmdDisplayStyleNucleicAcidChain()
    : backboneColor_(kDefaultColor), basepairColor_(kDefaultColor)
{
    SetDefaultColorSchemeName(kDefaultScheme);
}

CmdDisplayStyleNucleicAcidChain::CmdDisplayStyleNucleicAcidChain(Veltrane::NucleicAcidChain::DisplayStyle style)
    : backboneColor_(kDefaultColor), basepairColor_(kDefaultColor)
{
    SetStyle(style);
    // Inside a constructor this virtual call reaches this class's own SetSchemeName, which reads
    // the base-pair colour. That member is already initialised by the list above.
    SetSchemeName(kDefaultScheme);
}

CmdDisplayStyleNucleicAcidChain::CmdDisplayStyleNucleicAcidChain(ColorScheme scheme)
    : backboneColor_(kDefaultColor), basepairColor_(kDefaultColor)
{
    // The enumerator goes to the Coloring lookup as a plain number, so the header's enum must keep
    // the numbering which that lookup expects.
    SetSchemeName(GetColorSchemeName(scheme));
}

CmdDisplayStyleNucleicAcidChain::CmdDisplayStyleNucleicAcidChain(const CString& scheme, SpectrumType spectrum,
                                                                 int bands, float min, float max, bool clip)
    : CmdDisplayStyle(spectrum, bands, min, max, clip), backboneColor_(kDefaultColor), basepairColor_(kDefaultColor)
{
    SetSchemeName(scheme);
}

CmdDisplayStyleNucleicAcidChain::CmdDisplayStyleNucleicAcidChain(const CmdDisplayStyleNucleicAcidChain& other) =
    default;
CmdDisplayStyleNucleicAcidChain::~CmdDisplayStyleNucleicAcidChain() = default;
CmdDisplayStyleNucleicAcidChain&
CmdDisplayStyleNucleicAcidChain::operator=(const CmdDisplayStyleNucleicAcidChain& other) = default;

Veltrane::Command* CmdDisplayStyleNucleicAcidChain::Copy() const
{
    return new CmdDisplayStyleNucleicAcidChain(*this);
}

CString CmdDisplayStyleNucleicAcidChain::GetColorSchemeName(int scheme)
{
    return Coloring::GetNucleicAcidChainColorSchemeName(scheme);
}

// Tries the common grammar first and falls back to reading word by word. All values are gathered
// in locals and the command is allocated only after the last word has been read, so the null
// returns have nothing to free. A non-null result comes from new and belongs to the caller.
CmdDisplayStyleNucleicAcidChain* CmdDisplayStyleNucleicAcidChain::Create(const char* text)
{
    Parameters p;
    ParseParameters(text, p);
    // Both parts are needed. A scheme without a spectrum goes on to the word loop below, where
    // "colorscheme" handles it.
    if (p.schemeDefined && p.spectrumDefined) {
        auto* command = new CmdDisplayStyleNucleicAcidChain();
        command->ApplySchemeClause(p);
        return command;
    }
    if (!text || !*text) return new CmdDisplayStyleNucleicAcidChain();

    detail::TextReader reader(text);
    // -1 means that no style word was seen, which keeps zero usable as a style. If several style
    // words appear, the last one counts.
    int style = -1;
    bool backbone = false, basepair = false, schemeRead = false;
    Common::Color backboneColor, basepairColor;
    CString scheme, word;
    // Words that match nothing here are skipped, so they do not make the text invalid.
    while (reader.Word(word)) {
        bool styleWord = false;
        for (const StyleWord& entry : kStyleWords)
            if (Is(word, entry.word)) {
                style = entry.style;
                styleWord = true;
                break;
            }
        if (styleWord) continue;
        if (Is(word, "backbonecolor")) {
            if (!ReadColor(reader, backboneColor)) return nullptr;
            backbone = true;
        } else if (Is(word, "color")) {
            if (!ReadColor(reader, basepairColor)) return nullptr;
            basepair = true;
            schemeRead = false;
        } else if (Is(word, "colorscheme")) {
            if (!reader.QuotedWord(scheme, "\"", true) || scheme.IsEmpty()) return nullptr;
            schemeRead = true;
        }
    }

    auto* command = new CmdDisplayStyleNucleicAcidChain();
    if (style >= 0) command->SetStyle(style);
    if (backbone) command->SetBackboneColor(backboneColor);
    // The scheme is looked at only when no base-pair colour was read. Setting both would be
    // pointless, since Execute paints the colour in preference to a scheme.
    if (basepair) {
        command->SetBasepairColor(basepairColor);
    } else if (schemeRead) {
        // ApplyScheme knows this scheme by the longer name, so the short form has to be translated
        // before it is stored.
        if (Is(scheme, "Base")) scheme = "Base Type";
        command->SetSchemeName(scheme);
        // The range is automatic unless both ends were given. With a minimum alone it is still
        // computed from the nucleotides.
        command->SetAutoMinMax(!(p.minDefined && p.maxDefined));
    }
    return command;
}

// ---------------------------------------------------------------- settings

void CmdDisplayStyleNucleicAcidChain::SpecifyDisplayStylePiece(int piece)
{
    piece_ = piece;
    pieceSpecified_ = true;
}

void CmdDisplayStyleNucleicAcidChain::SetBackboneColor(const Common::Color& color)
{
    backboneColor_ = color;
    backboneColorSpecified_ = true;
}

void CmdDisplayStyleNucleicAcidChain::SetBasepairColor(const Common::Color& color)
{
    basepairColor_ = color;
    basepairColorSpecified_ = true;
}

void CmdDisplayStyleNucleicAcidChain::SetSchemeName(const CString& name)
{
    // Only the flag is cleared and the colour value stays readable. Without this, a base-pair
    // colour set earlier would keep winning in Execute and the new scheme would never show.
    if (!Is(name, Veltrane::BasepairColorScheme(basepairColor_).GetName().GetString())) basepairColorSpecified_ = false;
    CmdDisplayStyle::SetSchemeName(name);
}

// ---------------------------------------------------------------- targets

bool CmdDisplayStyleNucleicAcidChain::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // Root objects narrow the question to the chains beneath them. Chains elsewhere in the
    // document do not make the command suitable then.
    if (HasRootObjects()) return HasApplicableObjectsFromRootObjects(root);
    return root->CheckTypeApplicable(ChainType::classType, 1, INT_MAX, 0);
}

void CmdDisplayStyleNucleicAcidChain::GetApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root,
                                                                          OrdCollection& chains) const
{
    OrdCollection roots;
    if (GetRootObjects(root, roots) == 0) return;
    // The set removes repeats: when a molecule and a chain inside it are both root objects, that
    // chain is reached twice but added once.
    Veltrane::SetCollection found(47, 50);
    for (Veltrane::Object* top : roots)
        if (const TreeNode* node = ModelCast<TreeNode>(top))
            for (ChainType* chain : Veltrane::Descendants<ChainType>(node)) found.Add(chain);
    chains.Add(found);
}

bool CmdDisplayStyleNucleicAcidChain::HasApplicableObjectsFromRootObjects(const Veltrane::TreeRoot* root) const
{
    OrdCollection roots;
    if (GetRootObjects(root, roots) == 0) return false;
    // Stops at the first visible chain, so a root object whose chains are all hidden does not
    // count.
    for (Veltrane::Object* top : roots)
        if (const TreeNode* node = ModelCast<TreeNode>(top))
            for (const ChainType* chain : Veltrane::Descendants<ChainType>(node))
                if (chain->IsVisible()) return true;
    return false;
}

// ---------------------------------------------------------------- running

bool CmdDisplayStyleNucleicAcidChain::Execute(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    const CString scheme = GetSchemeName();
    OrdCollection chains;
    if (HasRootObjects()) GetApplicableObjectsFromRootObjects(root, chains);
    else root->GetApplicableObjects(chains, ChainType::classType, false);

    // One calculation over the nucleotides of all target chains, so they share a single colour
    // scale. It has to come before the loop, where ApplyScheme hands the parameters to the colour
    // map.
    if (GetAutoMinMax()) {
        OrdCollection nucleotides;
        for (Veltrane::Object* chain : chains) Nucleotides(chain, nucleotides);
        CalculateMinMaxColorMappingValues(nucleotides);
    }
    for (Veltrane::Object* object : chains) {
        ChainType* chain = ModelCast<ChainType>(object);
        if (!chain) continue;
        if (IsStyleDefined()) {
            chain->SetDisplayStyle(int(GetStyle()));
            // The nucleotides hold a display style of their own, so the chain's style is repeated
            // on each of them.
            Veltrane::ChildIterator children(chain, NucleotideType::classType);
            while (Veltrane::Object* nucleotide = children.GetNext()) nucleotide->SetDisplayStyle(int(GetStyle()));
        }
        if (pieceSpecified_) chain->SpecifyDisplayStylePiece(piece_);
        if (backboneColorSpecified_) {
            Veltrane::BackboneColorScheme(backboneColor_).ApplyScheme(chain, true);
        } else {
            // An empty wrapper replaces whatever scheme the chain had, and the default colour
            // follows. This touches the chain object; its nucleotides are coloured below.
            chain->SetColorSchemeWrapper(Veltrane::ColorSchemeWrapper(), true);
            chain->SetDefaultColor();
        }
        UpdateUpdateHint(HintColors, false);
        // With neither a base-pair colour nor a defined scheme, the nucleotides keep the colouring
        // they have.
        if (basepairColorSpecified_) {
            Veltrane::ChildIterator children(chain, NucleotideType::classType);
            while (Veltrane::Object* nucleotide = children.GetNext()) {
                Veltrane::BasepairColorScheme(basepairColor_).ApplyScheme(nucleotide, true);
                UpdateUpdateHint(HintColors, false);
            }
            UpdateUpdateHint(HintColors, false);
        } else if (IsSchemeDefined()) {
            ApplyScheme(scheme, *chain);
        }
    }
    return true;
}

// Resolves a scheme name in a fixed order: the custom colour, the two built-in nucleic-acid
// schemes, a colour-mappable property, then a scheme looked up by name. The first match wins, and
// comparisons ignore case. The scheme is applied to the nucleotides of the chain, not to the chain
// itself.
void CmdDisplayStyleNucleicAcidChain::ApplyScheme(const CString& name, Veltrane::Object& chain)
{
    // The custom colour scheme is not applied by this method, so the nucleotides are left alone
    // and no colour hint is raised.
    if (Is(name, Veltrane::CustomColorScheme(GetColor()).GetName().GetString())) return;
    OrdCollection nucleotides;
    Nucleotides(&chain, nucleotides);
    UpdateUpdateHint(HintColors, false);
    if (Is(name, "Residue")) return Veltrane::ColorSchemeNucleicAcid().ApplyScheme(nucleotides, true);
    if (Is(name, "Base Type")) return Veltrane::ColorSchemeBaseType().ApplyScheme(nucleotides, true);
    // The list must be rebuilt before the loop, which searches the names it produces.
    MakeColorMappablePropertiesList(nucleotides, Veltrane::ClassTypeArray{Veltrane::Residue::classType});
    for (const CString& property : GetColorMappablePropertyNames())
        if (Is(property, name)) {
            // Passes the spelling from the property list and not the name as given, which may
            // differ in case.
            Veltrane::ColorMapColorScheme(property, GetColorMapParameters()).ApplyScheme(nucleotides, true);
            return;
        }
    Veltrane::ColorSchemeNamed(name).ApplyScheme(nucleotides, true);
}

// ---------------------------------------------------------------- initial values

void CmdDisplayStyleNucleicAcidChain::SetInitialValues(const Veltrane::TreeRoot* root)
{
    if (!root) return;
    MakeSchemeList(root, ChainType::classType, NucleotideType::classType);
    OrdCollection chains, nucleotides, both;
    root->GetApplicableObjects(chains, ChainType::classType, false);
    root->GetApplicableObjects(nucleotides, NucleotideType::classType, false);
    root->GetApplicableObjects(both, Veltrane::FilterType(std::vector<uint16_t>{ChainType::classType, NucleotideType::classType}), false);
    SetObjectList(both);
    MakeColorMappablePropertiesList(nucleotides, Veltrane::ClassTypeArray{Veltrane::Residue::classType});

    // The flags start true and are disproved by the nucleotides: one differing wrapper, or a
    // nucleotide without a valid scheme, clears both and ends the loop. `colorMap` also falls when
    // the shared scheme is no colour map.
    bool sameScheme = true, colorMap = true, colorCommon = false;
    Common::Color color;
    Veltrane::ColorSchemeWrapper holder;
    for (int i = 0; i < nucleotides.GetSize() && sameScheme; ++i) {
        const Veltrane::Object* nucleotide = nucleotides.GetAt(i);
        if (!nucleotide->HasValidColorScheme()) sameScheme = colorMap = false;
        if (i == 0) {
            holder = nucleotide->GetColorSchemeWrapper();
            color = nucleotide->GetColor();
            colorCommon = true;
        } else if (nucleotide->GetColor() != color) {
            colorCommon = false;
        }
        if (nucleotide->GetColorSchemeWrapper() != holder) sameScheme = colorMap = false;
        else if (!nucleotide->IsColorSchemeA(Veltrane::ColorMapColorScheme::classType)) colorMap = false;
    }
    if (colorCommon) SetBasepairColor(color);
    // Must follow SetBasepairColor. SetSchemeName then drops that colour unless the shared scheme
    // is the base-pair scheme; in the opposite order the colour would stay specified and override
    // the scheme in Execute.
    if (sameScheme) SetSchemeName(holder.GetColorSchemeName());
    // The pointer test matters when there are no nucleotides: `colorMap` is then still true
    // although `holder` was never filled. The parameters have to be read here, because the chain
    // loop reuses `holder`.
    if (colorMap && holder.GetColorScheme())
        SetColorMapParameters(
            static_cast<const Veltrane::ColorMapColorSchemeBase*>(holder.GetColorScheme())->GetColorMapParameters());

    int style = 0;
    bool styleCommon = false;
    for (int i = 0; i < chains.GetSize(); ++i) {
        const Veltrane::Object* chain = chains.GetAt(i);
        if (i == 0) {
            style = chain->GetDisplayStyle();
            // From here `holder`, `color` and `colorCommon` describe the chains, while
            // `sameScheme` carries its result over from the nucleotides.
            holder = chain->GetColorSchemeWrapper();
            color = chain->GetColor();
            styleCommon = colorCommon = true;
            continue;
        }
        if (chain->GetDisplayStyle() != style) styleCommon = false;
        if (chain->GetColor() != color) colorCommon = false;
        if (chain->GetColorSchemeWrapper() != holder) sameScheme = false;
    }
    if (styleCommon) SetStyle(style);
    else {
        // The first chain's style is offered without being defined.
        SetStyle(style);
        UndefineStyle();
    }
    if (colorCommon) {
        SetBackboneColor(color);
        // Chains that share another scheme got their colour from it, so it is offered as a value
        // but not as specified. Otherwise Execute would replace that scheme by a fixed backbone
        // colour.
        if (sameScheme && !Is(holder.GetColorSchemeName(), Veltrane::BackboneColorScheme(color).GetName().GetString()))
            UnsetBackboneColor();
    }
}

} // namespace Veltrane_Commands
