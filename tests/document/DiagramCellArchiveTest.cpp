// The stored form keeps 2D interaction diagrams (the view, its proxies and interactions) and
// crystal cells (geometry, space group, build record and the symmetry images of a build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fixtures/CrystalFixtures.h"
#include "fixtures/Fixtures.h"
#include "tests/document/ArchiveTestSupport.h"
#include "platform/database/NodeArchive.h"
#include "platform/mfc/Archive.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/drawing/TwoDView.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;

namespace {

using ArchiveTest::Positions;
using ArchiveTest::RoundTrip;

// Six fixed decimals, so 0.25 prints as "0.250000" and values that differ only below that
// precision compare as equal. The settings chosen in AddDiagram all survive this rounding
// unchanged.
std::string N(double v) { return std::to_string(v); }
std::string C(const Common::Color& c)
{
    return std::to_string(c.GetRedByte()) + "/" + std::to_string(c.GetGreenByte()) + "/" +
           std::to_string(c.GetBlueByte()) + "/" + std::to_string(c.GetAlphaByte());
}
// Bold and italic add a word only when set, so a lost style makes the text shorter and the
// comparison fails. The face is copied element by element with no encoding step; the result is
// meant for comparing, not for display.
std::string F(const Common::Font& f)
{
    return std::string(f.GetFace().begin(), f.GetFace().end()) + " " + N(f.GetSize()) + (f.IsBold() ? " bold" : "") +
           (f.IsItalic() ? " italic" : "");
}
// Keeps the order of the collection, so the same objects listed in another order count as a
// difference.
std::string List(const BaseCollection& c, const Positions& where)
{
    std::string text;
    for (int i = 0; i < c.GetSize(); ++i) text += " " + std::to_string(where(c.GetAt(i)));
    return text;
}

// Every diagram field of a node, references by tree position.
std::string DiagramFields(const TreeNode& node, const Positions& where)
{
    // Each cast below adds its part only when the node is of that class, so a node that matches
    // several classes collects several parts. The class name comes first and tells apart nodes
    // that have no fields here.
    std::string text = node.GetCommonName();
    // Items are held as references that need a root to resolve. The node's own root is used, so a
    // copy is looked up in the document it was read into.
    const TreeRoot* root = node.GetRoot();
    if (const auto* g = ModelCast<Geometric2d>(&node)) text += " at " + N(g->GetXY().x) + "," + N(g->GetXY().y);
    if (const auto* p = ModelCast<ProxyObject>(&node))
        text += " item " + std::to_string(where(p->GetItem().GetObjectA(root))) + " scheme " +
                std::to_string(p->GetColorScheme());
    if (const auto* p = ModelCast<ProxyAtom>(&node))
        text += " ball " + N(p->GetBallSize()) + " stick " + N(p->GetStickRadius()) + " sas " +
                std::to_string(p->GetShowSas()) + " " + C(p->GetSasColor());
    if (const auto* p = ModelCast<ProxyResidue>(&node))
        text += " radius " + N(p->GetDisplayRadius()) + " sas " + std::to_string(p->GetShowSas()) + " " +
                C(p->GetSasColor()) + " plate " + N(p->GetPlateHeight()) + "x" + N(p->GetPlateWidth());
    if (const auto* p = ModelCast<ProxyInteraction>(&node))
        text += " viewable " + std::to_string(p->IsViewableType()) + " length " + std::to_string(p->GetShowLength());
    if (const auto* b = ModelCast<ProxyBond>(&node)) {
        Geometry::Point2d first, second;
        // A bond prints both its item and its two atom proxies by position, so a link to the wrong
        // but valid object is still noticed.
        text += " item " + std::to_string(where(b->GetItem().GetObjectA(root))) + " ends " +
                std::to_string(where(b->GetFirstAtom())) + "-" + std::to_string(where(b->GetSecondAtom()));
        // When the ends cannot be worked out, the whole " to " part is left out, which also shows
        // up as a difference between the two texts.
        if (b->GetEnds(first, second)) text += " to " + N(second.x) + "," + N(second.y);
    }
    if (const auto* i = ModelCast<Interaction>(&node))
        text += " " + std::to_string(where(i->GetObjectA())) + "-" + std::to_string(where(i->GetObjectB())) + " kind " +
                std::to_string(i->GetKind()) + " " + N(i->GetDistance());
    if (const auto* v = ModelCast<TwoDView>(&node)) {
        // These lists are asked from the view instead of being read off its children, so they
        // cover what the view can work out after its links are restored. The viewable interactions
        // are listed beside the full set, so a changed type shows even when no interaction was
        // lost.
        OrdCollection atoms, residues, interactions, viewable;
        v->GetAtoms(atoms);
        v->GetEnvironmentObjects(residues, TwoDView::EnvironmentAll);
        v->GetInteractions(interactions, TwoDView::EnvironmentAll);
        v->GetInteractions(viewable, TwoDView::EnvironmentViewable);
        text += " atoms" + List(atoms, where) + " residues" + List(residues, where) + " interactions" +
                List(interactions, where) + " viewable" + List(viewable, where);
        // Goes the other way, from a molecule's object to the proxy that stands for it. This
        // lookup must work in the read document too, not just the link from proxy to item.
        for (int k = 0; k < atoms.GetSize(); ++k)
            text += " proxy " + std::to_string(where(v->FindProxy<ProxyAtom>(atoms.GetAt(k))));
        for (int k = 0; k < residues.GetSize(); ++k)
            text += " proxy " + std::to_string(where(v->FindProxy<ProxyResidue>(residues.GetAt(k))));
        const View2dProperties& p = v->GetView2dProperties();
        text += " " + C(p.GetBgColor()) + " " + F(p.GetResidueFont()) + " " + N(p.GetResidueFontScale()) + " " +
                F(p.GetInteractionFont()) + " " + N(p.GetInteractionFontScale());
    }
    return text;
}

// A diagram of ethanol beside the tripeptide, its settings varied from the defaults.
TwoDView* AddDiagram(ChemDoc& doc)
{
    // The tripeptide is added before the view is made for the ethanol, as the view gets its
    // surroundings from what the document holds. The tests need at least one interaction, so
    // leaving it out or moving the ethanol far away would break them.
    Fixtures::AddTripeptide(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc, {1.5, 3.0, 0});
    TwoDView* view = TwoDView::Create(doc.GetTreeRoot(), ethanol);
    if (!view) return nullptr;
    // A reference, so the setters below change the view itself; a copy here would leave the view
    // with its defaults.
    View2dProperties& p = view->GetView2dProperties();
    p.SetBgColor(Common::Color::FromBytes(1, 2, 3, 200));
    p.SetResidueFont(Common::Font(L"Courier New", 9.5, true, false));
    p.SetResidueFontScale(1.25f);
    p.SetInteractionFont(Common::Font(L"Symbol \u03b1", 14, false, true));
    p.SetInteractionFontScale(0.75f);
    // The same values go to each proxy of a kind. Fields not set here, such as the plate height,
    // keep what the view gave them and are still compared.
    for (TreeNode* child : view->GetChildren()) {
        if (auto* a = ModelCast<ProxyAtom>(child)) {
            a->SetBallSize(0.55f);
            a->SetShowSas(true);
            a->SetSasColor(Common::Color::Red());
            a->SetColorScheme(3);
        }
        if (auto* r = ModelCast<ProxyResidue>(child)) {
            r->SetDisplayRadius(1.75);
            r->SetPlateWidth(2.5f);
        }
        if (auto* i = ModelCast<ProxyInteraction>(child)) i->SetShowLength(true);
    }
    return view;
}

// Matches the two documents by tree position: node i of the original is compared with node i of
// the read one. Pointers differ between the documents, so each side turns its references into
// positions with its own map.
TEST(StoredDiagrams, ViewProxiesAndInteractionsReadBackLinked)
{
    ChemDoc doc;
    TwoDView* view = AddDiagram(doc);
    ASSERT_NE(view, nullptr);
    OrdCollection interactions;
    view->GetInteractions(interactions, TwoDView::EnvironmentAll);
    // Without an interaction and a bond proxy the comparison could pass while testing none of the
    // links it is about.
    ASSERT_GT(interactions.GetSize(), 0);
    ASSERT_GT(view->GetNumChildren(ClassTypes::ProxyBond), 0);

    std::unique_ptr<ChemDoc> read = RoundTrip(doc);
    const Positions before(doc.GetTreeRoot()), after(read->GetTreeRoot());
    // Has to stop the test on failure, since the loop uses one index for both lists.
    ASSERT_EQ(before.nodes.size(), after.nodes.size());
    size_t compared = 0;
    for (size_t i = 0; i < before.nodes.size(); ++i) {
        const TreeNode& x = *before.nodes[i];
        // Keeps the view and everything below it; the second condition is there for the view
        // itself, the first for its descendants.
        if (!x.HasAncestor(ClassTypes::TwoDView) && !x.IsA(ClassTypes::TwoDView)) continue;
        SCOPED_TRACE(std::to_string(i));
        EXPECT_EQ(DiagramFields(*after.nodes[i], after), DiagramFields(x, before));
        ++compared;
    }
    // Guards against a loop that skipped nearly every node and so compared nothing.
    EXPECT_GT(compared, 10u);
}

// A diagram copied without its molecule comes back with its proxies but no links to objects of
// the other document.
TEST(StoredDiagrams, AViewAloneDropsItsOutsideLinks)
{
    ChemDoc doc;
    TwoDView* view = AddDiagram(doc);
    ASSERT_NE(view, nullptr);
    std::string bytes;
    // Only the view is handed over as a top node, so its children are written with it but the
    // molecules its proxies refer to are not.
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({view}, bytes, {}));
    size_t pos = 0;
    std::vector<std::unique_ptr<TreeNode>> tops;
    OstrelDatabase::NodeArchive::ReadOptions options;
    // References to objects that are not among the bytes are then left empty, which the null items
    // below confirm.
    options.resolveOutside = false;
    CString error;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Read(bytes, pos, tops, options, error)) << error;
    ChemDoc other;
    // The vector must give up the node before the other document's tree takes it, or both would
    // delete it.
    tops[0].release()->SetParent(other.GetTreeRoot());
    // The other document is new, so the node just added is its first child.
    auto* copy = ModelCast<TwoDView>(other.GetTreeRoot()->GetChild(0));
    ASSERT_NE(copy, nullptr);
    // The proxies have to survive the loss of their items; dropping a proxy because its link is
    // empty would fail here.
    EXPECT_EQ(copy->GetNumChildren(), view->GetNumChildren());
    OrdCollection atoms, links;
    copy->GetAtoms(atoms);
    // The atoms belong to the ethanol, which stayed behind, so the view has none to list.
    EXPECT_EQ(atoms.GetSize(), 0);
    copy->GetInteractions(links, TwoDView::EnvironmentAll);
    OrdCollection own;
    view->GetInteractions(own, TwoDView::EnvironmentAll);
    EXPECT_EQ(links.GetSize(), own.GetSize());   // the interactions are the view's children
    for (TreeNode* child : copy->GetChildren()) {
        if (auto* proxy = ModelCast<ProxyAtom>(child)) {
            EXPECT_TRUE(proxy->GetItem().IsNull());
        }
        if (auto* bond = ModelCast<ProxyBond>(child)) {
            Geometry::Point2d a, b;
            EXPECT_TRUE(bond->GetEnds(a, b));   // its atom proxies came with it
            EXPECT_TRUE(bond->GetItem().IsNull());
        }
    }
}

