// Property labels: the text factory, labels that follow their property, and their removal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/Fixtures.h"
#include "labels/CmdLabel.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

using namespace Veltrane;
using namespace Veltrane_Commands;

namespace {

// Copies the pointers into a vector, so a test can change the tree and still compare with the
// earlier list. The pointers do not keep the labels alive.
std::vector<AnnotationProperty*> PropertyLabels(const TreeNode* subtree)
{
    std::vector<AnnotationProperty*> labels;
    for (AnnotationProperty* label : Descendants<AnnotationProperty>(subtree)) labels.push_back(label);
    return labels;
}

// Gives the first property label under the atom, or null if there is none. An atom can carry
// several, one for each property, so this suits tests that expect a single one.
AnnotationProperty* LabelOf(const Atom* atom)
{
    const auto labels = PropertyLabels(atom);
    return labels.empty() ? nullptr : labels.front();
}

// Members are initialised in the order of declaration and each uses an earlier one, so the order
// must stay.
struct LabelCommandFixture : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    std::vector<Atom*> atoms = Fixtures::AtomsOf(ethanol);
};

} // namespace

// ---------------------------------------------------------------- text factory

TEST(CmdLabelFactoryTest, ReadsClassPropertyAndCustomText)
{
    struct Case {
        std::string text;
        const char* property;
        const char* custom;
        uint16_t type;
    };
    // The first word names the class and the second the property, in which "Formal Charge" loses
    // its second word. CustomText, in any case, keeps the rest of the text with its blanks. The
    // expected text starts after both words and one blank for each: 4 + 1 + 10 + 1 = 16 for "Atom
    // CustomText". With two blanks before CUSTOMTEXT, position 16 is the blank before "Hello",
    // which therefore stays.
    const Case cases[] = {
        {"Atom Element", "Element", "", Atom::classType},
        {"atom Formal Charge", "Formal", "", Atom::classType},
        {"Residue", "", "", Residue::classType},
        {"Atom customtext Hello world", "Custom text", "Hello world", Atom::classType},
        {"Atom  CUSTOMTEXT Hello world", "Custom text", " Hello world", Atom::classType},
        {"Atom CustomText", "Custom text", "", Atom::classType},
        {"Atom CustomText ", "Custom text", "", Atom::classType},
        {"Atom CustomText  two  blanks ", "Custom text", " two  blanks ", Atom::classType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<CmdLabel> command(CmdLabel::Create(c.text.c_str()));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetPropertyName(), c.property);
        EXPECT_EQ(command->GetText(), c.custom);
        EXPECT_EQ(command->GetClassType(), c.type);
        EXPECT_EQ(command->GetName(), "Label");
        EXPECT_EQ(command->GetUpdateHint(), Command::HintContent);
    }
    // Create returns null for these, so a caller has to test the result: there is no class word,
    // the class is unknown, or a word is 256 characters long.
    const std::string refused[] = {"", "   ", "Banana Element", std::string(256, 'A') + " Element",
                                   "Atom " + std::string(256, 'x')};
    for (const std::string& text : refused) EXPECT_EQ(CmdLabel::Create(text.c_str()), nullptr) << text.substr(0, 20);
    EXPECT_EQ(CmdLabel::Create(nullptr), nullptr);
}

// ---------------------------------------------------------------- labelling

