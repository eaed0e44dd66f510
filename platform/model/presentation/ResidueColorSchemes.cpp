/*
 * Colours amino acids and nucleic acids by name, by position in the chain, by a numeric property
 * or with a fixed colour. Most schemes first expand the given objects into residues, leaving the
 * scheme on the containers when recording, and then hand the residues to ColorScheme::ApplyScheme.
 * When a colour is asked for, the object's enclosing residue is looked up and decides the result,
 * so an atom is coloured like its residue. Residue names come from the first word of the label and
 * are compared in upper case.
 */
#include "platform/model/presentation/ResidueColorSchemes.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// The search starts at the object itself, so a residue counts as its own enclosing residue. Null
// means that neither the object nor an ancestor has the type.
const Object* Enclosing(const Object& object, uint16_t type)
{
    for (const Object* o = &object; o; o = o->GetParent())
        if (o->IsA(type)) return o;
    return nullptr;
}

// The residues of `type` below a container in tree order; the walk does not enter residues,
// which hold no residues, so their atoms cost nothing.
void CollectResidues(const TreeNode* container, uint16_t type, OrdCollection& out)
{
    // A residue of another type is stepped over without being collected, so asking for amino acids
    // in a mixed tree skips the nucleic acids and their atoms.
    WalkNodesBelow(container, [&](TreeNode* node) {
        if (!node->IsA(ClassTypes::Residue)) return WalkStep::Into;
        if (node->IsA(type)) out.Add(node);
        return WalkStep::Over;
    });
}

// The objects to colour: residues (and objects inside residues) as they are; every other object
// stands for the residues of `type` below it and, with `record`, takes the scheme itself.
void ExpandToResidues(const BaseCollection& objects, uint16_t type, bool record, const ColorScheme& scheme,
                      OrdCollection& out)
{
    // The clone is made when the first container needs it and is then shared by the remaining
    // containers of this call. Without `record`, or with residues alone, no clone is made.
    std::shared_ptr<const ColorScheme> holder;
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects.GetAt(i);
        if (!object) continue;
        // An atom inside a residue is added as itself and not as its residue, so the request stays
        // limited to that atom.
        if (Enclosing(*object, type)) {
            out.Add(object);
            continue;
        }
        if (record) {
            if (!holder) holder.reset(scheme.Clone());
            object->SetColorSchemeWrapper(ColorSchemeWrapper(holder));
        }
        if (TreeNode* node = ModelCast<TreeNode>(object)) CollectResidues(node, type, out);
    }
}

// Skips leading spaces and stops at the next one: "  ALA 12" starts at 2, ends at 5 and gives
// "ALA". An empty or blank label gives an empty string.
CString FirstWord(const CString& label)
{
    const std::string& s = label.str();
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return CString();
    const size_t e = s.find(' ', b);
    return CString(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
}

// Table keys must be upper case, because only the name is converted. On a miss `value` is left as
// it was.
bool LookUp(const std::unordered_map<std::string, double>& table, const CString& name, double& value)
{
    CString upper(name);
    upper.MakeUpper();
    const auto it = table.find(upper.str());
    if (it == table.end()) return false;
    value = it->second;
    return true;
}

} // namespace

// ---------------------------------------------------------------- ResidueColorScheme

const Residue* ResidueColorScheme::EnclosingResidue(const Object& object) const
{
    // The cast relies on residueType_ naming a class derived from Residue; the constructors here
    // pass AminoAcid or NucleicAcid.
    return static_cast<const Residue*>(Enclosing(object, residueType_));
}

CString ResidueColorScheme::GetResidueName(const Object& residue) { return FirstWord(residue.GetLabel()); }

void ResidueColorScheme::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

// The order matters: Prepare has to see the expanded residues rather than their containers, and
// must finish before colours are computed, since ColorSchemeNCTerm looks up what it stored. The
// qualified base call keeps the expansion from running again.
void ResidueColorScheme::ApplyScheme(const BaseCollection& objects, bool record)
{
    OrdCollection targets;
    ExpandToResidues(objects, residueType_, record, *this, targets);
    Prepare(targets);
    ColorScheme::ApplyScheme(targets, record);
}