// Puts the whole cell into one line of text: geometry, settings, build record, then one section
// per atom with its origin, and last a letter per direct child. Two cells agree only if all of it
// matches in the same order, so builders, atoms and copies must come back in their old sequence.
std::string CellFields(const Cell3d& cell, const Positions& where)
{
    double lengths[3], angles[3];
    cell.GetLengths(lengths);
    cell.GetAngles(angles);
    std::string text;
    for (double v : lengths) text += N(v) + " ";
    for (double v : angles) text += N(v) + " ";
    text += "aux " + std::to_string(cell.GetAuxDisplay()) + " stick " + N(cell.GetStickRadius());
    // A cell without symmetry adds no group part. Two such cells would still match each other,
    // which is why the test looks for the word "group" separately.
    if (const Symmetry* s = cell.GetSymmetry())
        text += std::string(" group ") + s->GetName().GetString() + " [" + s->QualifierString(false).GetString() +
                "] ops " + std::to_string(s->GetNumOperators());
    // The three tile counts are printed without separators, so an offset of 2, 1, 3 reads as "tile
    // 213".
    const Cell3d::BuildInfo info = cell.GetBuildInfo();
    text += " mode " + std::to_string(info.GetMode()) + " tol " + N(info.GetTolerance()) + " bonds " +
            std::to_string(info.GetComputeBonds()) + " tile " + std::to_string(info.GetTile().GetAt(0)) +
            std::to_string(info.GetTile().GetAt(1)) + std::to_string(info.GetTile().GetAt(2)) + " fixed " +
            std::to_string(cell.GetFixFractional()) + " map " + std::to_string(cell.IsSymmetryMapEnabled());
    for (const CString& name : cell.GetDisabledBuilders()) text += std::string(" off ") + name.GetString();
    text += " generated " + std::to_string(cell.GetNumGeneratedAtoms());
    for (Atom* atom : Descendants<Atom>(&cell)) {
        // The atom and the atom it was made from are both given as positions, so a generated atom
        // tied to the wrong parent is caught although its coordinates may be right.
        text += " | " + std::to_string(where(atom)) + " from " + std::to_string(where(cell.GetSymmetryParent(atom)));
        // An atom without an image adds no operator or shift, so an image lost or gained in
        // storage changes the text.
        if (const SymmetryImage* image = cell.FindImage(atom))
            text += " op " + std::to_string(image->op) + " shift " + std::to_string(image->shift[0]) +
                    std::to_string(image->shift[1]) + std::to_string(image->shift[2]) + (cell.IsPeriodic(atom) ? " P" : "") +
                    (cell.IsSymmetric(atom) ? " S" : "");
        OrdCollection copies;
        cell.GetSymmetryReplicates(atom, copies, false);
        text += " copies" + List(copies, where);
    }
    // One letter per direct child in order: G for a generated one, U for the rest.
    for (TreeNode* top : cell.GetChildren()) text += cell.IsGenerated(top) ? " G" : " U";
    return text;
}

