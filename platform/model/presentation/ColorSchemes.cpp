/*
 * Works out colours for model objects and tells which scheme names each class offers. ApplyScheme
 * asks the scheme's ComputeColor for each object, sets the colour it gets and, when recording,
 * leaves a shared copy of the scheme on the object, which ReapplyColorScheme later uses to compute
 * the colour afresh. Container schemes draw their colours from tables kept per model for the life
 * of the process, so the colour of a container depends on which containers were met before it.
 * Scheme types form a small tree of their own, fixed at compile time and extended by RegisterType.
 */
#include "platform/model/presentation/ColorSchemes.h"

#include <array>
#include <string>
#include <vector>

#include "platform/model/core/Collections.h"
#include "platform/model/molecules/Element.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/PropertyUtils.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

// ---------------------------------------------------------------- scheme types

namespace {

constexpr std::array<uint16_t, ColorSchemeTypes::Count> MakeSchemeParents()
{
    namespace T = ColorSchemeTypes;
    // Zero-filled, so None and ColorScheme itself have the parent None, and this is what ends a
    // walk up the tree.
    std::array<uint16_t, T::Count> parents{};
    // The general parent is given first and the colour-map types are then overwritten. In the
    // other order this loop would wipe out their special parent.
    for (uint16_t t = T::ColorSchemeElement; t < T::Count; ++t) parents[t] = T::ColorScheme;
    const uint16_t colorMapSchemes[] = {T::ColorSchemePartialCharge, T::ColorSchemeIsotropicDisplacement,
                                        T::ColorMapColorScheme, T::AtomicColorScheme, T::GridColorScheme,
                                        T::ColorSchemeHydrophobicity, T::ColorSchemepKa};
    for (uint16_t t : colorMapSchemes) parents[t] = T::ColorMapColorSchemeBase;
    return parents;
}

constexpr std::array<uint16_t, ColorSchemeTypes::Count> kSchemeParents = MakeSchemeParents();

} // namespace

namespace {
std::unordered_map<uint16_t, uint16_t>& ExtraSchemeParents()
{
    // A local static is built on first use, so a type can be registered from the static
    // initialiser of another source file whatever the order in which those run.
    static std::unordered_map<uint16_t, uint16_t> parents;
    return parents;
}

uint16_t SchemeParent(uint16_t type)
{
    if (type < ColorSchemeTypes::Count) return kSchemeParents[type];
    const auto& extra = ExtraSchemeParents();
    const auto it = extra.find(type);
    // An unregistered type gets the parent None: it is only itself and derives from nothing, not
    // even from ColorScheme.
    return it == extra.end() ? uint16_t(ColorSchemeTypes::None) : it->second;
}
} // namespace

bool ColorSchemeTypes::IsDerived(uint16_t type, uint16_t ancestor)
{
    // Bounded by the number of types, so a registration loop cannot hang the walk.
    size_t steps = Count + ExtraSchemeParents().size() + 1;
    // The type itself counts as its own ancestor. ColorSchemepKa goes to ColorMapColorSchemeBase,
    // then ColorScheme, then None, so it matches any of the first three. None as `type` matches
    // nothing, not even None.
    for (uint16_t t = type; t != None && steps-- > 0; t = SchemeParent(t))
        if (t == ancestor) return true;
    return false;
}

void ColorSchemeTypes::RegisterType(uint16_t type, uint16_t parent)
{
    // A type inside the fixed table is ignored without notice, so built-in parents cannot be
    // changed. Registering an outside type again replaces its parent.
    if (type >= Count) ExtraSchemeParents()[type] = parent;
}

// ---------------------------------------------------------------- colour-by-index tables