// False when the object lies in no residue of this scheme's type, or when the scheme has no colour
// for that residue.
bool ResidueColorScheme::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    const Residue* residue = EnclosingResidue(object);
    return residue && ComputeResidueColor(*residue, context, color);
}

// ---------------------------------------------------------------- colour-map residue schemes

bool ColorSchemeHydrophobicity::GetHydrophobicity(const CString& residueName, double& value)
{
    // Higher values mean more hydrophobic, from ARG at -4.5 to ILE at 4.5. Names not listed make
    // the function return false.
    static const std::unordered_map<std::string, double> scale = {
        {"ALA", 1.8},  {"ARG", -4.5}, {"ASN", -3.5}, {"ASP", -3.5}, {"CYS", 2.5},  {"GLN", -3.5}, {"GLU", -3.5},
        {"GLY", -0.4}, {"HIS", -3.2}, {"ILE", 4.5},  {"LEU", 3.8},  {"LYS", -3.9}, {"MET", 1.9},  {"PHE", 2.8},
        {"PRO", -1.6}, {"SER", -0.8}, {"THR", -0.7}, {"TRP", -0.9}, {"TYR", -1.3}, {"VAL", 4.2}};
    return LookUp(scale, residueName, value);
}

void ColorSchemeHydrophobicity::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

// Does the same expansion as ResidueColorScheme with the type fixed to AminoAcid, and needs no
// Prepare step.
void ColorSchemeHydrophobicity::ApplyScheme(const BaseCollection& objects, bool record)
{
    OrdCollection targets;
    ExpandToResidues(objects, ClassTypes::AminoAcid, record, *this, targets);
    ColorScheme::ApplyScheme(targets, record);
}

bool ColorSchemeHydrophobicity::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    // The colour map is consulted only for amino acids and objects inside them; for anything else
    // no colour is computed.
    return Enclosing(object, ClassTypes::AminoAcid) && ColorMapColorSchemeBase::ComputeColor(object, context, color);
}

bool ColorSchemeHydrophobicity::GetValue(const Object& object, double& value) const
{
    const Object* residue = Enclosing(object, ClassTypes::AminoAcid);
    return residue && GetHydrophobicity(FirstWord(residue->GetLabel()), value);
}

bool ColorSchemepKa::GetSideChainPKa(const CString& residueName, double& value)
{
    // Lists only residues whose side chain has a pKa here. ALA, for example, is not found, so
    // GetValue returns false for it and its atoms.
    static const std::unordered_map<std::string, double> pka = {{"ASP", 3.9},   {"GLU", 4.07},  {"HIS", 6.04},
                                                                 {"CYS", 8.18},  {"TYR", 10.46}, {"LYS", 10.54},
                                                                 {"ARG", 12.48}};
    return LookUp(pka, residueName, value);
}

void ColorSchemepKa::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

void ColorSchemepKa::ApplyScheme(const BaseCollection& objects, bool record)
{
    OrdCollection targets;
    ExpandToResidues(objects, ClassTypes::AminoAcid, record, *this, targets);
    ColorScheme::ApplyScheme(targets, record);
}

bool ColorSchemepKa::ComputeColor(const Object& object, Context& context, Common::Color& color) const
{
    return Enclosing(object, ClassTypes::AminoAcid) && ColorMapColorSchemeBase::ComputeColor(object, context, color);
}

// The value belongs to the residue, so every atom in a GLU yields 4.07.
bool ColorSchemepKa::GetValue(const Object& object, double& value) const
{
    const Object* residue = Enclosing(object, ClassTypes::AminoAcid);
    return residue && GetSideChainPKa(FirstWord(residue->GetLabel()), value);
}

// ---------------------------------------------------------------- residue schemes

ColorSchemeResidue::ColorSchemeResidue(Ostrel::ObjectId id) : ResidueColorScheme(ClassTypes::AminoAcid, id) {}

