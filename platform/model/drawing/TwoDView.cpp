/*
 * Lays out one molecule flat and surrounds it with the residues it touches, as a subtree of
 * proxies, then answers queries on that diagram. Create does its work in a fixed order: depiction,
 * search for contacts, and only then the view and its children, so that each refusal returns
 * before a node is made. The view keeps reference lists of the 3D atoms, residues and
 * interactions, plus a map from item object number to proxy. Queries resolve these against the
 * current root at each call, so nothing here holds a raw pointer between calls. A stored view
 * needs its children in place before RestoreLists rebuilds the map.
 */
#include "platform/model/drawing/TwoDView.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/MolOps.h>

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/chemistry_services/detail/RDKitAdapter.h"
#include "platform/geometry/CellList.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// Each proxy constructor copies these once, so a later change of default leaves existing proxies
// as they are.
float gBallSizeDefault = 0.4f;
float gStickRadiusDefault = 0.2f;
float gDisplayRadiusDefault = 1.0f;

constexpr double kHydrogenBondReach = 3.5;
constexpr double kResidueGap = 3.0;  // from the molecule's outline to a residue, diagram units

// Nitrogen (7) or oxygen (8); Create uses this for both ends of a possible hydrogen bond.
bool IsPolar(const Atom* atom) { return atom->GetElementType() == 7 || atom->GetElementType() == 8; }

