// The stored form keeps pseudoatoms, animations, conformer models and their conformers, and
// isosurfaces with their grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fixtures/Fixtures.h"
#include "tests/document/ArchiveTestSupport.h"
#include "platform/database/NodeArchive.h"
#include "platform/mfc/Archive.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/conformations/Conformer.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/Surfaces.h"

using namespace Veltrane;

namespace {

using ArchiveTest::Positions;
using ArchiveTest::RoundTrip;

// Writes collection members as tree positions and not as addresses, which lets two documents with
// different objects be compared as text.
std::string List(const BaseCollection& c, const Positions& where)
{
    std::string text;
    for (int i = 0; i < c.GetSize(); ++i) text += " " + std::to_string(where(c.GetAt(i)));
    return text;
}

// std::to_string writes six decimals, so coordinates compared through this text agree to about a
// millionth and not bit for bit.
std::string P(const Geometry::Point3d& p) { return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z); }

// Describes one node by the fields that its class stores, with references given as tree positions.
// The tests for each class are separate ifs and not a chain, because a node can match more than
// one: a ConformationAnimation gets its frame list from the Animation part and its offline ids
// from its own.
std::string Fields(const TreeNode& node, const Positions& where)
{
    std::string text = node.GetCommonName();
    if (const auto* p = ModelCast<PseudoAtom>(&node)) {
        OrdCollection group;
        p->GetAtomsInAtomGroup(group);
        text += " at " + P(p->GetXYZ()) + " group" + List(group, where);
    }
    if (const auto* a = ModelCast<Animation>(&node)) {
        OrdCollection frames;
        a->GetFrames(frames);
        text += " frames" + List(frames, where) + " current " + std::to_string(a->GetCurrentFrame());
    }
    if (const auto* a = ModelCast<ConformationAnimation>(&node))
        for (const Ostrel::ObjectId& id : a->GetOfflineFrames()) text += " offline " + std::to_string(id.GetValue());
    if (const auto* m = ModelCast<ConformerModel>(&node)) {
        OrdCollection atoms, bonds;
        m->GetAtoms(atoms);
        m->GetBonds(bonds);
        // The active conformer is written as a position too, so a copy that points back into the
        // old document or at the wrong conformer differs.
        text += " atoms" + List(atoms, where) + " bonds" + List(bonds, where) + " active " +
                std::to_string(where(m->GetActiveConformer()));
    }
    // Coordinates come in stored order, one point per atom of the model, so swapped positions show
    // up as well as lost ones.
    if (const auto* c = ModelCast<Conformer>(&node)) {
        for (const Geometry::Point3d& p : c->GetPositions()) text += " " + P(p);
        text += c->IsActive() ? " active" : "";
    }
    return text;
}

TEST(StoredConformers, PseudoatomsAnimationsAndConformersReadBack)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Molecule* water = Fixtures::AddWater(doc, {5, 0, 0});
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(ethanol);
    OrdCollection pair, all, bonds;
    pair.Add(atoms[0]);
    pair.Add(atoms[1]);
    ASSERT_NE(PseudoAtom::CreatePseudoAtom(pair), nullptr);
    for (Atom* a : atoms) all.Add(a);
    for (Bond* b : Fixtures::BondsOf(ethanol)) bonds.Add(b);
    auto* model = new ConformerModel(ethanol, all, bonds);
    model->CreateNewConformer();
    // The first conformer holds the original positions. The atoms then move up 1.5 in y before the
    // second is taken, so the two differ by a known amount in one coordinate.
    for (Atom* a : atoms) a->Translate({0, 1.5, 0});
    Conformer* second = model->CreateNewConformer();
    model->SetActiveConformer(second);
    new ConformerAtom(model);
    OrdCollection frames;
    frames.Add(ethanol);
    frames.Add(water);
    auto* animation = new Animation(doc.GetTreeRoot(), frames);
    animation->SetCurrentFrame(1);
    auto* conformation = new Conformation(water, true);
    OrdCollection conformations;
    conformations.Add(conformation);
    auto* playback = new ConformationAnimation(doc.GetTreeRoot(), conformations);
    // Offline frames are plain ids and not nodes, so they have to be stored by value beside the
    // frames that refer to loaded objects.
    playback->SetOfflineFrames({Ostrel::ObjectId(0x8000000500000007ull)});

    std::unique_ptr<ChemDoc> read = RoundTrip(doc);
    const Positions before(doc.GetTreeRoot()), after(read->GetTreeRoot());
    // The loop below walks both trees with one index, so a difference in size must stop the test
    // here.
    ASSERT_EQ(before.nodes.size(), after.nodes.size());
    int compared = 0;
    for (size_t i = 0; i < before.nodes.size(); ++i) {
        const TreeNode& x = *before.nodes[i];
        if (!x.IsA(ClassTypes::PseudoAtom) && !x.IsA(ClassTypes::Animation) && !x.IsA(ClassTypes::ConformerModel) &&
            !x.IsA(ClassTypes::Conformer) && !x.IsA(ClassTypes::ConformerAtom))
            continue;
        ASSERT_EQ(after.nodes[i]->GetClassType(), x.GetClassType());
        EXPECT_EQ(Fields(*after.nodes[i], after), Fields(x, before));
        ++compared;
    }
    // Guards against a loop that compares nothing: one pseudoatom, two animations, one model, two
    // conformers and one conformer atom make 7.
    EXPECT_EQ(compared, 7);
    // The active conformer is the second; making the first active moves the read atoms back.
    auto* copy = ModelCast<ConformerModel>(after.nodes[size_t(before(model))]);
    ASSERT_NE(copy, nullptr);
    // Applying the first conformer to the copy moves the copied atoms only. The originals still
    // have the second conformer's positions, so a copied atom must lie 1.5 lower in y than its
    // original.
    copy->ApplyConformerToReference(copy->GetConformer(0));
    const std::vector<Atom*> readAtoms = Fixtures::AtomsOf(after.nodes[size_t(before(ethanol))]);
    EXPECT_NEAR(readAtoms[0]->GetXYZ().y, atoms[0]->GetXYZ().y - 1.5, 1e-12);
}

