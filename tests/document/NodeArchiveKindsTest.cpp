// The stored form keeps every object kind: query features, contact, property and pi monitors,
// tethers, point cursors, planes, property labels and marker atoms, each read back with its
// fields and its references re-linked to the objects read with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/CmdClipboard.h"
#include "fixtures/Fixtures.h"
#include "tests/document/ArchiveTestSupport.h"
#include "platform/database/NodeArchive.h"
#include "platform/mfc/Archive.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/annotation/PiMonitors.h"
#include "platform/model/annotation/PropertyMonitors.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/drawing/Annotations2d.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/presentation/PlaneObject.h"
#include "platform/model/queries/Queries.h"

using namespace Veltrane;

namespace {

using Where = std::function<long(const Object*)>;

// The length is passed explicitly because the stored bytes may contain zeros, which would end a
// plain C string early.
std::string Bytes(CMemFile& file) { return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength())); }

using ArchiveTest::RoundTrip;

// The index in this list serves as a node's identity across two documents: the same index before
// and after storing means the same node.
std::vector<TreeNode*> Order(const TreeRoot* root)
{
    std::vector<TreeNode*> nodes;
    ForEachNodeBelow(root, [&](TreeNode* n) {
        nodes.push_back(n);
        return true;
    });
    return nodes;
}

