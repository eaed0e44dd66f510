/*
 * Turns a set of optional display settings into changes on the binding sites of a document. A
 * command is filled by a constructor, by Create from text, or by SetInitialValues from what the
 * sites already have in common, and Execute then writes out the settings whose defined flag is
 * raised. The flag decides, not the value: an undefined setting leaves the sites as they are.
 * Style, partitioning and transparency are written site by site, and colouring follows in a second
 * step on the whole collection.
 */
#include "styles/CmdDisplayStyleBindingSite.h"

#include <climits>

#include "coloring/ColorSchemeNames.h"
#include "framework/detail/CommandSupport.h"
#include "framework/detail/TextReader.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/SiteColorSchemes.h"

using Veltrane::BindingSite;
using Veltrane::OrdCollection;

namespace Veltrane_Commands {

using detail::ModelCast;

IMPLEMENT_DYNAMIC(CmdDisplayStyleBindingSite, CmdDisplayStyle)

namespace {

bool Is(const CString& name, const char* text) { return name.CompareNoCase(text) == 0; }

// The position of a word is the style number handed to SetStyle and later to the site, so the
// order must follow the numbering of the model's display styles.
const char* const kStyleWords[] = {"none", "points", "meshsurface", "solidsurface", "spheres"};

} // namespace

CmdDisplayStyleBindingSite::CmdDisplayStyleBindingSite(BindingSite::DisplayStyle style, bool transparent,
                                                       int partitions)
{
    SetStyle(style);
    transparent_ = transparent;
    // A count below 1 leaves partitioning_ at -1 and undefined, so Execute does not touch the
    // partitioning of the sites. Transparency needs no flag here because its member default is
    // already defined.
    if (partitions >= 1) {
        partitioning_ = partitions;
        partitioningDefined_ = partitioningSuitable_ = true;
    }
}

CmdDisplayStyleBindingSite::CmdDisplayStyleBindingSite(int scheme) : CmdDisplayStyle(BlueGreenRed, 4, false)
{
    // The qualified call runs the base version directly, without virtual dispatch.
    CmdDisplayStyle::SetSchemeName(scheme == Partition ? "Partition" : scheme == Site ? "Site" : "Points");
}

CmdDisplayStyleBindingSite::CmdDisplayStyleBindingSite(const CmdDisplayStyleBindingSite& other) = default;
CmdDisplayStyleBindingSite::~CmdDisplayStyleBindingSite() = default;
CmdDisplayStyleBindingSite& CmdDisplayStyleBindingSite::operator=(const CmdDisplayStyleBindingSite& other) = default;

Veltrane::Command* CmdDisplayStyleBindingSite::Copy() const { return new CmdDisplayStyleBindingSite(*this); }

CString CmdDisplayStyleBindingSite::GetColorSchemeName(int scheme)
{
    return Coloring::GetBindingSiteColorSchemeName(scheme);
}

bool CmdDisplayStyleBindingSite::ParseDisplayStyle(const CString& word, int& style)
{
    // The bound must equal the number of entries in kStyleWords. "MeshSurface" matches entry 2
    // whatever its case and gives style 2; when no word fits, style keeps the value the caller put
    // in.
    for (int k = 0; k < 5; ++k)
        if (Is(word, kStyleWords[k])) {
            style = k;
            return true;
        }
    return false;
}

// Walks the text once from left to right. "solidsurface colorscheme Site opaque 4" gives style 3,
// scheme "Site", transparency off and partitioning 4. Items left out keep what the default
// constructor set, so null or empty text yields a command with the "Points" scheme and a
// transparent surface. The caller receives a newly allocated object.
CmdDisplayStyleBindingSite* CmdDisplayStyleBindingSite::Create(const char* text)
{
    auto* command = new CmdDisplayStyleBindingSite();
    if (!text || !*text) return command;
    detail::TextReader reader(text);
    // Each item looks at the next word and takes it only when it fits.
    auto peek = [&reader](CString& word) {
        word = reader.PeekWord();
        return !word.IsEmpty();
    };
    CString word;
    int style = 0;
    if (peek(word) && ParseDisplayStyle(word, style)) {
        // Peeking left the word in the reader; this call consumes it so that the next item sees
        // what follows.
        reader.Word(word);
        command->SetStyle(style);
    }
    if (peek(word) && Is(word, "colorscheme")) {
        reader.Word(word);
        CString name;
        reader.Word(name);
        // The name is stored without a check against the known schemes. Execute is where it is
        // compared, and a name it does not know changes no colours.
        command->CmdDisplayStyle::SetSchemeName(name);
    }
    if (peek(word) && (Is(word, "transparent") || Is(word, "opaque"))) {
        reader.Word(word);
        command->SetTransparent(Is(word, "transparent"));
    }
    int partitioning = 0;
    // The end test comes first so that no number is asked for when the text is used up. If no
    // integer can be read, partitioning stays undefined.
    if (!reader.AtEnd() && reader.Integer(partitioning)) command->SetPartitioning(partitioning);
    return command;
}

// Raises the defined flag but leaves partitioningSuitable_ alone; that one is set by the
// constructor that takes a partition count and by SetInitialValues.
void CmdDisplayStyleBindingSite::SetPartitioning(long partitioning)
{
    partitioning_ = int(partitioning);
    partitioningDefined_ = true;
}

void CmdDisplayStyleBindingSite::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    transparentDefined_ = true;
}

void CmdDisplayStyleBindingSite::SetProbeRadius(double radius)
{
    probeRadius_ = radius;
    probeRadiusDefined_ = true;
}

