// 2D interaction diagrams: the RDKit depiction, fitting the view to diagram objects, and the
// five diagram display styles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/CmdDelete.h"
#include "document/CmdFitView.h"
#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/drawing/TwoDView.h"
#include "platform/model/molecules/Element.h"
#include "styles/CmdDisplayStyle2d.h"
#include "styles/CmdDisplayStyleAtom.h"

using namespace Veltrane;
using Common::Color;
using Geometry::Point2d;
using Geometry::Point3d;
using namespace Veltrane_Commands;

namespace {

// T needs a classType and must derive from Object. The cast relies on the iterator handing out
// only objects of that class. The vector is a snapshot: deleting objects from the tree leaves
// stale pointers in it.
template <class T> std::vector<T*> All(const Object* under)
{
    std::vector<T*> found;
    DescendentIterator it(under, T::classType);
    while (Object* o = it.GetNext()) found.push_back(static_cast<T*>(o));
    return found;
}

// The second argument is the atomic number, 8 for oxygen and 6 for carbon. The new atom belongs to
// the molecule it is created under.
Atom3d* AddAtom(Molecule* m, int z, const char* label, const Point3d& at)
{
    auto* atom = new Atom3d(m, z);
    atom->SetLabel(label);
    atom->SetXYZ(at);
    return atom;
}

// The tripeptide (ALA, GLY, SER) and a three-atom ligand placed so that its oxygen makes a
// hydrogen bond with ALA O (2.8 A), an aromatic carbon a pi contact with SER OG (3.5 A, both
// marked aromatic) and a carbon a plain contact with GLY CA (3.9 A).
struct Site {
    // The pointers below lead into this document's tree and are valid only as long as it is. A
    // deleted object leaves its pointer behind, so a test must not use it afterwards.
    ChemDoc doc;
    Molecule* ligand = nullptr;
    Atom3d* l1 = nullptr;
    Atom3d* l2 = nullptr;
    Atom3d* l3 = nullptr;
    TwoDView* view = nullptr;

    Site()
    {
        Molecule* receptor = Fixtures::AddTripeptide(doc);
        // A pi contact needs the aromatic mark on both partners. This marks the receptor's side,
        // and the C2 atom of the ligand is marked further down.
        Fixtures::FindAtom(receptor, "OG")->SetAromatic(true);
        ligand = new Molecule(doc.GetTreeRoot());
        ligand->SetLabel("Ligand");
        l1 = AddAtom(ligand, 8, "O1", {1.3, 2.4, 2.8});
        l3 = AddAtom(ligand, 6, "C3", {5.26, 0.0, 3.9});
        l2 = AddAtom(ligand, 6, "C2", {9.06, -0.5, 6.4});
        l2->SetAromatic(true);
        // The bonds form the chain O1, C3, C2, so the ligand is one connected molecule even though
        // the atoms are created to suit the contacts.
        l1->MakeBond(l3);
        l3->MakeBond(l2);
        // The view comes last because creating it works out the contacts. Atoms, positions and
        // aromatic marks have to be final by then.
        view = TwoDView::Create(doc.GetTreeRoot(), ligand);
    }
    // Gives the first residue with that label in tree order, or null. Callers use the result
    // unchecked, so ask only for ALA, GLY or SER.
    Residue* ResidueNamed(const char* name) const
    {
        for (Residue* r : All<Residue>(doc.GetTreeRoot()))
            if (r->GetLabel() == name) return r;
        return nullptr;
    }
};

} // namespace

