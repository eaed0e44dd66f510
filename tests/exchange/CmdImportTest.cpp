// CmdImport: factories, types, the load and insert roads, failures, post-processing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "exchange/CmdImport.h"
#include "platform/import_export/Importer.h"
#include "platform/import_export/URLHandler.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/core/TreeRoot.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ImportFixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdImport;

namespace {

// Stand-ins for model classes that import only tests by class type.
class QueryOperator : public TreeNode {
    VELTRANE_MODEL_CLASS(QueryOp)
public:
    explicit QueryOperator(TreeNode* parent) : TreeNode(parent) {}
};

class ConvertedConformer : public TreeNode {
    VELTRANE_MODEL_CLASS(Conformer)
public:
    explicit ConvertedConformer(TreeNode* parent) : TreeNode(parent) {}
};

// A format reader whose read throws the exception it is given.
class ThrowingImporter : public Importer {
public:
    // The code given here is the cause put into the CArchiveException, so one class serves both
    // the endOfFile and the badClass case below.
    explicit ThrowingImporter(int archiveCause) : cause_(archiveCause) {}
    // The tests hand over a temporary reader that is gone before ApplyCommand runs, so the command
    // has to work on a clone. Copying *this carries cause_ along, and the clone throws the same
    // exception.
    Importer* Clone() const override { return new ThrowingImporter(*this); }
    bool ImportDocument(ChemDoc&, CArchive&, Common::IProgressMonitor*) override
    {
        // The text is set before the throw because nothing after it runs. The end-of-data test
        // expects to find this text again as the error message of the command.
        SetErrorMessage("the reader ran out of data");
        // Thrown as an object, not as a pointer: EXPECT_THROW with the plain class name, used
        // below for badClass, would not match a thrown pointer.
        throw CArchiveException(cause_);
    }

private:
    int cause_;
};

// Callers mostly write Data(...).c_str() inside a constructor call. That pointer dies with the
// statement, so the command must have taken its own copy of the name before it is applied.
std::string Data(const char* file) { return Fixtures::DataPath(file); }

// The order of the result is the order of the iterator, and the insert test relies on it to find
// new molecules behind the old ones. The document keeps ownership, so the pointers are good for as
// long as the molecules stay in it.
std::vector<Molecule*> MoleculesOf(const ChemDoc& doc)
{
    std::vector<Molecule*> molecules;
    // The class type filter is what makes the unchecked static_cast in the loop valid; the two
    // have to name the same class.
    DescendentIterator it(doc.GetTreeRoot(), Molecule::classType);
    while (Object* o = it.GetNext()) molecules.push_back(static_cast<Molecule*>(o));
    return molecules;
}

std::vector<Animation*> AnimationsOf(const ChemDoc& doc)
{
    std::vector<Animation*> animations;
    DescendentIterator it(doc.GetTreeRoot(), Animation::classType);
    while (Object* o = it.GetNext()) animations.push_back(static_cast<Animation*>(o));
    return animations;
}

// An archive over the bytes of a text, as a host would hand one over.
struct TextArchive {
    // The file works directly on the memory of bytes and the archive on the file, so nothing is
    // copied after the first step and all three have to live equally long.
    explicit TextArchive(const std::string& text)
        : bytes(text.begin(), text.end()), file(bytes.data(), UINT(bytes.size())), archive(&file, CArchive::load)
    {
    }
    // The order of these members matters. They are built from top to bottom, each needing the one
    // before it, and destroyed from bottom to top, so the archive closes while its file and the
    // bytes still exist.
    std::vector<BYTE> bytes;
    CMemFile file;
    CArchive archive;
};

class ImportCommand : public ::testing::Test {
protected:
    // Preferences such as SetCreateAnimation are static and would outlive a test that changes
    // them. Declared first, the guard is destroyed last, after the document and the reader.
    Fixtures::ImporterPreferencesGuard preferences;
    ChemDoc doc;
    MoleculeIO reader;
};

} // namespace