namespace {

std::unordered_map<uint16_t, std::unique_ptr<ColorByIndexTables>>& TableRegistry()
{
    // Entries are added but not removed, so a pointer from GetInstance stays valid while the
    // program runs. ColorScheme::Context relies on this when it keeps one.
    static std::unordered_map<uint16_t, std::unique_ptr<ColorByIndexTables>> registry;
    return registry;
}

const std::vector<Common::Color>& Palette()
{
    // The order matters: the first key of a table takes the first entry and so on. Moving or
    // inserting a colour changes what containers are painted from that place on.
    static const std::vector<Common::Color> palette = {
        Common::Color(0.0, 0.8, 0.0),  Common::Color(0.0, 0.8, 0.8), Common::Color(0.9, 0.0, 0.9),
        Common::Color(0.9, 0.9, 0.0),  Common::Color(1.0, 0.5, 0.0), Common::Color(0.4, 0.6, 1.0),
        Common::Color(1.0, 0.4, 0.6),  Common::Color(0.6, 0.4, 0.2), Common::Color(0.5, 1.0, 0.5),
        Common::Color(0.6, 0.2, 1.0),  Common::Color(1.0, 0.8, 0.6), Common::Color(0.0, 0.6, 0.6),
    };
    return palette;
}

} // namespace

ColorByIndexTables* ColorByIndexTables::GetInstance(uint16_t modelId, bool create)
{
    auto& registry = TableRegistry();
    auto it = registry.find(modelId);
    if (it != registry.end()) return it->second.get();
    if (!create) return nullptr;
    return registry.emplace(modelId, std::make_unique<ColorByIndexTables>()).first->second.get();
}

ColorByIndexTables* ColorByIndexTables::GetInstance(const TreeRoot* root, bool create)
{
    // Objects without a root share the tables of model id 0.
    ColorByIndexTables* tables = GetInstance(root ? root->GetModelId() : uint16_t(0), create);
    if (!tables || !root) return tables;
    // A different root number means the model id has passed to another tree, whose keys could
    // match old ones by accident. New tables start with number 0, so anything put in through the
    // id-only overload is also dropped when a root with another number first asks.
    if (tables->rootNumber_ != root->GetOID()) {
        tables->tables_.clear();
        tables->rootNumber_ = root->GetOID();
    }
    return tables;
}

const Common::Color& ColorByIndexTables::GetPaletteColor(int index)
{
    const auto& palette = Palette();
    const int n = int(palette.size());
    // The second remainder brings negative indices into range. With 12 colours, -1 gives -1, then
    // 11, then 11; index 13 gives 1.
    return palette[size_t(((index % n) + n) % n)];
}

int ColorByIndexTables::GetPaletteSize() { return int(Palette().size()); }

Common::Color ColorByIndexTables::GetColor(const CString& table, const std::string& key)
{
    // Asking for a colour creates the table if it is not there yet, unlike GetSize, which only
    // looks.
    auto& keys = tables_[table.str()];
    auto found = keys.find(key);
    // The size is read before the key goes in, so it is the next free index: 0 for the first key,
    // 12 for the thirteenth, which wraps round to the first palette colour. Since single keys are
    // not removed, no two keys of a table get the same index.
    if (found == keys.end()) found = keys.emplace(key, int(keys.size())).first;
    return GetPaletteColor(found->second);
}

int ColorByIndexTables::GetSize(const CString& table) const
{
    auto it = tables_.find(table.str());
    return it == tables_.end() ? 0 : int(it->second.size());
}

// Only later lookups change: the next key starts again at index 0. Colours already set on objects
// stay until a scheme is applied to them again.
void ColorByIndexTables::Reset(const CString& table) { tables_.erase(table.str()); }

// Locks are counters and taking one never waits. Null tables are accepted and make both
// constructor and destructor do nothing; any mode other than 1 counts as a read. writeLockCount_
// is a running total which the destructor leaves alone.
ColorByIndexTables::Locker::Locker(ColorByIndexTables* tables, int mode) : tables_(tables), mode_(mode)
{
    if (!tables_) return;
    if (mode_ == 1) {
        ++tables_->writeLocks_;
        ++tables_->writeLockCount_;
    } else {
        ++tables_->readLocks_;
    }
}

ColorByIndexTables::Locker::~Locker()
{
    if (!tables_) return;
    if (mode_ == 1) --tables_->writeLocks_;
    else --tables_->readLocks_;
}

// ---------------------------------------------------------------- helpers

