// The display-style base: defined flags, added commands, copies and the dialog lists.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/model/presentation/ColorSchemes.h"
#include "styles/CmdDisplayStyle.h"
#include "fixtures/Fixtures.h"

using namespace Veltrane;
using Veltrane_Commands::CmdDisplayStyle;

namespace {

// Styles hold a bare pointer to one of these, so copies of a style write into the same log.
// Declare the log before the styles that use it, so that it outlives them.
struct RunLog {
    std::vector<std::string> runs;
};

// A style that logs its runs and answers as told; it opens the protected list builders.
class TestStyle : public CmdDisplayStyle {
public:
    // With a null log the style still answers but records nothing, which suits the tests that look
    // only at its settings.
    TestStyle(std::string name = "main", bool ok = true, RunLog* log = nullptr) : name_(std::move(name)), ok_(ok), log_(log) {}
    // The copy constructor carries the name, the answer and the log pointer along, so a run of the
    // copy shows in the original's log under the name held at copy time. The caller owns the
    // result.
    Command* Copy() const override { return new TestStyle(*this); }
    bool Execute(ChemDoc*) override
    {
        // The run is logged before the answer is given, so a style that returns false still leaves
        // its name in the log.
        if (log_) log_->runs.push_back(name_);
        return ok_;
    }
    // Changes this object alone. A copy taken earlier keeps the old name, which is how a test can
    // tell a stored copy from a stored pointer.
    void Rename(const std::string& name) { name_ = name; }