TEST(CmdImportTypes, NamesHintsAndFixedAnswers)
{
    struct Case {
        int type;
        const char* name;
        unsigned hint;
    };
    // These are the answers of commands that have not run. The later tests show what a run adds to
    // them: a fit adds 2, giving 0x40000003 for a load, and a successful insert adds 8, giving
    // 0x4000000D. Type 9 is none of the types named here and has to answer like LoadMolecule.
    const Case cases[] = {
        {CmdImport::LoadMolecule, "Load Molecule", 0x40000001}, {CmdImport::InsertFile, "Insert File", 0x40000005},
        {CmdImport::InsertLocation, "Insert Location", 0x7FFFFF}, {CmdImport::Paste, "Paste", 0x40000001},
        {CmdImport::PlayScript, "Play Script", 0x7FFFFF},         {9, "Load Molecule", 0x40000001},
    };
    for (const Case& c : cases) {
        const CmdImport command(MoleculeIO(), "x.mol", CmdImport::CmdType(c.type), true);
        EXPECT_EQ(command.GetName(), c.name);
        EXPECT_EQ(command.GetUpdateHint(), c.hint) << c.name;
        EXPECT_EQ(command.WantsCheckpoint(), 2);
        EXPECT_TRUE(command.IsSuitable(nullptr));
        EXPECT_TRUE(const_cast<CmdImport&>(command).DisplayWaitCursor(nullptr));
        EXPECT_FALSE(command.IsReversible());
        // Offered itself, with the same type and the same file, the command still refuses to
        // merge.
        EXPECT_FALSE(command.CanMerge(&command));
    }
}

TEST(CmdImportFactories, CreateRemovesEveryQuoteAndKeepsTheRest)
{
    // Quotes of both kinds go wherever they stand, not just as an enclosing pair: o'brien"s.mol
    // loses one of each and becomes obriens.mol. Spaces stay, even at the ends, in contrast to
    // CreateLoadUrl.
    const std::pair<const char*, const char*> cases[] = {
        {"'x.mol'", "x.mol"},
        {"\"dir with space/water.mol\"", "dir with space/water.mol"},
        {"o'brien\"s.mol", "obriens.mol"},
        {"  padded.mol ", "  padded.mol "},
        {"''", ""},
    };
    for (const auto& [text, fileName] : cases) {
        std::unique_ptr<CmdImport> command(CmdImport::Create(text, MoleculeIO()));
        ASSERT_NE(command, nullptr) << text;
        EXPECT_EQ(command->GetFileName(), fileName);
        EXPECT_EQ(command->GetType(), CmdImport::PlayScript);
        EXPECT_TRUE(command->GetFitView());
        EXPECT_FALSE(command->IsURL());
    }
    // Null and empty text give no command at all. The test for empty text looks at the text before
    // the quotes are taken out, so two quotes still yield a command, whose name is then empty.
    EXPECT_EQ(CmdImport::Create(nullptr, MoleculeIO()), nullptr);
    EXPECT_EQ(CmdImport::Create("", MoleculeIO()), nullptr);
    // A name made only of quotes fails without a message.
    ChemDoc doc;
    std::unique_ptr<CmdImport> empty(CmdImport::Create("\"\"", MoleculeIO()));
    EXPECT_FALSE(doc.ApplyCommand(*empty));
    EXPECT_TRUE(empty->GetErrorMessage().IsEmpty());
}

TEST(CmdImportFactories, CreateLoadUrlReadsLocationProxyHostAndPort)
{
    const std::pair<const char*, const char*> cases[] = {
        {"file:///data/x.pdb", "file:///data/x.pdb"},
        {"  file:///data/x.pdb  ", "file:///data/x.pdb"},
        {"http://a/b.pdb proxy 8080", "http://proxy:8080/http://a/b.pdb"},
        {"http://a/b.pdb proxy 0 ignored words", "http://proxy:0/http://a/b.pdb"},
        {"http://a/b.pdb proxy -1", "http://a/b.pdb"},
        {"http://a/b.pdb proxy abc", "http://a/b.pdb"},
        {"http://a/b.pdb proxy", "http://a/b.pdb"},
        {"\"file:///with space.pdb\" 'proxy host' 81", "http://proxy host:81/file:///with space.pdb"},
    };
    for (const auto& [text, location] : cases) {
        std::unique_ptr<CmdImport> command(CmdImport::CreateLoadUrl(text, MoleculeIO()));
        ASSERT_NE(command, nullptr) << text;
        EXPECT_EQ(command->GetFileName(), location);
        EXPECT_EQ(command->GetType(), CmdImport::PlayScript);
        // This holds for file: locations too, whereas a command from Create answers false.
        EXPECT_TRUE(command->IsURL());
    }
    for (const char* text : {static_cast<const char*>(nullptr), "", "   \t "})
        EXPECT_EQ(CmdImport::CreateLoadUrl(text, MoleculeIO()), nullptr);
}