namespace {

Common::Color ElementColor(const Atom& atom)
{
    const Element* e = atom.GetElement();
    // An atom whose element is not known is painted white, so callers always get a colour.
    return e ? e->GetColor() : Common::Color::White();
}

const Object* FindAncestorOfType(const Object& object, uint16_t type)
{
    // The search starts at the parent, so an object is never its own container: a molecule that
    // lies in no other molecule finds none.
    for (const Object* a = object.GetParent(); a; a = a->GetParent())
        if (a->IsA(type)) return a;
    return nullptr;
}

// The leading letter keeps container kinds apart where they share a table. A molecule and a chain
// both numbered 7 become "M7" and "C7" and get separate entries.
std::string NumberKey(char kind, const Object& container) { return kind + std::to_string(container.GetOID()); }
// Keyed by label, containers with the same label share one colour: residues labelled "ALA" all use
// "RALA", in whichever chain they are.
std::string LabelKey(char kind, const Object& container) { return kind + container.GetLabel().str(); }

const Common::Color kNoValueColor = Common::Color::FromBytes(128, 128, 128);

} // namespace

ColorByIndexTables* ColorScheme::Context::GetTables(const Object& object)
{
    const TreeRoot* objectRoot = object.GetRoot();
    // The null test matters for objects without a root: theirs is null, just like the initial
    // `root`, so comparing roots alone would leave `tables` unset. As the tables are created on
    // demand, the result is never null, and ContainerColor uses it unchecked.
    if (!tables || objectRoot != root) {
        root = objectRoot;
        tables = ColorByIndexTables::GetInstance(root, true);
    }
    return tables;
}

// ---------------------------------------------------------------- ColorScheme

ColorScheme::~ColorScheme() = default;

bool ColorScheme::IsEqual(const ColorScheme& other) const
{
    // The class types are compared before SameArguments is called, because its overrides cast
    // `other` to their own class without checking.
    return GetClassType() == other.GetClassType() && id_ == other.id_ && SameArguments(other);
}

// Right for schemes without arguments. A scheme class that adds a field affecting its colours has
// to override this, or two schemes that differ in it will compare equal.
bool ColorScheme::SameArguments(const ColorScheme&) const { return true; }

void ColorScheme::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    // Goes through the collection overload, so one object and many are treated by the same code.
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

void ColorScheme::ApplyScheme(const BaseCollection& objects, bool record)
{
    // One shared copy of the scheme is left on every object it coloured.
    const ColorSchemeWrapper holder(record ? std::shared_ptr<const ColorScheme>(Clone()) : nullptr);
    // One context for the whole run means the tables are looked up again only when the next object
    // belongs to another tree.
    Context context;
    Common::Color color;
    const int n = objects.GetSize();
    for (int i = 0; i < n; ++i) {
        Object* object = objects.GetAt(i);
        // An object the scheme gives no colour keeps both its colour and the scheme recorded on it
        // earlier.
        if (!object || !ComputeColor(*object, context, color)) continue;
        object->SetColor(color);
        // Without `record` an earlier holder is not touched here, even though the colour has just
        // been changed by this scheme.
        if (record) object->SetColorSchemeWrapper(holder);
    }
}

bool ColorScheme::GetObjectColor(const Object& object, Common::Color& color) const
{
    // Though nothing is set on the object, asking is not free of effects: a container scheme may
    // create tables and give a new container the next palette index.
    Context context;
    return ComputeColor(object, context, color);
}

bool ColorSchemeLabelDefault::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    color = object.GetDefaultColor();
    return true;
}

// ---------------------------------------------------------------- atom schemes

bool ColorSchemeElement::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    const Atom* atom = ModelCast<Atom>(&object);
    if (!atom) return false;
    color = ElementColor(*atom);
    return true;
}

bool ColorSchemeParentColor::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    const Object* parent = object.GetParent();
    if (!parent) return false;
    // Takes the colour the parent has at this moment. When parents and children are coloured in
    // one run, the result therefore depends on their order in the collection.
    // ColorSchemeMoleculeColor depends on its molecule in the same way.
    color = parent->GetColor();
    return true;
}

