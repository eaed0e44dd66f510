/*
 * Checks how molecules are marked for a merge and how the marks are taken off again. Preparation
 * puts a flag and the object's own id on a molecule, and in its deep form also puts ids on the
 * structural objects below it. Preparing a copy writes the ids of the source's nodes onto the
 * matching nodes of the copy, so the two trees have to be walked in step and must agree in shape.
 * Removal works on one molecule, or on a whole tree including molecules held offline, where it
 * depends on a named option.
 */
#include <gtest/gtest.h>

#include <memory>

#include "document/Merging.h"
#include "fixtures/Fixtures.h"
#include "platform/common/NamedOptions.h"
#include "platform/common/StringLoader.h"
#include "platform/database/ObjectDatabase.h"
#include "platform/database/OfflineTransfer.h"
#include "platform/model/core/Iterators.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

CString Flag() { return CString(Merging::MergeFlagPropertyName()); }
CString Source() { return CString(Merging::MergeSourceIdPropertyName()); }

// The object id as unsigned decimal text, worked out here by hand.
CString Decimal(uint64_t value)
{
    // Takes the last digit first and puts each new one in front: 305 gives "5", then "05", then
    // "305". The loop body runs before the test, so 0 yields "0" and not an empty text.
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + value % 10));
        value /= 10;
    } while (value);
    return CString(digits);
}

TEST(Merging, NamesAreDistinctAndNotEmpty)
{
    EXPECT_FALSE(Merging::MergeFlagPropertyName().empty());
    EXPECT_FALSE(Merging::MergeSourceIdPropertyName().empty());
    EXPECT_NE(Merging::MergeFlagPropertyName(), Merging::MergeSourceIdPropertyName());
}

TEST(Merging, PrepareShallowTwiceKeepsTheFirstSourceId)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Merging::PrepareMoleculeForMerging(water, false);
    CString text;
    ASSERT_TRUE(water->GetProperty(Flag(), text));
    EXPECT_EQ(text, "1");
    EXPECT_EQ(water->FindProperty(Flag())->flags, 18);
    ASSERT_TRUE(water->GetProperty(Source(), text));
    EXPECT_EQ(text, Decimal(water->GetObjectId().GetValue()));
    // Sets up a molecule that has a source id but no flag. The next preparation must put the flag
    // back and leave the id alone, because an id from an earlier step names the true origin.
    water->SetProperty(Source(), "first", 18);
    water->RemoveProperty(Flag());
    Merging::PrepareMoleculeForMerging(water, false);
    EXPECT_TRUE(water->HasProperty(Flag()));
    ASSERT_TRUE(water->GetProperty(Source(), text));
    EXPECT_EQ(text, "first");
    // Deep after shallow: only the flag; atoms get no source id.
    Merging::PrepareMoleculeForMerging(water, true);
    for (Atom* atom : Fixtures::AtomsOf(water)) EXPECT_FALSE(atom->HasProperty(Source()));
    // A null molecule is accepted and ignored; the call only has to return.
    Merging::PrepareMoleculeForMerging(nullptr, true);
}

TEST(Merging, PrepareDeepMarksStructuralObjectsOnly)
{
    ChemDoc doc;
    Molecule* peptide = Fixtures::AddTripeptide(doc);
    auto* extra = new TreeNode(peptide);   // not structural
    Merging::PrepareMoleculeForMerging(peptide, true);
    int marked = 0;
    // The walk starts below the peptide, so the molecule's own id is not counted and is checked
    // separately afterwards. Returning true keeps the walk going.
    ForEachNodeBelow(peptide, [&](TreeNode* node) {
        CString text;
        if (node->GetProperty(Source(), text)) {
            ++marked;
            EXPECT_EQ(text, Decimal(node->GetObjectId().GetValue()));
        }
        return true;
    });
    // Atoms, bonds, residues and chains are the objects that get an id. The plain node added above
    // is in the walk but not in this sum, so marking it would make the counts differ.
    const int expected = int(Fixtures::AtomsOf(peptide).size() + Fixtures::BondsOf(peptide).size()) +
                         peptide->GetNumDescendents(ClassTypes::Residue) + peptide->GetNumDescendents(ClassTypes::Chain);
    EXPECT_EQ(marked, expected);
    EXPECT_TRUE(peptide->HasProperty(Source()));
    EXPECT_FALSE(extra->HasProperty(Source()));

    Merging::UnprepareMoleculeForMerging(peptide, true);
    EXPECT_FALSE(peptide->HasProperty(Flag()));
    EXPECT_FALSE(peptide->HasProperty(Source()));
    for (Atom* atom : Fixtures::AtomsOf(peptide)) EXPECT_FALSE(atom->HasProperty(Source()));
}