    using CmdDisplayStyle::CalculateMinMaxColorMappingValues;
    using CmdDisplayStyle::MakeColorMappablePropertiesList;
    using CmdDisplayStyle::MakeColorMappableSchemeList;
    using CmdDisplayStyle::MakeSchemeList;

private:
    std::string name_;
    bool ok_;
    RunLog* log_;
};

// A command that cannot be copied.
class Uncopyable : public Command {
public:
    // A null copy is the case AddDisplayStyleCommand has to refuse, since it stores a copy of its
    // argument and here there is none to store.
    Command* Copy() const override { return nullptr; }
    bool Do(ChemDoc*) override { return true; }
    CString GetName() const override { return "Uncopyable"; }
};

// Turns the array into standard strings so that one EXPECT_EQ compares length, order and content,
// and prints both lists when they differ.
std::vector<std::string> Names(const CStringArray& names)
{
    std::vector<std::string> out;
    for (const CString& n : names) out.push_back(n.str());
    return out;
}

// A style without its own Execute cannot be made, so none can recurse through the base.
static_assert(std::is_abstract_v<CmdDisplayStyle>);

TEST(CmdDisplayStyle, FreshCommandDefinesNothing)
{
    TestStyle style;
    EXPECT_FALSE(style.IsStyleDefined());
    EXPECT_FALSE(style.IsColorDefined());
    EXPECT_FALSE(style.IsSchemeDefined());
    EXPECT_FALSE(style.IsColorMappingDefined());
    EXPECT_FALSE(style.IsCustomColorDefined());
    EXPECT_FALSE(style.GetAutoMinMax());
    // A colour can be read although none is defined, so callers must ask IsColorDefined before
    // they use the value.
    EXPECT_EQ("#00FF00FF", style.GetColor().ToHex());
    EXPECT_EQ(0x1u, style.GetUpdateHint());
    EXPECT_EQ(Command::NoCheckpoint, style.WantsCheckpoint());
    EXPECT_EQ("Display Style", style.GetName().str());
    EXPECT_TRUE(style.DisplayWaitCursor(nullptr));
    EXPECT_EQ(0, style.GetObjectCount());

    ChemDoc doc;
    Fixtures::AddWater(doc);
    OrdCollection out;
    // The collection starts with one object in it. A size of 0 afterwards shows that GetObjectList
    // replaces the content instead of adding to it.
    out.Add(doc.GetTreeRoot());
    style.GetObjectList(out);
    EXPECT_EQ(0, out.GetSize());
}

TEST(CmdDisplayStyle, ChoosingASchemeDropsACustomColourUnlessItIsTheCustomScheme)
{
    struct Case {
        const char* scheme;
        // "cUSTOM" shows that case is ignored, and "Custom Carbons" that the whole name must
        // match, not just its start. The empty name drops the colour too, yet still counts as a
        // defined scheme.
        bool colorKept;
    } cases[] = {{"Element", false}, {"Custom", true}, {"cUSTOM", true}, {"Custom Carbons", false}, {"", false}};
    for (const Case& c : cases) {
        TestStyle style;
        // The colour has to come first: it is the later SetSchemeName that drops or keeps it.
        style.SetColor(Common::Color::Red());
        style.SetSchemeName(c.scheme);
        EXPECT_TRUE(style.IsSchemeDefined()) << c.scheme;
        EXPECT_EQ(c.colorKept, style.IsColorDefined()) << c.scheme;
        EXPECT_EQ(c.colorKept, style.IsCustomColorDefined()) << c.scheme;
    }
    // A colour set after the scheme stays.
    TestStyle style;
    style.SetSchemeName("Element");
    style.SetColor(Common::Color::Blue());
    EXPECT_TRUE(style.IsColorDefined());
    // A defined colour is not yet a custom colour; that also takes the custom scheme, and the
    // scheme here is "Element".
    EXPECT_FALSE(style.IsCustomColorDefined());
}

TEST(CmdDisplayStyle, SpectrumConstructorsDefineTheColourMap)
{
    // The base is abstract, so a small subclass is needed to reach its constructors. It inherits
    // them and adds just the two overrides that make it concrete.
    struct Mapped : CmdDisplayStyle {
        using CmdDisplayStyle::CmdDisplayStyle;
        Command* Copy() const override { return new Mapped(*this); }
        bool Execute(ChemDoc*) override { return true; }
    };
    // No range is passed, so automatic min and max are switched on and the range reads 0 to 1
    // until values are calculated. The last argument is the clip flag.
    Mapped automatic(CmdDisplayStyle::BlueGreenRed, 4, false);
    ColorMapParameters p = automatic.GetColorMapParameters();
    EXPECT_TRUE(automatic.IsColorMappingDefined());
    EXPECT_TRUE(automatic.GetAutoMinMax());
    EXPECT_EQ("Blue-Green-Red", p.GetSpectrumName().str());
    EXPECT_FALSE(p.GetClip());
    EXPECT_FLOAT_EQ(0.0f, p.GetMin());
    EXPECT_FLOAT_EQ(1.0f, p.GetMax());
    EXPECT_EQ(4, p.GetBands());

    // An explicit range, here -1.5 to 2, switches the automatic one off. A negative minimum is
    // kept as given.
    Mapped fixed(CmdDisplayStyle::RedWhiteBlue, 8, -1.5f, 2.0f, true);
    p = fixed.GetColorMapParameters();
    EXPECT_TRUE(fixed.IsColorMappingDefined());
    EXPECT_FALSE(fixed.GetAutoMinMax());
    EXPECT_EQ("Red-White-Blue", p.GetSpectrumName().str());
    EXPECT_TRUE(p.GetClip());
    EXPECT_FLOAT_EQ(-1.5f, p.GetMin());
    EXPECT_FLOAT_EQ(2.0f, p.GetMax());
    EXPECT_EQ(8, p.GetBands());
}

TEST(CmdDisplayStyle, DoRunsItselfThenEveryAddedCommandAndAndsTheResults)
{
    RunLog log;
    TestStyle style("main", true, &log);
    // The failing command sits in the middle on purpose: "second" can appear in the log only if a
    // false answer does not stop the loop.
    TestStyle failing("first", false, &log);
    TestStyle second("second", true, &log);
    // The hint is changed before the add, so the copy held by the style carries the change.
    // Changed afterwards, it would touch only this local object.
    second.UpdateUpdateHint(Command::HintColors, false);
    ASSERT_TRUE(style.AddDisplayStyleCommand(&failing));
    ASSERT_TRUE(style.AddDisplayStyleCommand(&second));

    ChemDoc doc;
    // The answers are true, false and true, which combine to false although the style's own
    // Execute succeeded.
    EXPECT_FALSE(style.Do(&doc));
    EXPECT_EQ((std::vector<std::string>{"main", "first", "second"}), log.runs);
    EXPECT_EQ(0x1u, style.GetUpdateHint()) << "the added commands' hints are not merged in";

    log.runs.clear();
    TestStyle allGood("main", true, &log);
    // The same command can be added to several styles, because each keeps a copy of its own.
    allGood.AddDisplayStyleCommand(&second);
    EXPECT_TRUE(allGood.Do(&doc));
    EXPECT_EQ((std::vector<std::string>{"main", "second"}), log.runs);

    log.runs.clear();
    EXPECT_TRUE(doc.ApplyCommand(allGood)) << "the document reaches Do, so the added styles run too";
    EXPECT_EQ((std::vector<std::string>{"main", "second"}), log.runs);
}

TEST(CmdDisplayStyle, DoRunsItsOwnExecuteOnce)
{
    RunLog log;
    TestStyle style("main", true, &log);
    ChemDoc doc;
    EXPECT_TRUE(style.Do(&doc));
    // Exactly one entry: with nothing added, Do must not reach Execute a second time by way of the
    // base.
    EXPECT_EQ(1u, log.runs.size());
}

TEST(CmdDisplayStyle, AddedCommandsAreCopies)
{
    RunLog log;
    TestStyle style("main", true, &log);
    {
        // The inner scope destroys the added command before Do runs. Had the style kept the
        // pointer, Do would then call a dead object.
        TestStyle added("added", true, &log);
        ASSERT_TRUE(style.AddDisplayStyleCommand(&added));
        added.Rename("renamed later");
    }  // the argument is gone
    // Both refusals must leave the list as it was; the log checked at the end holds no trace of
    // them.
    EXPECT_FALSE(style.AddDisplayStyleCommand(nullptr));
    Uncopyable uncopyable;
    EXPECT_FALSE(style.AddDisplayStyleCommand(&uncopyable));

    ChemDoc doc;
    EXPECT_TRUE(style.Do(&doc));
    EXPECT_EQ((std::vector<std::string>{"main", "added"}), log.runs);
}

TEST(CmdDisplayStyle, CopiesOwnTheirListsAndStartWithAnEmptyPropertySet)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    water->SetProperty("Score", 2.5);

