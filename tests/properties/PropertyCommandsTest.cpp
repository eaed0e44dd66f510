/*
 * Runs the property commands on small documents and checks both what they report and what they
 * leave in the model. A text such as Chain=A;Residue:label is split at the first colon: the steps
 * before it narrow down the objects one after another, and the rest names the property, with a
 * value after = when setting. For the set command, a true result from Do means that it ran, while
 * the result string holds the number of objects written. A command keeps the objects it found
 * first, so repeated runs of one command differ from runs of a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/ObjectSelector.h"
#include "platform/model/core/PropertyWriter.h"
#include "platform/model/molecules/Molecule.h"
#include "properties/CmdProperty.h"
#include "properties/CmdTypedProperty.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Fills the document from a PDB file. ASSERT_TRUE needs a function returning void, and a failure
// leaves only this helper, so the calling test goes on.
void Load1ubq(ChemDoc& doc)
{
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr)) << reader.GetErrorMessage();
}

std::string Result(const Command& cmd, const char* sep) { return cmd.GetResultString(sep).str(); }

} // namespace

TEST(ObjectPath, GrammarSelectsByClassLabelWildcardAndId)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    OrdCollection root;
    root.Add(doc.GetTreeRoot());
    // ok tells whether the text could be read, and count how many objects it found. Chain=B is
    // well formed and finds nothing, while NoSuchClass fails. A count of -1 stands for "more than
    // ten", used for the bare wildcard.
    struct Case {
        const char* text;
        bool ok;
        int count;
    } cases[] = {
        {"Residue", true, 3},  {"AminoAcid", true, 3}, {"Chain=A", true, 1}, {"Chain=B", true, 0},
        {"Atom=C*", true, 8},  {"Residue#2", true, 0}, {"NoSuchClass", false, 0}, {"", false, 0},
        {"Residue#x", false, 0}, {"Residue#3-1", false, 0}, {" Chain = A ", true, 1}, {"*", true, -1},
    };
    for (const Case& c : cases) {
        OrdCollection next;
        EXPECT_EQ(ObjectSelector(c.text).GetObjects(root, next), c.ok) << c.text;
        if (c.count >= 0) EXPECT_EQ(next.GetSize(), c.count) << c.text;
        else EXPECT_GT(next.GetSize(), 10) << c.text;
    }
    // A question mark needs exactly one character, while a star also matches none, as after the B
    // in CB.
    EXPECT_TRUE(MatchWildcard("C?", "CA"));
    EXPECT_FALSE(MatchWildcard("C?", "C"));
    EXPECT_TRUE(MatchWildcard("*B*", "CB"));
}

TEST(GetProperty, ListsResidueLabelsOfChainAOf1ubq)
{
    ChemDoc doc;
    Load1ubq(doc);
    // Create returns a heap object. ApplyCommand takes it by reference and the test deletes it
    // after reading the results.
    CmdGetTerseProperty* terse = CmdGetTerseProperty::Create("Chain=A;Residue:label");
    ASSERT_TRUE(doc.ApplyCommand(*terse));
    const std::string labels = Result(*terse, ",");
    // Four names of three letters, each with its comma, make 16 characters.
    EXPECT_EQ(labels.substr(0, 16), "MET,GLN,ILE,PHE,") << labels;
    // 75 separators mean 76 labels, since none follows the last.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), ','), 75);
    EXPECT_EQ(terse->GetName(), "Get Terse _ZEL Property");
    EXPECT_EQ(terse->GetUpdateHint(), 0u);
    delete terse;

    CmdGetProperty* full = CmdGetProperty::Create("Chain=A;Residue#48;Atom=NZ:Element");
    ASSERT_TRUE(doc.ApplyCommand(*full));
    // A position of 0 means the record starts with this text. It names the object's own class,
    // Atom3d, although the path asked for Atom, so a path may name a base class.
    EXPECT_EQ(Result(*full, "\n").find("Atom3d label=NZ ; id="), 0u) << Result(*full, "\n");
    EXPECT_NE(Result(*full, "\n").find(" : Element=N"), std::string::npos);
    delete full;
}

TEST(GetProperty, RecordsJoinWithSeparatorOrNul)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    m->SetLabel("w");
    int n = 1;
    // Numbers the atoms 1, 2, 3 in tree order. The cast to long stores an integer property.
    for (Atom* a : Fixtures::AtomsOf(m)) a->SetProperty("p", long(n++));
    CmdGetProperty get("Molecule=w;Atom:p", true);
    ASSERT_TRUE(get.Do(&doc));
    const std::string comma = Result(get, ", ");
    EXPECT_NE(comma.find(" : p=1, "), std::string::npos) << comma;
    const CString nul = get.GetResultString(nullptr);
    // A null separator joins the records with NUL characters, two for three records. They must be
    // counted in the std::string, since a C string would end at the first.
    EXPECT_EQ(std::count(nul.str().begin(), nul.str().end(), '\0'), 2);
    CmdGetTerseProperty terse("Molecule=w;Atom:p", true);
    ASSERT_TRUE(terse.Do(&doc));
    EXPECT_EQ(Result(terse, ", "), "1, 2, 3");
    // Each run appends; a copy carries what was gathered.
    ASSERT_TRUE(terse.Do(&doc));
    EXPECT_EQ(Result(terse, ","), "1,2,3,1,2,3");
    // An object whose value is empty is not listed.
    Fixtures::AtomsOf(m)[1]->SetProperty("p", CString(""));
    // A new command is needed because terse still holds the values of its earlier runs. The second
    // atom's empty value drops out together with its separator.
    CmdGetTerseProperty skip("Molecule=w;Atom:p", true);
    ASSERT_TRUE(skip.Do(&doc));
    EXPECT_EQ(Result(skip, ","), "1,3");
}

TEST(CmdProperty, ChainsSplitsAndIdentifiesOnce)
{
    ChemDoc doc;
    Fixtures::AddTripeptide(doc);
    // Blanks around the steps, and before the colon, are not part of the names.
    CmdGetTerseProperty blanks(" Chain=A ; Residue=GLY :label", true);
    ASSERT_TRUE(blanks.Do(&doc));
    EXPECT_EQ(Result(blanks, ","), "GLY");
    CmdGetTerseProperty colons("Residue#0:a:b", true);
    blanks.Do(&doc);
    colons.Do(&doc);
    // Only the first colon separates path and property, so a property name may contain colons.
    EXPECT_EQ(colons.GetPropertyName(), "a:b");
    // Without a colon there is no property name, so Do fails and no objects are gathered.
    CmdGetTerseProperty none("Residue", true);
    EXPECT_FALSE(none.Do(&doc));
    EXPECT_TRUE(none.GetPropertyName().IsEmpty());
    EXPECT_TRUE(none.GetObjects().IsEmpty());
    CmdGetTerseProperty identifyOnly("Residue:label", false);
    EXPECT_TRUE(identifyOnly.Do(&doc));
    EXPECT_EQ(identifyOnly.GetObjects().GetSize(), 3);
    // The selector refuses this class name, yet Do still succeeds here and simply holds no
    // objects.
    CmdGetTerseProperty nothing("NoSuchClass:label", false);
    EXPECT_TRUE(nothing.Do(&doc));
    EXPECT_TRUE(nothing.GetObjects().IsEmpty());
    // Once identified, the references stay, even when their objects go.
    CmdSetProperty set("Residue:tag=x");
    ASSERT_TRUE(set.Do(&doc));
    EXPECT_EQ(Result(set, nullptr), "3");
    // Deletes one residue, the parent of the first atom. The command keeps its three references
    // but skips the one whose object is gone, so the second run counts 2.
    delete Fixtures::AtomsOf(doc.GetTreeRoot())[0]->GetParent();
    ASSERT_TRUE(set.Do(&doc));
    EXPECT_EQ(Result(set, nullptr), "2");
}

TEST(SetProperty, ValuesKeepTheirType)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    m->SetLabel("w");
    CmdAddTypedProperty real(Atom::classType, "r", 1.0f, CmdAddTypedProperty::ScopeAll);
    ASSERT_TRUE(real.Do(&doc));
    // count is the number of atoms written and readBack the value of the first atom afterwards.
    // The rows run in order on the same molecule.
    struct Case {
        const char* text;
        const char* count;
        const char* readBack;  // of the first atom
        const char* name;
    } cases[] = {
        {"Molecule=w;Atom:r=1.5e-3", "3", "0.0015", "r"},
        {"Molecule=w;Atom:Partial Charge=0.25", "3", "0.25", "Partial Charge"},
        {"Molecule=w;Atom:Formal Charge=abc", "0", "0", "Formal Charge"},
        {"Molecule=w;Atom=O:Element=S", "1", "S", "Element"},
        {"Molecule=w;Atom:index=7", "0", "0", "index"},
    };
    for (const Case& c : cases) {
        CmdSetProperty set(c.text);
        // Do succeeds even where nothing could be written. "abc" is no integer for Formal Charge,
        // and index cannot be set, so both rows count 0 and keep the old value.
        ASSERT_TRUE(set.Do(&doc)) << c.text;
        EXPECT_EQ(Result(set, nullptr), c.count) << c.text;
        EXPECT_EQ(Fixtures::AtomsOf(m)[0]->GetPropertyAsString(c.name).str(), c.readBack) << c.text;
    }
    // A typed property refuses text of another type and keeps its value.
    CmdAddTypedProperty typed(Atom::classType, "n", long(4), CmdAddTypedProperty::ScopeAll);
    ASSERT_TRUE(typed.Do(&doc));
    CmdSetProperty bad("Molecule=w;Atom:n=abc");
    ASSERT_TRUE(bad.Do(&doc));
    EXPECT_EQ(Result(bad, nullptr), "0");
    // Starts at 0 so that the 4 must come from the property.
    long n = 0;
    ASSERT_TRUE(Fixtures::AtomsOf(m)[0]->GetProperty("n", n));
    EXPECT_EQ(n, 4);
}

TEST(PropertyWriter, AgreesWithSetPropertyFromStringOnEveryTypeAndClass)
{
    // Twin waters: the writer goes over one, Object::SetPropertyFromString over the other. The
    // molecule has no "v"; the atoms hold it as a boolean, an integer and a real (the last behind
    // another property, so that the slot of the object before misses).
    auto seed = [](ChemDoc& doc) {
        Molecule* m = Fixtures::AddWater(doc);
        // Index 0 is the molecule and 1 to 3 are its atoms. The comparisons below pair the two
        // documents by this index.
        std::vector<Object*> objects{m};
        for (Atom* a : Fixtures::AtomsOf(m)) objects.push_back(a);
        objects[1]->SetProperty("v", true);
        objects[2]->SetProperty("v", long(3));
        objects[3]->SetProperty("w", CString("x"));
        objects[3]->SetProperty("v", 0.5);
        return objects;
    };
    for (const char* name : {"v", "Element", "label", "Selected", "index"})
        for (const char* text : {"1", "0.25", "abc", "false", "O", ""}) {
            // New documents for each name and text, because every write changes the values and
            // types that the next pair would start from.
            ChemDoc written, reference;
            const std::vector<Object*> mine = seed(written), theirs = seed(reference);
            // One writer serves all four objects in turn. What it learned from one object must not
            // lead it to a wrong property in the next, where the same name may be missing, sit
            // elsewhere or have another type.
            PropertyWriter writer(name, text);
            for (size_t i = 0; i < mine.size(); ++i) {
                const std::string what = std::string(name) + "=" + text + " #" + std::to_string(i);
                // Set reports here which property it used. It must be the one FindProperty
                // returns, or null when the object has none by that name.
                Property* slot = nullptr;
                EXPECT_EQ(writer.Set(*mine[i], &slot), theirs[i]->SetPropertyFromString(name, text)) << what;
                EXPECT_EQ(mine[i]->GetPropertyAsString(name).str(), theirs[i]->GetPropertyAsString(name).str()) << what;
                const Property* stored = mine[i]->FindProperty(name);
                // From here to the end of the loop body this hides the document of the same name.
                const Property* reference = theirs[i]->FindProperty(name);
                EXPECT_EQ(slot, stored) << what;
                // Stops the test when just one side has the property, because reference is
                // dereferenced below once stored is known to exist.
                ASSERT_EQ(stored != nullptr, reference != nullptr) << what;
                if (stored) {
                    // The variant index tells the stored type. Equal text is not enough, since the
                    // integer 1 and the text "1" read back alike.
                    EXPECT_EQ(stored->value.index(), reference->value.index()) << what;
                }
            }
        }
}

TEST(SetProperty, RepeatedRunsFollowChangesBetweenThem)
{
    ChemDoc doc, other;
    Molecule* m = Fixtures::AddWater(doc);
    m->SetLabel("w");
    Molecule* elsewhere = Fixtures::AddWater(other);
    const std::vector<Atom*> atoms = Fixtures::AtomsOf(m);
    CmdSetProperty set("Molecule=w;Atom:p=abc");
    ASSERT_TRUE(set.Do(&doc));
    EXPECT_EQ(Result(set, nullptr), "3");
    // Values changed in place, to text or to a real, between runs.
    atoms[0]->SetProperty("p", 2.0);
    atoms[1]->SetProperty("p", CString("zzz"));
    ASSERT_TRUE(set.Do(&doc));
    EXPECT_EQ(Result(set, nullptr), "2");
    EXPECT_EQ(atoms[0]->GetPropertyAsString("p").str(), "2");
    EXPECT_EQ(atoms[1]->GetPropertyAsString("p").str(), "abc");
    // A removed property comes back as text; a renamed one leaves its name free.
    atoms[0]->RemoveProperty("p");
    // The third atom keeps its old value as q, and the next run creates a new p beside it.
    atoms[2]->RenameProperty("p", "q");
    ASSERT_TRUE(set.Do(&doc));
    EXPECT_EQ(Result(set, nullptr), "3");
    // Index 3 is the text type. With the real property gone, nothing fixes the type any more and
    // "abc" is stored as text.
    EXPECT_EQ(atoms[0]->FindProperty("p")->value.index(), 3u);
    EXPECT_EQ(atoms[2]->GetPropertyAsString("p").str(), "abc");
    EXPECT_EQ(atoms[2]->GetPropertyAsString("q").str(), "abc");
    // An atom moved into another document is no longer this one's.
    atoms[2]->SetProperty("p", CString("moved"));
    // Each pair gives a node and its new parent, and the result is the number of nodes moved.
    ASSERT_EQ(TreeNode::MoveNodes({{atoms[2], elsewhere}}), 1);
    ASSERT_TRUE(set.Do(&doc));
    EXPECT_EQ(Result(set, nullptr), "2");
    EXPECT_EQ(atoms[2]->GetPropertyAsString("p").str(), "moved");
    // The molecule in this document was never labelled w, yet the atom is written. The kept
    // references decide, filtered by the document that Do is given, and the path is not searched
    // again.
    ASSERT_TRUE(set.Do(&other));
    EXPECT_EQ(Result(set, nullptr), "1");
    EXPECT_EQ(atoms[2]->GetPropertyAsString("p").str(), "abc");
}

TEST(ModifyProperty, HintFollowsVisibleAndCountsMismatch)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddWater(doc);
    CStringArray names, values;
    names.Add("Visible");
    names.Add("note");
    // "maybe" is no visibility value, so the first entry fails and the second is still written. Do
    // succeeds as a whole, and GetResult tells the outcome of each entry by its index.
    values.Add("maybe");
    values.Add("x");
    CmdModifyProperty partial(OIV(m), names, values);
    ASSERT_TRUE(partial.Do(&doc));
    EXPECT_EQ(partial.GetUpdateHint(), 0x401u);
    EXPECT_FALSE(partial.GetResult(0));
    EXPECT_TRUE(partial.GetResult(1));
    values.SetAt(0, "false");
    CmdModifyProperty hide(OIV(m), names, values);
    ASSERT_TRUE(hide.Do(&doc));
    // 0x481 is 0x401 with the bit 0x80 added. That bit appears only when the visibility was really
    // set, not when its value was refused as above.
    EXPECT_EQ(hide.GetUpdateHint(), 0x481u);
    EXPECT_FALSE(m->IsVisible());
    // The spelling decides which of the two is meant, so the hint falls back to 0x401.
    names.SetAt(0, "visible");  // user property, not the visibility
    CmdModifyProperty lower(OIV(m), names, values);
    ASSERT_TRUE(lower.Do(&doc));
    EXPECT_EQ(lower.GetUpdateHint(), 0x401u);
    // Leaves two names but one value. Names and values are paired by index, so Do refuses lists of
    // different length.
    values.RemoveAt(1);
    CmdModifyProperty mismatch(OIV(m), names, values);
    EXPECT_FALSE(mismatch.Do(&doc));
    EXPECT_EQ(mismatch.GetName(), "Modify Properties");
}

TEST(TypedProperties, ScopesRemoveRenameAndShow)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Fixtures::AddEthanol(doc);
    CmdAddTypedProperty all(Atom::classType, "mass", 1.0f, CmdAddTypedProperty::ScopeSelectedOrAll);
    ASSERT_TRUE(all.Do(&doc));
    int tagged = 0;
    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot())) tagged += a->HasProperty("mass");
    // Nothing is selected yet, so the scope falls back to all atoms: 3 of water and 9 of ethanol.
    EXPECT_EQ(tagged, 12);
    // With one atom selected, the same scope now covers just that atom.
    Fixtures::AtomsOf(water)[0]->Select(false);
    CmdAddTypedProperty selected(Atom::classType, "flag", true, CmdAddTypedProperty::ScopeSelectedOrAll);
    ASSERT_TRUE(selected.Do(&doc));
    tagged = 0;
    for (Atom* a : Fixtures::AtomsOf(doc.GetTreeRoot())) tagged += a->HasProperty("flag");
    EXPECT_EQ(tagged, 1);
    Fixtures::AtomsOf(water)[0]->UnSelect(false);
    // The text factory's command has no name and writes nothing.
    CmdAddTypedProperty* fromText = CmdAddTypedProperty::Create("anything");
    EXPECT_TRUE(fromText->IsSuitable(&doc));
    EXPECT_FALSE(fromText->Do(&doc));
    delete fromText;

    // The text gives the old name, the new name and the class. Case is ignored for the property
    // and the class, since MASS finds mass and atom3d finds the atoms.
    CmdRenameUserProperty* rename = CmdRenameUserProperty::Create("MASS weight atom3d");
    ASSERT_TRUE(rename->IsSuitable(&doc));
    ASSERT_TRUE(rename->Do(&doc));
    EXPECT_TRUE(Fixtures::AtomsOf(water)[0]->HasProperty("weight"));
    delete rename;
    // The property name may be quoted. The second run fails because the first has left nothing to
    // remove.
    CmdRemoveUserProperty* remove = CmdRemoveUserProperty::Create("\"weight\" Atom");
    ASSERT_TRUE(remove->Do(&doc));
    EXPECT_FALSE(remove->Do(&doc));
    EXPECT_FALSE(Fixtures::AtomsOf(water)[0]->HasProperty("weight"));
    delete remove;

    Fixtures::AtomsOf(water)[0]->SetProperty("shown", long(1));
    Atom* first = Fixtures::AtomsOf(water)[0];
    // The command takes the object's id, not a pointer, so it can outlive the object.
    CmdShowProperty show(first->GetOID(), "shown", true);
    EXPECT_EQ(show.GetName(), "Show Property");
    ASSERT_TRUE(show.Do(&doc));
    EXPECT_TRUE(first->FindProperty("shown")->visible);
    CmdShowProperty hide(first->GetOID(), "shown", false);
    EXPECT_EQ(hide.GetName(), "Hide Property");
    // Deletes the atom with its molecule, so first must not be used any more. Do looks the id up,
    // finds no object and returns false.
    delete water;
    EXPECT_FALSE(hide.Do(&doc));
}