// The upper-case name is the key into the context's tables, so "Ala" and "ALA" share one entry.
// Without tables for the residue there is no colour.
bool ColorSchemeResidue::ComputeResidueColor(const Residue& residue, Context& context, Common::Color& color) const
{
    ColorByIndexTables* tables = context.GetTables(residue);
    if (!tables) return false;
    CString name = GetResidueName(residue);
    name.MakeUpper();
    color = tables->GetColor("Residue", name.str());
    return true;
}

ColorSchemeCAlpha::ColorSchemeCAlpha(Ostrel::ObjectId id) : ResidueColorScheme(ClassTypes::AminoAcid, id) {}

bool ColorSchemeCAlpha::ComputeResidueColor(const Residue& residue, Context&, Common::Color& color) const
{
    // The cast holds because the constructor fixes the residue type to AminoAcid. The residue
    // takes whatever colour its C-alpha atom has at this moment, and none if that atom is absent.
    const Atom* ca = static_cast<const AminoAcid&>(residue).GetCAlpha();
    if (!ca) return false;
    color = ca->GetColor();
    return true;
}

ColorSchemeNCTerm::ColorSchemeNCTerm(Ostrel::ObjectId id) : ResidueColorScheme(ClassTypes::AminoAcid, id) {}

void ColorSchemeNCTerm::Prepare(const BaseCollection& residues) const
{
    // Positions are keyed by residue address, so entries of an earlier application must go before
    // new ones are stored.
    positions_.clear();
    for (int i = 0; i < residues.GetSize(); ++i) {
        const Residue* residue = residues.GetAt(i) ? EnclosingResidue(*residues.GetAt(i)) : nullptr;
        const TreeNode* chain = residue ? residue->GetParent() : nullptr;
        // The first residue met in a chain numbers the whole chain, so its other residues are
        // skipped here. A residue whose parent is not a Chain gets no position and therefore no
        // colour.
        if (!chain || !chain->IsA(ClassTypes::Chain) || positions_.count(residue)) continue;
        std::vector<const Residue*> order;
        for (const TreeNode* child : chain->GetChildren())
            if (child->IsA(ClassTypes::AminoAcid)) order.push_back(static_cast<const Residue*>(child));
        // Positions run from 0 to 1 over all amino acids of the chain, even if only some are being
        // coloured: with five, the third gets 2 / 4 = 0.5. A lone residue gets 0, which avoids
        // dividing by zero.
        for (size_t k = 0; k < order.size(); ++k)
            positions_[order[k]] = order.size() > 1 ? double(k) / double(order.size() - 1) : 0.0;
    }
}

bool ColorSchemeNCTerm::ComputeResidueColor(const Residue& residue, Context&, Common::Color& color) const
{
    // Only residues seen by the last Prepare are found.
    const auto it = positions_.find(&residue);
    if (it == positions_.end()) return false;
    color = ColorMapParameters::GetSpectrumColor("Blue-Red", it->second);
    return true;
}

ColorSchemeAminoAcidChain::ColorSchemeAminoAcidChain(const CString& name, Ostrel::ObjectId id)
    : ResidueColorScheme(ClassTypes::AminoAcid, id), named_(name, id)
{
}

bool ColorSchemeAminoAcidChain::ComputeResidueColor(const Residue& residue, Context&, Common::Color& color) const
{
    // The colour is looked up by the named scheme held as a member, with the residue as the
    // object.
    return named_.GetObjectColor(residue, color);
}

bool ColorSchemeAminoAcidChain::SameArguments(const ColorScheme& other) const
{
    // Two schemes whose names differ only in case count as the same.
    return GetName().CompareNoCase(other.GetName()) == 0;
}