TEST_F(ImportCommand, ALoadStylesAnnouncesFitsAndReportsItsHint)
{
    CmdImport command(reader, Data("water.mol").c_str(), CmdImport::LoadMolecule, true);
    ASSERT_TRUE(doc.ApplyCommand(command)) << command.GetErrorMessage();
    // The hint was 0x40000001 before the run; the fit that took place adds 2.
    EXPECT_EQ(command.GetUpdateHint(), 0x40000003u);
    const std::vector<Molecule*> molecules = MoleculesOf(doc);
    ASSERT_EQ(molecules.size(), 1u);
    for (Atom* atom : Fixtures::AtomsOf(molecules[0])) {
        // The expected style is read from the current preference and not written as a number, so
        // the test follows the default.
        EXPECT_EQ(atom->GetDisplayStyle(), Importer::GetAtomDisplayStyle());
        EXPECT_EQ(atom->GetColor(), atom->GetDefaultColor());
    }
    const auto& announced = doc.GetTreeRoot()->GetAnnouncements();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].type, Molecule::classType);
    EXPECT_EQ(announced[0].kind, 2);
    EXPECT_EQ(announced[0].object, molecules[0]->GetOID());
    // The fit ran as a step of its own inside the import.
    ASSERT_EQ(doc.GetHistory().size(), 2u);
    // The inner step is entered in the history before the import that ran it. That is why the fit
    // stands at index 0 with depth 1 and the import comes second.
    EXPECT_EQ(doc.GetHistory()[0].name, "Fit to Screen");
    EXPECT_EQ(doc.GetHistory()[0].depth, 1);
}

TEST_F(ImportCommand, AnInsertPutsTheNewMoleculesLastAndSelectsOnlyThem)
{
    for (bool fit : {true, false}) {
        // A new document for each round keeps the indices below the same: the three molecules made
        // here are 0 to 2, and the two records of the file become 3 and 4.
        ChemDoc target;
        Fixtures::AddWater(target);
        // One of the old molecules is selected beforehand, so the selection check also shows that
        // the insert takes an earlier selection away.
        Fixtures::AddEthanol(target)->Select(true);
        Fixtures::AddBenzene(target);
        CmdImport command(reader, Data("two_records.sdf").c_str(), CmdImport::InsertFile, fit);
        ASSERT_TRUE(target.ApplyCommand(command)) << command.GetErrorMessage();
        // From 0x40000005 before the run, the successful insert adds 8 and gives 0x4000000D; the
        // fit adds 2 more and gives 0x4000000F.
        EXPECT_EQ(command.GetUpdateHint(), fit ? 0x4000000Fu : 0x4000000Du);
        const std::vector<Molecule*> molecules = MoleculesOf(target);
        ASSERT_EQ(molecules.size(), 5u);
        EXPECT_EQ(molecules[3]->GetLabel(), "ammonium");
        EXPECT_EQ(molecules[4]->GetLabel(), "formaldehyde");
        for (size_t i = 0; i < molecules.size(); ++i) EXPECT_EQ(molecules[i]->IsSelected(), i >= 3) << i;
        const auto& announced = target.GetTreeRoot()->GetAnnouncements();
        ASSERT_EQ(announced.size(), 2u);
        EXPECT_EQ(announced[0].object, molecules[3]->GetOID());
        EXPECT_EQ(announced[1].object, molecules[4]->GetOID());
        EXPECT_EQ(Fixtures::AtomsOf(molecules[4])[0]->GetDisplayStyle(), Importer::GetAtomDisplayStyle());
        // The water that was there before the insert keeps its line style, so the import style is
        // applied to the new molecules and not to the whole document.
        EXPECT_EQ(Fixtures::AtomsOf(molecules[0])[0]->GetDisplayStyle(), Atom::StyleLine);
    }
}