TEST(TwoDView, BenzeneRingAtomsLieOnACircleAsRDKitDepictsIt)
{
    ChemDoc doc;
    Molecule* benzene = Fixtures::AddBenzene(doc);
    TwoDView* view = TwoDView::Create(doc.GetTreeRoot(), benzene);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLabel(), "2D Benzene");
    std::vector<Point2d> ring;
    for (ProxyAtom* proxy : All<ProxyAtom>(view)) {
        // A 2D atom refers to its 3D atom through an item that is looked up in the tree, and the
        // lookup gives null when the atom is not found there.
        auto* atom = static_cast<Atom*>(proxy->GetItem().GetObjectA(doc.GetTreeRoot()));
        ASSERT_NE(atom, nullptr);
        // Hydrogens are drawn as well but lie outside the ring, so only the six carbons go into
        // the circle check.
        if (atom->GetElementType() == 6) ring.push_back(proxy->GetXY());
    }
    ASSERT_EQ(ring.size(), 6u);
    Point2d centre;
    for (const Point2d& p : ring) centre += p;
    centre = centre / 6.0;
    const double first = (ring[0] - centre).Length();
    // In a regular hexagon the radius equals the side, so about 1.5 is expected. The lower bound
    // rules out a collapsed drawing, in which equal distances would prove nothing.
    EXPECT_GT(first, 1.0);
    for (const Point2d& p : ring) EXPECT_NEAR((p - centre).Length(), first, 0.01 * first);
    // One 2D bond per bond of the molecule, its ends on its atoms.
    const auto bonds = All<ProxyBond>(view);
    // Six bonds in the ring and six to hydrogens make twelve.
    EXPECT_EQ(bonds.size(), 12u);
    Point2d a, b;
    ASSERT_TRUE(bonds[0]->GetEnds(a, b));
    EXPECT_NEAR((a - b).Length(), 1.5, 0.05);  // RDKit's depiction bond length
    // The document holds nothing but the benzene, so there are no surrounding residues to draw.
    EXPECT_TRUE(All<ProxyResidue>(view).empty());
}

TEST(TwoDView, RefusesWhatItCannotDraw)
{
    ChemDoc doc, other;
    // This molecule has atoms but lives in another document's tree, so it must be refused for its
    // place and not for its content. The empty one below is in the right tree but has no atoms.
    Molecule* elsewhere = Fixtures::AddWater(other);
    auto* empty = new Molecule(doc.GetTreeRoot());
    EXPECT_EQ(TwoDView::Create(doc.GetTreeRoot(), nullptr), nullptr);
    EXPECT_EQ(TwoDView::Create(doc.GetTreeRoot(), empty), nullptr);
    EXPECT_EQ(TwoDView::Create(doc.GetTreeRoot(), elsewhere), nullptr);
    // A refusal must also leave nothing behind, so the tree is searched for a half-made view.
    EXPECT_TRUE(All<TwoDView>(doc.GetTreeRoot()).empty());
}

TEST(TwoDView, FitViewWithOnlyDiagramObjectsSelectedMovesThemAsForAnyFlatObject)
{
    ChemDoc doc;
    Molecule* benzene = Fixtures::AddBenzene(doc, {5, 5, 5});
    TwoDView* view = TwoDView::Create(doc.GetTreeRoot(), benzene);
    ASSERT_NE(view, nullptr);
    const auto atoms = All<ProxyAtom>(view);
    // Shift the drawing away from the origin, then select three of its atoms.
    for (Geometric2d* flat : All<Geometric2d>(view)) flat->Translate(10.0, -4.0);
    // The bounds start at opposite extremes, so the first selected atom sets both of them.
    Point2d low(1e9, 1e9), high(-1e9, -1e9);
    for (int i = 0; i < 3; ++i) {
        atoms[size_t(i)]->Select(false);
        const Point2d p = atoms[size_t(i)]->GetXY();
        low = Point2d(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Point2d(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    // The shift moves the centre of the selected atoms' box to the origin. If their x values ran
    // from 9 to 11, it would be (9 + 11) * -0.5 = -10.
    const Point2d shift = (low + high) * -0.5;
    std::vector<Point2d> before;
    // Positions are recorded for the whole drawing and not just for the three selected atoms,
    // because the command must move the diagram as one piece.
    for (Geometric2d* flat : All<Geometric2d>(view)) before.push_back(flat->GetXY());
    const Geometry::Matrix4x4 matrix = doc.GetMatrix();

    CmdFitView fit;
    ASSERT_TRUE(doc.ApplyCommand(fit));
    const auto after = All<Geometric2d>(view);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i]->GetXY().x, before[i].x + shift.x, 1e-9);
        EXPECT_NEAR(after[i]->GetXY().y, before[i].y + shift.y, 1e-9);
    }
    EXPECT_EQ(doc.GetMatrix(), matrix);  // the 3D view stays where it was
}

