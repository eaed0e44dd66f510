/*
 * Holds the state shared by display style commands: style, color, scheme and color mapping each
 * have their own test for being defined, so a setting left out differs from one given. Command
 * text goes through ParseParameters into a Parameters record, and ApplySchemeClause carries the
 * scheme part of that record into the fields. Do runs the command itself and then the commands
 * added to it, which the object owns as copies. The scheme lists must be built before the
 * color-mappable property list, because that list leaves out names the other lists already hold.
 */
#include "styles/CmdDisplayStyle.h"

#include <set>
#include <string>

#include "coloring/ColorSchemeLists.h"
#include "coloring/ColorSchemeNames.h"
#include "framework/detail/TextReader.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Object.h"
#include "platform/model/core/TreeQueries.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using Veltrane::Command;
IMPLEMENT_DYNAMIC(CmdDisplayStyle, Command)

namespace {

const Common::Color kDefaultColor = Common::Color::FromBytes(0, 255, 0, 255);
const int kPropertyMapBlockSize = 25;

// A word of the grammar: a double-quoted string (an open quote takes the rest) or a plain word.
bool Value(detail::TextReader& reader, CString& out) { return reader.QuotedWord(out, "\"", true); }

// The whole word must match, in any case: "MIN" is Min, "Minimum" is not.
bool Keyword(const CString& word, const char* keyword) { return word.CompareNoCase(keyword) == 0; }

} // namespace

// ---------------------------------------------------------------- construction

CmdDisplayStyle::CmdDisplayStyle() : color_(kDefaultColor), colorMappablePropertyMap_(kPropertyMapBlockSize) {}

CmdDisplayStyle::CmdDisplayStyle(SpectrumType spectrum, int bands, bool clip) : CmdDisplayStyle()
{
    // The range 0 to 1 is only a starting value here; autoMinMax_ records that the caller gave no
    // limits.
    colorMapParameters_ = Veltrane::ColorMapParameters(GetSpectrumName(spectrum), clip, 0.0, 1.0, bands);
    colorMappingDefined_ = true;
    autoMinMax_ = true;
}

CmdDisplayStyle::CmdDisplayStyle(SpectrumType spectrum, int bands, float min, float max, bool clip)
    : CmdDisplayStyle()
{
    colorMapParameters_ = Veltrane::ColorMapParameters(GetSpectrumName(spectrum), clip, min, max, bands);
    colorMappingDefined_ = true;
    // The limits are the caller's own, so autoMinMax_ is off. They are stored as given, without
    // checking their order.
    autoMinMax_ = false;
}

// The object list becomes a separate collection, so a later SetObjectList on one command leaves
// the other's list alone. The property lookup map starts empty although the names are copied, so
// CheckColorMappableProperty answers false on the copy until MakeColorMappablePropertiesList has
// run on it.
CmdDisplayStyle::CmdDisplayStyle(const CmdDisplayStyle& other)
    : Command(other), style_(other.style_), colorMappingDefined_(other.colorMappingDefined_),
      schemeDefined_(other.schemeDefined_), color_(other.color_),
      schemeName_(other.schemeName_), defaultColorSchemeName_(other.defaultColorSchemeName_),
      schemeList_(other.schemeList_), colorMappablePropertyNames_(other.colorMappablePropertyNames_),
      colorMappablePropertyMap_(kPropertyMapBlockSize), colorMappableSchemeNames_(other.colorMappableSchemeNames_),
      objectList_(other.objectList_ ? std::make_unique<Veltrane::OrdCollection>(*other.objectList_) : nullptr),
      colorMapParameters_(other.colorMapParameters_), autoMinMax_(other.autoMinMax_),
      rootObjects_(other.rootObjects_), howBadly_(other.howBadly_), updateHint_(other.updateHint_)
{
    CopySubCommands(other);
}

CmdDisplayStyle::~CmdDisplayStyle() = default;

CmdDisplayStyle& CmdDisplayStyle::operator=(const CmdDisplayStyle& other)
{
    // Without this test, assigning a command to itself would empty its property lookup map below.
    if (&other == this) return *this;
    style_ = other.style_;
    colorMappingDefined_ = other.colorMappingDefined_;
    schemeDefined_ = other.schemeDefined_;
    color_ = other.color_;
    schemeName_ = other.schemeName_;
    defaultColorSchemeName_ = other.defaultColorSchemeName_;
    schemeList_ = other.schemeList_;
    howBadly_ = other.howBadly_;
    CopySubCommands(other);
    colorMappablePropertyNames_ = other.colorMappablePropertyNames_;
    colorMappablePropertyMap_.RemoveAll();
    colorMappableSchemeNames_ = other.colorMappableSchemeNames_;
    colorMapParameters_ = other.colorMapParameters_;
    autoMinMax_ = other.autoMinMax_;
    rootObjects_ = other.rootObjects_;
    updateHint_ = other.updateHint_;
    return *this;
}