    RunLog log;
    TestStyle style("main", true, &log);
    TestStyle added("added", true, &log);
    style.AddDisplayStyleCommand(&added);
    OrdCollection objects;
    objects.Add(water);
    style.SetObjectList(objects);
    style.SetStyle(3);
    style.SetSchemeName("Score");
    // This call fills two things: the list of names and the set that CheckColorMappableProperty
    // looks in. They part ways when the style is copied.
    style.MakeColorMappablePropertiesList(objects, ClassTypeArray());
    ASSERT_TRUE(style.CheckColorMappableProperty("Score"));

    // The copy takes over the name list but not the lookup set, so it can show "Score" and still
    // answer false for it. Code that checks a property on a copy has to build the list there
    // first.
    TestStyle copy(style);
    EXPECT_EQ(3, copy.GetStyle());
    EXPECT_EQ(1, copy.GetObjectCount());
    EXPECT_EQ((std::vector<std::string>{"Score"}), Names(copy.GetColorMappablePropertyNames()));
    EXPECT_FALSE(copy.CheckColorMappableProperty("Score")) << "until the copy rebuilds its list";

    // Setting an empty collection clears the original's objects. The copy still counts 1, so the
    // two do not share a list.
    OrdCollection other;
    style.SetObjectList(other);
    EXPECT_EQ(1, copy.GetObjectCount()) << "the copy has its own object list";

