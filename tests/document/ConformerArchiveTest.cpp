// The stored form keeps pseudoatoms, animations, conformer models and their conformers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/database/NodeArchive.h"
#include "platform/mfc/Archive.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/conformations/Conformer.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;

namespace {

std::unique_ptr<ChemDoc> RoundTrip(ChemDoc& doc)
{
    CMemFile out;
    {
        CArchive archive(&out, CArchive::store);
        doc.Serialize(archive);
    }
    std::string bytes(reinterpret_cast<const char*>(out.GetData()), size_t(out.GetLength()));
    CMemFile in(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive archive(&in, CArchive::load);
    auto read = std::make_unique<ChemDoc>();
    read->Serialize(archive);
    return read;
}

struct Positions {
    std::vector<TreeNode*> nodes;
    std::unordered_map<const Object*, long> at;
    explicit Positions(const TreeRoot* root)
    {
        ForEachNodeBelow(root, [&](TreeNode* n) {
            at[n] = long(nodes.size());
            nodes.push_back(n);
            return true;
        });
    }
    long operator()(const Object* o) const
    {
        const auto it = at.find(o);
        return it == at.end() ? -1 : it->second;
    }
};

std::string List(const BaseCollection& c, const Positions& where)
{
    std::string text;
    for (int i = 0; i < c.GetSize(); ++i) text += " " + std::to_string(where(c.GetAt(i)));
    return text;
}

std::string P(const Geometry::Point3d& p) { return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z); }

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
        text += " atoms" + List(atoms, where) + " bonds" + List(bonds, where) + " active " +
                std::to_string(where(m->GetActiveConformer()));
    }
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
    playback->SetOfflineFrames({Ostrel::ObjectId(0x8000000500000007ull)});

    std::unique_ptr<ChemDoc> read = RoundTrip(doc);
    const Positions before(doc.GetTreeRoot()), after(read->GetTreeRoot());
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
    EXPECT_EQ(compared, 7);
    // The active conformer is the second; making the first active moves the read atoms back.
    auto* copy = ModelCast<ConformerModel>(after.nodes[size_t(before(model))]);
    ASSERT_NE(copy, nullptr);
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
    options.include = [](const TreeNode* n, void* data) {
        const TreeNode* skipped = static_cast<Skip*>(data)->skipped;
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
    read.resolveOutside = false;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Read(bytes, pos, tops, read, error)) << error;
    ChemDoc other;
    tops[0].release()->SetParent(other.GetTreeRoot());
    ConformerModel* copy = nullptr;
    for (ConformerModel* m : Descendants<ConformerModel>(other.GetTreeRoot())) copy = m;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNumAtoms(), int(atoms.size()) - 1);
    ASSERT_EQ(copy->GetConformer(0)->GetPositions().size(), atoms.size() - 1);
    EXPECT_EQ(copy->GetConformer(0)->GetPositions()[0].x, conformer->GetPositions()[1].x);

    // The conformer's position count forged one lower (its frame shortened to match) or huge.
    std::string full;
    ASSERT_TRUE(OstrelDatabase::NodeArchive::Write({ethanol}, full, {}));
    const std::vector<Geometry::Point3d> positions = conformer->GetPositions();
    const size_t countAt = full.size() - positions.size() * 24 - 4;
    uint32_t count = 0;
    std::memcpy(&count, &full[countAt], 4);
    ASSERT_EQ(count, positions.size());
    for (uint32_t forged : {count - 1, 0x7FFFFFF0u}) {
        std::string bad = full;
        std::memcpy(&bad[countAt], &forged, 4);
        pos = 0;
        tops.clear();
        EXPECT_FALSE(OstrelDatabase::NodeArchive::Read(bad, pos, tops, read, error));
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

} // namespace