bool ColorSchemeMoleculeColor::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    const Object* molecule = FindAncestorOfType(object, ClassTypes::Molecule);
    if (!molecule) return false;
    color = molecule->GetColor();
    return true;
}

bool ColorSchemeChirality::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    if (!ModelCast<Atom>(&object)) return false;
    CString label;
    object.GetProperty(GetChiralityPropertyName(), label);
    // Case is ignored, and a label that is neither letter, the initial empty one included, ends up
    // grey rather than leaving the atom uncoloured.
    if (label.CompareNoCase("R") == 0) color = Common::Color::Orange();
    else if (label.CompareNoCase("S") == 0) color = Common::Color::Cyan();
    else color = Common::Color::Grey();
    return true;
}

namespace {

// The colour of the container above an object in a colour-by-index table; atoms outside such
// a container take their element colour.
bool ContainerColor(const Object& object, uint16_t containerType, const CString& table, bool byLabel, char kind,
                    ColorByIndexTables* tables, Common::Color& color)
{
    const Object* container = FindAncestorOfType(object, containerType);
    if (container) {
        color = tables->GetColor(table, byLabel ? LabelKey(kind, *container) : NumberKey(kind, *container));
        return true;
    }
    const Atom* atom = ModelCast<Atom>(&object);
    // Outside such a container only atoms have a colour to fall back on; other objects are
    // reported as not coloured and stay as they were.
    if (!atom) return false;
    color = ElementColor(*atom);
    return true;
}

} // namespace

bool ColorSchemeMolecule::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    // The general table and the letter M are also used by ColorSchemeCarbonsOnly and the named
    // scheme "Molecule", so a molecule has the same colour in all three. Changing either here
    // would break that match.
    return ContainerColor(object, ClassTypes::Molecule, ColorByIndexTables::General, false, 'M',
                          context.GetTables(object), color);
}

bool ColorSchemeCarbonsOnly::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    const Atom* atom = ModelCast<Atom>(&object);
    if (!atom) return false;
    // 6 is the atomic number of carbon. Other elements are settled before the tables are asked, so
    // they use up no palette index.
    if (atom->GetElementType() != 6) {
        color = ElementColor(*atom);
        return true;
    }
    return ContainerColor(object, ClassTypes::Molecule, ColorByIndexTables::General, false, 'M',
                          context.GetTables(object), color);
}

bool ColorSchemeChain::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    // Shares its keys with the named scheme "Chain", as the molecule schemes do with theirs.
    return ContainerColor(object, ClassTypes::Chain, ColorByIndexTables::General, false, 'C', context.GetTables(object),
                          color);
}

ColorSchemeNamed::ColorSchemeNamed(const CString& name, Ostrel::ObjectId id) : ColorScheme(id), name_(name)
{
    static const std::pair<const char*, Kind> kinds[] = {
        {"Chain", Kind::Chain},         {"Residue", Kind::Residue},
        {"Group", Kind::Group},         {"Cell", Kind::Cell},
        {"Molecule", Kind::Molecule},   {"Charge", Kind::Charge},
        {"AminoAcid", Kind::AminoAcid}, {"AminoAcidChain", Kind::AminoAcidChain},
        {"Nucleotide", Kind::Nucleotide}, {"NucleicAcidChain", Kind::NucleicAcidChain},
    };
    // The name is matched once here, so ComputeColor can switch on a number for each object. A
    // name not in the list keeps None and paints nothing, but GetName still returns it as given.
    kind_ = Kind::None;
    for (const auto& [text, kind] : kinds)
        if (name.CompareNoCase(text) == 0) kind_ = kind;
}