    // Copy hands over a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Command> viaCopy(style.Copy());
    EXPECT_TRUE(viaCopy->Do(&doc));
    EXPECT_EQ((std::vector<std::string>{"main", "added"}), log.runs) << "added commands are copied too";
}

TEST(CmdDisplayStyle, AssignmentKeepsTheTargetsObjectList)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    RunLog log;
    TestStyle source("source", true, &log);
    TestStyle added("added", true, &log);
    source.AddDisplayStyleCommand(&added);
    source.SetSchemeName("Element");
    source.SetWantsCheckpoint(Command::CheckpointWanted);
    source.UpdateUpdateHint(0x801, true);
    // One object in the source and two in the target, so the count afterwards tells which list
    // survived the assignment.
    OrdCollection sourceObjects, targetObjects;
    sourceObjects.Add(water);
    targetObjects.Add(water);
    targetObjects.Add(ethanol);
    source.SetObjectList(sourceObjects);

    TestStyle target("target", true, &log);
    target.SetObjectList(targetObjects);
    // Scheme, checkpoint wish, hint and added commands come from the source, while the objects
    // stay the target's own. This differs from the copy constructor, which copies the object list
    // as well.
    target = source;
    EXPECT_EQ(2, target.GetObjectCount());
    EXPECT_EQ("Element", target.GetSchemeName().str());
    EXPECT_EQ(Command::CheckpointWanted, target.WantsCheckpoint());
    EXPECT_EQ(0x801u, target.GetUpdateHint());
    EXPECT_TRUE(target.Do(&doc));
    // The first entry reads "source" because the assignment also replaced the target's name.
    EXPECT_EQ((std::vector<std::string>{"source", "added"}), log.runs);

    target = target;  // self-assignment changes nothing
    EXPECT_EQ(2, target.GetObjectCount());
}

TEST(CmdDisplayStyle, PropertyListIsSortedByBytesAndLeavesOutKnownNames)
{
    ChemDoc doc;
    Molecule* m1 = Fixtures::AddWater(doc);
    Molecule* m2 = Fixtures::AddWater(doc);
    m1->SetProperty("b", 1.0);
    // An integer property counts as mappable just like a floating-point one. The text and the
    // true/false property set below do not.
    m1->SetProperty("a", 2L);
    m2->SetProperty("B", 3.0);
    m2->SetProperty("text", "not a number");
    m2->SetProperty("flag", true);
    OrdCollection molecules;
    molecules.Add(m1);
    molecules.Add(m2);

    TestStyle style;
    style.MakeColorMappablePropertiesList(molecules, ClassTypeArray());
    // In byte order capitals come before small letters: "B" is 0x42, "a" 0x61 and "b" 0x62. A sort
    // that ignores case would give a different order.
    EXPECT_EQ((std::vector<std::string>{"B", "a", "b"}), Names(style.GetColorMappablePropertyNames()));
    EXPECT_TRUE(style.CheckColorMappableProperty("a"));
    EXPECT_FALSE(style.CheckColorMappableProperty("A")) << "exact match";

    style.MakeColorMappablePropertiesList(molecules, ClassTypeArray());
    EXPECT_EQ(3, style.GetColorMappablePropertyNames().GetSize()) << "names already listed are not added again";

    TestStyle withSchemes;
    // The name "a" is already a scheme and "B" a mappable scheme. Either list is enough to keep a
    // property out, which leaves "b".
    withSchemes.GetSchemeList().Add("a");
    withSchemes.GetColorMappableSchemeNames().Add("B");
    withSchemes.MakeColorMappablePropertiesList(molecules, ClassTypeArray());
    EXPECT_EQ((std::vector<std::string>{"b"}), Names(withSchemes.GetColorMappablePropertyNames()));
}