TEST_F(LabelCommandFixture, LabelsShowTheCurrentValueOfTheirProperty)
{
    for (Atom* atom : atoms) atom->SetProperty("Mass", 12.5);
    std::unique_ptr<CmdLabel> command(CmdLabel::Create("Atom Mass"));
    ASSERT_TRUE(command->IsSuitable(&doc));
    ASSERT_TRUE(command->Do(&doc));
    EXPECT_EQ(command->GetUpdateHint(), Command::HintContent);
    ASSERT_EQ(PropertyLabels(root).size(), atoms.size());
    AnnotationProperty* label = LabelOf(atoms[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetPropertyName(), "Mass");
    // The label's own text stays empty. GetText reads the value from the atom, which is why the
    // changes below show up without another run of the command.
    EXPECT_EQ(label->GetLabel(), "");
    EXPECT_EQ(label->GetText(), "12.5");
    EXPECT_EQ(label->GetColor(), Common::Color::Green());
    EXPECT_EQ(label->GetXYZ(), atoms[0]->GetXYZ());

    atoms[0]->SetProperty("Mass", CString("heavy"));
    EXPECT_EQ(label->GetText(), "heavy");
    atoms[0]->RemoveProperty("Mass");
    // A label whose property is gone stays in the tree and shows nothing.
    EXPECT_EQ(label->GetText(), "");

    // Built-in properties follow too; labelling again updates the labels in place.
    std::unique_ptr<CmdLabel> element(CmdLabel::Create("Atom Element"));
    ASSERT_TRUE(element->Do(&doc));
    // The atom now has a Mass and an Element label, so the right one is picked by its property
    // name.
    AnnotationProperty* elementLabel = nullptr;
    for (AnnotationProperty* l : PropertyLabels(atoms[0]))
        if (l->GetPropertyName() == "Element") elementLabel = l;
    ASSERT_NE(elementLabel, nullptr);
    const CString before = elementLabel->GetText();
    EXPECT_EQ(before, atoms[0]->GetElementSymbol());
    ASSERT_TRUE(atoms[0]->ChangeElement("Si"));
    EXPECT_EQ(elementLabel->GetText(), "Si");
    ASSERT_TRUE(element->Do(&doc));
    // Mass and Element give two labels per atom; the second Element run added none.
    EXPECT_EQ(PropertyLabels(root).size(), 2 * atoms.size());
}

TEST_F(LabelCommandFixture, PropertiesThatDoNotExistGiveNoLabelsAndTheRunSucceeds)
{
    std::unique_ptr<CmdLabel> missing(CmdLabel::Create("Atom Banana"));
    ASSERT_TRUE(missing->Do(&doc));
    EXPECT_TRUE(PropertyLabels(root).empty());

    // Only the atoms that have it are labelled.
    atoms[1]->SetProperty("Banana", long(3));
    // The same command now finds the property, as it looks at the atoms anew in each run.
    ASSERT_TRUE(missing->Do(&doc));
    ASSERT_EQ(PropertyLabels(root).size(), 1u);
    EXPECT_EQ(LabelOf(atoms[1])->GetText(), "3");
}

TEST_F(LabelCommandFixture, CustomTextLabelsShowTheirText)
{
    std::unique_ptr<CmdLabel> command(CmdLabel::Create("Atom CustomText Hello world"));
    // With a selection the command labels just the selected atom; without one, as in the tests
    // above, it takes all atoms.
    atoms[0]->Select(false);
    ASSERT_TRUE(command->Do(&doc));
    const auto labels = PropertyLabels(root);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_TRUE(labels[0]->IsCustom());
    EXPECT_EQ(labels[0]->GetPropertyName(), "Custom text");
    EXPECT_EQ(labels[0]->GetText(), "Hello world");
    EXPECT_EQ(labels[0]->GetParent(), atoms[0]);
}

TEST_F(LabelCommandFixture, ObjectsThatAreNotGeometricAreSkipped)
{
    ethanol->SetProperty("Mass", 46.0);
    for (Atom* atom : atoms) atom->SetProperty("Mass", 1.0);
    // TreeNode covers the molecule as well as its atoms. The molecule has a Mass too but no
    // position of its own, so the number of labels must equal the number of atoms.
    std::unique_ptr<CmdLabel> command(CmdLabel::Create("TreeNode Mass"));
    ASSERT_TRUE(command->Do(&doc));
    EXPECT_EQ(PropertyLabels(root).size(), atoms.size());
    for (const AnnotationProperty* label : PropertyLabels(root)) EXPECT_TRUE(label->GetParent()->IsA(Atom::classType));
}

TEST_F(LabelCommandFixture, AClassNameAloneRemovesTheAnnotationsOfThatClass)
{
    ASSERT_TRUE(std::unique_ptr<CmdLabel>(CmdLabel::Create("Atom Element"))->Do(&doc));
    // Hangs on the molecule and not on an atom, so removal for the class Atom must leave it alone.
    auto* onMolecule = AnnotationProperty::Create(ethanol, "label", Common::Color::Green(), false);
    ASSERT_NE(onMolecule, nullptr);
    // A label under a label: gone with its parent before its own turn.
    auto* nested = new AnnotationProperty(LabelOf(atoms[0]));
    (void)nested;

    // With no property after the class name, the command removes annotations instead of adding
    // them.
    std::unique_ptr<CmdLabel> remove(CmdLabel::Create("Atom"));
    ASSERT_TRUE(remove->IsSuitable(&doc));
    ASSERT_TRUE(remove->Do(&doc));
    EXPECT_EQ(remove->GetUpdateHint(), 0x21u);
    const auto left = PropertyLabels(root);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], onMolecule);

    // Nothing left to remove under atoms: the run still finds the molecule's annotation.
    EXPECT_TRUE(remove->Do(&doc));
    EXPECT_EQ(PropertyLabels(root).size(), 1u);
    std::unique_ptr<Command> copy(remove->Copy());
    // The hint changed by the removal is not handed to the copy, which starts with the one for
    // labelling.
    EXPECT_EQ(copy->GetUpdateHint(), Command::HintContent);

    delete onMolecule;
    // Removal fails once the document has no annotation left, while one on an object of another
    // class was enough for success above.
    EXPECT_FALSE(remove->Do(&doc));
}

TEST_F(LabelCommandFixture, SuitableWhenTheApplicableGeometricObjectsAreNotAllAnnotations)
{
    CmdLabel command("Element", Atom::classType, "", Font::DefaultFont, Common::Color::Green());
    // Nothing is selected, so the atoms themselves are applicable.
    EXPECT_TRUE(command.IsSuitable(&doc));
    EXPECT_FALSE(command.IsSuitable(nullptr));
    EXPECT_FALSE(command.Do(nullptr));
    auto* label = AnnotationProperty::Create(atoms[0], "Element", Common::Color::Green(), false);
    // Clearing first leaves the label as the whole selection. The command then has just an
    // annotation to work on, and no atom.
    root->UnSelect(true);
    label->Select(false);
    EXPECT_FALSE(command.IsSuitable(&doc));
    // Nothing of the class is applicable: labelling fails.
    EXPECT_FALSE(command.Do(&doc));

    ChemDoc empty;
    EXPECT_FALSE(command.IsSuitable(&empty));
    EXPECT_FALSE(command.Do(&empty));
}