TEST(StoredCells, ABuiltCellReadsBackWithItsImages)
{
    ChemDoc doc;
    Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
    // The build comes first because it creates the generated atoms and their images; the check on
    // their number makes sure there is something to store.
    std::unique_ptr<CellBuilder> builder(cell->GetCellBuilder("Original"));
    ASSERT_TRUE(builder->Build());
    ASSERT_GT(cell->GetNumGeneratedAtoms(), 0);
    cell->SetAuxDisplay(1);
    cell->SetStickRadius(0.25f);
    cell->SetFixFractional(true);
    cell->EnableSymmetryMap(true);
    cell->SetCellBuilderEnabled("Zone", false);
    // Set after the build, with no further build before the round trip. The record therefore no
    // longer mirrors the atoms present and has to come back from its own stored fields.
    cell->SetBuildInfo(Cell3d::BuildInfo(Cell::BuildOriginal, 0.01, true, LatticeOffset(2, 1, 3)));

    std::unique_ptr<ChemDoc> read = RoundTrip(doc);
    const Positions before(doc.GetTreeRoot()), after(read->GetTreeRoot());
    ASSERT_EQ(before.nodes.size(), after.nodes.size());
    // The position of the original cell picks its copy out of the read tree, which works because
    // the node counts were found equal.
    auto* copy = ModelCast<Cell3d>(after.nodes[size_t(before(cell))]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CellFields(*copy, after), CellFields(*cell, before));
    EXPECT_NE(CellFields(*cell, before).find("group"), std::string::npos);
    // The copy rebuilds as the original does.
    std::unique_ptr<CellBuilder> again(copy->GetCellBuilder("Original"));
    ASSERT_TRUE(again->Build());
    // The original is built again as well, because its build record was changed after the first
    // build. Comparing the copy's new build with the old atoms would mix two states.
    ASSERT_TRUE(std::unique_ptr<CellBuilder>(cell->GetCellBuilder("Original"))->Build());
    EXPECT_EQ(Fixtures::AtomsOf(copy).size(), Fixtures::AtomsOf(cell).size());
}