// Seventeen significant digits are enough to tell any two different doubles apart, so equal texts
// mean equal values. A rounding in storage would therefore show up.
std::string Num(double v)
{
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

std::string Point(const Geometry::Point3d& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }

// What every monitor shows: its items by tree position.
std::string Items(const TreeNode& node, const Where& where)
{
    // Anything that is not a monitor gives an empty text, so the test can call this for all kinds.
    // The items keep their order, which has a meaning for kinds such as angles and tethers.
    std::string text;
    if (const auto* m = ModelCast<Monitor>(&node)) {
        OrdCollection items;
        m->GetItems(items);
        text += "items";
        for (const Object* item : items) text += " " + std::to_string(where(item));
    }
    return text;
}

// The position map is unused here, but the parameter has to stay because the case table stores all
// field functions under one signature.
std::string FeatureFields(const TreeNode& node, const Where&)
{
    // An unchecked cast: this function may only be paired with cases that make a Feature.
    const auto& f = static_cast<const Feature&>(node);
    Geometry::Point3d centre, direction;
    std::string text = "radius " + Num(f.GetRadius());
    // The position and direction are asked from the feature, so they also test that its references
    // lead to the right objects. If no geometry can be found, the part is left out.
    if (f.GetGeometry(centre, direction)) text += " at " + Point(centre) + " dir " + Point(direction);
    if (const auto* a = ModelCast<AcceptorFeature>(&node)) text += a->IsDirectional() ? " directional" : " plain";
    if (const auto* p = ModelCast<PointFeature>(&node)) text += p->IsAlongNormal() ? " normal" : " centroid";
    if (const auto* p = ModelCast<PlaneFeature>(&node)) text += p->IsFromVector() ? " from vector" : " fitted";
    for (uint16_t type : {ClassTypes::DistanceFeature, ClassTypes::AngleFeature, ClassTypes::DihedralFeature})
        if (node.IsA(type)) {
            // The class test above makes the cast valid. The current value is printed beside the
            // limits, so the range and the objects it measures are both covered.
            const auto& r = static_cast<const RangeFeature&>(static_cast<const QueryFeature&>(node));
            text += " range " + Num(r.GetMinimum()) + ".." + Num(r.GetMaximum()) + " now " + Num(r.GetValue());
        }
    // The unit is part of the text, so an offset of 40 percent ("40%") cannot pass for one of 40
    // as a length ("40A").
    if (const auto* p = ModelCast<PointOffsetFeature>(&node))
        text += " offset " + Num(p->GetOffset()) + (p->IsPercent() ? "%" : "A");
    return text;
}

// Prints the settings of a contact monitor and then the contacts it reports. The contacts depend
// on the settings, the watched set and the coordinates together, so a setting lost in storage can
// show up twice.
std::string ContactFields(const TreeNode& node, const Where& where)
{
    // The caller must pass a contact monitor, since neither step of this cast is checked.
    const auto& m = static_cast<const ContactMonitor&>(static_cast<const Monitor&>(node));
    std::string text = std::string(m.IsWholeTree() ? "whole" : "set");
    if (const auto* b = ModelCast<BumpMonitor>(&node))
        text += " fraction " + Num(b->GetBumpFraction()) + " surroundings " + std::to_string(b->GetWithSurroundings()) +
                " inter " + std::to_string(b->GetShowIntermolecularBumpsOnly());
    if (const auto* h = ModelCast<HBondMonitor>(&node))
        text += " inter " + std::to_string(h->GetShowIntermolecularOnly()) + " internal " +
                std::to_string(h->GetInternalOnly()) + " shown " + std::to_string(h->GetDisplayInternalHBonds());
    if (const auto* n = ModelCast<NeighborMonitor>(&node))
        text += " cutoff " + Num(n->GetCutoff()) + " inter " + std::to_string(n->GetIntermolecularOnly());
    if (const auto* c = ModelCast<CAlphaMonitor>(&node))
        text += " cutoff " + Num(c->GetCutoff()) + " surroundings " + std::to_string(c->GetWithSurroundings());
    std::vector<AtomContact> contacts;
    m.GetContacts(contacts);
    text += " contacts";
    // Contacts are written as pairs of tree positions, so they can be compared between documents.
    // Their order, and which atom comes first in a pair, count as well.
    for (const AtomContact& c : contacts) text += " " + std::to_string(where(c.first)) + "-" + std::to_string(where(c.second));
    return text;
}

// Each kind adds its own part, mostly results worked out from its items. A monitor read back with
// the right class but wrong links would give other numbers.
std::string PropertyMonitorFields(const TreeNode& node, const Where& where)
{
    std::string text;
    if (const auto* c = ModelCast<CentroidMonitor>(&node)) {
        Geometry::Point3d p;
        // A failed calculation is written as "none", so it cannot be mistaken for a centroid at
        // the origin.
        text += c->GetCentroid(p) ? Point(p) : "none";
    }
    if (const auto* c = ModelCast<ChiralityMonitor>(&node)) {
        std::vector<std::pair<Atom*, char>> centres;
        c->GetChiralCenters(centres);
        text += c->IsWholeTree() ? "whole" : "molecule";
        // The label is a single character put straight behind the position: atom 12 with label R
        // gives " 12R".
        for (const auto& [atom, label] : centres) text += " " + std::to_string(where(atom)) + label;
    }
    if (const auto* h = ModelCast<HydrophobicMomentsMonitor>(&node)) {
        std::vector<std::pair<Chain*, Geometry::Point3d>> moments;
        h->GetMoments(moments);
        text += h->IsWholeTree() ? "whole" : "chains";
        for (const auto& [chain, moment] : moments) text += " " + std::to_string(where(chain)) + ":" + Point(moment);
    }
    if (const auto* s = ModelCast<StructureMonitor>(&node)) {
        const StructureSummary summary = s->GetSummary();
        text += std::string(s->IsWholeTree() ? "whole " : "atoms ") + std::to_string(summary.atoms) + " " +
                Num(summary.mass) + " " + summary.formula.GetString();
    }
    if (const auto* d = ModelCast<DipoleMomentMonitor>(&node)) text += "debye " + Num(d->GetDebye());
    if (const auto* p = ModelCast<PiInteractionMonitor>(&node)) text += "pi " + std::to_string(p->GetNumContacts());
    const TupleMonitor* t = ModelCast<TupleMonitor>(&node);
    // The second cast catches a protein tether in case the first does not match it; both are then
    // handled through the same pointer.
    if (!t) t = ModelCast<ProteinTetherMonitor>(&node);
    if (t) {
        text += t->GetDisplayLines() ? "lines" : "no lines";
        // Starts at 1, so item 0 has no pair in the text. Each pair is target/distance, and the
        // two differ once an end has been moved after the tether was made.
        for (int i = 1; i < t->GetNumItemsMonitoring(); ++i)
            text += " " + Num(t->GetTarget(i)) + "/" + Num(t->GetDistance(i));
    }
    if (const auto* r = ModelCast<RotatableBondMonitor>(&node)) text += "torsion " + Num(r->GetValue());
    return text;
}

std::string OtherFields(const TreeNode& node, const Where&)
{
    std::string text;
    if (const auto* g = ModelCast<Geometric>(&node)) text += Point(g->GetXYZ());
    if (const auto* c = ModelCast<PointCursor>(&node)) {
        // The role starts empty and the index at -1, so the text has defined contents even if the
        // call leaves them alone.
        CString role;
        int index = -1;
        c->GetCursorRole(role, index);
        text += std::string(" role ") + role.GetString() + " " + std::to_string(index) + " size " + Num(c->GetSize()) +
                (c->IsSizeFixed() ? " fixed" : " auto");
    }
    if (const auto* p = ModelCast<PlaneObject>(&node))
        text += " plane " + std::to_string(p->GetPlaneIndex()) + " normal " + Point(p->GetNormal());
    // Both the name of the property and the text shown are printed. The text depends on the object
    // the label belongs to, so it also checks that the link is intact.
    if (const auto* a = ModelCast<AnnotationProperty>(&node))
        text += std::string(" shows ") + a->GetPropertyName().GetString() + (a->IsCustom() ? " custom" : "") + " text " +
                a->GetText().GetString();
    if (const auto* a = ModelCast<Atom>(&node)) text += " element " + std::to_string(a->GetAtomicNumber());
    return text;
}

// A document of two molecules: a tripeptide (chain "A": ALA, GLY, SER) and an ethanol 6 A away.
struct Scene {
    // The document owns everything built in it; the pointers below merely refer into its tree and
    // are valid as long as the scene is.
    ChemDoc doc;
    Molecule* peptide = nullptr;
    Molecule* ethanol = nullptr;
    // The cases pick atoms by index from these lists, so the order of atoms in the fixtures is
    // part of what they rely on.
    std::vector<Atom*> p, e;   // their atoms in tree order
    Query* query = nullptr;
    Scene()
    {
        peptide = Fixtures::AddTripeptide(doc);
        ethanol = Fixtures::AddEthanol(doc, {6, 0, 0});
        p = Fixtures::AtomsOf(peptide);
        e = Fixtures::AtomsOf(ethanol);
        // Made for each scene, also for cases that need no query, so the tree has the same base
        // nodes whichever case is run.
        query = new Query(doc.GetTreeRoot());
    }
    TreeRoot* Root() { return doc.GetTreeRoot(); }
    // Collects objects in the order given. That order decides, for example, which atom is the
    // middle of an angle or the first item of a tether.
    OrdCollection Of(std::initializer_list<Object*> objects)
    {
        OrdCollection c;
        for (Object* o : objects) c.Add(o);
        return c;
    }
};

// One row of the table: make builds the object in a scene and returns the node to be compared, and
// fields turns that node into text. The two must fit together, as the field functions cast without
// checking. A null from make fails the test.
struct KindCase {
    const char* name;
    std::function<TreeNode*(Scene&)> make;
    std::string (*fields)(const TreeNode&, const Where&);
};

const std::vector<KindCase>& Cases()
{
    // Built once and shared by the tests in this file. Some of them pick cases by index, so a new
    // row belongs at the end, or those indices have to be changed.
    static const std::vector<KindCase> cases = {
        // Query features.
        {"point along the normal", [](Scene& s) -> TreeNode* {
             PointFeature* f = PointFeature::Create(s.query, s.Of({s.p[0], s.p[1], s.p[2]}), "Donor", "normal");
             f->SetRadius(1.75);
             return f;
         }, FeatureFields},
        {"centroid", [](Scene& s) -> TreeNode* {
             CentroidFeature* f = CentroidFeature::Create(s.query, s.Of({s.p[0], s.e[0]}));
             f->SetRadius(2.5);
             return f;
         }, FeatureFields},
        {"vector", [](Scene& s) -> TreeNode* { return VectorFeature::Create(s.query, s.Of({s.p[1], s.e[1]}), "HBond"); },
         FeatureFields},
        {"plane from a vector", [](Scene& s) -> TreeNode* {
             // The vector is an object of its own in the query and the plane refers to it. The
             // link that has to survive here goes from feature to feature rather than to an atom.
             VectorFeature* v = VectorFeature::Create(s.query, s.Of({s.p[1], s.e[1]}), "");
             PlaneFeature* f = PlaneFeature::Create(s.query, s.Of({v}));
             f->SetPlaneRadius(3.0f);
             return f;
         }, FeatureFields},
        {"plane fitted", [](Scene& s) -> TreeNode* { return PlaneFeature::Create(s.query, s.Of({s.p[0], s.p[1], s.p[2], s.p[3]})); },
         FeatureFields},
        {"distance range", [](Scene& s) -> TreeNode* { return DistanceFeature::Create(s.query, s.Of({s.p[0], s.p[1]}), 1.25f, 3.5f); },
         FeatureFields},
        {"angle range", [](Scene& s) -> TreeNode* { return AngleFeature::Create(s.query, s.Of({s.p[0], s.p[1], s.p[2]}), 120.0f, 90.0f); },
         FeatureFields},
        {"dihedral range", [](Scene& s) -> TreeNode* {
             return DihedralFeature::Create(s.query, s.Of({s.p[0], s.p[1], s.p[2], s.p[3]}), -60.0f, 45.0f);
         }, FeatureFields},
        {"location", [](Scene& s) -> TreeNode* {
             // This Create hands back its features through a collection, one or more at a time;
             // with a single atom given, the first entry is the one wanted.
             OrdCollection out;
             LocationFeature::Create(s.query, s.Of({s.e[2]}), 1.25f, out);
             return ModelCast<TreeNode>(out.GetAt(0));
         }, FeatureFields},
        {"exclusion", [](Scene& s) -> TreeNode* {
             OrdCollection out;
             ExclusionFeature::Create(s.query, s.Of({s.e[0]}), 0.0f, out);
             return ModelCast<TreeNode>(out.GetAt(0));
         }, FeatureFields},
        {"point offset", [](Scene& s) -> TreeNode* { return new PointOffsetFeature(s.query, s.Of({s.p[0], s.e[0]}), 40.0f, true); },
         FeatureFields},
        {"line", [](Scene& s) -> TreeNode* { return new LineFeature(s.query, s.Of({s.p[0], s.p[1], s.p[4]})); }, FeatureFields},
        {"query atom", [](Scene& s) -> TreeNode* {
             QueryAtom* f = QueryAtom::Create(s.query, s.e[1]);
             f->SetQueryText("C,N");
             return f;
         }, FeatureFields},
        {"query bond", [](Scene& s) -> TreeNode* { return QueryBond::Create(s.query, Fixtures::BondsOf(s.ethanol)[0]); },
         FeatureFields},
        {"acceptor, not directional", [](Scene& s) -> TreeNode* {
             // The acceptor sits under an operator of the query, one level deeper than the other
             // features, so a nested feature is tested too. Creation can return null, which is
             // passed on for the test to report.
             AcceptorFeature* f = AcceptorFeature::Create(QueryTools::AddOperator(s.query), s.Of({s.e[0], s.e[1], s.e[2]}), false);
             if (f) f->SetRadius(0.5);
             return f;
         }, FeatureFields},
        // Contact monitors.
        {"bumps, whole tree", [](Scene& s) -> TreeNode* {
             // Made without a set of objects, so it watches the whole tree and is printed as
             // "whole".
             auto* m = new BumpMonitor(s.Root());
             m->SetBumpFraction(1.4);
             m->ShowIntermolecularBumpsOnly(true);
             return m;
         }, ContactFields},
        {"bumps of a set alone", [](Scene& s) -> TreeNode* {
             // Given four atoms of both molecules and told to leave out the surroundings, so the
             // set itself has to be restored for the contacts to agree.
             auto* m = new BumpMonitor(s.Root(), s.Of({s.p[0], s.p[1], s.p[2], s.e[0]}), false);
             m->SetBumpFraction(1.2);
             return m;
         }, ContactFields},
        {"hydrogen bonds", [](Scene& s) -> TreeNode* {
             auto* m = new HBondMonitor(s.Root(), s.Of({s.e[1], s.e[2], s.p[3]}), true);
             m->ShowIntermolecularOnly(true);
             m->SetDisplayInternalHBonds(true);
             return m;
         }, ContactFields},
        {"neighbours", [](Scene& s) -> TreeNode* {
             auto* m = new NeighborMonitor(s.Root(), s.Of({s.e[0]}));
             m->SetCutoff(5.5);
             m->SetIntermolecularOnly(true);
             return m;
         }, ContactFields},
        {"C-alpha contacts", [](Scene& s) -> TreeNode* {
             auto* m = new CAlphaMonitor(s.Root(), s.Of({s.p[1]}), false);
             m->SetCutoff(9.5);
             return m;
         }, ContactFields},
        // Property and pi monitors, tethers, rotatable bonds.
        {"centroid monitor", [](Scene& s) -> TreeNode* { return new CentroidMonitor(s.Root(), s.Of({s.p[0], s.e[2]})); },
         PropertyMonitorFields},
        {"chirality of the tree", [](Scene& s) -> TreeNode* { return new ChiralityMonitor(s.Root()); }, PropertyMonitorFields},
        {"chirality of a molecule", [](Scene& s) -> TreeNode* { return new ChiralityMonitor(s.peptide); }, PropertyMonitorFields},
        {"hydrophobic moments", [](Scene& s) -> TreeNode* {
             // The item is the peptide's first child, its chain, because the moments are reported
             // per chain.
             return new HydrophobicMomentsMonitor(s.Root(), s.Of({s.peptide->GetChild(0)}));
         }, PropertyMonitorFields},
        {"structure", [](Scene& s) -> TreeNode* { return new StructureMonitor(s.Root(), s.Of({s.e[0], s.e[1], s.e[2]})); },
         PropertyMonitorFields},
        {"dipole, charges kept as set", [](Scene& s) -> TreeNode* {
             // The order matters: automatic charges go on, the monitor is made, and only then is
             // one charge overwritten by hand. The document is stored holding a charge that no
             // calculation would give.
             s.ethanol->SetAutoCalculateCharges(true);
             auto* m = new DipoleMomentMonitor(s.ethanol);
             s.e[2]->SetPartialCharge(-0.75);   // a computed charge recomputed on reading would undo this
             return m;
         }, PropertyMonitorFields},
        {"pi-cation", [](Scene& s) -> TreeNode* { return new PiCationMonitor(s.Root(), s.Of({s.e[0]})); }, PropertyMonitorFields},
        {"tether with a moved end", [](Scene& s) -> TreeNode* {
             auto* m = new TupleMonitor(s.Root(), s.Of({s.p[1], s.e[0], s.e[1]}));
             m->SetDisplayLines(true);
             // The ethanol atoms move while the peptide atom stays, so the distances change and
             // the targets do not. A reader that set the targets anew from the current positions
             // would lose the difference.
             for (Atom* a : s.e) a->Translate({0.5, 0.25, 0});   // the targets stay those of the tether's making
             return m;
         }, PropertyMonitorFields},
        {"protein tether", [](Scene& s) -> TreeNode* {
             auto* m = new ProteinTetherMonitor(s.Root(), s.Of({s.p[1], s.e[0]}));
             m->SetDisplayLines(true);
             // A shift along z, again after the tether was made, so here too the stored targets no
             // longer equal the distances.
             for (Atom* a : s.e) a->Translate({0, 0, 1});
             return m;
         }, PropertyMonitorFields},
        {"rotatable bond", [](Scene& s) -> TreeNode* { return new RotatableBondMonitor(s.Root(), s.p[0], s.p[1], s.p[2], s.p[3]); },
         PropertyMonitorFields},
        // Points, planes, labels, marker atoms.
        {"3D pointer", [](Scene& s) -> TreeNode* {
             auto* c = new PointCursor();
             c->SetParent(s.Root());
             c->SetPointer3dRole();
             c->SetSize(2.5, true);
             c->SetXYZ({1, -2, 3.5});
             return c;
         }, OtherFields},
        {"point object", [](Scene& s) -> TreeNode* {
             auto* p = new PointObject(s.Root());
             p->SetXYZ({0.5, 0.25, -4});
             return p;
         }, OtherFields},
        {"clipping plane", [](Scene& s) -> TreeNode* {
             auto* p = new PlaneObject(s.Root(), 3);
             // Already of unit length, as 0.36 + 0.64 = 1, so scaling it to unit length would
             // leave the direction and size as they are.
             p->SetNormal({0, 0.6, 0.8});
             p->SetXYZ({1, 1, 1});
             return p;
         }, OtherFields},
        {"property label", [](Scene& s) -> TreeNode* {
             // The label shows a property of the atom by name, so the atom gets that property
             // first. The label text then depends on the atom's stored value as well as on the
             // label's own fields.
             s.e[0]->SetProperty("score", 4.5);
             return AnnotationProperty::Create(s.e[0], "score", Common::Color::Red(), true);
         }, OtherFields},
        {"head, tail and R group", [](Scene& s) -> TreeNode* {
             // Three marker atoms are added but just the R group is returned for the field
             // comparison. The other two are covered by the node count and the charge check, and
             // by the test with damaged records.
             new Head(s.ethanol);
             new Tail(s.ethanol);
             auto* r = new RGroup(s.ethanol);
             r->SetXYZ({9, 9, 9});
             return r;
         }, OtherFields},
        // Settings a command takes freely read back as written, however large.
        {"location beyond 10^6", [](Scene& s) -> TreeNode* {
             // The radius 25000000 is exact as a float, so any change in the text comes from
             // storage and not from rounding. A reader that limits radii to a smaller range would
             // fail here.
             OrdCollection out;
             LocationFeature::Create(s.query, s.Of({s.e[2]}), 2.5e7f, out);
             return ModelCast<TreeNode>(out.GetAt(0));
         }, FeatureFields},
        {"point offset behind its start", [](Scene& s) -> TreeNode* {
             // A negative offset as a plain length, printed as "-3000000A". It shows that neither
             // the sign nor the size is restricted on reading.
             return new PointOffsetFeature(s.query, s.Of({s.p[0], s.e[0]}), -3.0e6f, false);
         }, FeatureFields},
    };
    return cases;
}

// Every property of the node, and its class.
std::string Common(const TreeNode& node)
{
    // Properties are listed by name only, in their stored order; their values are not part of this
    // text.
    std::string text = std::string(node.GetCommonName()) + " '" + node.GetLabel().GetString() + "'";
    for (const Property& p : node.GetProperties()) text += " " + std::string(p.name.GetString());
    return text;
}

// Runs each case through a full store and load, then compares the object with the one at the same
// tree position. References are compared as positions, so a link that points to another object of
// the same class is still found.
TEST(StoredKinds, EachKindReadsBackWithItsFields)
{
    for (const KindCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new scene for every case, since some of them move atoms or change charges and would
        // otherwise affect the cases after them.
        Scene scene;
        TreeNode* made = c.make(scene);
        ASSERT_NE(made, nullptr);
        // Taken after the object was made, so that it has a position of its own. The lookup of
        // that position below throws if the case returned a node outside the tree.
        const std::vector<TreeNode*> before = Order(scene.Root());
        std::unordered_map<const Object*, long> posBefore;
        for (size_t i = 0; i < before.size(); ++i) posBefore[before[i]] = long(i);
        long at = posBefore.at(made);

        std::unique_ptr<ChemDoc> read = RoundTrip(scene.doc);
        const std::vector<TreeNode*> after = Order(read->GetTreeRoot());
        // Fatal on purpose: the positions below index the second list as well.
        ASSERT_EQ(after.size(), before.size());
        std::unordered_map<const Object*, long> posAfter;
        for (size_t i = 0; i < after.size(); ++i) posAfter[after[i]] = long(i);
        // Makes a lookup for one of the two maps. The result holds the map by reference, so it
        // must not outlive it. Null and objects that are not in the tree both give -1, which makes
        // a lost link differ from a kept one.
        auto where = [](const std::unordered_map<const Object*, long>& pos) {
            return [&pos](const Object* o) {
                const auto it = pos.find(o);
                return it == pos.end() ? -1L : it->second;
            };
        };
        const TreeNode& copy = *after[size_t(at)];
        // Must hold before the field texts are made, because the field functions cast to the
        // expected class without asking.
        ASSERT_EQ(copy.GetClassType(), made->GetClassType());
        EXPECT_EQ(Common(copy), Common(*made));
        EXPECT_EQ(Items(copy, where(posAfter)), Items(*made, where(posBefore)));
        const std::string expected = c.fields(*made, where(posBefore));
        EXPECT_EQ(c.fields(copy, where(posAfter)), expected);
        // Every atom keeps its charge (a monitor made on reading computes none).
        for (size_t i = 0; i < before.size(); ++i)
            if (const auto* atom = ModelCast<Atom>(before[i])) {
                // An exact comparison without tolerance: charges are to be kept as stored, and a
                // recalculation would hardly hit the same value.
                EXPECT_EQ(static_cast<const Atom*>(after[i])->GetPartialCharge(), atom->GetPartialCharge());
            }
    }
}

// The fields measured above are not the constructors' defaults: a reader that dropped them
// would be caught.
TEST(StoredKinds, TheCasesHoldFieldsOtherThanTheDefaults)
{
    Scene scene;
    // Indices count from 0 in the table. The name check on the next line makes a wrong index
    // visible when a row has been inserted further up.
    auto* tether = static_cast<TupleMonitor*>(Cases()[27].make(scene));
    ASSERT_EQ(std::string(Cases()[27].name), "tether with a moved end");
    // The ethanol was moved after the tether was made, so target and distance differ. Were they
    // equal, a reader could replace one by the other unnoticed.
    EXPECT_NE(tether->GetTarget(1), tether->GetDistance(1));
    auto* plane = static_cast<PlaneFeature*>(Cases()[3].make(scene));
    EXPECT_TRUE(plane->IsFromVector());
    auto* point = static_cast<PointFeature*>(Cases()[0].make(scene));
    EXPECT_TRUE(point->IsAlongNormal());
}

// ---------------------------------------------------------------- damaged records

// The forest of every case at once.
struct Forest {
    // All cases share this one scene, so later ones see atoms that earlier ones have moved. That
    // does no harm here, as the tests look at how records are read and not at exact values.
    Scene scene;
    std::string bytes;
    Forest()
    {
        for (const KindCase& c : Cases()) c.make(scene);
        std::vector<const TreeNode*> tops;
        // Just the direct children of the root are listed; everything deeper is written along with
        // them.
        for (const TreeNode* child : scene.Root()->GetChildren()) tops.push_back(child);
        // A constructor cannot use the ASSERT macros of googletest, because they return from the
        // function, so this check is not fatal. The test that uses the forest reads it once
        // undamaged before going on.
        EXPECT_TRUE(OstrelDatabase::NodeArchive::Write(tops, bytes, {}));
    }
};

using ArchiveTest::ReadForest;
using ArchiveTest::Record;
using ArchiveTest::Records;

// Compares the whole name, so a class whose name merely begins like one in the list is not taken.
// AcceptorFeature is absent and therefore skipped by the damage test.
bool IsNewKind(const std::string& name)
{
    static const std::vector<std::string> kinds = {
        "PointFeature", "CentroidFeature", "VectorFeature", "PlaneFeature", "DistanceFeature", "AngleFeature",
        "DihedralFeature", "LocationFeature", "ExclusionFeature", "PointOffsetFeature", "LineFeature", "QueryAtom",
        "QueryBond", "BumpMonitor", "HBondMonitor", "NeighborMonitor", "CAlphaMonitor", "CentroidMonitor",
        "ChiralityMonitor", "HydrophobicMomentsMonitor", "StructureMonitor", "DipoleMomentMonitor", "PiCationMonitor",
        "TupleMonitor", "ProteinTetherMonitor", "RotatableBondMonitor", "PointCursor", "PointObject", "PlaneObject",
        "AnnotationProperty", "Head", "Tail", "RGroup"};
    for (const std::string& k : kinds)
        if (k == name) return true;
    return false;
}

// Each record of a new kind cut at every byte (its frame shortened to match) fails with a
// message and makes nothing; every word of it set to a huge count never crashes.
TEST(StoredKinds, CutRecordsFailCleanly)
{
    Forest forest;
    CString error;
    // Shows that the bytes are valid before any are damaged, so later failures come from the
    // damage.
    ASSERT_TRUE(ReadForest(forest.bytes, error)) << error;
    size_t cases = 0, kinds = 0;
    for (const Record& record : Records(forest.bytes)) {
        if (!IsNewKind(record.className)) continue;
        ++kinds;
        cases += ArchiveTest::CheckDamagedRecord(forest.bytes, record, 1);
    }
    // Counts records, and a class that several cases make is counted each time. The bound is the
    // number of names in the list above.
    EXPECT_GE(kinds, 33u);
    EXPECT_GT(cases, 1000u);
}

// Counts and numbers the reader refuses: a tether whose target count is not its item count, a
// huge target count, a feature radius that is not finite.
TEST(StoredKinds, BadCountsAndNumbersAreRefused)
{
    Scene scene;
    // Two items, so the stored target count is 2 and can be forged to a value on either side.
    auto* tether = new TupleMonitor(scene.Root(), scene.Of({scene.p[1], scene.e[0]}));
    std::string bytes;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({tether}, bytes, {}));
    // The record ends with: lines u8, count u32, then per item (u8, f64).
    const size_t countAt = bytes.size() - 2 * 9 - 4;
    uint32_t count = 0;
    std::memcpy(&count, &bytes[countAt], 4);
    // Confirms the layout before anything is overwritten. If the tether gains a field at its end,
    // this fails first instead of the test damaging some other field.
    ASSERT_EQ(count, 2u);
    // One too few, one too many, and a huge value that has to be refused before memory is set
    // aside for it.
    for (uint32_t forged : {1u, 3u, 0x7FFFFFFFu}) {
        std::string bad = bytes;
        std::memcpy(&bad[countAt], &forged, 4);
        CString error;
        EXPECT_FALSE(ReadForest(bad, error));
        // The message must name the tether, which shows that its own check refused the count and
        // not some later error.
        EXPECT_NE(std::string(error.GetString()).find("tether"), std::string::npos) << error;
    }
    // A target that is not finite is written as none; a forged one is refused.
    std::string nan = bytes;
    const double value = std::nan("");
    // The last item fills the final 9 bytes: first the byte that says a target is present, then
    // the number. It is set to 1 so that the reader goes on to take the number.
    nan[bytes.size() - 9] = 1;
    std::memcpy(&nan[bytes.size() - 8], &value, 8);
    CString error;
    EXPECT_FALSE(ReadForest(nan, error));

    auto* feature = CentroidFeature::Create(scene.query, scene.Of({scene.p[0], scene.e[0]}));
    // The setter and the writer both let this value through, so the refusal has to come from the
    // reader.
    feature->SetRadius(std::nan(""));
    std::string radius;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({scene.query}, radius, {}));
    EXPECT_FALSE(ReadForest(radius, error));
    EXPECT_NE(std::string(error.GetString()).find("feature"), std::string::npos) << error;
}