TEST(TwoDView, EnvironmentResiduesAndTheirClosestContacts)
{
    Site site;
    ASSERT_NE(site.view, nullptr);
    OrdCollection residues, interactions, viewable, pi;
    site.view->GetEnvironmentObjects(residues, TwoDView::EnvironmentAll);
    site.view->GetInteractions(interactions, TwoDView::EnvironmentAll);
    site.view->GetInteractions(viewable, TwoDView::EnvironmentViewable);
    site.view->GetInteractionComponents(pi, TwoDView::EnvironmentAll);
    // The components come in several kinds. The filter removes everything but pi bonds from the
    // collection itself, so the size checked later counts pi bonds alone.
    pi.ApplyFilter(ObservedPiBond::classType);
    EXPECT_EQ(residues.GetSize(), 3);
    ASSERT_EQ(interactions.GetSize(), 3);
    // All three contacts are recorded but one is not shown: the plain contact with GLY is of a
    // kind that cannot be viewed.
    EXPECT_EQ(viewable.GetSize(), 2);
    ASSERT_EQ(pi.GetSize(), 1);
    for (Object* object : interactions) {
        auto* interaction = static_cast<Interaction*>(object);
        // Object A of an interaction is the residue and object B the ligand's atom, as the check
        // against O1 confirms. Code that colours residues relies on this order.
        const CString residue = interaction->GetObjectA()->GetLabel();
        if (residue == "ALA") {
            EXPECT_EQ(interaction->GetKind(), Interaction::HydrogenBond);
            EXPECT_NEAR(interaction->GetDistance(), 2.8, 1e-9);
            EXPECT_EQ(interaction->GetObjectB(), site.l1);
        } else if (residue == "SER") {
            EXPECT_TRUE(interaction->IsA(ObservedPiBond::classType));
            EXPECT_NEAR(interaction->GetDistance(), 3.5, 1e-9);
        } else {
            EXPECT_EQ(residue, "GLY");
            EXPECT_EQ(interaction->GetKind(), Interaction::Contact);
            EXPECT_FALSE(site.view->FindProxy<ProxyInteraction>(interaction)->IsViewableType());
        }
    }
    // A deleted item drops out; its proxy is not handed out again.
    Residue* gly = site.ResidueNamed("GLY");
    CmdDelete remove(gly);
    ASSERT_TRUE(site.doc.ApplyCommand(remove));
    OrdCollection left;
    site.view->GetEnvironmentObjects(left, TwoDView::EnvironmentAll);
    // The view is not rebuilt after the deletion. Its list must leave out the lost residue by
    // itself and return the two that remain.
    EXPECT_EQ(left.GetSize(), 2);
}

TEST(CmdDisplayStyle2d, FactoriesGiveNull)
{
    // An empty text, a single word and a text with numbers all give null, so callers of these
    // factories must be ready for no command.
    for (const char* text : {"", "Ball", "anything 1 2 3"}) {
        EXPECT_EQ(CmdDisplayStyle2dAtom::Create(text), nullptr);
        EXPECT_EQ(CmdDisplayStyle2dInteraction::Create(text), nullptr);
        EXPECT_EQ(CmdDisplayStyle2dPiBond::Create(text), nullptr);
        EXPECT_EQ(CmdDisplayStyle2dResidue::Create(text), nullptr);
        EXPECT_EQ(CmdDisplayStyle2dView::Create(text), nullptr);
    }
}

