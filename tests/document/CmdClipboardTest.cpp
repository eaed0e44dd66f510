/*
 * Copies parts of a document with CmdCopy, pastes the bytes with CmdPaste, and checks that the
 * object tree which comes out matches the one that went in. The helpers run each command against
 * an in-memory archive and pass plain byte strings around, so a test can paste the same bytes
 * twice, cut them or change them. Comparison goes through ExpectSameForest, which flattens two
 * forests in tree order and compares references by position, since copies have other pointers and
 * object numbers. What gets copied depends on the selection in the source, so tests set it before
 * CopyToClipboard. The last test covers SecondaryPredict by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/CmdClipboard.h"
#include "fixtures/Fixtures.h"
#include "tests/document/ArchiveTestSupport.h"
#include "fixtures/ImportFixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/mfc/Archive.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/core/Iterators.h"
#include "platform/database/NodeArchive.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/drawing/Annotations2d.h"
#include "platform/model/drawing/TextBox.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/molecules/Sequences.h"
#include "platform/model/surfaces/SolidSurface.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// ---------------------------------------------------------------- helpers

// The bytes CmdCopy wrote for the document form (and, when asked, the clipboard form).
struct Clipboard {
    std::string document;
    // Stays empty unless the caller asks for the clipboard form, because nothing is then written
    // to its archive.
    std::string mol;
};

// Runs CmdCopy on the document's present selection, or on the whole tree when nothing is selected.
// A failed command is recorded but does not stop the helper, so the caller still gets whatever
// bytes were written.
Clipboard CopyToClipboard(ChemDoc& doc, CmdCopy::CopyMethod method = CmdCopy::MethodOrphans, bool withMol = false)
{
    CMemFile documentFile, molFile;
    // Both archives are opened in every case; the format map alone decides which of them the
    // command is given.
    CArchive documentArchive(&documentFile, CArchive::store), molArchive(&molFile, CArchive::store);
    // The map holds plain pointers, so the archives must stay alive until the command has run.
    CmdCopy::FormatMap formats{{CmdCopy::FormatDocument, &documentArchive}};
    if (withMol) formats[CmdCopy::FormatClipboardMol] = &molArchive;
    CmdCopy copy(&formats);
    copy.SetCopyMethod(method);
    EXPECT_TRUE(doc.ApplyCommand(copy));
    // Closing an archive flushes what it still buffers. Without this step the data read below
    // could lack its end.
    documentArchive.Close();
    molArchive.Close();
    // The bytes are copied into strings because the memory files die when the function returns.
    return {std::string(reinterpret_cast<const char*>(documentFile.GetData()), size_t(documentFile.GetLength())),
            std::string(reinterpret_cast<const char*>(molFile.GetData()), size_t(molFile.GetLength()))};
}

// Pastes the bytes; the command's outcome, its hint and its message.
struct PasteResult {
    bool ok;
    // A successful paste is expected to give 0xB, and a paste command without an archive 0x3.
    unsigned hint;
    // The damaged-archive tests require a text here whenever ok is false.
    CString message;
};

// Asserts nothing itself, so tests that expect success and tests that expect refusal can both use
// it.
PasteResult Paste(ChemDoc& doc, const std::string& bytes)
{
    // CMemFile is given a pointer to writable bytes, so the const input is copied first. The
    // buffer is declared before the file and the archive and therefore outlives both while they
    // read from it.
    std::string buffer = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(buffer.data()), UINT(buffer.size()));
    CArchive archive(&file, CArchive::load);
    CmdPaste paste(&archive);
    const bool ok = doc.ApplyCommand(paste);
    // Hint and message are taken after the command has run, and before it goes out of scope.
    return {ok, paste.GetUpdateHint(), paste.GetErrorMessage()};
}

// Reads the document form into a fresh document (what the copy made).
std::unique_ptr<ChemDoc> ReadDocument(const std::string& bytes)
{
    std::string buffer = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(buffer.data()), UINT(buffer.size()));
    CArchive archive(&file, CArchive::load);
    auto doc = std::make_unique<ChemDoc>();
    // Reading goes straight through Serialize and not through CmdPaste, so the result shows what
    // the copy stored, without the changes a paste makes, such as selecting everything it adds.
    doc->Serialize(archive);
    return doc;
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a failed
// import the failure is recorded, but the calling test goes on.
void LoadUbiquitin(ChemDoc& doc)
{
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportFile(&doc, CString(Fixtures::DataPath("1ubq.pdb")), nullptr)) << reader.GetErrorMessage();
}

// Lists each top followed by the nodes below it. For a top A with one child a, then a top B, the
// result is A, a, B. Equal trees thus give lists where equal positions mean corresponding nodes.
std::vector<const TreeNode*> TreeOrder(const std::vector<TreeNode*>& tops)
{
    std::vector<const TreeNode*> nodes;
    for (const TreeNode* top : tops) {
        nodes.push_back(top);
        ForEachNodeBelow(top, [&](TreeNode* n) {
            nodes.push_back(n);
            return true;
        });
    }
    return nodes;
}

// Compares two forests field by field: tree shape, class, label, numeric ID, style, colour,
// selection (unless told not to), visibility, lock, expansion, activation, properties,
// coordinates, atom data, residue numbers, bonds, group members and monitored items (by tree
// position), surface settings. Object numbers must differ (the copies are new objects).
void ExpectSameForest(const std::vector<TreeNode*>& expectedTops, const std::vector<TreeNode*>& actualTops,
                      bool compareSelection = true)
{
    const std::vector<const TreeNode*> a = TreeOrder(expectedTops), b = TreeOrder(actualTops);
    // The loops below index both lists with one counter, so a difference in size has to end the
    // comparison here.
    ASSERT_EQ(a.size(), b.size());
    std::unordered_map<const Object*, size_t> indexA, indexB;
    for (size_t i = 0; i < a.size(); ++i) {
        indexA[a[i]] = i;
        indexB[b[i]] = i;
    }
    // Gives -1 for an object outside the forest and also for null. The parents of the tops lie
    // outside, so two different roots compare as equal, while a parent inside the forest must sit
    // at the same position on both sides.
    auto position = [](const std::unordered_map<const Object*, size_t>& index, const Object* o) {
        const auto it = index.find(o);
        return it == index.end() ? size_t(-1) : it->second;
    };
    // Order counts: a list at positions 5 and 20 does not match one at 20 and 5. The size test
    // comes first so that GetAt stays in range for both lists.
    auto sameRefs = [&](const OrdCollection& x, const OrdCollection& y) {
        if (x.GetSize() != y.GetSize()) return false;
        for (int k = 0; k < x.GetSize(); ++k)
            if (position(indexA, x.GetAt(k)) != position(indexB, y.GetAt(k))) return false;
        return true;
    };
    for (size_t i = 0; i < a.size(); ++i) {
        const TreeNode &x = *a[i], &y = *b[i];
        SCOPED_TRACE(std::string(x.GetCommonName()) + " " + x.GetLabel().GetString() + " #" + std::to_string(i));
        // The static_casts of y further down rest on this check. Only x is tested with ModelCast,
        // and y is then taken to be of the same class, so the function must stop when the classes
        // differ.
        ASSERT_EQ(x.GetClassType(), y.GetClassType());
        EXPECT_NE(x.GetOID(), y.GetOID());
        EXPECT_EQ(position(indexA, x.GetParent()), position(indexB, y.GetParent()));
        // A top's index depends on what else its document holds. The second of two pasted
        // molecules has index 1 and the first index 0, yet they count as equal, so the index is
        // compared only below the tops.
        if (position(indexA, x.GetParent()) != size_t(-1)) {
            EXPECT_EQ(x.GetIndex(), y.GetIndex());
        }
        EXPECT_EQ(x.GetLabel(), y.GetLabel());
        EXPECT_EQ(x.GetID(), y.GetID());
        EXPECT_EQ(x.GetDisplayStyle(), y.GetDisplayStyle());
        EXPECT_TRUE(x.GetColor() == y.GetColor());
        // A paste selects all that it adds, so its callers pass false; the plain Serialize tests
        // pass true.
        if (compareSelection) {
            EXPECT_EQ(x.IsSelected(), y.IsSelected());
        }
        EXPECT_EQ(x.IsVisible(), y.IsVisible());
        EXPECT_EQ(x.IsVisibilityLocked(), y.IsVisibilityLocked());
        EXPECT_EQ(x.IsExpanded(), y.IsExpanded());
        EXPECT_EQ(x.GetDeactivationCount(), y.GetDeactivationCount());
        // Properties are compared in their stored order, so the same set in another order fails.
        // The sizes must agree before y is indexed.
        ASSERT_EQ(x.GetProperties().size(), y.GetProperties().size());
        for (size_t p = 0; p < x.GetProperties().size(); ++p) {
            const Property &px = x.GetProperties()[p], &py = y.GetProperties()[p];
            EXPECT_EQ(px.name, py.name);
            EXPECT_TRUE(px.value == py.value);
            EXPECT_EQ(px.flags, py.flags);
            EXPECT_EQ(px.visible, py.visible);
        }
        if (const auto* g = ModelCast<Geometric>(&x)) {
            const Geometry::Point3d p = g->GetXYZ(), q = static_cast<const Geometric&>(y).GetXYZ();
            // Coordinates are compared exactly, without a tolerance, because the stored form is
            // meant to lose nothing.
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.y, q.y);
            EXPECT_EQ(p.z, q.z);
        }
        if (const auto* atom = ModelCast<Atom>(&x)) {
            const auto& other = static_cast<const Atom&>(y);
            EXPECT_EQ(atom->GetAtomicNumber(), other.GetAtomicNumber());
            EXPECT_EQ(atom->GetFormalCharge(), other.GetFormalCharge());
            EXPECT_EQ(atom->GetPartialCharge(), other.GetPartialCharge());
            EXPECT_EQ(atom->GetHybridization(), other.GetHybridization());
            EXPECT_EQ(atom->IsAromatic(), other.IsAromatic());
        }
        if (const auto* bond = ModelCast<Bond>(&x)) {
            const auto& other = static_cast<const Bond&>(y);
            // The two ends are compared separately and in order, so a bond whose atoms were
            // swapped is reported even though it joins the same pair.
            EXPECT_EQ(position(indexA, bond->GetAtom(0)), position(indexB, other.GetAtom(0)));
            EXPECT_EQ(position(indexA, bond->GetAtom(1)), position(indexB, other.GetAtom(1)));
            EXPECT_EQ(bond->GetBondType(), other.GetBondType());
            EXPECT_EQ(bond->GetBondOrder(), other.GetBondOrder());
        }
        if (const auto* residue = ModelCast<Residue>(&x)) {
            EXPECT_EQ(residue->GetResidueNumber(), static_cast<const Residue&>(y).GetResidueNumber());
            EXPECT_EQ(residue->GetInsertionCode(), static_cast<const Residue&>(y).GetInsertionCode());
        }
        if (const auto* group = ModelCast<NamedCollection>(&x)) {
            OrdCollection mx, my;
            group->GetMembers(mx);
            static_cast<const NamedCollection&>(y).GetMembers(my);
            EXPECT_TRUE(sameRefs(mx, my));
        }
        if (const auto* monitor = ModelCast<Monitor>(&x)) {
            OrdCollection ix, iy;
            monitor->GetItems(ix);
            static_cast<const Monitor&>(y).GetItems(iy);
            EXPECT_TRUE(sameRefs(ix, iy));
        }
        // Only the settings of a surface are compared; its geometry is not looked at.
        if (const auto* surface = ModelCast<SolidSurface>(&x)) {
            const auto& other = static_cast<const SolidSurface&>(y);
            EXPECT_EQ(surface->GetProbeRadius(), other.GetProbeRadius());
            EXPECT_EQ(surface->GetTransparent(), other.GetTransparent());
            EXPECT_EQ(surface->GetColoring().kind, other.GetColoring().kind);
        }
        if (const auto* label = ModelCast<Annotation>(&x)) {
            EXPECT_TRUE(label->GetFont() == static_cast<const Annotation&>(y).GetFont());
        }
        // These blocks do not exclude each other. A polyline passes through this one for its
        // colours, width and size, and then through the next one for its points.
        if (const auto* shape = ModelCast<Annotation2d>(&x)) {
            const auto& other = static_cast<const Annotation2d&>(y);
            EXPECT_TRUE(shape->GetLineColor() == other.GetLineColor());
            EXPECT_TRUE(shape->GetFillColor() == other.GetFillColor());
            EXPECT_EQ(shape->GetLineWidth(), other.GetLineWidth());
            EXPECT_EQ(shape->GetShowLine(), other.GetShowLine());
            EXPECT_EQ(shape->GetShowFill(), other.GetShowFill());
            EXPECT_EQ(shape->GetSticky(), other.GetSticky());
            EXPECT_EQ(shape->GetSize().x, other.GetSize().x);
            EXPECT_EQ(shape->GetSize().y, other.GetSize().y);
        }
        if (const auto* polyline = ModelCast<PolylineAnnotation>(&x)) {
            const std::vector<Geometry::Point2d> p = polyline->GetPoints(),
                                                 q = static_cast<const PolylineAnnotation&>(y).GetPoints();
            // The loop reads q by p's index, so the counts must match first.
            ASSERT_EQ(p.size(), q.size());
            for (size_t k = 0; k < p.size(); ++k) {
                EXPECT_EQ(p[k].x, q[k].x);
                EXPECT_EQ(p[k].y, q[k].y);
            }
        }
        if (const auto* box = ModelCast<TextBoxAnnotation>(&x)) {
            const auto& other = static_cast<const TextBoxAnnotation&>(y);
            EXPECT_EQ(box->GetText(), other.GetText());
            EXPECT_TRUE(box->GetFont() == other.GetFont());
            EXPECT_EQ(box->GetBoxWidth(), other.GetBoxWidth());
        }
        if (const auto* callout = ModelCast<TextCalloutAnnotation>(&x)) {
            // A callout without a target gives -1 on both sides and compares as equal.
            EXPECT_EQ(position(indexA, callout->GetTarget()),
                      position(indexB, static_cast<const TextCalloutAnnotation&>(y).GetTarget()));
        }
    }
}

// Returns a copy of the list, but the nodes still belong to the document and are valid only as
// long as it is. The root itself is left out, so its own properties need a separate check.
std::vector<TreeNode*> ChildrenOf(const ChemDoc& doc) { return std::vector<TreeNode*>(doc.GetTreeRoot()->GetChildren()); }

// The root's 2D annotation layer with one object of each 2D class, styles and flags varied; the
// callout points at `target`.
AnnotationAssembly* AddAnnotationLayer(TreeRoot* root, Object* target)
{
    AnnotationAssembly* layer = AnnotationAssembly::GetAnnotationAssembly(root);
    const Common::Color half = Common::Color::FromBytes(10, 20, 30, 128);
    EllipseAnnotation::Create(layer, {1, 2}, {4, -3}, 2.5f, Common::Color::Red(), true, half, true)->SetSticky(true);
    RectangleAnnotation::Create(layer, {-5, 0.25}, {7, 8}, 0.5f, Common::Color::Yellow(), false,
                                Common::Color::Blue(), true);
    LineAnnotation::Create(layer, {0, 0}, {3, 4}, Common::Color::Cyan(), 1.5f);
    // Four points, so that a test can spoil one in the middle of the list and not just at an end.
    Common::LegacyArray<Geometry::Point2d> points;
    for (const Geometry::Point2d& p : {Geometry::Point2d(0.5, 0), Geometry::Point2d(1, 1), Geometry::Point2d(2, -1),
                                       Geometry::Point2d(3, 5.125)})
        points.Add(p);
    PolylineAnnotation::Create(layer, points, Common::Color::Magenta(), 3.0f);
    TextBoxAnnotation::Create(layer, "two\nlines", {10, 10}, Common::Color::Orange(), 1.0f, true, half, false,
                              Font("Courier New", 18), 40.0f)
        ->SetSticky(true);
    TextCalloutAnnotation* callout = TextCalloutAnnotation::Create(layer, "look here", {20, 5}, Common::Color::Green(),
                                                                   2.0f, true, Common::Color::White(), true,
                                                                   Font("Verdana", 9), 25.0f, target);
    EXPECT_NE(callout, nullptr);
    callout->SetLabel("callout");
    auto* plain = new Annotation2d(layer);   // the base classes, as a constructor leaves them
    plain->SetXY({-1, -2});
    auto* box = new BoxAnnotation(layer);
    box->SetSize({2, 3});
    return layer;
}

// A document that holds every kind the archive keeps beside the molecule: a group, a distance
// monitor, a 3D label and a surface; selection, hidden and locked states and properties of each
// kind.
void DecorateUbiquitin(ChemDoc& doc)
{
    // Call this after LoadUbiquitin, as it needs a molecule as the root's first child and at least
    // 21 atoms in it. The monitor is made first and so becomes child 1 of the root, where the
    // round trip test looks for it.
    TreeRoot* root = doc.GetTreeRoot();
    auto* molecule = ModelCast<Molecule>(root->GetChild(0));
    ASSERT_NE(molecule, nullptr);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(molecule);
    // The same pair goes to the monitor and to the group, so two kinds of object refer to the same
    // atoms and both references must survive the copy.
    OrdCollection pair;
    pair.Add(atoms[1]);
    pair.Add(atoms[20]);
    auto* monitor = new DistanceMonitor(root, pair);
    monitor->SetLabel("d1");
    auto* group = new NamedCollection(root, "Pair");
    group->Add(pair);
    Annotation3d::Create(root, "note", Common::Color::Red(), Font("Courier", 14), {1, 2, 3});
    OrdCollection first;
    for (int i = 0; i < 12; ++i) first.Add(atoms[size_t(i)]);
    // The surface hangs under the molecule and not under the root, and it covers the first twelve
    // atoms only.
    auto* surface = new SolidSurface(molecule, first);
    surface->SetTransparent(true);
    surface->SetProbeRadius(1.2);
    // Each state goes on an atom of its own, 3 to 6, so a field that is lost shows up alone in the
    // trace of one node.
    atoms[3]->SetInvisible(false);
    atoms[4]->LockVisibility(false);
    atoms[5]->SetProperty("score", 2.5, 3);
    atoms[5]->SetPropertyVisible("score", true);
    molecule->SetProperty("note", CString("kept"));
    atoms[6]->SetPartialCharge(-0.25);
    // ExpectSameForest never looks at the root, so the round trip test reads this property back by
    // name.
    root->SetProperty("root mark", long(7));
    AddAnnotationLayer(root, atoms[7]);
}

// ---------------------------------------------------------------- round trips

TEST(Clipboard, WholeUbiquitinRoundTripIsLossless)
{
    ChemDoc source;
    LoadUbiquitin(source);
    DecorateUbiquitin(source);
    // Moves the table layout away from its default. Otherwise the later comparison would also pass
    // for a target that had never received the source's table.
    source.GetPageLayout("Atoms", false)->HideColumn(1);
    const std::string before = Fixtures::DescribeDocument(source);

    const Clipboard clip = CopyToClipboard(source);
    EXPECT_EQ(Fixtures::DescribeDocument(source), before);   // the copy leaves the source alone

    // The target has to be empty: a document that already has content keeps its own table when
    // something is pasted.
    ChemDoc target;
    const PasteResult pasted = Paste(target, clip.document);
    ASSERT_TRUE(pasted.ok) << pasted.message;
    EXPECT_EQ(pasted.hint, 0xBu);
    // Selection is left out because nothing is selected in the source, while everything in the
    // target is.
    ExpectSameForest(ChildrenOf(source), ChildrenOf(target), false);
    // Everything pasted is selected; the empty document took the table and the options.
    for (const TreeNode* node : TreeOrder(ChildrenOf(target))) EXPECT_TRUE(node->IsSelected());
    EXPECT_TRUE(target.GetTableLayout() == source.GetTableLayout());
    EXPECT_TRUE(target.GetOptions().backgroundColor == source.GetOptions().backgroundColor);
    // Starts at 0, so that the 7 can only come from the pasted property.
    long mark = 0;
    EXPECT_TRUE(target.GetTreeRoot()->GetProperty("root mark", mark));
    EXPECT_EQ(mark, 7);
    // The pasted monitor measures between the pasted atoms.
    auto* monitor = ModelCast<DistanceMonitor>(target.GetTreeRoot()->GetChild(1));
    ASSERT_NE(monitor, nullptr);
    // The molecule is child 0 and the monitor child 1 on both sides, which is what the static_cast
    // of the source's child relies on. Equal values show that the pasted monitor found its two
    // atoms again.
    EXPECT_DOUBLE_EQ(monitor->GetValue(), static_cast<DistanceMonitor*>(source.GetTreeRoot()->GetChild(1))->GetValue());
}

// Goes through Serialize in both directions, without the commands, so the selection must come back
// too and is compared here.
TEST(Clipboard, SerialisedDocumentReadsBackEqual)
{
    ChemDoc source;
    LoadUbiquitin(source);
    DecorateUbiquitin(source);
    source.GetTreeRoot()->GetChild(0)->GetChild(0)->Select(true);   // a selection to keep
    CMemFile file;
    {
        // The inner scope destroys the archive before the file is read, which writes out what it
        // still buffers.
        CArchive archive(&file, CArchive::store);
        source.Serialize(archive);
    }
    std::string bytes(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength()));
    std::unique_ptr<ChemDoc> read = ReadDocument(bytes);
    ExpectSameForest(ChildrenOf(source), ChildrenOf(*read), true);
    // Matrix, view size and lights belong to the document and not to a node, so the forest
    // comparison cannot see them.
    EXPECT_TRUE(read->GetMatrix() == source.GetMatrix());
    EXPECT_EQ(read->GetViewSize(), source.GetViewSize());
    EXPECT_TRUE(read->GetOptions().lights == source.GetOptions().lights);
}

// Selects two neighbouring residues and a monitor between them, then checks that both copy methods
// bring along the molecule and chain above the residues and reconnect the monitor.
TEST(Clipboard, TwoResiduesWithAMonitorRoundTrip)
{
    ChemDoc source;
    LoadUbiquitin(source);
    TreeRoot* root = source.GetTreeRoot();
    std::vector<AminoAcid*> residues;
    for (AminoAcid* residue : Descendants<AminoAcid>(root)) residues.push_back(residue);
    ASSERT_GE(residues.size(), 76u);
    AminoAcid *first = residues[9], *second = residues[10];
    OrdCollection ends;
    // Both ends lie inside the selected residues, so both atoms are part of the copy and the
    // monitor can be linked to the new ones.
    ends.Add(first->GetCAlpha());
    ends.Add(second->GetCAlpha());
    auto* monitor = new DistanceMonitor(root, ends);
    first->Select(true);
    second->Select(true);
    monitor->Select(true);
    const Geometry::Point3d a = first->GetCAlpha()->GetXYZ(), b = second->GetCAlpha()->GetXYZ();
    // The distance is worked out from the coordinates, so the pasted monitor is checked against a
    // value that no monitor produced.
    const double expected = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));

    for (CmdCopy::CopyMethod method : {CmdCopy::MethodOrphans, CmdCopy::MethodTreeCopy}) {
        SCOPED_TRACE(method);
        const Clipboard clip = CopyToClipboard(source, method);
        // The source is only read, so one selection serves both methods; the target is made anew
        // each time so that the counts start from zero.
        ChemDoc target;
        ASSERT_TRUE(Paste(target, clip.document).ok);
        std::vector<AminoAcid*> pasted;
        for (AminoAcid* residue : Descendants<AminoAcid>(target.GetTreeRoot())) pasted.push_back(residue);
        ASSERT_EQ(pasted.size(), 2u);
        ExpectSameForest({first, second}, {pasted[0], pasted[1]}, false);
        // Exactly one of each: the two residues share one copied molecule and one copied chain and
        // do not get one apiece.
        EXPECT_EQ(target.GetTreeRoot()->GetNumDescendents(ClassTypes::Molecule), 1);
        EXPECT_EQ(target.GetTreeRoot()->GetNumDescendents(ClassTypes::Chain), 1);
        DistanceMonitor* copy = nullptr;
        for (DistanceMonitor* m : Descendants<DistanceMonitor>(target.GetTreeRoot())) copy = m;
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->GetValue(), expected, 1e-12);
        // The items must be the pasted atoms themselves, in the order in which they were added. A
        // monitor still tied to the source would give the right distance but fail here.
        EXPECT_EQ(copy->GetItem(0), pasted[0]->GetCAlpha());
        EXPECT_EQ(copy->GetItem(1), pasted[1]->GetCAlpha());
    }
}

// One object of each 2D annotation class through the document archive and through a copy of the
// callout alone (its target is not copied: the pasted callout has none).
TEST(Clipboard, AnnotationLayerRoundTripsFieldByField)
{
    ChemDoc source;
    Molecule* ethanol = Fixtures::AddEthanol(source);
    // The target is an atom of the ethanol, which lies in another branch of the tree than the
    // callout, so the reference has to be resolved across branches.
    Atom* target = Fixtures::AtomsOf(ethanol)[1];
    AnnotationAssembly* layer = AddAnnotationLayer(source.GetTreeRoot(), target);
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        source.Serialize(archive);
    }
    std::unique_ptr<ChemDoc> read =
        ReadDocument(std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength())));
    ExpectSameForest(ChildrenOf(source), ChildrenOf(*read), true);
    TreeRoot* readRoot = read->GetTreeRoot();
    for (uint16_t type : {ClassTypes::AnnotationAssembly, ClassTypes::EllipseAnnotation,
                          ClassTypes::RectangleAnnotation, ClassTypes::LineAnnotation, ClassTypes::PolylineAnnotation,
                          ClassTypes::TextCalloutAnnotation}) {
        SCOPED_TRACE(ClassRegistry::GetName(type));
        EXPECT_EQ(readRoot->GetNumDescendents(type), 1);
    }
    TextCalloutAnnotation* callout = nullptr;
    for (TextCalloutAnnotation* c : Descendants<TextCalloutAnnotation>(readRoot)) callout = c;
    ASSERT_NE(callout, nullptr);
    ASSERT_NE(callout->GetTarget(), nullptr);
    // The parent is compared with the molecule of the document just read, which shows that the
    // reference leads to the new atom and not back to the source.
    EXPECT_EQ(callout->GetTarget()->GetParent(), readRoot->GetChild(0));
    EXPECT_EQ(callout->GetText(), "look here");

    // Nothing was selected until now, so from here on the copy takes the callout and leaves the
    // ethanol behind.
    layer->GetChild(5)->Select(true);   // the callout alone
    ChemDoc pasted;
    ASSERT_TRUE(Paste(pasted, CopyToClipboard(source).document).ok);
    TextCalloutAnnotation* copy = nullptr;
    for (TextCalloutAnnotation* c : Descendants<TextCalloutAnnotation>(pasted.GetTreeRoot())) copy = c;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTarget(), nullptr);
    // The stored reference must be null as well, not just the object it resolves to. A reference
    // left over from the source could otherwise match some object in the new document later.
    EXPECT_TRUE(copy->GetTargetReference().IsNull());
    EXPECT_EQ(copy->GetText(), "look here");
    EXPECT_EQ(copy->GetBoxWidth(), 25.0f);
    EXPECT_EQ(pasted.GetTreeRoot()->GetNumDescendents(ClassTypes::Atom), 0);
}

// The 2D records cut short at every byte (their frames shortened to match, so that the class
// fields themselves run out), and every word of them set to a huge count: each read fails
// cleanly with a message and makes nothing.
TEST(Clipboard, CutAnnotationRecordsFailCleanly)
{
    ChemDoc source;
    Molecule* ethanol = Fixtures::AddEthanol(source);
    AnnotationAssembly* layer = AddAnnotationLayer(source.GetTreeRoot(), Fixtures::AtomsOf(ethanol)[0]);
    std::string forest;
    // Writes the layer without its document, so the atom that the callout points at is not in the
    // forest.
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({layer}, forest, {}));
    CString error;
    // The undamaged bytes must read well first; only then do the failures below say something
    // about the damage.
    ASSERT_TRUE(ArchiveTest::ReadForest(forest, error)) << error;
    const std::vector<ArchiveTest::Record> records = ArchiveTest::Records(forest);
    // The layer itself and its eight shapes, one record each.
    ASSERT_EQ(records.size(), 9u);
    size_t cases = 0;
    // The assembly's record holds no class fields of its own.
    for (size_t k = 1; k < records.size(); ++k) cases += ArchiveTest::CheckDamagedRecord(forest, records[k], 4);
    // CheckDamagedRecord returns the body length in bytes, so this sum is the number of cuts
    // tried. The bound guards against records so short that the loops would prove little.
    EXPECT_GT(cases, 400u);
    // A point that is not finite is refused.
    PolylineAnnotation* polyline = nullptr;
    for (PolylineAnnotation* p : Descendants<PolylineAnnotation>(layer)) polyline = p;
    std::vector<Geometry::Point2d> offsets = polyline->GetOffsets();
    // The third of the four points. Write accepts the value, as the assertion below shows, so the
    // refusal has to come from the reader.
    offsets[2].y = std::nan("");
    polyline->SetOffsets(offsets);
    std::string bad;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({layer}, bad, {}));
    EXPECT_FALSE(ArchiveTest::ReadForest(bad, error));
    // The message has to name the polyline, which ties the refusal to that record and not to some
    // general failure.
    EXPECT_NE(std::string(error.GetString()).find("polyline"), std::string::npos) << error;
}

// Both pastes use the same bytes, so any identity taken from the archive would clash.
// ExpectSameForest demands different object numbers between the two copies as well as between copy
// and source.
TEST(Clipboard, PastingTwiceGivesTwoCopiesWithNewIds)
{
    ChemDoc source;
    Fixtures::AddEthanol(source);
    const Clipboard clip = CopyToClipboard(source);
    ChemDoc target;
    ASSERT_TRUE(Paste(target, clip.document).ok);
    ASSERT_TRUE(Paste(target, clip.document).ok);
    ASSERT_EQ(target.GetTreeRoot()->GetNumChildren(), 2);
    TreeNode *one = target.GetTreeRoot()->GetChild(0), *two = target.GetTreeRoot()->GetChild(1);
    ExpectSameForest({one}, {two}, false);
    ExpectSameForest(ChildrenOf(source), {one}, false);
    // Only the second paste is selected now.
    EXPECT_FALSE(one->IsSelected());
    EXPECT_TRUE(two->IsSelected());
}

// ---------------------------------------------------------------- damaged archives

TEST(Clipboard, DamagedArchivesFailAndLeaveTheDocumentAsItWas)
{
    ChemDoc source;
    LoadUbiquitin(source);
    DecorateUbiquitin(source);
    const std::string good = CopyToClipboard(source).document;
    // With more than 1000 bytes the tenths used below are well apart, so each case damages a
    // different place.
    ASSERT_GT(good.size(), 1000u);

    ChemDoc target;
    // The target has content of its own, so a failed paste that cleared or replaced it would show
    // in the description.
    Fixtures::AddWater(target);
    target.GetTreeRoot()->GetChild(0)->Select(true);
    const std::string before = Fixtures::DescribeDocument(target);

    std::vector<std::pair<std::string, std::string>> cases;
    // For 1000 bytes the cuts leave 0, 100, 200 and so on up to 900. The first case is thus an
    // empty archive, and the whole archive is never among them.
    for (int k = 0; k < 10; ++k) cases.emplace_back("cut at " + std::to_string(k) + "/10", good.substr(0, good.size() * k / 10));
    for (int k = 0; k < 10; ++k) {
        std::string flipped = good;
        // XOR with a value other than zero changes the byte whatever it was, so no case is the
        // good archive by chance.
        flipped[flipped.size() * k / 10] ^= 0x5A;
        cases.emplace_back("byte flipped at " + std::to_string(k) + "/10", flipped);
    }
    std::string huge = good;
    const uint64_t length = UINT64_MAX / 2;
    // The header has four bytes of mark, two of version at offset 4, eight of payload length at
    // offset 6 and four of checksum at offset 14, which makes 18 in all.
    std::memcpy(&huge[6], &length, sizeof(length));   // the payload length
    cases.emplace_back("huge payload length", huge);
    std::string version = good;
    version[4] = char(9);
    cases.emplace_back("unknown version", version);
    // Twelve characters, so this input is even shorter than the header.
    cases.emplace_back("not an archive", std::string("PDB file? no"));

    // All cases run against the same target, so a change left by one of them would also show in
    // those after it.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const PasteResult result = Paste(target, bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.IsEmpty());
        EXPECT_EQ(Fixtures::DescribeDocument(target), before);
    }
}

// A payload that passes the checksum but lies inside: the reader's own bounds hold.
TEST(Clipboard, ForgedPayloadsAreRefusedByTheReader)
{
    ChemDoc source;
    Fixtures::AddEthanol(source);
    const std::string good = CopyToClipboard(source).document;
    // Recompute the checksum over a changed payload, as a forger would.
    auto forge = [&](size_t at, uint32_t value) {
        // Each call starts again from the good bytes, so the changes never add up.
        std::string bytes = good;
        std::memcpy(&bytes[at], &value, sizeof(value));
        std::string payload = bytes.substr(18);
        // This is the usual CRC-32, taken bit by bit with the start value and the result inverted.
        // It must equal what the writer computes, or the paste would stop at the checksum and
        // never reach the bounds checks that this test is after.
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char b : payload) {
            crc ^= b;
            for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        crc ^= 0xFFFFFFFFu;
        // The checksum sits in the last four header bytes, 14 to 17, and does not cover the
        // header, so only the payload goes into it.
        std::memcpy(&bytes[14], &crc, sizeof(crc));
        return bytes;
    };
    // The first section's frame length (options), just after the 18-byte header.
    const std::string hugeFrame = forge(18, 0x7FFFFFFF);
    ChemDoc target;
    const PasteResult result = Paste(target, hugeFrame);
    EXPECT_FALSE(result.ok);
    // Naming the section shows that the frame length was refused and that the checksum had been
    // accepted.
    EXPECT_NE(std::string(result.message.GetString()).find("options"), std::string::npos) << result.message;
    EXPECT_EQ(target.GetTreeRoot()->GetNumChildren(), 0);
    // Every 4-byte word of the payload set to a huge count, one at a time: never a crash.
    for (size_t at = 18; at + 4 <= good.size(); at += 4) {
        ChemDoc doc;
        // The result is not checked, since a changed word may still be valid data, such as part of
        // a number. A new document each time keeps the cases apart.
        Paste(doc, forge(at, 0xFFFFFFF0u));
    }
}

// ---------------------------------------------------------------- paste

TEST(Paste, LooseAtomsAndBondsGoIntoOneNewSelectedMolecule)
{
    ChemDoc loose;
    auto* a = new Atom3d(loose.GetTreeRoot(), 6);
    auto* b = new Atom3d(loose.GetTreeRoot(), 8);
    b->SetXYZ({1.2, 0, 0});
    // The atoms and the bond hang directly under the root, without a molecule. CmdPaste has to
    // supply one.
    new Bond(loose.GetTreeRoot(), a, b, Bond::Double);
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        loose.Serialize(archive);
    }
    ChemDoc target;
    Fixtures::AddWater(target);
    // Selects the old content first, so the last check can show that the paste takes the selection
    // away from it.
    target.GetTreeRoot()->Select(true);
    const PasteResult result =
        Paste(target, std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength())));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.hint, 0xBu);
    ASSERT_EQ(target.GetTreeRoot()->GetNumChildren(), 2);
    auto* molecule = ModelCast<Molecule>(target.GetTreeRoot()->GetChild(1));
    ASSERT_NE(molecule, nullptr);
    // Two atoms and the bond between them, all moved into the one new molecule.
    EXPECT_EQ(molecule->GetNumChildren(), 3);
    EXPECT_TRUE(molecule->IsSelected());
    EXPECT_EQ(Fixtures::BondsOf(molecule).size(), 1u);
    EXPECT_FALSE(target.GetTreeRoot()->GetChild(0)->IsSelected());
}

TEST(Paste, LooseResiduesGetAChainWithPredictedStructure)
{
    ChemDoc source;
    LoadUbiquitin(source);
    std::vector<AminoAcid*> residues;
    for (AminoAcid* residue : Descendants<AminoAcid>(source.GetTreeRoot())) residues.push_back(residue);
    // Residues 23 to 34 are the helix of the file's HELIX record.
    ChemDoc loose;
    for (AminoAcid* residue : residues)
        if (residue->GetResidueNumber() >= 23 && residue->GetResidueNumber() <= 34) {
            TreeNode* copy = residue->TreeCopy(0, nullptr);
            // The structure read from the file is taken off the copies, so any value found after
            // the paste must have been predicted by it.
            copy->RemoveProperty(kSecondaryStructureProperty);
            copy->SetParent(loose.GetTreeRoot());
        }
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        loose.Serialize(archive);
    }
    ChemDoc target;
    ASSERT_TRUE(Paste(target, std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetLength()))).ok);
    ASSERT_EQ(target.GetTreeRoot()->GetNumChildren(), 1);
    // The paste puts a molecule under the root and a chain inside it, though the archive held
    // neither.
    auto* chain = ModelCast<AminoAcidChain>(target.GetTreeRoot()->GetChild(0)->GetChild(0));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->GetNumChildren(), 12);
    int helix = 0;
    for (AminoAcid* residue : Descendants<AminoAcid>(chain)) {
        CString structure;
        if (residue->GetProperty(kSecondaryStructureProperty, structure) && structure == "Helix") ++helix;
    }
    // Ten of the twelve are enough, because a prediction may end a helix a residue earlier or
    // later than the file does.
    EXPECT_GE(helix, 10);
}

TEST(Paste, NonEmptyDocumentKeepsItsOwnTableAndAStoringArchiveFails)
{
    ChemDoc source;
    Fixtures::AddWater(source);
    // Makes the source's table differ from the default, so that the check against a default
    // TableLayout can tell whose table the target has.
    source.GetPageLayout("Atoms", false)->HideColumn(0);
    const std::string bytes = CopyToClipboard(source).document;
    ChemDoc target;
    Fixtures::AddEthanol(target);
    ASSERT_TRUE(Paste(target, bytes).ok);
    EXPECT_TRUE(target.GetTableLayout() == TableLayout());

    const std::string before = Fixtures::DescribeDocument(target);
    CMemFile file;
    // An archive opened for storing cannot be read from, so the command has to fail before it
    // touches the document.
    CArchive storing(&file, CArchive::store);
    CmdPaste paste(&storing);
    EXPECT_FALSE(target.ApplyCommand(paste));
    // Made without any archive at all; this must be refused in the same way.
    CmdPaste none;
    EXPECT_FALSE(target.ApplyCommand(none));
    EXPECT_EQ(Fixtures::DescribeDocument(target), before);
    EXPECT_EQ(none.GetUpdateHint(), 0x3u);
}

// ---------------------------------------------------------------- copy

TEST(Copy, NothingSelectedCopiesTheWholeTree)
{
    ChemDoc source;
    Fixtures::AddWater(source);
    Fixtures::AddEthanol(source);
    for (CmdCopy::CopyMethod method : {CmdCopy::MethodOrphans, CmdCopy::MethodTreeCopy}) {
        // ReadDocument is used in place of a paste, so the comparison covers exactly what each
        // copy method wrote.
        std::unique_ptr<ChemDoc> copy = ReadDocument(CopyToClipboard(source, method).document);
        ExpectSameForest(ChildrenOf(source), ChildrenOf(*copy), false);
    }
}

TEST(Copy, TwoAtomsOfAResidueGoDirectlyUnderTheirMolecule)
{
    ChemDoc source;
    Molecule* peptide = Fixtures::AddTripeptide(source);
    Atom* n = Fixtures::FindAtom(peptide, "N");
    Atom* ca = Fixtures::FindAtom(peptide, "CA");
    // The argument of Select is not the new state: both atoms are selected after these calls, and
    // the copy below contains just these two.
    n->Select(false);
    ca->Select(false);
    std::unique_ptr<ChemDoc> copy = ReadDocument(CopyToClipboard(source, CmdCopy::MethodTreeCopy).document);
    ASSERT_EQ(copy->GetTreeRoot()->GetNumChildren(), 1);
    TreeNode* molecule = copy->GetTreeRoot()->GetChild(0);
    EXPECT_TRUE(molecule->IsA(ClassTypes::Molecule));
    EXPECT_TRUE(molecule->IsSelected());
    // Two children and no more: the chain and the residue between atom and molecule are left out
    // when only some atoms of a residue are selected.
    ASSERT_EQ(molecule->GetNumChildren(), 2);
    EXPECT_EQ(molecule->GetChild(0)->GetLabel(), "N");
    EXPECT_EQ(molecule->GetChild(1)->GetLabel(), "CA");
    EXPECT_EQ(static_cast<Atom*>(molecule->GetChild(1))->GetXYZ().x, ca->GetXYZ().x);
}

TEST(Copy, ASelectedResidueMarksItsMoleculeAndSequence)
{
    ChemDoc source;
    Molecule* peptide = Fixtures::AddTripeptide(source);
    // The sequence is never selected, yet it is expected in the copy because a residue of its
    // molecule is.
    auto* sequence = new ProteinSequence(peptide);
    sequence->SetLabel("Sequence");
    AminoAcid* residue = *Descendants<AminoAcid>(peptide).begin();
    residue->Select(true);
    std::unique_ptr<ChemDoc> copy = ReadDocument(CopyToClipboard(source, CmdCopy::MethodTreeCopy).document);
    ASSERT_EQ(copy->GetTreeRoot()->GetNumChildren(), 1);
    TreeNode* molecule = copy->GetTreeRoot()->GetChild(0);
    bool marked = false;
    EXPECT_TRUE(molecule->GetProperty("@~_SEQSEL_~@", marked));
    EXPECT_TRUE(marked);
    // The flags are checked along with the value, as the property must carry both through the
    // archive.
    EXPECT_EQ(molecule->FindProperty("@~_SEQSEL_~@")->flags, 1);
    EXPECT_EQ(molecule->GetNumDescendents(ClassTypes::ProteinSequence), 1);
    EXPECT_EQ(molecule->GetNumDescendents(ClassTypes::AminoAcid), 1);
    EXPECT_EQ(molecule->GetChild(0)->GetNumChildren(), 1);   // the chain holds the one residue
    EXPECT_FALSE(peptide->HasProperty("@~_SEQSEL_~@"));   // the source is left alone
}

// A selected conformation of a molecule with no selected atom is copied as the molecule at the
// conformation's coordinates; with an atom of the molecule selected it is not.
TEST(Copy, ASelectedConformationBecomesItsMoleculeAtThoseCoordinates)
{
    ChemDoc source;
    Molecule* ethanol = Fixtures::AddEthanol(source);
    // A conformation takes the atoms' coordinates of the moment, so the order of these steps
    // matters. An atom at x = 1 gives the first conformation 1 and the shifted one 6, and it is
    // back at 1 when the copy is made.
    new Conformation(ethanol, true);
    for (Atom* atom : Fixtures::AtomsOf(ethanol)) atom->SetXYZ(atom->GetXYZ() + Geometry::Point3d(5.0, 0.0, 0.0));
    auto* shifted = new Conformation(ethanol, true);
    // A number that is easy to recognise, since the copied molecule must name the conformation it
    // came from.
    shifted->SetID(7);
    for (Atom* atom : Fixtures::AtomsOf(ethanol)) atom->SetXYZ(atom->GetXYZ() - Geometry::Point3d(5.0, 0.0, 0.0));
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(ethanol);
    const Geometry::Point3d firstBefore = atoms[0]->GetXYZ();

    shifted->Select(false);
    std::unique_ptr<ChemDoc> copy = ReadDocument(CopyToClipboard(source, CmdCopy::MethodTreeCopy).document);
    ASSERT_EQ(copy->GetTreeRoot()->GetNumChildren(), 1);
    auto* molecule = ModelCast<Molecule>(copy->GetTreeRoot()->GetChild(0));
    ASSERT_NE(molecule, nullptr);
    long id = 0;
    EXPECT_TRUE(molecule->GetProperty("Original Conformation ID", id));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(molecule->FindProperty("Original Conformation ID")->flags, 2);
    const std::vector<Atom*> copied = Fixtures::AtomsOf(molecule);
    ASSERT_EQ(copied.size(), atoms.size());
    // The tolerance allows for rounding from adding 5 and taking it away again, which need not
    // restore each coordinate to the last bit.
    for (size_t i = 0; i < atoms.size(); ++i) EXPECT_NEAR(copied[i]->GetXYZ().x, atoms[i]->GetXYZ().x + 5.0, 1e-5);
    EXPECT_EQ(atoms[0]->GetXYZ().x, firstBefore.x);   // the source is left alone
    EXPECT_FALSE(ethanol->HasProperty("Original Conformation ID"));

    // The conformation is still selected, but now an atom of its molecule is as well, which turns
    // the replacement off. The copy then holds the molecule without the property.
    atoms[0]->Select(false);
    copy = ReadDocument(CopyToClipboard(source, CmdCopy::MethodTreeCopy).document);
    ASSERT_EQ(copy->GetTreeRoot()->GetNumChildren(), 1);
    EXPECT_FALSE(copy->GetTreeRoot()->GetChild(0)->HasProperty("Original Conformation ID"));
}

// Stored conformations travel with their molecule through a copy; a record cut short or outside
// a molecule is refused.
TEST(Clipboard, ConformationsRoundTripWithTheirMolecule)
{
    ChemDoc source;
    Molecule* water = Fixtures::AddWater(source);
    new Conformation(water, true);
    // The atoms move between the two conformations, so the frames differ by 2.5 in y and cannot be
    // mistaken for each other.
    for (Atom* atom : Fixtures::AtomsOf(water)) atom->SetXYZ(atom->GetXYZ() + Geometry::Point3d(0.0, 2.5, 0.0));
    auto* second = new Conformation(water, true);
    second->MakeActive();
    std::unique_ptr<ChemDoc> copy = ReadDocument(CopyToClipboard(source).document);
    auto* molecule = ModelCast<Molecule>(copy->GetTreeRoot()->GetChild(0));
    ASSERT_NE(molecule, nullptr);
    std::vector<Conformation*> frames;
    for (TreeNode* child : molecule->GetChildren())
        if (auto* c = ModelCast<Conformation>(child)) frames.push_back(c);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(frames[0]->IsActive());
    EXPECT_TRUE(frames[1]->IsActive());
    // One position for each of the three atoms of water, in the order of the atom list that the
    // loop below relies on.
    ASSERT_EQ(frames[0]->GetNumPositions(), 3);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(water);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(frames[1]->GetPosition(i).y, atoms[size_t(i)]->GetXYZ().y, 1e-5);
        EXPECT_NEAR(frames[0]->GetPosition(i).y, atoms[size_t(i)]->GetXYZ().y - 2.5, 1e-5);
    }
    EXPECT_EQ(molecule->GetParent(), copy->GetTreeRoot());
    // Activating the other frame in the copy must move the copied atoms: if the source atom is at
    // y = 2.5, the copied one goes to 0. The source atoms stay put and serve as the reference.
    frames[0]->MakeActive();
    EXPECT_NEAR(Fixtures::AtomsOf(molecule)[0]->GetXYZ().y, atoms[0]->GetXYZ().y - 2.5, 1e-5);
}

TEST(Copy, BothFormatsTimingAndCopiesWithoutFormats)
{
    ChemDoc source;
    Fixtures::AddBenzene(source);
    // Set on the source only to see that the copy leaves it out.
    source.GetTreeRoot()->GetChild(0)->SetProperty("_ASU", long(1));
    const Clipboard clip = CopyToClipboard(source, CmdCopy::MethodOrphans, true);
    EXPECT_EQ(clip.document.substr(0, 4), "VDOC");
    // A molfile's connection table ends with M  END and an SD record with four dollar signs, so
    // both marks together show a complete record.
    EXPECT_NE(clip.mol.find("M  END"), std::string::npos);
    EXPECT_NE(clip.mol.find("$$$$"), std::string::npos);
    EXPECT_FALSE(ReadDocument(clip.document)->GetTreeRoot()->GetChild(0)->HasProperty("_ASU"));

    CMemFile file;
    CArchive archive(&file, CArchive::store);
    CmdCopy::FormatMap formats{{CmdCopy::FormatDocument, &archive}};
    CmdCopy timed(&formats);
    timed.SetCollectTaskTimes(true);
    ASSERT_TRUE(source.ApplyCommand(timed));
    CmdCopy::TaskTimes times;
    timed.GetTaskTimes(times);
    // One entry, as this command was given the document format alone.
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].first, "Serialize");
    EXPECT_GE(times[0].second, 0.0);
    // Only a sanity bound on the unit and on the clock, not a limit on speed.
    EXPECT_LT(times[0].second, 60.0);

    std::unique_ptr<Command> copy(timed.Copy());
    // The duplicate has no formats to write to, so applying it must fail even though the original
    // succeeded on the same document.
    EXPECT_FALSE(source.ApplyCommand(*copy));
    // Copying changes nothing in the document, so there is nothing to redraw and nothing to undo.
    EXPECT_EQ(timed.GetUpdateHint(), 0u);
    EXPECT_FALSE(timed.IsUndoable());
    ChemDoc empty;
    EXPECT_FALSE(timed.IsSuitable(&empty));
    EXPECT_TRUE(timed.IsSuitable(&source));
}

// ---------------------------------------------------------------- secondary structure

TEST(SecondaryPredict, AgreesWithTheFileAssignmentOfUbiquitin)
{
    ChemDoc doc;
    LoadUbiquitin(doc);
    std::vector<AminoAcid*> residues;
    std::vector<CString> file;
    for (AminoAcid* residue : Descendants<AminoAcid>(doc.GetTreeRoot())) {
        CString structure;
        residue->GetProperty(kSecondaryStructureProperty, structure);
        // One entry for each residue, also where the file gives no structure, which keeps this
        // list in step with the residue list.
        file.push_back(structure);
        // Taken off so that the prediction starts from nothing; the assertion below confirms it
        // before Predict runs.
        residue->RemoveProperty(kSecondaryStructureProperty);
        residues.push_back(residue);
    }
    AminoAcidChain* chain = *Descendants<AminoAcidChain>(doc.GetTreeRoot()).begin();
    ASSERT_FALSE(HasSecondaryStructure(chain));
    EXPECT_GT(SecondaryPredict().Predict(chain), 20);
    EXPECT_TRUE(HasSecondaryStructure(chain));
    int agree = 0, helixInFile = 0, helixFound = 0;
    for (size_t i = 0; i < residues.size(); ++i) {
        CString predicted;
        residues[i]->GetProperty(kSecondaryStructureProperty, predicted);
        if (predicted == file[i]) ++agree;
        if (file[i] == "Helix") {
            ++helixInFile;
            if (predicted == "Helix") ++helixFound;
        }
    }
    // Written with products to stay in whole numbers. For 76 residues the right side is 532, so at
    // least 54 must agree.
    EXPECT_GE(agree * 10, int(residues.size()) * 7);   // at least 70 % agree with the file
    // At least 80 % of the file's helix residues must be found: with 10 in the file, 8 are enough
    // and 7 are not.
    EXPECT_GE(helixFound * 10, helixInFile * 8);
}

} // namespace