// Copies of the other's added commands, leaving out those that cannot be copied.
void CmdDisplayStyle::CopySubCommands(const CmdDisplayStyle& other)
{
    // The copies are built aside, so the present commands stay in place if a Copy throws. With
    // three commands of which one returns null from Copy, two are kept.
    std::vector<std::unique_ptr<Command>> copies;
    copies.reserve(other.subCommands_.size());
    for (const auto& command : other.subCommands_)
        if (Command* copy = command->Copy()) copies.emplace_back(copy);
    subCommands_ = std::move(copies);
}

// ---------------------------------------------------------------- Command

bool CmdDisplayStyle::DisplayWaitCursor(Veltrane::ChemDoc*) { return true; }

Command::UpdateHint CmdDisplayStyle::GetUpdateHint() const { return updateHint_; }

Command::HowBadly CmdDisplayStyle::WantsCheckpoint() const { return howBadly_; }

CString CmdDisplayStyle::GetName() const { return "Display Style"; }

bool CmdDisplayStyle::Do(Veltrane::ChemDoc* doc)
{
    bool ok = Execute(doc);
    // The commands present now; each runs whatever the others did.
    const size_t count = subCommands_.size();
    // Execute stands to the left of && so that an earlier failure cannot skip it: results true,
    // false, true run all three and give false. Indexing stays valid if a running command adds
    // another and the vector reallocates; the added one waits for the next Do.
    for (size_t i = 0; i < count; ++i) ok = subCommands_[i]->Execute(doc) && ok;
    return ok;
}

// Stores a copy, so the caller keeps ownership of its command and later changes to it have no
// effect here. Returns false for null or for a command that cannot be copied.
bool CmdDisplayStyle::AddDisplayStyleCommand(const Command* command)
{
    Command* copy = command ? command->Copy() : nullptr;
    if (!copy) return false;
    subCommands_.emplace_back(copy);
    return true;
}

// Without replace the hint is or-ed in, so whatever earlier calls asked for stays set.
void CmdDisplayStyle::UpdateUpdateHint(UpdateHint hint, bool replace) { updateHint_ = replace ? hint : updateHint_ | hint; }

// ---------------------------------------------------------------- accessors

int CmdDisplayStyle::GetObjectCount() const { return objectList_ ? objectList_->GetSize() : 0; }

CString CmdDisplayStyle::GetDefaultColorSchemeName() { return defaultColorSchemeName_; }

void CmdDisplayStyle::SetDefaultColorSchemeName(const CString& name) { defaultColorSchemeName_ = name; }

void CmdDisplayStyle::GetObjectList(Veltrane::OrdCollection& out) const
{
    // The caller's collection is emptied when no list was ever set, so old contents are not
    // mistaken for targets.
    if (!objectList_) out.RemoveAll();
    else out = *objectList_;
}

void CmdDisplayStyle::SetObjectList(const Veltrane::OrdCollection& objects)
{
    if (objectList_) *objectList_ = objects;
    else objectList_ = std::make_unique<Veltrane::OrdCollection>(objects);
}

void CmdDisplayStyle::SetInitialValues(const Veltrane::TreeRoot*) {}

long CmdDisplayStyle::GetStyle() const { return style_.Get(); }

void CmdDisplayStyle::SetStyle(long style)
{
    style_.Set(int(style));
}

bool CmdDisplayStyle::IsStyleDefined() const { return style_.IsDefined(); }
void CmdDisplayStyle::UndefineStyle() { style_.Undefine(); }

Common::Color CmdDisplayStyle::GetColor() { return color_.Get(); }

void CmdDisplayStyle::SetColor(const Common::Color& color)
{
    color_.Set(color);
}

bool CmdDisplayStyle::IsColorDefined() const { return color_.IsDefined(); }
void CmdDisplayStyle::UndefineColor() { color_.Undefine(); }

bool CmdDisplayStyle::IsCustomColorDefined() const
{
    // Goes by the stored name, not by schemeDefined_, so UndefineScheme does not change the
    // answer.
    return color_.IsDefined() && schemeName_.CompareNoCase(Veltrane::CustomColorScheme::GetDefaultName()) == 0;
}

CString CmdDisplayStyle::GetSchemeName() { return schemeName_; }

void CmdDisplayStyle::SetSchemeName(const CString& name)
{
    schemeName_ = name;
    schemeDefined_ = true;
    // Any scheme but the custom one drops the color. To use a custom color, name the custom scheme
    // or call SetColor afterwards; a color set before another scheme is named is lost.
    if (name.CompareNoCase(Veltrane::CustomColorScheme::GetDefaultName()) != 0) color_.Undefine();
}