TEST_F(ImportCommand, AKdxFileIsReadFromItsContentButNeitherStyledNorFitted)
{
    // The content is plain MOL text under another extension, so a success can come from nothing
    // but the content.
    Fixtures::TemporaryFile file("water.kdx", Fixtures::ReadFileText(Data("water.mol")));
    // A copy of the view from before the import. The command asks for a fit, and an equal matrix
    // afterwards shows that none was made.
    const Geometry::Matrix4x4 view = doc.GetMatrix();
    CmdImport command(reader, file.GetPath().c_str(), CmdImport::LoadMolecule, true);
    ASSERT_TRUE(doc.ApplyCommand(command));
    // The typed read failed ("kdx" is no format we read) and the read by content succeeded.
    EXPECT_TRUE(command.GetErrorMessage().IsEmpty());
    // The 2 that a fit would add is missing, although the command was built with fitting switched
    // on.
    EXPECT_EQ(command.GetUpdateHint(), 0x40000001u);
    EXPECT_EQ(doc.GetMatrix(), view);
    EXPECT_EQ(Fixtures::AtomsOf(doc.GetTreeRoot())[0]->GetDisplayStyle(), Atom::StyleLine);
    EXPECT_EQ(doc.GetTreeRoot()->GetAnnouncements().size(), 1u);
}

TEST_F(ImportCommand, ScriptAndLocationImportsReportHintAllWhateverHappened)
{
    std::unique_ptr<CmdImport> script(CmdImport::Create(Data("water.mol").c_str(), MoleculeIO()));
    ASSERT_TRUE(doc.ApplyCommand(*script));
    EXPECT_EQ(script->GetUpdateHint(), 0x7FFFFFu);
    // A script load neither styles nor fits.
    EXPECT_EQ(Fixtures::AtomsOf(doc.GetTreeRoot())[0]->GetDisplayStyle(), Atom::StyleLine);
    // The single entry is the import itself. Create turns fitting on, as the factory test shows,
    // but a fit that ran would have left a second entry.
    EXPECT_EQ(doc.GetHistory().size(), 1u);
    CmdImport location(reader, "http://example.org/1ubq.pdb", CmdImport::InsertLocation, true);
    EXPECT_FALSE(doc.ApplyCommand(location));
    EXPECT_EQ(location.GetUpdateHint(), 0x7FFFFFu);
    CmdImport local(reader, ("file://" + Data("two_records.sdf")).c_str(), CmdImport::InsertLocation, true);
    ASSERT_TRUE(doc.ApplyCommand(local)) << local.GetErrorMessage();
    // One molecule from the script and two from the local file; the refused http location in
    // between added nothing.
    EXPECT_EQ(MoleculesOf(doc).size(), 3u);
}

// Every failure names the file and what went wrong and leaves the document exactly as it was.
TEST_F(ImportCommand, BadInputsFailClearlyAndLeaveTheDocumentUnchanged)
{
    struct Case {
        std::string source;
        const char* message;   // a part of the error message
    };
    // Some rows test more than a message. In one_broken.sdf it is the second record that fails, so
    // whatever the first one gave must be gone again. The last two rows are locations handed to
    // the ordinary load and insert types, which have to recognise them by their form.
    const Case cases[] = {
        {Data("bad/does_not_exist.mol"), "File not found"},
        {Data("bad/water.xyz"), "unsupported file format \"xyz\""},
        {Data("bad/truncated.mol"), "cannot read the MOL data: EOF hit while reading atoms"},
        {Data("bad/malformed.mol2"), "cannot read the MOL2 data"},
        {Data("bad/no_atoms.pdb"), "no ATOM or HETATM records found"},
        {Data("bad/invalid.smi"), "cannot read the SMILES \"C1CC(C\""},
        {Data("bad/empty.sdf"), "the file is empty"},
        {Data("bad/one_broken.sdf"), "cannot read record 2 of 2"},
        {"http://example.org/1ubq.pdb", "only file: locations can be read here"},
        {"file://" + Data("bad/one_broken.sdf"), "cannot read record 2 of 2"},
    };
    Fixtures::AddWater(doc)->Select(true);
    Fixtures::AddTripeptide(doc);
    // Taken once for all twenty runs, ten sources with two types each. The document is shared, so
    // anything left behind by one case also fails the cases after it.
    const std::string before = Fixtures::DescribeDocument(doc);
    for (const Case& c : cases) {
        for (CmdImport::CmdType type : {CmdImport::LoadMolecule, CmdImport::InsertFile}) {
            SCOPED_TRACE(c.source + (type == CmdImport::InsertFile ? " (insert)" : " (load)"));
            CmdImport command(reader, c.source.c_str(), type, true);
            EXPECT_FALSE(doc.ApplyCommand(command));
            const std::string message = command.GetErrorMessage().str();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            const std::string named = c.source.substr(c.source.find("//") == std::string::npos ? 0 : c.source.find("//") + 2);
            EXPECT_NE(message.find(named), std::string::npos) << message;
            EXPECT_EQ(Fixtures::DescribeDocument(doc), before);
            EXPECT_TRUE(doc.GetTreeRoot()->GetAnnouncements().empty());
            // A failed run leaves the hint as it was before the run, without the additions for a
            // fit or for inserted molecules.
            EXPECT_EQ(command.GetUpdateHint(), type == CmdImport::InsertFile ? 0x40000005u : 0x40000001u);
        }
    }
}

