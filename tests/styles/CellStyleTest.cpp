// The crystal-cell display style.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/Fixtures.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "styles/CmdDisplayStyleCell.h"

using namespace Veltrane;
using Veltrane_Commands::CmdDisplayStyleCell;

// Words after the style are ignored: "stick 0.5 true" sets style 2 but defines neither a radius
// nor the axis labels. A style of -1 marks text that must give a command with no style.
TEST(CellStyle, FactoryReadsTheFirstWordOnly)
{
    struct Case {
        const char* text;
        int style;
    } cases[] = {{"stick 0.5 true", 2}, {"LINE", 1}, {"Off", 0}, {"Cube", -1}, {"", -1}};
    for (const Case& c : cases) {
        std::unique_ptr<CmdDisplayStyleCell> command(CmdDisplayStyleCell::Create(c.text));
        EXPECT_EQ(command->IsStyleDefined(), c.style >= 0) << c.text;
        if (c.style >= 0) {
            EXPECT_EQ(command->GetStyle(), c.style) << c.text;
        }
        EXPECT_FALSE(command->IsStickRadiusDefined()) << c.text;
        EXPECT_FALSE(command->IsLabelAxesDefined()) << c.text;
    }
    std::unique_ptr<CmdDisplayStyleCell> none(CmdDisplayStyleCell::Create(nullptr));
    EXPECT_FALSE(none->IsStyleDefined());
    CmdDisplayStyleCell typed(Cell::StyleStick, 0.0, false);
    // The constructor drops a radius of 0.0, while the label flag counts as defined even when it
    // is false.
    EXPECT_FALSE(typed.IsStickRadiusDefined());
    EXPECT_TRUE(typed.IsLabelAxesDefined());
    // The upper limit of 1.0 is itself allowed.
    EXPECT_TRUE(CmdDisplayStyleCell::ValidateStickRadius(1.0));
    EXPECT_FALSE(CmdDisplayStyleCell::ValidateStickRadius(1.01));
}

TEST(CellStyle, RunStylesCellsAndKeepsOtherFlagBits)
{
    ChemDoc doc, water;
    Fixtures::AddWater(water);
    CmdDisplayStyleCell probe;
    EXPECT_FALSE(probe.IsSuitable(&water));
    auto* cell = new Cell3d(doc.GetTreeRoot());
    // Bits 1 and 2 are set and bit 0, which holds the axis labels, is clear. Turning the labels on
    // later must give 0x6 | 0x1 = 0x7.
    cell->SetAuxDisplay(0x6);
    // An unknown word still gives a command that runs; it leaves the flags alone and reports only
    // 0x1.
    std::unique_ptr<CmdDisplayStyleCell> cube(CmdDisplayStyleCell::Create("Cube"));
    ASSERT_TRUE(cube->IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(*cube));
    EXPECT_EQ(cell->GetAuxDisplay(), 0x6);
    EXPECT_EQ(cube->GetUpdateHint(), 0x1u);

    CmdDisplayStyleCell sticks(Cell::StyleStick, 0.4, true);
    sticks.SetColor(Common::Color::FromBytes(255, 0, 0, 255));
    ASSERT_TRUE(doc.ApplyCommand(sticks));
    EXPECT_EQ(cell->GetDisplayStyle(), Cell::StyleStick);
    EXPECT_EQ(cell->GetAuxDisplay(), 0x7);
    EXPECT_FLOAT_EQ(cell->GetStickRadius(), 0.4f);
    EXPECT_EQ(cell->GetColor(), Common::Color::FromBytes(255, 0, 0, 255));
    // The colour adds 0x800 to the 0x1 that the run without one reported.
    EXPECT_EQ(sticks.GetUpdateHint(), 0x801u);

    // A scheme name alone changes nothing.
    CmdDisplayStyleCell scheme;
    scheme.SetSchemeName("Element");
    ASSERT_TRUE(doc.ApplyCommand(scheme));
    EXPECT_EQ(cell->GetColor(), Common::Color::FromBytes(255, 0, 0, 255));
}

TEST(CellStyle, InitialValuesShareRadiiWithinATolerance)
{
    ChemDoc doc;
    auto* first = new Cell3d(doc.GetTreeRoot());
    auto* second = new Cell3d(doc.GetTreeRoot());
    // The radii differ by 0.005, which counts as equal, and the first one is reported. At 0.35 the
    // gap is 0.05 and the radius becomes undefined.
    first->SetStickRadius(0.30f);
    second->SetStickRadius(0.305f);
    second->SetAuxDisplay(1);
    CmdDisplayStyleCell read;
    read.SetInitialValues(doc.GetTreeRoot());
    EXPECT_TRUE(read.IsStickRadiusDefined());
    EXPECT_FLOAT_EQ(read.GetStickRadius(), 0.30f);
    // Only the second cell has bit 0 set, so the cells disagree about labels.
    EXPECT_FALSE(read.IsLabelAxesDefined());
    EXPECT_EQ(read.GetObjectCount(), 2);
    second->SetStickRadius(0.35f);
    CmdDisplayStyleCell apart;
    apart.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(apart.IsStickRadiusDefined());
}