bool CmdDisplayStyle::IsSchemeDefined() const { return schemeDefined_; }
// Clears only the flag: GetSchemeName still returns the old name, so test IsSchemeDefined first.
void CmdDisplayStyle::UndefineScheme() { schemeDefined_ = false; }

Veltrane::ColorMapParameters CmdDisplayStyle::GetColorMapParameters() { return colorMapParameters_; }

void CmdDisplayStyle::SetColorMapParameters(const Veltrane::ColorMapParameters& parameters)
{
    colorMapParameters_ = parameters;
    // autoMinMax_ is left as it was; a caller that brings fixed limits has to settle it
    // separately.
    colorMappingDefined_ = true;
}

bool CmdDisplayStyle::IsColorMappingDefined() const { return colorMappingDefined_; }
void CmdDisplayStyle::UndefineColorMapping() { colorMappingDefined_ = false; }

// ---------------------------------------------------------------- root objects and lists

int CmdDisplayStyle::GetRootObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& out) const
{
    // Without a root the stored references cannot be resolved, and the output collection is left
    // untouched.
    if (!root) return 0;
    return rootObjects_.GetObjects(root, out);
}

void CmdDisplayStyle::SetRootObjects(const Veltrane::BaseCollection& objects)
{
    rootObjects_.RemoveAll();
    rootObjects_.AddObjects(objects);
}

bool CmdDisplayStyle::CheckColorMappableProperty(const CString& name) const
{
    // Only the presence of the key counts, since the map stores null for every name.
    void* ignored;
    return !colorMappablePropertyMap_.IsEmpty() && colorMappablePropertyMap_.Lookup(name, ignored);
}

void CmdDisplayStyle::BuildSchemeList(const Veltrane::TreeRoot* root, uint16_t classType, CStringArray& out)
{
    Coloring::BuildSchemeList(root, classType, out);
}

CString CmdDisplayStyle::GetSpectrumName(SpectrumType spectrum) { return Coloring::GetSpectrumName(spectrum); }

namespace {

// The first descendant of `firstType`, then the first child of each container of
// `secondType` objects, offer their names.
template <class Offer>
void WalkSchemeSources(const Veltrane::Object* object, uint16_t firstType, uint16_t secondType, Offer offer)
{
    if (!object) return;
    if (const Veltrane::Object* first = object->FindDescendent(Veltrane::FilterType(firstType, Veltrane::Filter::Pass)))
        offer(*first);
    // Only child 0 of each container is asked, so a scheme offered solely by a later sibling is
    // not gathered.
    Veltrane::ParentIterator parents(object, Veltrane::FilterType(secondType, Veltrane::Filter::Pass), false);
    while (const Veltrane::Object* parent = parents.GetNext())
        if (const Veltrane::Object* child = parent->GetChild(0)) offer(*child);
}

} // namespace

void CmdDisplayStyle::MakeSchemeList(const Veltrane::Object* object, uint16_t firstType, uint16_t secondType)
{
    Coloring::UniqueNameAppender names(schemeList_);
    WalkSchemeSources(object, firstType, secondType, [&](const Veltrane::Object& o) {
        CStringArray offered;
        o.GetColorSchemes(offered);
        names.Add(offered);
    });
}

void CmdDisplayStyle::MakeColorMappableSchemeList(const Veltrane::Object* object, uint16_t firstType,
                                                  uint16_t secondType)
{
    Coloring::UniqueNameAppender names(colorMappableSchemeNames_);
    WalkSchemeSources(object, firstType, secondType, [&](const Veltrane::Object& o) {
        CStringArray offered;
        o.GetColorMapSchemes(offered);
        names.Add(offered);
    });
}

// Run this after MakeSchemeList and MakeColorMappableSchemeList. If b, a, b and c are gathered and
// c is already a scheme, a and b are added.
void CmdDisplayStyle::MakeColorMappablePropertiesList(const Veltrane::BaseCollection& objects,
                                                      const Veltrane::ClassTypeArray& classTypes)
{
    CStringArray gathered;
    Veltrane::PropertyUtils::GetNumericUserPropertyNames(objects, classTypes, gathered);
    Veltrane::PropertyUtils::GetNumericIntrinsicPropertyNames(objects, classTypes, gathered);
    // The set removes duplicates and sorts by character code, so "Zeta" comes before "alpha", and
    // "Charge" and "charge" stay two names. A second call appends its new names after the old
    // ones, so the order holds within one call only.
    std::set<std::string> sorted;
    for (const CString& name : gathered) sorted.insert(name.str());
    for (const CStringArray* known : {&schemeList_, &colorMappableSchemeNames_, &colorMappablePropertyNames_})
        for (const CString& name : *known) sorted.erase(name.str());
    for (const std::string& name : sorted) colorMappablePropertyNames_.Add(CString(name));
    // Goes over the full list, not just the new names, so it also fills the map of a copied
    // command, whose names arrived without map entries.
    for (const CString& name : colorMappablePropertyNames_) colorMappablePropertyMap_.SetAt(name, nullptr);
}