bool ColorSchemeNamed::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    // Kinds using the general table take indices from one common run: if a molecule came first and
    // took index 0, the first chain gets index 1. The amino acid and nucleotide kinds have tables
    // of their own and start from the first colour independently.
    const auto general = ColorByIndexTables::General;
    switch (kind_) {
    case Kind::None: return false;
    case Kind::Charge: {
        const Atom* atom = ModelCast<Atom>(&object);
        if (!atom) return false;
        const int q = atom->GetFormalCharge();
        color = q < 0 ? Common::Color::Red() : q > 0 ? Common::Color::Blue() : Common::Color::White();
        return true;
    }
    case Kind::Chain: return ContainerColor(object, ClassTypes::Chain, general, false, 'C', context.GetTables(object), color);
    case Kind::Residue: return ContainerColor(object, ClassTypes::Residue, general, true, 'R', context.GetTables(object), color);
    // Cells use the letter L because C already stands for chains in this table.
    case Kind::Cell: return ContainerColor(object, ClassTypes::Cell, general, false, 'L', context.GetTables(object), color);
    case Kind::Molecule: return ContainerColor(object, ClassTypes::Molecule, general, false, 'M', context.GetTables(object), color);
    // The group is simply the direct parent, whatever its class, so no search by type is made. An
    // object without a parent gets no colour, and atoms do not fall back to their element here.
    case Kind::Group: {
        const Object* parent = object.GetParent();
        if (!parent) return false;
        color = context.GetTables(object)->GetColor(general, NumberKey('G', *parent));
        return true;
    }
    case Kind::AminoAcid:
        return ContainerColor(object, ClassTypes::AminoAcid, "AminoAcid", true, 'A', context.GetTables(object), color);
    case Kind::AminoAcidChain:
        return ContainerColor(object, ClassTypes::AminoAcidChain, "AminoAcidChain", false, 'P', context.GetTables(object),
                              color);
    case Kind::Nucleotide:
        return ContainerColor(object, ClassTypes::NucleicAcid, "Nucleotide", true, 'N', context.GetTables(object), color);
    case Kind::NucleicAcidChain:
        return ContainerColor(object, ClassTypes::NucleicAcidChain, "NucleicAcidChain", false, 'D',
                              context.GetTables(object), color);
    }
    return false;
}

bool ColorSchemeNamed::SameArguments(const ColorScheme& other) const
{
    // Compares the name, not the kind worked out from it, so two different names that both paint
    // nothing remain different schemes.
    return name_ == static_cast<const ColorSchemeNamed&>(other).name_;
}

bool CustomColorScheme::ComputeColor(const Object&, Context&, Common::Color& color) const
{
    color = color_;
    return true;
}

bool CustomColorScheme::SameArguments(const ColorScheme& other) const
{
    // The cast is valid only because IsEqual has already matched the class types; the same goes
    // for the other overrides of this method.
    return color_ == static_cast<const CustomColorScheme&>(other).color_;
}

bool CustomCarbonsColorScheme::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    const Atom* atom = ModelCast<Atom>(&object);
    if (!atom) return false;
    // Unlike ColorSchemeCarbonsOnly, this needs no container and no table: each carbon gets the
    // one stored colour.
    color = atom->GetElementType() == 6 ? color_ : ElementColor(*atom);
    return true;
}

bool CustomCarbonsColorScheme::SameArguments(const ColorScheme& other) const
{
    return color_ == static_cast<const CustomCarbonsColorScheme&>(other).color_;
}

// ---------------------------------------------------------------- colour-map schemes

bool ColorMapColorSchemeBase::ComputeColor(const Object& object, Context&, Common::Color& color) const
{
    double value;
    // `value` is read only after GetValue has succeeded, so it needs no starting value. A missing
    // value and one MapValue rejects both end in grey, and the method returns true for every
    // object; a subclass that should leave some objects alone has to filter them first.
    if (!GetValue(object, value) || !parameters_.MapValue(value, color)) color = kNoValueColor;
    return true;
}

bool ColorMapColorSchemeBase::SameArguments(const ColorScheme& other) const
{
    return parameters_ == static_cast<const ColorMapColorSchemeBase&>(other).parameters_;
}

bool ColorSchemePartialCharge::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    // Tests for an atom before calling the base, which would otherwise paint molecules and chains
    // grey.
    return ModelCast<Atom>(&object) && ColorMapColorSchemeBase::ComputeColor(object, context, color);
}

bool ColorSchemePartialCharge::GetValue(const Object& object, double& value) const
{
    const Atom* atom = ModelCast<Atom>(&object);
    if (!atom) return false;
    value = atom->GetPartialCharge();
    return true;
}