TEST_F(ImportCommand, ArchiveImportsReadOnceAndTheirCopiesHaveNoArchive)
{
    TextArchive good(Fixtures::ReadFileText(Data("water.mol")));
    CmdImport command(reader, &good.archive, "mol", CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(MoleculesOf(doc).size(), 1u);
    // The copy keeps the settings but not the borrowed archive, so applying it has nothing to read
    // and fails without a message.
    std::unique_ptr<Command> copy(command.Copy());
    EXPECT_FALSE(doc.ApplyCommand(*copy));
    EXPECT_TRUE(copy->GetErrorMessage().IsEmpty());

    // No second try without a type on the archive road.
    TextArchive wrongType(Fixtures::ReadFileText(Data("water.mol")));
    // The text is MOL data declared as pdb. On the file road a wrong type is followed by a read by
    // content, as the kdx test shows; here the first failure is final, and "the archive" stands
    // where a file name would.
    CmdImport typed(reader, &wrongType.archive, "pdb", CmdImport::LoadMolecule, false);
    EXPECT_FALSE(doc.ApplyCommand(typed));
    EXPECT_EQ(typed.GetErrorMessage(), "the archive: cannot read the PDB data: no ATOM or HETATM records found");
    EXPECT_EQ(MoleculesOf(doc).size(), 1u);
}

TEST_F(ImportCommand, ImporterReadsCountEndOfDataAsFailureAndPassOtherErrorsOn)
{
    TextArchive text(Fixtures::ReadFileText(Data("two_records.sdf")));
    CmdImport command(reader, Importer("sdf"), &text.archive, CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(MoleculesOf(doc).size(), 2u);

    // Both throwing commands can share this archive, because their reader throws before it takes
    // anything from it.
    TextArchive any("data");
    CmdImport endOfData(reader, ThrowingImporter(CArchiveException::endOfFile), &any.archive, CmdImport::LoadMolecule,
                        false);
    EXPECT_FALSE(doc.ApplyCommand(endOfData));
    EXPECT_EQ(endOfData.GetErrorMessage(), "the reader ran out of data");
    CmdImport badClass(reader, ThrowingImporter(CArchiveException::badClass), &any.archive, CmdImport::LoadMolecule,
                       false);
    // Running out of data is turned into a failed command, but another archive error travels
    // through ApplyCommand to the caller, who has to be ready to catch it.
    EXPECT_THROW(doc.ApplyCommand(badClass), CArchiveException);
    EXPECT_EQ(MoleculesOf(doc).size(), 2u);
}

TEST_F(ImportCommand, WithoutPostProcessingNothingIsStyledGroupedOrExpanded)
{
    // With this preference on, the two records would become an animation, so finding none below is
    // owed to the importer's own setting.
    Importer::SetCreateAnimation(true);
    Importer importer("sdf");
    // This has to come before the command is built, because the command works on a clone and would
    // not see a later change.
    importer.SetWantsPostProcessing(false);
    TextArchive text(Fixtures::ReadFileText(Data("two_records.sdf")));
    CmdImport command(reader, importer, &text.archive, CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_TRUE(AnimationsOf(doc).empty());
    EXPECT_EQ(Fixtures::AtomsOf(doc.GetTreeRoot())[0]->GetDisplayStyle(), Atom::StyleLine);
    // Announcing the molecules is not part of post-processing and still happens once for each of
    // the two.
    EXPECT_EQ(doc.GetTreeRoot()->GetAnnouncements().size(), 2u);
}

TEST_F(ImportCommand, AnInPlaceImportFillsTheObjectSelectsItsChildrenAndAnnouncesIt)
{
    auto* placeholder = new Molecule(doc.GetTreeRoot());
    placeholder->SetLabel("to be loaded");
    placeholder->Select(false);
    TextArchive text(Fixtures::ReadFileText(Data("water.mol")));
    // The importer names no format here; the file name beside the archive is the one hint at the
    // type. The target is passed by its object id and not by pointer, which lets the command
    // notice later that the object is gone.
    CmdImport command(reader, Importer(), &text.archive, "water.mol", placeholder->GetObjectId(),
                      CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(command)) << command.GetErrorMessage();
    ASSERT_EQ(placeholder->GetNumChildren(), 1);
    EXPECT_TRUE(placeholder->GetChild(0)->IsSelected());
    const auto& announced = doc.GetTreeRoot()->GetAnnouncements();
    ASSERT_EQ(announced.size(), 1u);
    // The object that was filled is announced, not the child that was read into it.
    EXPECT_EQ(announced[0].object, placeholder->GetOID());

    // The id has to be read before the delete. It then belongs to no living object, and the second
    // command must fail with its own message instead of touching freed memory.
    const Ostrel::ObjectId gone = placeholder->GetObjectId();
    delete placeholder;
    // A fresh archive, since the first import has already read the other one.
    TextArchive again(Fixtures::ReadFileText(Data("water.mol")));
    CmdImport late(reader, Importer(), &again.archive, "water.mol", gone, CmdImport::LoadMolecule, false);
    EXPECT_FALSE(doc.ApplyCommand(late));
    EXPECT_EQ(late.GetErrorMessage(), "The object to be loaded has already been deleted");
}

TEST_F(ImportCommand, MoleculesBecomeFramesOfOneMarkedAnimation)
{
    Importer::SetCreateAnimation(true);
    CmdImport first(reader, Data("two_records.sdf").c_str(), CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(first));
    std::vector<Animation*> animations = AnimationsOf(doc);
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0]->GetParent(), doc.GetTreeRoot());
    // The name of the property comes from CmdImport but its value is spelled out, so a change of
    // the marker text shows up here.
    EXPECT_EQ(animations[0]->GetPropertyAsString(CmdImport::GetImportAnimationMarker()), "@@~~_IAT_~~@@");
    EXPECT_EQ(animations[0]->GetNumFrames(), 2);
    // A later load hands the same animation every molecule under the root.
    CmdImport second(reader, Data("water.mol").c_str(), CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(second));
    animations = AnimationsOf(doc);
    ASSERT_EQ(animations.size(), 1u);
    // The two frames from the first load and the new water; no second animation is made for the
    // later file.
    EXPECT_EQ(animations[0]->GetNumFrames(), 3);
}

TEST_F(ImportCommand, MoleculesBelowAQueryOperationAreNeverFrames)
{
    Importer::SetCreateAnimation(true);
    auto* query = new QueryOperator(doc.GetTreeRoot());
    // This water is a descendant of the root like the others, and its query ancestor alone keeps
    // it out of the frames.
    Fixtures::AddWater(doc, {}, query);
    CmdImport command(reader, Data("water.mol").c_str(), CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    // Two molecules, one of them below the query: fewer than two frames, no animation.
    EXPECT_TRUE(AnimationsOf(doc).empty());
    // This load brings the molecules outside the query to three, one from the load before and two
    // from this file, which is enough for an animation. The water below the query would be the
    // fourth.
    CmdImport more(reader, Data("two_records.sdf").c_str(), CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(more));
    ASSERT_EQ(AnimationsOf(doc).size(), 1u);
    OrdCollection frames;
    AnimationsOf(doc)[0]->GetFrames(frames);
    EXPECT_EQ(frames.GetSize(), 3);
    for (Object* frame : frames) EXPECT_FALSE(static_cast<TreeNode*>(frame)->HasAncestor(QueryOperator::classType));
}

TEST(CmdImportHierarchy, ExpandsTheVisibleAncestorsOfMoleculesAndChainsBelowTheRoot)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    auto* group = new TreeNode(root);
    Molecule* peptide = Fixtures::AddTripeptide(doc, {}, group);
    auto* hidden = new TreeNode(root);
    Fixtures::AddWater(doc, {}, hidden);
    hidden->SetInvisible(false);
    CmdImport::ProcessHierarchy(root);
    EXPECT_FALSE(root->IsExpanded());
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_TRUE(peptide->IsExpanded());
    EXPECT_FALSE(hidden->IsExpanded());
    // The nodes above a chain are opened, but the chain itself stays closed; the expectation fails
    // just for a child that is both a chain and expanded.
    for (TreeNode* child : peptide->GetChildren()) EXPECT_FALSE(child->IsA(Chain::classType) && child->IsExpanded());
    // There is nothing to expect here: returning from the call is the whole check.
    CmdImport::ProcessHierarchy(nullptr);
}

TEST_F(ImportCommand, CopiesCloneTheImporterAndAssignmentCarriesTheBorrowedParts)
{
    Common::RecordingProgressMonitor monitor;
    TextArchive text(Fixtures::ReadFileText(Data("water.mol")));
    CmdImport original(reader, Importer("mol"), &text.archive, CmdImport::Paste, false);
    original.SetProgressMonitor(&monitor);
    original.SetIgnoreSelectionIfFittingToView(true);
    // Built with another source, type and fit setting than the original, so that what is checked
    // below can only have come from the assignment.
    CmdImport assigned(reader, "other.mol", CmdImport::LoadMolecule, true);
    assigned = original;
    // Self-assignment must leave the command usable. An assignment that released its importer
    // before cloning the other one would lose it here, and the run below would fail.
    assigned = assigned;
    EXPECT_EQ(assigned.GetName(), "Paste");
    EXPECT_TRUE(assigned.GetIgnoreSelectionIfFittingToView());
    // The assigned command reads through the borrowed archive and reports to the monitor.
    ASSERT_TRUE(doc.ApplyCommand(assigned)) << assigned.GetErrorMessage();
    // Progress was counted, so the assigned command reports to the monitor that was set on the
    // original.
    EXPECT_GT(monitor.progressCount, 0);
    std::unique_ptr<Command> copy(original.Copy());
    EXPECT_EQ(copy->GetName(), "Paste");
    EXPECT_FALSE(doc.ApplyCommand(*copy));
}

TEST_F(ImportCommand, ConvertedConformerColoursAreResetAfterALoadOnly)
{
    auto* conformer = new ConvertedConformer(doc.GetTreeRoot());
    auto* atom = new Atom3d(conformer, 6);
    atom->SetColor(Common::Color::Magenta());
    // The insert has to come first: the load resets the colour, and after it nothing would be left
    // to show that an insert keeps it.
    CmdImport insert(reader, Data("water.mol").c_str(), CmdImport::InsertFile, false);
    ASSERT_TRUE(doc.ApplyCommand(insert));
    EXPECT_EQ(atom->GetColor(), Common::Color::Magenta());
    CmdImport load(reader, Data("water.mol").c_str(), CmdImport::LoadMolecule, false);
    ASSERT_TRUE(doc.ApplyCommand(load));
    EXPECT_EQ(atom->GetColor(), atom->GetDefaultColor());
}

TEST_F(ImportCommand, TheDocumentsGraphicsQualityReachesChainsAndSurfaces)
{
    // The options are a copy; changing them has no effect on the document until SetOptions hands
    // them back.
    DataModelOptions options = doc.GetOptions();
    options.SetGraphicsQuality(2);
    doc.SetOptions(options);
    CmdImport command(reader, Data("water.mol").c_str(), CmdImport::InsertFile, false);
    ASSERT_TRUE(doc.ApplyCommand(command));
    EXPECT_EQ(Chain::GetDisplayQuality(), 2);
    EXPECT_EQ(Surface::GetDisplayQuality(), 2);
    // The two qualities are static and outlive the document, so they are set to 1 by hand for the
    // tests that follow.
    Chain::SetDisplayQuality(1);
    Surface::SetDisplayQuality(1);
}