namespace {
// Reduces DNA and RNA names to one letter, so "DA 5" becomes "DA" and then "A", while "A" stays as
// it is. Longer names pass through in upper case.
CString BaseLetter(const Residue& residue)
{
    CString name = ResidueColorScheme::GetResidueName(residue);
    name.MakeUpper();
    if (name.GetLength() == 2 && name[0] == 'D') name = name.Mid(1);  // DA, DC, DG, DT
    return name;
}
} // namespace

ColorSchemeNucleicAcid::ColorSchemeNucleicAcid(Ostrel::ObjectId id) : ResidueColorScheme(ClassTypes::NucleicAcid, id) {}

// Unrecognised bases turn grey and still return true, so each nucleic acid gets a colour.
bool ColorSchemeNucleicAcid::ComputeResidueColor(const Residue& residue, Context&, Common::Color& color) const
{
    const CString base = BaseLetter(residue);
    if (base == "A") color = Common::Color::Red();
    else if (base == "C") color = Common::Color::Yellow();
    else if (base == "G") color = Common::Color::Green();
    else if (base == "T") color = Common::Color::Blue();
    else if (base == "U") color = Common::Color::Cyan();
    else color = Common::Color::Grey();
    return true;
}

ColorSchemeBaseType::ColorSchemeBaseType(Ostrel::ObjectId id) : ResidueColorScheme(ClassTypes::NucleicAcid, id) {}

// Groups the bases by ring type: purines A and G are blue, pyrimidines C, T and U orange, and
// other names grey.
bool ColorSchemeBaseType::ComputeResidueColor(const Residue& residue, Context&, Common::Color& color) const
{
    const CString base = BaseLetter(residue);
    if (base == "A" || base == "G") color = Common::Color::Blue();
    else if (base == "C" || base == "T" || base == "U") color = Common::Color::Orange();
    else color = Common::Color::Grey();
    return true;
}

// ---------------------------------------------------------------- custom, backbone and base-pair colours

void ColorSchemeAminoAcidCustom::ApplyScheme(Object* object, bool record)
{
    if (!object) return;
    OrdCollection one;
    one.Add(object);
    ApplyScheme(one, record);
}

void ColorSchemeAminoAcidCustom::ApplyScheme(const BaseCollection& objects, bool record)
{
    // This scheme computes no colours here; its whole effect is to store itself on objects, so
    // without `record` nothing happens.
    if (!record) return;
    const ColorSchemeWrapper holder{std::shared_ptr<const ColorScheme>(Clone())};
    OrdCollection residues;
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects.GetAt(i);
        if (!object) continue;
        object->SetColorSchemeWrapper(holder);
        // Containers also pass the scheme on to the amino acids below them. An amino acid, or an
        // object inside one, takes it for itself alone.
        if (!Enclosing(*object, ClassTypes::AminoAcid))
            if (TreeNode* node = ModelCast<TreeNode>(object)) CollectResidues(node, ClassTypes::AminoAcid, residues);
    }
    for (int i = 0; i < residues.GetSize(); ++i) residues.GetAt(i)->SetColorSchemeWrapper(holder);
}

bool BackboneColorScheme::ComputeColor(const Object&, Context&, Common::Color& color) const
{
    // No residue is looked up, so any object given receives the fixed colour.
    color = color_;
    return true;
}

bool BackboneColorScheme::SameArguments(const ColorScheme& other) const
{
    // The cast requires `other` to be a BackboneColorScheme, so the classes must be known to match
    // before this call.
    return color_ == static_cast<const BackboneColorScheme&>(other).color_;
}

BasepairColorScheme::BasepairColorScheme(const Common::Color& color, Ostrel::ObjectId id)
    : ResidueColorScheme(ClassTypes::NucleicAcid, id), color_(color)
{
}

bool BasepairColorScheme::ComputeResidueColor(const Residue&, Context&, Common::Color& color) const
{
    // The colour is fixed, but the base class asks for it only for nucleic acids and objects
    // inside them.
    color = color_;
    return true;
}

bool BasepairColorScheme::SameArguments(const ColorScheme& other) const
{
    return color_ == static_cast<const BasepairColorScheme&>(other).color_;
}

} // namespace Veltrane