bool ColorSchemeIsotropicDisplacement::GetValue(const Object& object, double& value) const
{
    return PropertyUtils::GetNumericPropertyValue(object, GetPropertyName(), value);
}

bool ColorMapColorScheme::GetValue(const Object& object, double& value) const
{
    return PropertyUtils::GetNumericPropertyValue(object, propertyName_, value);
}

bool ColorMapColorScheme::SameArguments(const ColorScheme& other) const
{
    // The base compares the colour-map parameters; two schemes with the same map but different
    // properties would be equal without this extra test.
    return ColorMapColorSchemeBase::SameArguments(other) &&
           propertyName_ == static_cast<const ColorMapColorScheme&>(other).propertyName_;
}

bool AtomicColorScheme::GetValue(const Object& object, double& value) const
{
    return PropertyUtils::GetNumericPropertyValue(object, propertyName_, value);
}

bool AtomicColorScheme::SameArguments(const ColorScheme& other) const
{
    return ColorMapColorSchemeBase::SameArguments(other) &&
           propertyName_ == static_cast<const AtomicColorScheme&>(other).propertyName_;
}

bool GridColorScheme::GetValue(const Object&, double&) const { return false; }

bool GridColorScheme::SameArguments(const ColorScheme& other) const
{
    return ColorMapColorSchemeBase::SameArguments(other) &&
           gridName_ == static_cast<const GridColorScheme&>(other).gridName_;
}

// ---------------------------------------------------------------- wrapper and collector

CString ColorSchemeWrapper::GetColorSchemeName() const { return scheme_ ? scheme_->GetName() : CString(); }

bool ColorSchemeWrapper::operator==(const ColorSchemeWrapper& other) const
{
    // Settles the cases with an empty side, so neither pointer is null below: two empty holders
    // are equal, an empty and a filled one are not.
    if (!scheme_ || !other.scheme_) return !scheme_ && !other.scheme_;
    // Objects coloured in one recorded run share a single scheme, so comparing pointers often
    // spares the full comparison.
    return scheme_ == other.scheme_ || scheme_->IsEqual(*other.scheme_);
}

void ColorSchemeCollectorV1::AddScheme(const CString& name)
{
    // emplace reports whether the name was new, which makes the lookup and the insertion one step.
    // The stored number is the name's position in names_, as it is taken before the name is added.
    if (seen_.emplace(name.str(), names_.GetSize()).second) names_.Add(name);
}

void ColorSchemeCollectorV1::AddSchemes(const CStringArray& names)
{
    for (const CString& name : names) AddScheme(name);
}

void ColorSchemeCollectorV1::GetSchemes(CStringArray& out) const { out.Append(names_); }

// ---------------------------------------------------------------- schemes offered by classes

namespace {

// One row of the table of offered names. The order within each list is the order in which callers
// receive the names.
struct ClassSchemes {
    uint16_t classType;
    std::vector<const char*> schemes;
    std::vector<const char*> colorMapSchemes;
};

const std::vector<ClassSchemes>& ClassSchemeTable()
{
    // A class with its own row gets nothing from its ancestors' rows, so each row has to be
    // complete. An empty colour-map list, as for NucleicAcidChain, means none are offered and does
    // not lead on to an ancestor.
    static const std::vector<ClassSchemes> table = {
        {ClassTypes::Atom,
         {"Element", "Carbons Only", "Charge", "Partial Charge", "Chirality", "Molecule", "Molecule Color",
          "Parent Color", "Chain", "Residue", "Custom"},
         {"Partial Charge", "Isotropic Displacement"}},
        {ClassTypes::AminoAcidChain,
         {"CAlpha", "Hydrophobicity", "N-to-C Terminal", "pKa", "Residue", "Secondary Type", "AminoAcidChain", "Cell",
          "Molecule", "Custom"},
         {"Hydrophobicity", "pKa"}},
        {ClassTypes::NucleicAcidChain, {"Residue", "Base Type", "Cell", "Molecule", "NucleicAcidChain", "Custom"}, {}},
        {ClassTypes::BindingSite, {"Partition", "Points", "Site"}, {}},
    };
    return table;
}

// The row of the nearest class (the class itself or an ancestor) that has one.
const ClassSchemes* FindClassSchemes(uint16_t classType)
{
    // Walks from the class upwards, so the nearest row wins over one further up.
    for (uint16_t t = classType; t != ClassTypes::None; t = ClassRegistry::GetParentType(t))
        for (const ClassSchemes& row : ClassSchemeTable())
            if (row.classType == t) return &row;
    return nullptr;
}

// A detached object standing for its class.
class ClassPrototype final : public Object {
public:
    explicit ClassPrototype(uint16_t type) : type_(type) {}
    uint16_t GetClassType() const override { return type_; }

private:
    uint16_t type_;
};

} // namespace