TEST(CmdDisplayStyle2d, AtomStyleChangesSelectedTargetsButSchemeOneRecoloursAllByElement)
{
    Site site;
    site.l1->Select(false);
    site.l3->Select(false);
    // A stick radius of 0 means not given, so the default stick radius stays as it was. The ball
    // size 0.5 is given, and the final true also makes it the new default.
    CmdDisplayStyle2dAtom style(*site.view, ProxyAtom::StyleBall, 0.0f, 0.5f, true);
    style.SetDiagramColorScheme(1);
    const float stickDefault = ProxyAtom::GetStickRadiusDefault();
    ASSERT_TRUE(style.IsSuitable(&site.doc));
    ASSERT_TRUE(site.doc.ApplyCommand(style));
    for (Atom3d* atom : {site.l1, site.l2, site.l3}) {
        const ProxyAtom* proxy = site.view->FindProxy<ProxyAtom>(atom);
        // C2 is the one atom not selected. It keeps its style and ball size, yet the colour check
        // below holds for it too, because the scheme is applied to the whole diagram.
        const bool changed = atom != site.l2;
        EXPECT_EQ(proxy->GetDisplayStyle() == ProxyAtom::StyleBall, changed) << atom->GetLabel();
        EXPECT_EQ(proxy->GetBallSize() == 0.5f, changed) << atom->GetLabel();
        EXPECT_EQ(proxy->GetColor(), atom->GetElement()->GetColor()) << atom->GetLabel();
    }
    EXPECT_EQ(ProxyAtom::GetBallSizeDefault(), 0.5f);
    EXPECT_EQ(ProxyAtom::GetStickRadiusDefault(), stickDefault);
    // The default is static and would leak into later tests, so it is set back by hand.
    ProxyAtom::SetBallSizeDefault(0.4f);
    // The 3D atoms are untouched.
    EXPECT_EQ(site.l2->GetDisplayStyle(), Atom3d(nullptr).GetDisplayStyle());
}

TEST(CmdDisplayStyle2d, ColourAppliesOnlyWithTheCustomScheme)
{
    Site site;
    CmdDisplayStyle2dAtom style(*site.view);
    style.SetColor(Color::Red());
    ASSERT_TRUE(site.doc.ApplyCommand(style));
    // A colour alone has no effect while no diagram scheme is chosen. Scheme 0 below is what makes
    // the same command use it.
    EXPECT_NE(site.view->FindProxy<ProxyAtom>(site.l1)->GetColor(), Color::Red());
    style.SetDiagramColorScheme(0);
    ASSERT_TRUE(site.doc.ApplyCommand(style));
    // Nothing is selected here, and in that case the style applies to all the ligand's atoms.
    for (Atom3d* atom : {site.l1, site.l2, site.l3})
        EXPECT_EQ(site.view->FindProxy<ProxyAtom>(atom)->GetColor(), Color::Red());
}

TEST(CmdDisplayStyle2d, InteractionStylesReadBackAsTheirUnionAndSkipUnviewableOnes)
{
    Site site;
    OrdCollection interactions;
    site.view->GetInteractions(interactions, TwoDView::EnvironmentAll);
    std::vector<ProxyInteraction*> viewable;
    ProxyInteraction* contact = nullptr;
    for (Object* o : interactions) {
        ProxyInteraction* proxy = site.view->FindProxy<ProxyInteraction>(o);
        (proxy->IsViewableType() ? viewable.push_back(proxy) : void(contact = proxy));
    }
    ASSERT_EQ(viewable.size(), 2u);
    ASSERT_NE(contact, nullptr);
    viewable[0]->SetDisplayStyle(1);
    viewable[1]->SetDisplayStyle(2);
    // The contact gets a bit of its own, so it would show if it were counted.
    contact->SetDisplayStyle(4);
    CmdDisplayStyle2dInteraction read(*site.view);
    read.SetInitialValues(site.doc.GetTreeRoot());
    EXPECT_TRUE(read.IsStyleDefined());
    // The two viewable styles combine as 1 | 2 = 3. With the contact's 4 the result would be 7, so
    // what cannot be viewed is left out of the union, although the object count still includes it.
    EXPECT_EQ(read.GetStyle(), 3);
    EXPECT_EQ(read.GetObjectCount(), 3);

    CmdDisplayStyle2dInteraction style(*site.view, 2, true);
    style.SetShowLength(true);
    style.SetDiagramColorScheme(1);
    ASSERT_TRUE(site.doc.ApplyCommand(style));
    for (ProxyInteraction* proxy : viewable) {
        EXPECT_EQ(proxy->GetDisplayStyle(), 2);
        EXPECT_TRUE(proxy->GetShowLength());
        EXPECT_EQ(proxy->GetColorScheme(), 1u);
    }
    // The contact is skipped by the style pass and keeps 4 and its hidden length. Colour is a
    // separate pass with a wider reach.
    EXPECT_EQ(contact->GetDisplayStyle(), 4);
    EXPECT_FALSE(contact->GetShowLength());
    // The scheme pass colours every interaction, the contact too.
    for (Object* o : interactions)
        EXPECT_EQ(site.view->FindProxy<ProxyInteraction>(o)->GetColor(),
                  GetInteractionColor(*static_cast<Interaction*>(o)));
}