// A feature record of the five early kinds that ends after its items (written before the
// features' own fields were stored) reads with the default radius and direction.
TEST(StoredKinds, EarlyFeatureRecordsWithoutTheirFieldsStillRead)
{
    Scene scene;
    QueryOp* op = QueryTools::AddOperator(scene.query);
    AcceptorFeature* acceptor = AcceptorFeature::Create(op, scene.Of({scene.e[0], scene.e[1], scene.e[2]}), false);
    ASSERT_NE(acceptor, nullptr);
    // Radius 0.5 and a non-directional acceptor both differ from what the shortened record should
    // give, 1.0 and directional. Values left over from the full record could not pass for the
    // defaults.
    acceptor->SetRadius(0.5);
    std::string bytes;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({acceptor}, bytes, {}));
    const std::vector<Record> records = Records(bytes);
    ASSERT_EQ(records.size(), 1u);
    std::string old = bytes.substr(0, bytes.size() - 9);   // radius f64 and flags u8 gone
    // The record states its own length, so it has to shrink by the same 9 bytes: 8 for the radius
    // and 1 for the flags. With the old length it would reach past the end of the data and fail as
    // a cut record instead of reading as an early one.
    const uint32_t shorter = records[0].length - 9;
    std::memcpy(&old[records[0].at], &shorter, 4);
    size_t pos = 0;
    std::vector<std::unique_ptr<TreeNode>> tops;
    CString error;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Read(old, pos, tops, {}, error)) << error;
    ASSERT_EQ(tops.size(), 1u);
    auto* read = ModelCast<AcceptorFeature>(tops[0].get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRadius(), 1.0);
    EXPECT_TRUE(read->IsDirectional());
}