void CmdDisplayStyleBindingSite::SetInitialPartitionValues(int count)
{
    // Numbering starts at 1, and a count of zero or less adds nothing. The list is not emptied
    // first, so a second call adds its names after the existing ones.
    for (int k = 1; k <= count; ++k) {
        CString name;
        name.Format("Partition %d", k);
        partitionList_.Add(name);
    }
}

bool CmdDisplayStyleBindingSite::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    // The bounds 1 and INT_MAX ask for at least one binding site with no practical upper limit. A
    // document without a root is unsuitable, and the null test must stay in front of the call.
    return root && root->CheckTypeApplicable(BindingSite::classType, 1, INT_MAX, 0);
}

// Returns false when there is no root. A root without applicable sites still counts as success,
// with nothing changed.
bool CmdDisplayStyleBindingSite::Execute(Veltrane::ChemDoc* doc)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection sites;
    root->GetApplicableObjects(sites, BindingSite::classType, false);
    for (Veltrane::Object* object : sites) {
        BindingSite* site = ModelCast<BindingSite>(object);
        if (!site) continue;
        if (IsStyleDefined()) site->SetDisplayStyle(int(GetStyle()), true);
        if (partitioningDefined_) {
            site->SetColorPartitioning(partitioning_);
            // Changing the partitioning counts as a colour change, so the hint is raised even when
            // no scheme is defined.
            UpdateUpdateHint(HintColors, false);
        }
        if (transparentDefined_) {
            if (transparent_) site->SetSurfaceTransparent();
            else site->SetSurfaceOpaque();
        }
    }
    // Schemes come after the loop, when each site already carries its new partitioning.
    if (IsSchemeDefined()) {
        const CString name = GetSchemeName();
        if (Is(name, "Partition")) Veltrane::ColorSchemePartition().ApplyScheme(sites, true);
        else if (Is(name, "Points")) Veltrane::ColorSchemePoints().ApplyScheme(sites, true);
        else if (Is(name, "Site")) Veltrane::ColorSchemeSite().ApplyScheme(sites, true);
        if (Is(name, "Partition") || Is(name, "Points") || Is(name, "Site")) UpdateUpdateHint(HintColors, false);
    }
    // The custom colour is applied after any named scheme, so with both defined the colour has the
    // last word.
    if (IsColorDefined()) {
        Veltrane::ColorSchemeSite().ApplyScheme(sites, true);
        UpdateUpdateHint(HintColors, false);
        Veltrane::CustomColorScheme(GetColor()).ApplyScheme(sites, true);
        UpdateUpdateHint(HintColors, false);
    }
    return true;
}

// Collects what all applicable sites share. The first site that casts supplies the reference
// values and each later one can only clear a common flag. With partitionings 2, 2 and 3 the third
// site clears partitioningCommon, and SetPartitioning is not called.
void CmdDisplayStyleBindingSite::SetInitialValues(const Veltrane::TreeRoot* root)
{
    if (!root) return;
    MakeSchemeList(root, BindingSite::classType, Veltrane::Molecule::classType);
    OrdCollection sites;
    root->GetApplicableObjects(sites, BindingSite::classType, false);
    SetObjectList(sites);

    bool schemeCommon = false, styleCommon = false, partitioningCommon = false, countCommon = false,
         transparentCommon = false;
    Veltrane::ColorSchemeWrapper scheme;
    int style = 0, partitioning = -1, count = 0;
    bool transparent = false;
    bool first = true;
    for (Veltrane::Object* object : sites) {
        const BindingSite* site = ModelCast<BindingSite>(object);
        if (!site) continue;
        if (first) {
            scheme = site->GetColorSchemeWrapper();
            style = site->GetDisplayStyle();
            partitioning = site->GetColorPartitioning();
            count = site->GetPropertyCount();
            transparent = site->CheckSurfaceTransparent();
            schemeCommon = styleCommon = partitioningCommon = transparentCommon = true;
            // A first site with no properties makes the count unusable from the start, even if all
            // the others have none either.
            countCommon = count > 0;
            first = false;
            continue;
        }
        schemeCommon = schemeCommon && site->GetColorSchemeWrapper() == scheme;
        styleCommon = styleCommon && site->GetDisplayStyle() == style;
        partitioningCommon = partitioningCommon && site->GetColorPartitioning() == partitioning;
        countCommon = countCommon && site->GetPropertyCount() == count;
        transparentCommon = transparentCommon && site->CheckSurfaceTransparent() == transparent;
        // A cleared flag cannot come back, so once all five are down the remaining sites cannot
        // change the result.
        if (!schemeCommon && !styleCommon && !partitioningCommon && !countCommon && !transparentCommon) break;
    }
    if (styleCommon) SetStyle(style);
    if (countCommon) {
        partitioningSuitable_ = true;
        SetInitialPartitionValues(count);
    } else {
        // Without a shared property count there is nothing to partition by, so "partition" is
        // taken out of the scheme list; this also happens when there are no sites. The reference
        // edits the command's own list, and the names to keep are gathered in a second array so
        // that the list does not change while it is being walked.
        CStringArray& schemes = GetSchemeList();
        CStringArray kept;
        for (const CString& name : schemes)
            if (!Is(name, "partition")) kept.Add(name);
        schemes.RemoveAll();
        schemes.Append(kept);
    }
    // A shared value of zero or below is not taken over, in line with the constructor, which
    // accepts counts from 1 upwards.
    if (partitioningCommon && partitioning > 0) SetPartitioning(partitioning);
    if (transparentCommon) SetTransparent(transparent);
    if (schemeCommon) CmdDisplayStyle::SetSchemeName(scheme.GetColorSchemeName());
}

} // namespace Veltrane_Commands