TEST(CmdDisplayStyle2d, PiBondStyleChangesOnlyPiBondsAndSucceedsWithoutThem)
{
    Site site;
    CmdDisplayStyle2dPiBond style(*site.view, 2, true);
    style.SetShowLength(true);
    ASSERT_TRUE(site.doc.ApplyCommand(style));
    int styled = 0;
    for (ProxyInteraction* proxy : All<ProxyInteraction>(site.view)) {
        const bool pi = proxy->IsA(ProxyPiBond::classType);
        EXPECT_EQ(proxy->GetShowLength(), pi);
        // The condition adds 0 or 1, so the sum counts the pi bonds that really took style 2.
        styled += pi && proxy->GetDisplayStyle() == 2;
    }
    EXPECT_EQ(styled, 1);

    // Without pi bonds (the aromatic marks gone): suitable, true, nothing changes.
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    auto* ligand = new Molecule(doc.GetTreeRoot());
    // The oxygen alone is enough to give the view a ligand, and with no aromatic atom there can be
    // no pi bond.
    AddAtom(ligand, 8, "O1", {1.3, 2.4, 2.8});
    TwoDView* plain = TwoDView::Create(doc.GetTreeRoot(), ligand);
    ASSERT_NE(plain, nullptr);
    CmdDisplayStyle2dPiBond none(*plain, 2, true);
    EXPECT_TRUE(none.IsSuitable(&doc));
    EXPECT_TRUE(doc.ApplyCommand(none));
    for (ProxyInteraction* proxy : All<ProxyInteraction>(plain)) EXPECT_EQ(proxy->GetDisplayStyle(), 1);
}

TEST(CmdDisplayStyle2d, ResidueStyleRadiusDefaultsAndColoursByInteraction)
{
    Site site;
    const float radiusDefault = ProxyResidue::GetDisplayRadiusDefault();
    // A radius of 0 leaves the radius undefined. Even with the final true there is then nothing to
    // store, so neither the default nor the drawn residues change.
    CmdDisplayStyle2dResidue noRadius(*site.view, 1, 0.0, true);
    EXPECT_FALSE(noRadius.IsDisplayRadiusDefined());
    ASSERT_TRUE(site.doc.ApplyCommand(noRadius));
    EXPECT_EQ(ProxyResidue::GetDisplayRadiusDefault(), radiusDefault);
    for (ProxyResidue* proxy : All<ProxyResidue>(site.view)) EXPECT_EQ(proxy->GetDisplayRadius(), radiusDefault);

    site.ResidueNamed("SER")->Select(false);
    // With a final false the radius of 1.5 goes to the selected residue alone and the default for
    // new residues stays.
    CmdDisplayStyle2dResidue style(*site.view, 2, 1.5, false);
    style.SetPlateWidth(3.0f);
    style.SetDiagramColorScheme(1);
    ASSERT_TRUE(site.doc.ApplyCommand(style));
    EXPECT_EQ(ProxyResidue::GetDisplayRadiusDefault(), radiusDefault);
    OrdCollection interactions;
    site.view->GetInteractions(interactions, TwoDView::EnvironmentAll);
    for (Object* o : interactions) {
        auto* interaction = static_cast<Interaction*>(o);
        const ProxyResidue* proxy = site.view->FindProxy<ProxyResidue>(interaction->GetObjectA());
        const bool selected = interaction->GetObjectA()->GetLabel() == "SER";
        // Exact comparison works here because 1.5 and 3.0 have exact binary forms. Only SER is
        // selected, while the colour check covers all three residues.
        EXPECT_EQ(proxy->GetDisplayRadius() == 1.5, selected);
        EXPECT_EQ(proxy->GetPlateWidth() == 3.0f, selected);
        EXPECT_EQ(proxy->GetColor(), GetResidueColor(*interaction));
    }
    EXPECT_FALSE(CmdDisplayStyle2dResidue::ValidateDisplayRadius(2.5));
    // NaN compares false with everything, so a test written only as "too small or too large" would
    // let it through. It has to be rejected like any value out of range.
    EXPECT_FALSE(CmdDisplayStyle2dResidue::ValidateDisplayRadius(std::nan("")));
    EXPECT_TRUE(CmdDisplayStyle2dResidue::ValidateDisplayRadius(0.1));
}

