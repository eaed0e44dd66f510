// Query merging and ligand groups.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/Fixtures.h"
#include "platform/chemistry_services/LigandTools.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/queries/Queries.h"
#include "queries/CmdCreateLigandGroups.h"
#include "queries/CmdMergeQueries.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

// Counts at every depth below the given node, not just its direct children. A count taken on a
// query therefore includes the features of a query nested inside it.
template <class T>
int Count(const TreeNode* root)
{
    int n = 0;
    for (T* o : Descendants<T>(root)) n += o != nullptr;
    return n;
}

// A query with an operator holding one acceptor feature.
Query* AddQuery(TreeNode* parent)
{
    // The parent given to each constructor links the object into the tree, so the operator and the
    // feature need no pointer here.
    auto* query = new Query(parent);
    new AcceptorFeature(new QueryOp(query));
    return query;
}

} // namespace

TEST(CmdMergeQueries, ApplicableQueriesMergeIntoTheFirst)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Query* first = AddQuery(root);
    AddQuery(root);
    Query* third = AddQuery(root);
    new QueryOp(third);   // an empty operator, tidied away by the merge
    CmdMergeQueries merge;
    ASSERT_TRUE(merge.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(merge));
    EXPECT_EQ(merge.GetUpdateHint(), Command::HintContent);
    // Only the first query is left in the tree, so the pointer to the third must not be used after
    // the merge.
    EXPECT_EQ(Count<Query>(root), 1);
    EXPECT_EQ(first->GetParent(), root);
    EXPECT_EQ(Count<AcceptorFeature>(first), 3);
    // Four operators went in, one per query plus the empty one. The three that hold a feature
    // remain.
    EXPECT_EQ(Count<QueryOp>(first), 3);
}

TEST(CmdMergeQueries, Failures)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Query* only = AddQuery(root);
    CmdMergeQueries lone;
    // A single query has no partner, so the command is already unsuitable before it is applied.
    EXPECT_FALSE(lone.IsSuitable(&doc));
    EXPECT_FALSE(doc.ApplyCommand(lone));
    EXPECT_EQ(lone.GetErrorMessage(), "No queries to merge");
    // A hint of 0 tells that nothing changed and no view needs an update.
    EXPECT_EQ(lone.GetUpdateHint(), 0u);

    Query* other = AddQuery(root);
    Query* inner = AddQuery(only);   // a query inside another
    Molecule* water = Fixtures::AddWater(doc);
    // The cases fall into three groups. A target that is no query, an empty list, or a list naming
    // just the target leaves nothing to merge. A listed object of another kind is refused as a
    // mergee. A parent and its nested query are refused in both directions, as one cannot be moved
    // into the other.
    struct Case {
        CmdMergeQueries command;
        const char* message;
    } cases[] = {
        {CmdMergeQueries(OIV(only), OIV(only)), "No queries to merge"},
        {CmdMergeQueries(OIV(water), OIV(only)), "No queries to merge"},
        {CmdMergeQueries(OIV(only), OIV::Array()), "No queries to merge"},
        {CmdMergeQueries(OIV(only), OIV(water)), "Mergee object is not a query"},
        {CmdMergeQueries(OIV(only), OIV(inner)), "Queries are not independent"},
        {CmdMergeQueries(OIV(inner), OIV(only)), "Queries are not independent"},
    };
    // The cases share one document, so each refusal must leave it untouched for the next.
    for (Case& c : cases) {
        EXPECT_FALSE(doc.ApplyCommand(c.command)) << c.message;
        EXPECT_EQ(c.command.GetErrorMessage(), c.message);
        EXPECT_EQ(c.command.GetUpdateHint(), 0u);
    }
    // The list names the target itself and one query twice. The target is passed over and the
    // repeated query is merged once.
    OIV::Array repeated;
    repeated.Add(only);
    repeated.Add(other);
    repeated.Add(other);
    CmdMergeQueries twice(OIV(only), repeated);
    ASSERT_TRUE(doc.ApplyCommand(twice));
    // One acceptor of its own, one in the nested query and one from the merged query make 3.
    EXPECT_EQ(Count<AcceptorFeature>(only), 3);
    EXPECT_EQ(Count<Query>(root), 2);   // `only` and the query inside it

    // The default path refuses nested queries too: nothing moves.
    CmdMergeQueries nested;
    EXPECT_FALSE(doc.ApplyCommand(nested));
    EXPECT_EQ(nested.GetErrorMessage(), "Queries are not independent");
    EXPECT_EQ(inner->GetParent(), only);
}