void CmdDisplayStyle::CalculateMinMaxColorMappingValues(const Veltrane::OrdCollection& objects)
{
    // The scheme name doubles as the name of the property whose values set the range.
    CalculateMinMaxColorMappingValues(objects, schemeName_);
}

void CmdDisplayStyle::CalculateMinMaxColorMappingValues(const Veltrane::OrdCollection& objects,
                                                        const CString& propertyName)
{
    // Starting from the current limits keeps them if the query leaves min and max unchanged. This
    // neither reads autoMinMax_ nor marks the mapping as defined; both are up to the caller.
    float min = colorMapParameters_.GetMin(), max = colorMapParameters_.GetMax();
    Veltrane::PropertyUtils::GetMinMaxPropertyValues(objects, propertyName, min, max);
    colorMapParameters_.SetMin(min);
    colorMapParameters_.SetMax(max);
}

// ---------------------------------------------------------------- grammar

bool CmdDisplayStyle::ParseParameters(const char* text, Parameters& p)
{
    // Empty text is valid and leaves the record as passed in. After a false return further down,
    // the record may hold the clauses read before the bad one.
    if (!text || !*text) return true;
    detail::TextReader reader(text);
    CString first;
    Value(reader, first);
    // The first word is either ColorScheme or a style, even when it looks like a clause: "Stick
    // Bands 8" gives style Stick and 8 bands, but "Bands 8" gives style Bands and skips the 8.
    if (Keyword(first, "ColorScheme")) {
        CString scheme;
        if (!Value(reader, scheme) || scheme.IsEmpty()) return false;
        p.schemeDefined = true;
        p.scheme = scheme;
        // For the grid scheme the next word, whatever it is, becomes the grid name, so it must
        // come before the other clauses.
        if (scheme.CompareNoCase(Veltrane::GridColorScheme::GetColorSchemeName()) == 0 && !reader.AtEnd() &&
            Value(reader, p.grid))
            p.gridDefined = true;
    } else if (!first.IsEmpty()) {
        p.styleDefined = true;
        p.style = first;
    }

    CString word;
    // Unknown words are skipped without an error, and a repeated clause overwrites the earlier
    // one.
    while (Value(reader, word)) {
        if (Keyword(word, "Spectrum")) {
            CString spectrum;
            if (Value(reader, spectrum) && !spectrum.IsEmpty()) {
                p.spectrumDefined = true;
                p.spectrum = spectrum;
            }
            // A missing or empty name fails only if no earlier clause gave one: Spectrum A
            // followed by Spectrum "" keeps A and goes on.
            if (!p.spectrumDefined) return false;
        } else if (Keyword(word, "Bands")) {
            int bands = 0;
            if (!reader.Integer(bands) || bands <= 0) return false;
            p.bandsDefined = true;
            p.bands = bands;
        } else if (Keyword(word, "Clip")) {
            bool clip = false;
            if (!reader.Boolean(clip)) return false;
            p.clipDefined = true;
            p.clip = clip;
        } else if (Keyword(word, "Min") || Keyword(word, "Max")) {
            double value = 0.0;
            if (!reader.Real(value)) return false;
            if (Keyword(word, "Min")) {
                p.minDefined = true;
                p.min = value;
            } else {
                p.maxDefined = true;
                p.max = value;
            }
        }
    }
    return true;
}

void CmdDisplayStyle::ParseStyle(const char* text, CString& style, CString& rest)
{
    const CString whole(text);
    const int blank = whole.Find(' ');
    // Without a blank the whole text is the style, and rest keeps whatever the caller had in it.
    if (blank < 0) {
        style = whole;
        return;
    }
    style = whole.Left(blank);
    // Drops just the one blank and knows no quotes, unlike ParseParameters: "Ball and stick" gives
    // "Ball" and "and stick".
    rest = whole.Mid(blank + 1);
}

void CmdDisplayStyle::ApplySchemeClause(const Parameters& p)
{
    // p.schemeDefined is not checked, so call this only when the text named a scheme. This step
    // also drops the color unless the scheme is the custom one.
    SetSchemeName(p.scheme);
    // Both limits are needed to turn the automatic range off; Min 2 alone leaves it on. Bands,
    // Clip and the limits reach the stored parameters only along with a Spectrum clause.
    autoMinMax_ = !(p.minDefined && p.maxDefined);
    if (p.spectrumDefined)
        SetColorMapParameters(Veltrane::ColorMapParameters(p.spectrum, p.clip, p.min, p.max, p.bands));
}

} // namespace Veltrane_Commands