TEST(Merging, CopyPreparationTiesNodesOrStopsAtADifference)
{
    ChemDoc doc;
    Molecule* source = Fixtures::AddEthanol(doc);
    auto* copy = static_cast<Molecule*>(source->TreeCopy(doc.GetModelId(), nullptr));
    copy->SetParent(doc.GetTreeRoot());
    ASSERT_TRUE(Merging::PrepareMoleculeCopyForMerging(source, copy));
    const std::vector<Atom*> from = Fixtures::AtomsOf(source), to = Fixtures::AtomsOf(copy);
    ASSERT_EQ(from.size(), to.size());
    for (size_t i = 0; i < from.size(); ++i) {
        CString text;
        ASSERT_TRUE(to[i]->GetProperty(Source(), text));
        // The copy's atom carries the id of the source atom at the same place, not its own id.
        EXPECT_EQ(text, Decimal(from[i]->GetObjectId().GetValue()));
    }
    EXPECT_TRUE(Merging::CompareHierarchies(source, copy));
    // A molecule cannot be prepared as a copy of itself, and a null source is refused too.
    // Comparing a hierarchy with itself, as done further down, is allowed and gives true.
    EXPECT_FALSE(Merging::PrepareMoleculeCopyForMerging(source, source));
    EXPECT_FALSE(Merging::PrepareMoleculeCopyForMerging(nullptr, copy));

    // Three atoms against four: false after the first pair; the flag stays, no source ids.
    auto* three = new Molecule(doc.GetTreeRoot());
    auto* four = new Molecule(doc.GetTreeRoot());
    for (int i = 0; i < 3; ++i) new Atom3d(three, 6);
    for (int i = 0; i < 4; ++i) new Atom3d(four, 6);
    EXPECT_FALSE(Merging::PrepareMoleculeCopyForMerging(three, four));
    EXPECT_TRUE(four->HasProperty(Flag()));
    EXPECT_FALSE(four->HasProperty(Source()));
    for (Atom* atom : Fixtures::AtomsOf(four)) EXPECT_FALSE(atom->HasProperty(Source()));
    EXPECT_FALSE(Merging::CompareHierarchies(three, four));
    EXPECT_TRUE(Merging::CompareHierarchies(three, three));
    EXPECT_FALSE(Merging::CompareHierarchies(three, nullptr));
    // Same counts, another class on the way down.
    auto* other = new Molecule(doc.GetTreeRoot());
    // Three plain nodes against three atoms: the child counts agree, so only a check of the
    // classes can tell the two apart.
    for (int i = 0; i < 3; ++i) new TreeNode(other);
    EXPECT_FALSE(Merging::CompareHierarchies(three, other));
}

// Named options are shared by the whole process. The destructor removes this one even when a
// failed assertion leaves the test early, so later tests do not inherit it.
struct OptionGuard {
    ~OptionGuard() { Common::NamedOptions::Instance().Remove("outputOBJECTID"); }
};

TEST(Merging, UnprepareForMergingReachesOfflineMoleculesOnlyWithTheOption)
{
    OptionGuard guard;
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    Merging::PrepareMoleculeForMerging(water, true);
    Merging::PrepareMoleculeForMerging(ethanol, true);
    // From here on the ethanol lives in the database record, so the test works on the record and
    // no longer uses the molecule pointer.
    ASSERT_TRUE(OfflineObject(ethanol));
    OstrelDatabase::OfflineRecord& record = doc.GetTreeRoot()->GetObjectDatabase().GetRecord(0);
    // The marks are written into the record by hand with known values. With the unrelated "kept"
    // entry this makes three properties, the number the first check expects.
    record.properties[Common::ToWString(Merging::MergeFlagPropertyName())] = std::string("1");
    record.properties[Common::ToWString(Merging::MergeSourceIdPropertyName())] = std::string("7");
    record.properties[L"kept"] = std::string("x");

    Merging::UnprepareForMerging(doc.GetTreeRoot());   // option unset: nothing removed
    EXPECT_TRUE(water->HasProperty(Flag()));
    EXPECT_EQ(record.properties.size(), 3u);

    Common::NamedOptions::Instance().SetString("outputOBJECTID", "true");   // not a boolean: off
    Merging::UnprepareForMerging(doc.GetTreeRoot());
    EXPECT_TRUE(water->HasProperty(Flag()));

    Common::NamedOptions::Instance().SetBool("outputOBJECTID", true);
    Merging::UnprepareForMerging(doc.GetTreeRoot());
    EXPECT_FALSE(water->HasProperty(Flag()));
    EXPECT_FALSE(Fixtures::AtomsOf(water)[0]->HasProperty(Source()));
    // Of the three entries the two merge marks go and the unrelated one stays.
    EXPECT_EQ(record.properties.size(), 1u);
    EXPECT_EQ(record.properties.count(L"kept"), 1u);
    Merging::UnprepareForMerging(nullptr);
}

} // namespace