// ---------------------------------------------------------------- paste into a document

std::string Copied(ChemDoc& doc)
{
    CMemFile file;
    {
        // The inner block ends the archive's life before the bytes are fetched. An archive buffers
        // what is written and passes the rest to the file when it closes, so reading the file
        // earlier could miss the end.
        CArchive archive(&file, CArchive::store);
        doc.Serialize(archive);
    }
    return Bytes(file);
}

// Takes the bytes by value because the file is laid over this buffer and needs it writable and
// alive while the command reads. The caller's text stays unchanged and can be pasted again.
bool PasteInto(ChemDoc& doc, std::string bytes)
{
    CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive archive(&file, CArchive::load);
    Veltrane_Commands::CmdPaste paste(&archive);
    return doc.ApplyCommand(paste);
}

// A document keeps one annotation layer and one 3D pointer: pasting a document that holds its
// own puts the pasted shapes into the layer there and leaves the pasted cursor without the role.
TEST(StoredKinds, PastedLayerJoinsTheOneThereAndThePointerKeepsOneRole)
{
    // Gives a document one line in its layer and one pointer. The start x of the line tells later
    // where it came from: 1 for the source, 2 for the target.
    auto decorate = [](ChemDoc& doc, double x) {
        AnnotationAssembly* layer = AnnotationAssembly::GetAnnotationAssembly(doc.GetTreeRoot());
        LineAnnotation::Create(layer, {x, 0}, {3, 4}, Common::Color::Cyan(), 1.5f);
        auto* pointer = new PointCursor();
        pointer->SetParent(doc.GetTreeRoot());
        pointer->SetPointer3dRole();
    };
    ChemDoc source, target;
    decorate(source, 1);
    decorate(target, 2);
    const std::string bytes = Copied(source);
    // Pasted twice, so the second paste meets a target that already holds pasted shapes and a
    // pasted cursor, not just its own.
    ASSERT_TRUE(PasteInto(target, bytes));
    ASSERT_TRUE(PasteInto(target, bytes));
    TreeRoot* root = target.GetTreeRoot();
    EXPECT_EQ(root->GetNumChildren(ClassTypes::AnnotationAssembly), 1);
    auto* layer = static_cast<AnnotationAssembly*>(AnnotationAssembly::FindAnnotationAssembly(root));
    // One line of the target's own and one from each paste.
    ASSERT_EQ(layer->GetNumChildren(), 3);
    // The target's line keeps the first place and pasted ones are added behind it, so a paste does
    // not reorder what was there.
    EXPECT_EQ(static_cast<LineAnnotation*>(layer->GetChild(0))->GetXY().x, 2.0);
    EXPECT_EQ(static_cast<LineAnnotation*>(layer->GetChild(1))->GetXY().x, 1.0);
    EXPECT_TRUE(layer->GetChild(2)->IsSelected());
    int roles = 0, cursors = 0;
    for (PointCursor* cursor : Descendants<PointCursor>(root)) {
        CString role;
        int index = 0;
        ++cursors;
        // A true result adds 1, so this counts the cursors that hold a role while the line above
        // counts all of them.
        roles += cursor->GetCursorRole(role, index);
    }
    // The pasted cursors are kept as objects, three in total with the target's own; it is just the
    // role that they lose.
    EXPECT_EQ(cursors, 3);
    EXPECT_EQ(roles, 1);
    // Into an empty document the layer and the pointer come as they are.
    ChemDoc empty;
    ASSERT_TRUE(PasteInto(empty, bytes));
    EXPECT_EQ(empty.GetTreeRoot()->GetNumChildren(ClassTypes::AnnotationAssembly), 1);
    CString role;
    int index = 0;
    // The layer was created before the pointer in the source, and pasting into an empty document
    // keeps that order, so the pointer is the second child.
    ASSERT_NE(ModelCast<PointCursor>(empty.GetTreeRoot()->GetChild(1)), nullptr);
    // With no other pointer in the document there is nothing to conflict with, so this one keeps
    // its role.
    EXPECT_TRUE(static_cast<PointCursor*>(empty.GetTreeRoot()->GetChild(1))->GetCursorRole(role, index));
    EXPECT_EQ(role, PointCursor::Pointer3dRoleName);
}

} // namespace