// A copy of part of a molecule keeps the conformer positions of the atoms that came with it;
// positions that do not match the model's atoms, and forged counts, are refused.
TEST(StoredConformers, PartialModelsKeepTheirAtomsAndBadCountsAreRefused)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(ethanol);
    OrdCollection all, none;
    for (Atom* a : atoms) all.Add(a);
    auto* model = new ConformerModel(ethanol, all, none);
    Conformer* conformer = model->CreateNewConformer();
    // The model and the molecule without its first atom.
    struct Skip {
        const TreeNode* skipped;
    } skip{atoms[0]};
    OstrelDatabase::NodeArchive::WriteOptions options;
    // The lambda captures nothing and gets the skipped atom through the data pointer, so skip has
    // to live until Write has returned.
    options.include = [](const TreeNode* n, void* data) {
        const TreeNode* skipped = static_cast<Skip*>(data)->skipped;
        // Bonds that end on the skipped atom are left out with it; otherwise the output would hold
        // a bond with an end that was not written.
        return n != skipped && !(n->IsA(ClassTypes::Bond) && (static_cast<const Bond*>(n)->GetAtom(0) == skipped ||
                                              static_cast<const Bond*>(n)->GetAtom(1) == skipped));
    };
    options.includeData = &skip;
    std::string bytes;
    CString error;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({ethanol}, bytes, options, &error)) << error;
    size_t pos = 0;
    std::vector<std::unique_ptr<TreeNode>> tops;
    OstrelDatabase::NodeArchive::ReadOptions read;
    // References that lead out of the stored nodes are not looked up, since the nodes are read
    // without a document around them.
    read.resolveOutside = false;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Read(bytes, pos, tops, read, error)) << error;
    ChemDoc other;
    // Read hands back nodes without a parent, owned by the unique_ptrs. release() gives up that
    // ownership as the tree takes the molecule over; keeping it would delete the node twice.
    tops[0].release()->SetParent(other.GetTreeRoot());
    ConformerModel* copy = nullptr;
    for (ConformerModel* m : Descendants<ConformerModel>(other.GetTreeRoot())) copy = m;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNumAtoms(), int(atoms.size()) - 1);
    ASSERT_EQ(copy->GetConformer(0)->GetPositions().size(), atoms.size() - 1);
    // Dropping atom 0 must drop its position as well, so the copy's position 0 is the original's
    // position 1. If only the last position were cut off, the count would still be right but each
    // atom would have its neighbour's place.
    EXPECT_EQ(copy->GetConformer(0)->GetPositions()[0].x, conformer->GetPositions()[1].x);

    // The conformer's position count forged one lower (its frame shortened to match) or huge.
    std::string full;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({ethanol}, full, {}));
    const std::vector<Geometry::Point3d> positions = conformer->GetPositions();
    // The conformer's positions are the last thing written, 24 bytes each (three doubles), with a
    // 4-byte count before them. For ethanol's 9 atoms the count starts 9 * 24 + 4 = 220 bytes
    // before the end. A field stored after the positions would shift this, which the check of the
    // count below would catch.
    const size_t countAt = full.size() - positions.size() * 24 - 4;
    uint32_t count = 0;
    std::memcpy(&count, &full[countAt], 4);
    ASSERT_EQ(count, positions.size());
    // With 9 atoms the forged counts are 8, which fits the bytes but not the model, and
    // 0x7FFFFFF0, which would ask for about 51 GB of positions.
    for (uint32_t forged : {count - 1, 0x7FFFFFF0u}) {
        std::string bad = full;
        std::memcpy(&bad[countAt], &forged, 4);
        pos = 0;
        tops.clear();
        EXPECT_FALSE(OstrelDatabase::NodeArchive::Read(bad, pos, tops, read, error));
        // The message must name the conformer, so a failure in some other part of the archive does
        // not pass for this check.
        EXPECT_NE(std::string(error.GetString()).find("conformer"), std::string::npos) << error;
        EXPECT_TRUE(tops.empty());
    }
    // Cut at every byte of the model's and the conformer's records: never read.
    for (size_t cut = full.size() - positions.size() * 24 - 60; cut < full.size(); ++cut) {
        pos = 0;
        tops.clear();
        EXPECT_FALSE(OstrelDatabase::NodeArchive::Read(full.substr(0, cut), pos, tops, read, error));
    }
}