TEST(CmdDisplayStyle2d, ViewStyleChangesFaceButKeepsTheFontSize)
{
    Site site;
    // This is a reference to the view's own properties, so the checks below see what the command
    // wrote.
    View2dProperties& properties = site.view->GetView2dProperties();
    // The size and weight are set before the style runs. They differ from what a bare face name
    // carries, so losing them would show.
    properties.SetResidueFont(Common::Font(L"Arial", 18.0, true));
    CmdDisplayStyle2dView style(*site.view, true);
    style.SetResidueFontFace(L"Courier New");
    ASSERT_TRUE(site.doc.ApplyCommand(style));
    EXPECT_EQ(properties.GetResidueFont(), Common::Font(L"Courier New", 18.0, true));
    // Only the residue face was given, so the interaction font and the background must keep their
    // defaults.
    EXPECT_EQ(properties.GetInteractionFont(), Common::Font::DefaultFont());
    EXPECT_EQ(properties.GetBgColor(), Color::White());

    CmdDisplayStyle2dView read(*site.view, true);
    read.SetInitialValues(site.doc.GetTreeRoot());
    EXPECT_TRUE(read.IsColorDefined());
    EXPECT_EQ(read.GetResidueFontFace(), L"Courier New");
    EXPECT_TRUE(read.IsInteractionFontScaleDefined());
}

TEST(CmdDisplayStyle2d, AddedStylesRunOnlyAfterTheAtomStyle)
{
    Site site;
    // This atom belongs to the 3D model and not to the diagram. Its style tells whether the added
    // command ran.
    Atom* ala = Fixtures::FindAtom(site.doc.GetTreeRoot(), "CA");
    ASSERT_NE(ala, nullptr);
    CmdDisplayStyleAtom added;
    added.SetStyle(Atom::StyleCPK);
    CmdDisplayStyle2dResidue residue(*site.view, 2, 0.0, true);
    ASSERT_TRUE(residue.AddDisplayStyleCommand(&added));
    // Running a copy also covers Copy: carrying an added command along must not make the residue
    // style start to run it.
    std::unique_ptr<Command> copy(residue.Copy());
    ASSERT_TRUE(site.doc.ApplyCommand(*copy));
    EXPECT_NE(ala->GetDisplayStyle(), Atom::StyleCPK);

    CmdDisplayStyle2dAtom atoms(*site.view);
    // The same added command now goes to the atom style, which does run it, so the difference lies
    // in the style and not in the command.
    ASSERT_TRUE(atoms.AddDisplayStyleCommand(&added));
    ASSERT_TRUE(site.doc.ApplyCommand(atoms));
    EXPECT_EQ(ala->GetDisplayStyle(), Atom::StyleCPK);
}

TEST(CmdDisplayStyle2d, ViewLeftTheTreeNotSuitable)
{
    Site site;
    CmdDisplayStyle2dView style(*site.view, true);
    CmdDisplayStyle2dAtom atoms(*site.view);
    // The styles are made and found suitable while the view is still in the tree. The later
    // refusals therefore come from the deletion alone.
    ASSERT_TRUE(style.IsSuitable(&site.doc));
    CmdDelete remove(site.view);
    ASSERT_TRUE(site.doc.ApplyCommand(remove));
    EXPECT_FALSE(style.IsSuitable(&site.doc));
    EXPECT_FALSE(style.Do(&site.doc));
    // Execute is called directly, past IsSuitable and Do, so it has to find out for itself that
    // the view is gone.
    EXPECT_FALSE(atoms.Execute(&site.doc));
    ChemDoc other;
    // A view belongs to one document. Any other document, or none at all, makes the style
    // unsuitable.
    EXPECT_FALSE(atoms.IsSuitable(&other));
    EXPECT_FALSE(atoms.IsSuitable(nullptr));
}