// RDKit's 2D depiction of the converted atoms; false when RDKit refuses the molecule.
bool Depict(RDKitAdapter::MoleculeConversion& conversion, std::vector<Geometry::Point2d>& xy)
{
    // RDKit reports failure by throwing, so the catch-all below turns that into a plain refusal.
    try {
        RDKit::RWMol& mol = conversion.GetMolecule();
        if (!mol.getRingInfo()->isInitialized()) RDKit::MolOps::findSSSR(mol);
        const unsigned id = RDDepict::compute2DCoords(mol);
        const RDKit::Conformer& conformer = mol.getConformer(int(id));
        // xy shares the conversion's atom index, which lets Create use one index for atom,
        // position and proxy.
        xy.resize(conversion.GetNumAtoms());
        for (unsigned i = 0; i < conversion.GetNumAtoms(); ++i) {
            const RDGeom::Point3D& p = conformer.getAtomPos(i);
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            xy[i] = Geometry::Point2d(p.x, p.y);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The closest contact of one environment residue.
struct Contact {
    // ligandIndex counts in the conversion's atom order. The distance stays squared while
    // candidates are compared; Create takes the root only for the contacts it keeps.
    Residue* residue = nullptr;
    Atom* residueAtom = nullptr;
    unsigned ligandIndex = 0;
    double distance2 = 0.0;
};

} // namespace

ProxyObject::ProxyObject(TreeNode* parent) : Geometric2d(parent)
{
    // The qualified calls bypass virtual dispatch, so the base setters run whatever the class
    // overrides.
    Object::SetDisplayStyle(1);
    Object::SetColor(Common::Color::White());
}

ProxyAtom::ProxyAtom(TreeNode* parent)
    : ProxyObject(parent), ballSize_(gBallSizeDefault), stickRadius_(gStickRadiusDefault)
{
}

void ProxyAtom::SetBallSizeDefault(float size) { gBallSizeDefault = size; }
void ProxyAtom::SetStickRadiusDefault(float radius) { gStickRadiusDefault = radius; }
float ProxyAtom::GetBallSizeDefault() { return gBallSizeDefault; }
float ProxyAtom::GetStickRadiusDefault() { return gStickRadiusDefault; }

ProxyResidue::ProxyResidue(TreeNode* parent) : ProxyObject(parent), displayRadius_(gDisplayRadiusDefault) {}

void ProxyResidue::SetDisplayRadiusDefault(float radius) { gDisplayRadiusDefault = radius; }
float ProxyResidue::GetDisplayRadiusDefault() { return gDisplayRadiusDefault; }

void ProxyBond::SetAtoms(const ProxyAtom* first, const ProxyAtom* second)
{
    first_ = OIV(first);
    second_ = OIV(second);
}

ProxyAtom* ProxyBond::GetFirstAtom() const
{
    return static_cast<ProxyAtom*>(first_.GetObjectA(GetRoot(), ProxyAtom::classType));
}

ProxyAtom* ProxyBond::GetSecondAtom() const
{
    return static_cast<ProxyAtom*>(second_.GetObjectA(GetRoot(), ProxyAtom::classType));
}

// Reads the proxies' positions at each call, so a bond follows an atom proxy that was moved. On
// false both outputs are left untouched.
bool ProxyBond::GetEnds(Geometry::Point2d& first, Geometry::Point2d& second) const
{
    const TreeRoot* root = GetRoot();
    const auto* a = static_cast<const ProxyAtom*>(first_.GetObjectA(root, ProxyAtom::classType));
    const auto* b = static_cast<const ProxyAtom*>(second_.GetObjectA(root, ProxyAtom::classType));
    if (!a || !b) return false;
    first = a->GetXY();
    second = b->GetXY();
    return true;
}

Object* Interaction::GetObjectA() const { return a_.GetObjectA(GetRoot()); }
Object* Interaction::GetObjectB() const { return b_.GetObjectA(GetRoot()); }

void Interaction::SetObjects(const Object* a, const Object* b)
{
    a_ = OIV(a);
    b_ = OIV(b);
}

Common::Color GetInteractionColor(Interaction& interaction)
{
    switch (interaction.GetKind()) {
    case Interaction::HydrogenBond: return Common::Color(0, 170, 255, 255);
    case Interaction::PiStacking: return Common::Color(0, 200, 0, 255);
    // SetKind takes any int, so an unlisted kind is also drawn in the contact grey.
    default: return Common::Color(160, 160, 160, 255);
    }
}

Common::Color GetResidueColor(Interaction& interaction)
{
    switch (interaction.GetKind()) {
    case Interaction::HydrogenBond: return Common::Color(191, 223, 255, 255);
    case Interaction::PiStacking: return Common::Color(200, 255, 200, 255);
    default: return Common::Color(230, 230, 230, 255);
    }
}

TwoDView* TwoDView::Create(TreeNode* parent, Molecule* molecule)
{
    TreeRoot* root = parent ? parent->GetRoot() : nullptr;
    // The references are resolved from the view's root, so a molecule of another tree could not be
    // found through them.
    if (!root || !molecule || molecule->GetRoot() != root) return nullptr;
    RDKitAdapter::MoleculeConversion conversion = RDKitAdapter::MoleculeConversion::FromSubtree(molecule);
    const unsigned count = conversion.GetNumAtoms();
    if (count == 0 || count > unsigned(kMaxAtoms)) return nullptr;
    std::vector<Geometry::Point2d> xy;
    if (!Depict(conversion, xy)) return nullptr;

    // The environment: one pass over the other atoms against a cell list of the molecule's.
    std::vector<Geometry::Point3d> ligand(count);
    // Keeps the molecule's own atoms out of its environment; they are all within reach of
    // themselves.
    std::unordered_set<const Atom*> own;
    for (unsigned i = 0; i < count; ++i) {
        ligand[i] = conversion.GetAtom(i)->GetXYZ();
        own.insert(conversion.GetAtom(i));
    }
    const Geometry::CellList cells(ligand, kEnvironmentRadius);
    std::vector<Contact> contacts;
    std::unordered_map<const Residue*, size_t> contactOf;
    DescendentIterator atoms(root, Atom::classType);
    while (Object* object = atoms.GetNext()) {
        auto* atom = static_cast<Atom*>(object);
        if (own.count(atom)) continue;
        const Geometry::Point3d p = atom->GetXYZ();
        unsigned nearest = 0;
        // A negative value means that no atom was in reach; real squared distances start at 0. On
        // a tie the atom met first stays.
        double best = -1.0;
        cells.ForEachWithin(p, kEnvironmentRadius, [&](size_t i) {
            const double d2 = (ligand[i] - p).LengthSquared();
            if (best < 0.0 || d2 < best) {
                best = d2;
                nearest = unsigned(i);
            }
            return true;
        });
        if (best < 0.0) continue;
        auto* residue = static_cast<Residue*>(atom->FindAncestor(FilterType(Residue::classType, Filter::Pass)));
        if (!residue) continue;
        const auto found = contactOf.find(residue);
        if (found == contactOf.end()) {
            // Stores an index, since push_back may move the contacts. A closer atom replaces the
            // entry in place: with atoms of one residue at 3.8, 3.1 and 3.6, the residue keeps its
            // first slot and ends with 3.1.
            contactOf.emplace(residue, contacts.size());
            contacts.push_back(Contact{residue, atom, nearest, best});
        } else if (best < contacts[found->second].distance2) {
            contacts[found->second] = Contact{residue, atom, nearest, best};
        }
    }

    auto* view = new TwoDView(parent);
    view->SetLabel("2D " + molecule->GetLabel());
    Geometry::Point2d centre;
    for (const Geometry::Point2d& p : xy) centre += p;
    // The mean of the atom positions; count is at least 1 here. The outline below becomes the
    // distance from this centre to the farthest atom.
    centre = centre / double(count);
    double outline = 0.0;
    std::vector<ProxyAtom*> atomProxies(count);
    for (unsigned i = 0; i < count; ++i) {
        Atom* atom = conversion.GetAtom(i);
        auto* proxy = new ProxyAtom(view);
        proxy->SetItem(atom);
        proxy->SetLabel(atom->GetLabel());
        proxy->SetXY(xy[i]);
        proxy->SetDisplayStyle(ProxyAtom::StyleLabel);
        view->AddProxy(atom, proxy);
        view->atoms_.Add(atom);
        atomProxies[i] = proxy;
        outline = std::max(outline, (xy[i] - centre).Length());
    }
    for (Bond* bond : conversion.GetBonds()) {
        const int a = conversion.GetAtomIndex(static_cast<Atom*>(bond->GetAtom(0)));
        const int b = conversion.GetAtomIndex(static_cast<Atom*>(bond->GetAtom(1)));
        // Both ends must be converted atoms, as the indices pick positions and proxies. Bond
        // proxies are not entered in the proxy map, so FindProxy does not return them.
        if (a < 0 || b < 0) continue;
        auto* proxy = new ProxyBond(view);
        proxy->SetItem(bond);
        proxy->SetXY(xy[size_t(a)]);
        proxy->SetAtoms(atomProxies[size_t(a)], atomProxies[size_t(b)]);
    }
    for (size_t n = 0; n < contacts.size(); ++n) {
        const Contact& c = contacts[n];
        Atom* ligandAtom = conversion.GetAtom(c.ligandIndex);
        const double distance = std::sqrt(c.distance2);
        Interaction* interaction = nullptr;
        // The aromatic test comes first, so two aromatic nitrogens count as pi stacking even at
        // 3.0. Only the closest atom pair decides the kind.
        if (ligandAtom->IsAromatic() && c.residueAtom->IsAromatic()) {
            interaction = new ObservedPiBond(view);
        } else {
            interaction = new Interaction(view);
            // The reach is shorter than the environment radius: a polar pair at 3.2 becomes a
            // hydrogen bond, one at 3.8 stays a plain contact.
            if (IsPolar(ligandAtom) && IsPolar(c.residueAtom) && distance <= kHydrogenBondReach)
                interaction->SetKind(Interaction::HydrogenBond);
        }
        interaction->SetObjects(c.residue, ligandAtom);
        interaction->SetDistance(distance);
        interaction->SetLabel(c.residue->GetLabel() + " - " + ligandAtom->GetLabel());

        // The residue sits outside the molecule, in the direction of the atom it touches.
        Geometry::Point2d direction = xy[c.ligandIndex] - centre;
        // An atom at the centre gives no direction, and dividing by its length would fail. The
        // contact's number then picks the angle: contact 1 of 4 gets 90 degrees. In a one-atom
        // molecule this spreads all residues evenly.
        if (direction.Length() < 1e-9) {
            const double angle = 2.0 * M_PI * double(n) / double(contacts.size());
            direction = Geometry::Point2d(std::cos(angle), std::sin(angle));
        }
        direction = direction / direction.Length();
        auto* residueProxy = new ProxyResidue(view);
        residueProxy->SetItem(c.residue);
        residueProxy->SetLabel(c.residue->GetLabel());
        // All residues land on one circle: with the farthest atom at 5, its radius is 8. Residues
        // touching atoms in the same direction get the same position.
        residueProxy->SetXY(centre + direction * (outline + kResidueGap));
        view->AddProxy(c.residue, residueProxy);
        view->residues_.Add(c.residue);

        ProxyInteraction* interactionProxy = interaction->IsA(ObservedPiBond::classType)
                                                 ? new ProxyPiBond(view)
                                                 : new ProxyInteraction(view);
        interactionProxy->SetItem(interaction);
        interactionProxy->SetLabel(interaction->GetLabel());
        interactionProxy->SetViewableType(interaction->GetKind() != Interaction::Contact);
        // Halfway between the ligand atom and the residue proxy: ends at (1, 0) and (8, 0) give
        // (4.5, 0).
        interactionProxy->SetXY((xy[c.ligandIndex] + residueProxy->GetXY()) * 0.5);
        view->AddProxy(interaction, interactionProxy);
        view->interactions_.Add(interaction);
    }
    return view;
}

// A second proxy for the same item replaces the first. The key must be the number that FindProxy
// and RestoreLists use.
void TwoDView::AddProxy(const Object* item, const ProxyObject* proxy) { proxies_[item->GetOID()] = OIV(proxy); }

void TwoDView::GetAtomList(BaseCollection& out) const { atoms_.GetObjects(GetRoot(), out); }
void TwoDView::GetResidueList(BaseCollection& out) const { residues_.GetObjects(GetRoot(), out); }
void TwoDView::GetInteractionList(BaseCollection& out) const { interactions_.GetObjects(GetRoot(), out); }

void TwoDView::RestoreLists(const BaseCollection& atoms, const BaseCollection& residues,
                            const BaseCollection& interactions)
{
    atoms_ = OIV::Array(atoms);
    residues_ = OIV::Array(residues);
    interactions_ = OIV::Array(interactions);
    proxies_.clear();
    // Proxies without an item are skipped, and so are bond proxies, which are not ProxyObjects. If
    // two children show the same item, the later one wins.
    for (TreeNode* child : GetChildren())
        if (auto* proxy = ModelCast<ProxyObject>(child); proxy && !proxy->GetItem().IsNull())
            proxies_[proxy->GetItem().GetObjectNumber()] = OIV(proxy);
}

ProxyObject* TwoDView::FindProxy(Ostrel::ObjectId item) const
{
    const auto found = proxies_.find(item.GetObjectNumber());
    if (found == proxies_.end()) return nullptr;
    auto* proxy = static_cast<ProxyObject*>(found->second.GetObjectA(GetRoot(), ProxyObject::classType));
    // A proxy that was moved under another parent no longer counts as this view's.
    return proxy && proxy->GetParent() == this ? proxy : nullptr;
}

bool TwoDView::InSet(const Interaction& interaction, EnvironmentSet set) const
{
    if (set == EnvironmentAll) return true;
    const bool viewable = interaction.GetKind() != Interaction::Contact;
    // Any set other than all or viewable is treated as the plain contacts.
    return set == EnvironmentViewable ? viewable : !viewable;
}

void TwoDView::GetAtoms(BaseCollection& out) const { atoms_.GetObjects(GetRoot(), out); }

void TwoDView::GetInteractions(BaseCollection& out, EnvironmentSet set) const
{
    OrdCollection all;
    interactions_.GetObjects(GetRoot(), all);
    for (Object* object : all)
        if (InSet(*static_cast<Interaction*>(object), set)) out.Add(object);
}

void TwoDView::GetEnvironmentObjects(BaseCollection& out, EnvironmentSet set) const
{
    // The whole set comes from the residue list, so a residue whose interaction was deleted is
    // still included. The other sets go through the interactions and leave it out.
    if (set == EnvironmentAll) {
        residues_.GetObjects(GetRoot(), out);
        return;
    }
    OrdCollection interactions;
    GetInteractions(interactions, set);
    for (Object* object : interactions)
        if (Object* residue = static_cast<Interaction*>(object)->GetObjectA()) out.Add(residue);
}

void TwoDView::GetInteractionComponents(BaseCollection& out, EnvironmentSet set) const
{
    OrdCollection interactions;
    GetInteractions(interactions, set);
    std::unordered_set<const Object*> atoms;
    for (Object* object : interactions) {
        out.Add(object);
        Object* atom = static_cast<Interaction*>(object)->GetObjectB();
        // Several residues may touch the same atom, which is added once, after the first
        // interaction that reaches it. An interaction whose atom is gone is still listed.
        if (atom && atoms.insert(atom).second) out.Add(atom);
    }
}

} // namespace Veltrane