TEST(CmdMergeQueries, CopiesAndAssignmentsKeepTheTargets)
{
    ChemDoc doc;
    Query* a = AddQuery(doc.GetTreeRoot());
    Query* b = AddQuery(doc.GetTreeRoot());
    CmdMergeQueries specified{OIV(a), OIV(b)};
    CmdMergeQueries assigned;
    assigned = specified;
    // The copy is taken before the merge, so it still names b when it runs afterwards.
    std::unique_ptr<Command> copy(specified.Copy());
    ASSERT_TRUE(doc.ApplyCommand(assigned));
    EXPECT_EQ(Count<AcceptorFeature>(a), 2);
    // A target that has vanished is noticed and reported as not being a query, so a stale command
    // fails in an orderly way.
    EXPECT_FALSE(doc.ApplyCommand(*copy));   // b is gone
    EXPECT_EQ(copy->GetErrorMessage(), "Mergee object is not a query");
    // This command cannot be made from a text; the factory returns null whatever it is given.
    EXPECT_EQ(CmdMergeQueries::Create("anything"), nullptr);
}

namespace {

// A protein molecule with ligands among its hetero residues: "LIG" (3 atoms) bonded to "LNK"
// (2 atoms), a separate "BIG" of `bigAtoms`, a water and a sodium ion.
Molecule* AddComplex(ChemDoc& doc, int bigAtoms = 4)
{
    Molecule* m = Fixtures::AddTripeptide(doc);
    // Adds a residue as a chain along x, its atoms 1.5 apart and each bonded to the one before.
    // The first atom has no predecessor, so a residue of one atom gets no bond.
    auto residue = [&](const char* name, int atoms, const char* element, double x) {
        auto* r = new Residue(m);
        r->SetLabel(name);
        Atom3d* previous = nullptr;
        for (int i = 0; i < atoms; ++i) {
            auto* a = new Atom3d(r, CString(element));
            a->SetXYZ(Point3d(x + 1.5 * i, 10, 0));
            if (previous) previous->MakeBond(a);
            previous = a;
        }
        return r;
    };
    Residue* lig = residue("LIG", 3, "C", 0);
    Residue* lnk = residue("LNK", 2, "C", 4.5);
    // Joins the end of LIG at x = 3.0 to the start of LNK at x = 4.5, the same 1.5 as within a
    // chain. This bond is what makes the two residues one ligand.
    Fixtures::AtomsOf(lig).back()->MakeBond(Fixtures::AtomsOf(lnk).front());
    residue("HOH", 1, "O", 20);
    residue("NA", 1, "Na", 25);
    // Starts at x = 30, well away from the others and without a bond to them, so it forms a ligand
    // of its own.
    residue("BIG", bigAtoms, "C", 30);
    return m;
}

// Ligand groups are recognised by a non-empty group property, so other named collections in the
// document are passed over.
std::vector<NamedCollection*> Groups(const TreeNode* root)
{
    std::vector<NamedCollection*> out;
    for (NamedCollection* g : Descendants<NamedCollection>(root))
        if (g->GetPropertyAsString(LigandTools::GroupProperty) != "") out.push_back(g);
    return out;
}

} // namespace