void GetClassColorSchemes(uint16_t classType, CStringArray& out)
{
    // Names are appended to what `out` already holds; a class without a row adds nothing.
    if (const ClassSchemes* row = FindClassSchemes(classType))
        for (const char* name : row->schemes) out.Add(name);
}

void GetClassColorMapSchemes(uint16_t classType, CStringArray& out)
{
    if (const ClassSchemes* row = FindClassSchemes(classType))
        for (const char* name : row->colorMapSchemes) out.Add(name);
}

// ---------------------------------------------------------------- Object's colour-scheme members

void Object::GetColorSchemes(CStringArray& names) const
{
    // Gathered apart from `names`, which may already hold entries from the caller, so that the
    // held scheme is compared with this class's names only.
    CStringArray own;
    GetClassColorSchemes(GetClassType(), own);
    names.Append(own);
    if (!colorScheme_) return;
    const CString held = colorScheme_->GetName();
    for (const CString& name : own)
        if (name == held) return;
    // A recorded scheme outside the class's list is still offered, at the end. An atom holding
    // "Custom Carbons" reports the 11 names of its row and then that one as the twelfth.
    names.Add(held);
}

void Object::GetColorMapSchemes(CStringArray& names) const { GetClassColorMapSchemes(GetClassType(), names); }

void Object::CollectColorSchemes(ColorSchemeCollectorV1& collector) const
{
    CStringArray names;
    GetColorSchemes(names);
    // The collector drops repeats, so many objects of one class can be gathered in turn and each
    // name appears once.
    collector.AddSchemes(names);
}

void Object::CollectColorMapSchemes(ColorSchemeCollectorV1& collector) const
{
    CStringArray names;
    GetColorMapSchemes(names);
    collector.AddSchemes(names);
}

ColorSchemeWrapper Object::GetColorSchemeWrapper() const { return ColorSchemeWrapper(colorScheme_); }

// Only the pointer is shared; the colour is not recomputed, so a caller that wants it to match has
// to set it or call ReapplyColorScheme. An empty wrapper removes the scheme.
void Object::SetColorSchemeWrapper(const ColorSchemeWrapper& wrapper, bool) { colorScheme_ = wrapper.GetShared(); }

bool Object::IsColorSchemeA(uint16_t schemeType) const { return colorScheme_ && colorScheme_->IsA(schemeType); }

void Object::ReapplyColorScheme()
{
    Common::Color color;
    // With no scheme, or one that gives no colour, the present colour stays. A container scheme
    // may give a different colour than before if its table has been reset meanwhile.
    if (colorScheme_ && colorScheme_->GetObjectColor(*this, color)) SetColor(color);
}

Object* Object::FindClassInstance(const char* className)
{
    const uint16_t type = className ? ClassRegistry::FindClassType(className) : 0;
    // The upper bound protects the index below, as `prototypes` has exactly Count slots.
    if (type == ClassTypes::None || type >= ClassTypes::Count) return nullptr;
    static std::vector<std::unique_ptr<ClassPrototype>> prototypes(ClassTypes::Count);
    auto& prototype = prototypes[type];
    // Made on first request and kept by the static vector, so callers share one object per class
    // and must not delete it. It reports the class type but is not of that C++ class, so it must
    // not be cast to it.
    if (!prototype) prototype = std::make_unique<ClassPrototype>(type);
    return prototype.get();
}

} // namespace Veltrane