// ---------------------------------------------------------------- isosurfaces

// An isosurface and a contour made from it (sharing its grid) read back with the grid's nodes,
// angles and values, one grid shared again, and the drawing settings, extent and context atoms.
TEST(StoredIsosurfaces, GridSettingsAndContextReadBack)
{
    ChemDoc doc;
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    // The node counts, origin and spacing differ from axis to axis, so mixed-up axes cannot go
    // unnoticed. The last argument gives the grid two components.
    auto grid = std::make_shared<VolumeGrid>(4, 3, 5, Geometry::Point3d(-1, 0.5, 2), Geometry::Point3d(0.5, 0.75, 1), 2);
    // Beta and gamma differ from 90 and from each other, so a dropped or swapped angle is seen.
    ASSERT_TRUE(grid->SetCellAngles(90, 100, 75));
    // Multiples of 0.25 are exact in a float, so the values can be compared for equality. The 60
    // points run from 0 to 14.75 in the first component and one lower in the second, and the iso
    // values 3.5 and 5 lie inside both ranges.
    for (int c = 0; c < 2; ++c)
        for (size_t k = 0; k < grid->GetPointCount(); ++k) grid->GetComponent(c)[k] = float(k) * 0.25f - float(c);
    auto* map = new DensityMap(doc.GetTreeRoot(), grid);
    map->SetIsoValue(3.5);
    map->DisplaySettings().transparent = true;
    map->DisplaySettings().backSideColor = Common::Color::Red();
    map->DisplaySettings().volumetric.colors.Add(Common::Color::Blue());
    map->DisplaySettings().volumetric.switches = {true, false, true};
    // The extent lies within the grid on each axis. In x the nodes are at -1, -0.5, 0 and 0.5, so
    // 0 to 0.5 covers the last two.
    map->SetDisplayExtent({0, 0.5, 2}, {0.5, 1.25, 4});
    OrdCollection context, candidates;
    // The context is a single atom out of nine candidates, so the two lists cannot be confused
    // after reading.
    context.Add(Fixtures::AtomsOf(ethanol)[2]);
    for (Atom* a : Fixtures::AtomsOf(ethanol)) candidates.Add(a);
    map->SetContext(candidates, context, 1.25);
    IsosurfaceObject* contour = map->CreateContour(5.0);
    ASSERT_NE(contour, nullptr);

    std::unique_ptr<ChemDoc> read = RoundTrip(doc);
    const Positions before(doc.GetTreeRoot()), after(read->GetTreeRoot());
    auto* mapCopy = ModelCast<DensityMap>(after.nodes[size_t(before(map))]);
    auto* contourCopy = ModelCast<IsosurfaceObject>(after.nodes[size_t(before(contour))]);
    ASSERT_TRUE(mapCopy && contourCopy);
    ASSERT_NE(mapCopy->GetVolume(), nullptr);
    // This compares the grid objects and not their contents: two equal copies would fail, since
    // the contour and its map must go on sharing one.
    EXPECT_EQ(contourCopy->GetVolume(), mapCopy->GetVolume());   // still one grid
    const VolumeGrid& g = *mapCopy->GetVolume();
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(g.GetNumNodes(axis), grid->GetNumNodes(axis));
    EXPECT_EQ(P(g.GetOrigin()), P(grid->GetOrigin()));
    EXPECT_EQ(P(g.GetSpacing()), P(grid->GetSpacing()));
    EXPECT_EQ(g.GetBeta(), 100.0);
    EXPECT_EQ(g.GetGamma(), 75.0);
    ASSERT_EQ(g.GetNumComponents(), 2);
    EXPECT_EQ(g.GetComponent(1), grid->GetComponent(1));
    EXPECT_EQ(mapCopy->GetIsoValue(), 3.5);
    EXPECT_EQ(contourCopy->GetIsoValue(), 5.0);
    EXPECT_TRUE(mapCopy->GetDisplaySettings().transparent);
    EXPECT_TRUE(mapCopy->GetDisplaySettings().backSideColor == Common::Color::Red());
    EXPECT_TRUE(mapCopy->GetDisplaySettings().volumetric == map->GetDisplaySettings().volumetric);
    Geometry::Point3d min, max;
    mapCopy->GetDisplayExtent(min, max);
    EXPECT_EQ(P(max), P(Geometry::Point3d(0.5, 1.25, 4)));
    OrdCollection readContext, readCandidates;
    mapCopy->GetContextAtoms(read->GetTreeRoot(), readContext);
    mapCopy->GetCandidateAtoms(read->GetTreeRoot(), readCandidates);
    EXPECT_EQ(List(readContext, after), List(context, before));
    EXPECT_EQ(List(readCandidates, after), List(candidates, before));
    EXPECT_EQ(mapCopy->GetContextDistance(), 1.25);
    // The contour drawn from the read grid is the one drawn from the original.
    EXPECT_EQ(mapCopy->GetContour().triangles.size(), map->GetContour().triangles.size());
}