TEST(LigandGroups, CreateSelectNextAndRemove)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* complex = AddComplex(doc);
    CmdCreateLigandGroups create(CmdCreateLigandGroups::CreateGroups);
    CmdCreateLigandGroups next(CmdCreateLigandGroups::SelectNextGroup);
    CmdCreateLigandGroups remove(CmdCreateLigandGroups::RemoveGroups);
    EXPECT_EQ(create.GetName(), "Create ligand groups");
    EXPECT_EQ(next.GetName(), "Select next ligand group");
    EXPECT_EQ(remove.GetName(), "Remove ligand groups");
    // The value 7 is none of the three kinds. The name falls back to that of creating, yet running
    // such a command fails, as the last check of this test shows.
    EXPECT_EQ(CmdCreateLigandGroups(CmdCreateLigandGroups::GroupingType(7)).GetName(), "Create ligand groups");
    // Selecting and removing both need existing groups, so they are unsuitable until the create
    // command has run.
    EXPECT_FALSE(next.IsSuitable(&doc));
    EXPECT_FALSE(remove.IsSuitable(&doc));
    ASSERT_TRUE(create.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(create));

    const auto groups = Groups(root);
    ASSERT_EQ(groups.size(), 2u);   // LIG with LNK, and BIG; no water, no ion
    EXPECT_EQ(groups[0]->GetLabel(), "Ligand 1");
    // The members are residues, not atoms: LIG and LNK count as 2.
    EXPECT_EQ(groups[0]->GetNumMembers(), 2);
    EXPECT_EQ(groups[1]->GetLabel(), "Ligand 2");
    // Creating selects the first group's residues.
    const Atom* ligAtom = Fixtures::AtomsOf(groups[0]->GetFirstItem()).front();
    EXPECT_TRUE(ligAtom->IsSelected());
    ASSERT_TRUE(doc.ApplyCommand(next));
    EXPECT_FALSE(ligAtom->IsSelected());
    EXPECT_TRUE(ModelCast<TreeNode>(groups[1]->GetFirstItem())->IsSelected());
    ASSERT_TRUE(doc.ApplyCommand(next));   // round again
    EXPECT_TRUE(ligAtom->IsSelected());

    // Removal does not depend on a selection, so it must remain suitable with nothing selected.
    root->UnSelect(true);
    ASSERT_TRUE(remove.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(remove));
    EXPECT_TRUE(Groups(root).empty());
    // Three residues of the tripeptide and the five added ones make 8. Only the groupings are
    // deleted.
    EXPECT_EQ(Count<Residue>(complex), 8);   // the residues stay
    EXPECT_FALSE(CmdCreateLigandGroups(CmdCreateLigandGroups::GroupingType(7)).Do(&doc));
}

TEST(LigandGroups, CountAndFlagsReachThePlatform)
{
    ChemDoc doc;
    AddComplex(doc, 6);
    // At most 5 atoms, waters and ions kept: LIG+LNK (5), HOH, NA; BIG (6) is too large.
    CmdCreateLigandGroups create(CmdCreateLigandGroups::CreateGroups, 5, false, false);
    ASSERT_TRUE(doc.ApplyCommand(create));
    const auto groups = Groups(doc.GetTreeRoot());
    ASSERT_EQ(groups.size(), 3u);
    // Groups follow the order in which the residues were added, with LIG and LNK at index 0.
    EXPECT_EQ(groups[1]->GetFirstItem()->GetLabel(), "HOH");
    EXPECT_EQ(groups[2]->GetFirstItem()->GetLabel(), "NA");
    std::unique_ptr<Command> copy(create.Copy());
    // The atom limit has to survive copying, or a copied command would form other groups than its
    // source.
    EXPECT_EQ(static_cast<CmdCreateLigandGroups*>(copy.get())->GetCount(), 5u);
}

TEST(LigandGroups, RemoveIsSuitableForAnyMoleculeButRemovesTheFirstOnes)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    // Added first on purpose of the order: the water is the first molecule in the document and has
    // no groups.
    Fixtures::AddWater(doc);
    Molecule* complex = AddComplex(doc);
    LigandTools::CreateLigandGroups(complex);
    CmdCreateLigandGroups remove(CmdCreateLigandGroups::RemoveGroups);
    // Suitability is met by the groups of the second molecule, while applying the command works on
    // the first.
    ASSERT_TRUE(remove.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(remove));
    // Both groups of the complex are still there, though the command reported success.
    EXPECT_EQ(Groups(root).size(), 2u);   // the water molecule had none
}