TEST(CmdDisplayStyle, SchemeListNamesEachSchemeOncePerCall)
{
    ChemDoc doc;
    // Two molecules give several atoms that offer the same schemes, so a walk without a check for
    // repeats would list them many times.
    Fixtures::AddWater(doc);
    Fixtures::AddEthanol(doc);
    TestStyle style;
    style.GetSchemeList().Add("Element");
    style.MakeSchemeList(doc.GetTreeRoot(), Atom::classType, Atom3d::classType);

    CStringArray atomSchemes;
    GetClassColorSchemes(Atom::classType, atomSchemes);
    // The expected list is the entry made by hand, followed by the class's schemes in their own
    // order.
    std::vector<std::string> expected{"Element"};
    for (const CString& n : atomSchemes) expected.push_back(n.str());
    EXPECT_EQ(expected, Names(style.GetSchemeList())) << "a name listed before the call may come again, once";

    style.MakeColorMappableSchemeList(doc.GetTreeRoot(), Atom::classType, Atom3d::classType);
    EXPECT_EQ((std::vector<std::string>{"Partial Charge", "Isotropic Displacement"}),
              Names(style.GetColorMappableSchemeNames()));
}

TEST(CmdDisplayStyle, BuildSchemeListPutsThePrototypesSchemesFirst)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    // The first atom of the molecule holds a scheme its class does not offer.
    water->GetChild(0)->SetColorSchemeWrapper(ColorSchemeWrapper(ColorSchemeNamed("Hydropathy")));

    CStringArray out;
    // The schemes the class offers come first and in order. "Hydropathy", found on an atom in the
    // tree, is appended after them.
    CmdDisplayStyle::BuildSchemeList(doc.GetTreeRoot(), Atom::classType, out);
    CStringArray atomSchemes;
    GetClassColorSchemes(Atom::classType, atomSchemes);
    std::vector<std::string> expected = Names(atomSchemes);
    expected.push_back("Hydropathy");
    EXPECT_EQ(expected, Names(out));
}

TEST(CmdDisplayStyle, MinMaxComeFromTheNamedPropertyOrStay)
{
    ChemDoc doc;
    Molecule* m = Fixtures::AddEthanol(doc);
    OrdCollection atoms;
    // The smallest score comes last and the largest in the middle, so taking the first or the last
    // value for either bound would give a wrong range.
    const double scores[] = {2.0, 5.0, -1.0};
    for (int i = 0; i < 3; ++i) {
        m->GetChild(i)->SetProperty("Score", scores[i]);
        atoms.Add(m->GetChild(i));
    }
    TestStyle style;
    style.SetSchemeName("Score");
    style.CalculateMinMaxColorMappingValues(atoms);
    EXPECT_FLOAT_EQ(-1.0f, style.GetColorMapParameters().GetMin());
    EXPECT_FLOAT_EQ(5.0f, style.GetColorMapParameters().GetMax());

    // When no object has a property of that name the range stays at its initial 0 to 1, and no
    // error is reported.
    TestStyle missing;
    missing.SetSchemeName("Nothing");
    missing.CalculateMinMaxColorMappingValues(atoms);
    EXPECT_FLOAT_EQ(0.0f, missing.GetColorMapParameters().GetMin());
    EXPECT_FLOAT_EQ(1.0f, missing.GetColorMapParameters().GetMax());
}

TEST(CmdDisplayStyle, RootObjectsResolveAgainstTheTree)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc);
    Molecule* ethanol = Fixtures::AddEthanol(doc);
    TestStyle style;
    EXPECT_FALSE(style.HasRootObjects());
    OrdCollection roots;
    roots.Add(water);
    roots.Add(ethanol);
    style.SetRootObjects(roots);
    EXPECT_TRUE(style.HasRootObjects());
    // The style was given two roots, and one is deleted behind its back. Looking them up in the
    // tree returns just the water, so no dangling pointer is handed out.
    delete ethanol;
    OrdCollection out;
    EXPECT_EQ(1, style.GetRootObjects(doc.GetTreeRoot(), out));
    EXPECT_EQ(water, out.GetAt(0));
    // Without a tree there is nothing to look the roots up in, so the count is 0 although the
    // style still has roots set.
    EXPECT_EQ(0, style.GetRootObjects(nullptr, out));
}

} // namespace