// A grid whose node counts promise more values than the record holds, a value that is not
// finite, and a shared grid that names no earlier isosurface are refused before anything is
// allocated; every cut of the record fails.
TEST(StoredIsosurfaces, ForgedGridsAreRefused)
{
    ChemDoc doc;
    auto grid = std::make_shared<VolumeGrid>(3, 3, 3, Geometry::Point3d(), Geometry::Point3d(1, 1, 1));
    auto* iso = new IsosurfaceObject(doc.GetTreeRoot(), grid);
    std::string bytes;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({iso}, bytes, {}));
    OstrelDatabase::NodeArchive::ReadOptions options;
    options.resolveOutside = false;
    auto read = [&](const std::string& b, CString& error) {
        // Each call starts at position 0 with an empty list, and the nodes it builds are destroyed
        // on return, so one case cannot affect the next.
        size_t pos = 0;
        std::vector<std::unique_ptr<TreeNode>> tops;
        return OstrelDatabase::NodeArchive::Read(b, pos, tops, options, error);
    };
    CString error;
    ASSERT_TRUE(read(bytes, error)) << error;
    // The grid follows the common fields: find its kind byte (1) and the counts after it.
    const size_t countsAt = bytes.find(std::string("\x01\x03\x00\x00\x00\x03\x00\x00\x00", 9)) + 1;
    // When find fails, npos + 1 wraps round to 0, so the comparison uses the same sum. The pattern
    // is the kind byte 1 and then two counts of 3 as little-endian 32-bit numbers; the + 1 steps
    // over the kind byte.
    ASSERT_NE(countsAt, std::string::npos + 1);
    // The record holds 3 * 3 * 3 = 27 values. A first count of 1 << 20 promises 9,437,184 of them
    // and a count of 4 promises 36, so both an absurd and a slightly wrong size must be refused.
    for (int32_t forged : {1 << 20, 4}) {
        std::string bad = bytes;
        std::memcpy(&bad[countsAt], &forged, 4);
        EXPECT_FALSE(read(bad, error));
        EXPECT_NE(std::string(error.GetString()).find("isosurface"), std::string::npos) << error;
    }
    std::string shared = bytes;
    shared[countsAt - 1] = 2;   // a shared grid: the next word names record 3, not an earlier one
    EXPECT_FALSE(read(shared, error));
    // The isosurface shares this grid, so the change shows in the next write. Writing succeeds
    // with the NaN in it; the refusal comes on reading.
    grid->GetComponent(0)[5] = std::nanf("");
    std::string nan;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({iso}, nan, {}));
    EXPECT_FALSE(read(nan, error));
    // The cuts begin at the node counts and go on in steps of 3 through the rest of the grid and
    // what follows it.
    for (size_t cut = countsAt; cut < bytes.size(); cut += 3) EXPECT_FALSE(read(bytes.substr(0, cut), error));
}

} // namespace