// The diagram and cell records cut at every byte fail with a message; every word set to a huge
// count never crashes; a forged image count is refused before anything is allocated.
TEST(StoredCells, CutDiagramAndCellRecordsFailCleanly)
{
    ChemDoc doc;
    ASSERT_NE(AddDiagram(doc), nullptr);
    Cell3d* cell = Fixtures::AddSpecialPositionCell(doc);
    ASSERT_TRUE(std::unique_ptr<CellBuilder>(cell->GetCellBuilder("Original"))->Build());
    std::vector<const TreeNode*> tops;
    for (const TreeNode* child : doc.GetTreeRoot()->GetChildren()) tops.push_back(child);
    std::string forest;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write(tops, forest, {}));
    CString error;
    // The undamaged forest must read first; otherwise a failure on a damaged one would prove
    // nothing.
    ASSERT_TRUE(ArchiveTest::ReadForest(forest, error)) << error;
    const std::vector<std::string> kinds = {"TwoDView", "ProxyAtom", "ProxyResidue", "ProxyInteraction",
                                            "ProxyPiBond", "ProxyBond", "Interaction", "ObservedPiBond", "Cell3d"};
    // The running total limits the work: once it reaches 4000, records of the other kinds are
    // passed over, while a Cell3d record is still tested however many proxies came before it.
    size_t cases = 0, cellAt = 0;
    for (const ArchiveTest::Record& record : ArchiveTest::Records(forest)) {
        if (record.className == "Cell3d") cellAt = record.at;
        // One record of each kind is enough: the kinds repeat.
        if (std::find(kinds.begin(), kinds.end(), record.className) != kinds.end() &&
            (record.className == "Cell3d" || cases < 4000))
            cases += ArchiveTest::CheckDamagedRecord(forest, record, 1);
    }
    EXPECT_GT(cases, 500u);
    // The offset starts at 0, so a value still 0 means that no cell record was met in the forest.
    ASSERT_GT(cellAt, 0u);
}

} // namespace
