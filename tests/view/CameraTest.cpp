/*
 * Tests the commands that change a document's view: zoom, rotate, translate, home and center. They
 * work on the view matrix and view size held by the document, mostly through ApplyCommand, and
 * check the result against matrices built here independently. Merging folds a later step into an
 * earlier one, which then reverts to the view saved before the first step and can be run again as
 * a redo. The last tests feed unusable numbers and empty documents and require the view to stay
 * finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Geometric.h"
#include "fixtures/Fixtures.h"
#include "view/CmdCamera.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Matrix4x4;
using Geometry::Point3d;

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Rotations for row vectors (p' = p * M), positive counter-clockwise looking down the axis,
// written out from the textbook formulas.
Matrix4x4 Rx(double degrees)
{
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    Matrix4x4 m;
    m(1, 1) = c, m(1, 2) = s, m(2, 1) = -s, m(2, 2) = c;
    return m;
}
// The minus sign sits on the other side than in Rx and Rz because a positive turn about y takes z
// onto x: (0, 0, 1) * Ry(90) = (1, 0, 0).
Matrix4x4 Ry(double degrees)
{
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    Matrix4x4 m;
    m(0, 0) = c, m(0, 2) = -s, m(2, 0) = s, m(2, 2) = c;
    return m;
}
Matrix4x4 Rz(double degrees)
{
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    Matrix4x4 m;
    m(0, 0) = c, m(0, 1) = s, m(1, 0) = -s, m(1, 1) = c;
    return m;
}

// Compares the 16 elements by flat index, translation included. A NaN on either side fails.
void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, double eps = 1e-9)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], eps) << "element " << i;
}

bool ViewIsFinite(const ChemDoc& doc)
{
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(doc.GetMatrix()[i])) return false;
    }
    return std::isfinite(doc.GetViewSize());
}

// A view with a turn and a shift, so that restoring it is not restoring the identity.
Matrix4x4 SomeView()
{
    // The shift is set after the product, so it is stored as given and not turned by the
    // rotations.
    Matrix4x4 m = Rx(20) * Rz(-35);
    m.SetTranslation(1.5, -2.0, 4.0);
    return m;
}

} // namespace

TEST(CmdZoom, TextIsTheWholeViewSize)
{
    // Blanks around the number are accepted, but anything else after it makes the whole text count
    // as 0, as in "12 13". The value 1e300 fits a double but not the float that is stored, so it
    // gives 0 as well.
    const struct {
        const char* text;
        float size;
    } cases[] = {{"25", 25.0f}, {" 7.5 ", 7.5f}, {"-5", -5.0f}, {"abc", 0.0f}, {"", 0.0f}, {"12 13", 0.0f},
                 {"nan", 0.0f}, {"inf", 0.0f}, {"1e999", 0.0f}, {"1e300", 0.0f}};
    for (const auto& c : cases) {
        // Create hands over a new object, which the caller has to delete.
        std::unique_ptr<CmdZoom> zoom(CmdZoom::Create(c.text));
        ASSERT_TRUE(zoom) << c.text;
        EXPECT_EQ(zoom->GetViewSize(), c.size) << c.text;
    }
}

TEST(CmdZoom, MergedZoomsTakeTheLastSizeAndRevertToTheFirstSaved)
{
    ChemDoc doc;
    doc.SetViewSize(14.0);
    CmdZoom first(20.0f);
    ASSERT_TRUE(doc.ApplyCommand(first));
    CmdZoom second(35.0f);
    EXPECT_TRUE(first.CanMerge(&second));
    // `second` is never applied itself. Its size goes into `first`, which keeps the 14 it saved
    // when it ran, so the document shows 35 only after the redo below.
    ASSERT_TRUE(first.Merge(&second));
    EXPECT_FALSE(first.Merge(nullptr));
    EXPECT_EQ(first.GetViewSize(), 35.0f);
    ASSERT_TRUE(first.Revert(&doc));
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 14.0);
    // A redo runs the merged step forward again.
    ASSERT_TRUE(doc.ApplyCommand(first));
    EXPECT_DOUBLE_EQ(doc.GetViewSize(), 35.0);
    EXPECT_EQ(first.GetUpdateHint(), 0x2u);
    EXPECT_EQ(first.WantsCheckpoint(), Command::CheckpointInteractive);
}

TEST(CmdRotate, FourQuarterTurnsReturnTheMatrix)
{
    for (int axis = 0; axis < 3; ++axis) {
        ChemDoc doc;
        doc.SetMatrix(SomeView());
        // One angle is 90 and the others are zero, so each axis is tested alone.
        const float a[3] = {axis == 0 ? 90.0f : 0.0f, axis == 1 ? 90.0f : 0.0f, axis == 2 ? 90.0f : 0.0f};
        for (int i = 0; i < 4; ++i) {
            CmdRotate turn(a[0], a[1], a[2], 0);
            ASSERT_TRUE(doc.ApplyCommand(turn));
        }
        ExpectMatrixNear(doc.GetMatrix(), SomeView());
    }
}

TEST(CmdRotate, AnglesComposeAsXThenYThenZ)
{
    CmdRotate rotate(30.0f, -45.0f, 60.0f, 0);
    // With row vectors the leftmost matrix acts first, so the product reads in the order of the
    // turns. The looser tolerance allows for angles given as float.
    ExpectMatrixNear(rotate.GetRotation(), Rx(30) * Ry(-45) * Rz(60), 1e-6);
    // A quarter turn about z takes x onto y.
    CmdRotate quarter(0.0f, 0.0f, 90.0f, 0);
    const Point3d turned = quarter.GetRotation().Transform(Point3d(1, 0, 0));
    EXPECT_NEAR(turned.x, 0.0, 1e-12);
    EXPECT_NEAR(turned.y, 1.0, 1e-12);
}

TEST(CmdRotate, TextReducesAnglesAndInvertsTheSecond)
{
    // 400 is reduced to 40, and 30 becomes -30 because the text form flips the second angle. The
    // constructor does not: -45 in the test above stays -45. The word for absolute is accepted in
    // capitals.
    std::unique_ptr<CmdRotate> rotate(CmdRotate::Create("400 30 -10 TRUE"));
    ASSERT_TRUE(rotate);
    EXPECT_TRUE(rotate->IsAbsolute());
    ExpectMatrixNear(rotate->GetRotation(), Rx(40) * Ry(-30) * Rz(-10), 1e-6);

    // Reduction keeps the sign, so -370 becomes -10. A word that is not a number counts as an
    // angle of 0 without shifting the ones after it, and "yes" does not mean absolute. 1e300 has
    // to be reduced before it is narrowed to float, where it would overflow.
    const struct {
        const char* text;
        Matrix4x4 rotation;
        bool absolute;
    } cases[] = {{"-370 0 0", Rx(-10), false},       {"0 0 725 yes", Rz(5), false},  {"x 90 y", Ry(-90), false},
                 {"nan inf 1e999 true", Matrix4x4(), true}, {"1e300 0 0", Rx(std::fmod(1e300, 360.0)), false},
                 {"", Matrix4x4(), false}};
    for (const auto& c : cases) {
        std::unique_ptr<CmdRotate> r(CmdRotate::Create(c.text));
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->IsAbsolute(), c.absolute) << c.text;
        ExpectMatrixNear(r->GetRotation(), c.rotation, 1e-6);
    }
}

TEST(CmdRotate, TenMergedSmallTurnsEqualOneTurnByTheirSumAndRevertExactly)
{
    ChemDoc doc;
    doc.SetMatrix(SomeView());
    const Matrix4x4 before = doc.GetMatrix();
    CmdRotate merged(0.0f, 0.0f, 3.0f, 0);
    ASSERT_TRUE(doc.ApplyCommand(merged));
    for (int i = 1; i < 10; ++i) {
        CmdRotate next(0.0f, 0.0f, 3.0f, 0);
        // Each small turn is applied to the document and then folded into `merged`, which is not
        // run again itself. Document and merged command must still arrive at the same 30 degrees.
        ASSERT_TRUE(doc.ApplyCommand(next));
        ASSERT_TRUE(merged.Merge(&next));
    }
    ExpectMatrixNear(merged.GetRotation(), Rz(30));
    ExpectMatrixNear(doc.GetMatrix(), before * Rz(30));
    ASSERT_TRUE(merged.Revert(&doc));
    // Compared without a tolerance: the saved matrix is to be put back, whereas turning back by
    // the inverse would leave rounding errors.
    EXPECT_EQ(doc.GetMatrix(), before);
}

TEST(CmdRotate, AbsoluteReplacesTheOrientation)
{
    ChemDoc doc;
    doc.SetMatrix(SomeView());
    CmdRotate absolute(0.0f, 0.0f, 90.0f, 1);
    ASSERT_TRUE(doc.ApplyCommand(absolute));
    // [A 0; t 1] * [A^-1 0; 0 1] * [R 0; 0 1] = [R 0; t A^-1 R 1].
    Matrix4x4 orientation = SomeView();
    // The translation is removed so that the inverse undoes the orientation A alone.
    orientation.SetTranslation(0, 0, 0);
    Matrix4x4 expected = Rz(90);
    // The old shift is first turned back by A^-1 and then by the new rotation, so it changes along
    // with the orientation.
    expected.SetTranslation(Rz(90).Rotate(orientation.Inverse().Rotate(SomeView().GetTranslation())));
    ExpectMatrixNear(doc.GetMatrix(), expected);
}

// Merged steps run again (a redo) give what the steps gave one after the other: two absolute
// rotations leave the second orientation, two relative ones their product.
TEST(CmdRotate, MergedStepsRedoLikeTheSteps)
{
    for (int absolute = 0; absolute < 2; ++absolute) {
        ChemDoc stepwise, merged;
        stepwise.SetMatrix(SomeView());
        merged.SetMatrix(SomeView());
        CmdRotate a(25.0f, 10.0f, 0.0f, absolute), b(0.0f, -40.0f, 15.0f, absolute);
        ASSERT_TRUE(stepwise.ApplyCommand(a));
        ASSERT_TRUE(stepwise.ApplyCommand(b));
        // `a` has already run on the other document, so the copy also carries what it saved there;
        // applying it to `merged` has to work from that document's own view.
        CmdRotate first(a);
        ASSERT_TRUE(first.Merge(&b));
        ASSERT_TRUE(merged.ApplyCommand(first));
        ExpectMatrixNear(merged.GetMatrix(), stepwise.GetMatrix());
    }
}

TEST(CmdRotate, AbsoluteAndRelativeDoNotMerge)
{
    CmdRotate relative(10.0f, 0.0f, 0.0f, 0), absolute(0.0f, 10.0f, 0.0f, 1);
    // CanMerge looks only at the kind of command, so it accepts the pair. Merge then refuses to
    // mix the modes and must leave the first rotation as it was.
    EXPECT_TRUE(relative.CanMerge(&absolute));
    EXPECT_FALSE(relative.Merge(&absolute));
    ExpectMatrixNear(relative.GetRotation(), Rx(10), 1e-6);
    CmdTranslate other;
    EXPECT_FALSE(relative.CanMerge(&other));
}

TEST(CmdTranslate, MergedTranslationsAddUpAndRevertToTheFirstSaved)
{
    ChemDoc doc;
    doc.SetMatrix(SomeView());
    const Matrix4x4 before = doc.GetMatrix();
    CmdTranslate first(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(doc.ApplyCommand(first));
    for (int i = 0; i < 2; ++i) {
        CmdTranslate next(Point3d(1, 0, 0));
        ASSERT_TRUE(doc.ApplyCommand(next));
        ASSERT_TRUE(first.Merge(&next));
    }
    EXPECT_EQ(first.GetTranslation(), Point3d(3, 0, 0));
    // The lambda is called at once and supplies the expected matrix: the three unit shifts
    // together, applied after the original view.
    ExpectMatrixNear(doc.GetMatrix(), [&] {
        Matrix4x4 shift;
        shift.SetTranslation(3, 0, 0);
        return before * shift;
    }());
    ASSERT_TRUE(first.Revert(&doc));
    EXPECT_EQ(doc.GetMatrix(), before);

    std::unique_ptr<CmdTranslate> text(CmdTranslate::Create("1.5 x -2"));
    // The unreadable middle word becomes 0 and keeps its place, so -2 still lands in z.
    EXPECT_EQ(text->GetTranslation(), Point3d(1.5, 0, -2));
}

TEST(CmdHome, NamesAndTheEmptyRestore)
{
    ChemDoc doc;
    // With both flags off there is nothing to restore, and the command reports failure.
    CmdHome none(false, false);
    EXPECT_EQ(none.GetName(), "Home");
    EXPECT_FALSE(doc.ApplyCommand(none));
    EXPECT_EQ(CmdHome(false, true).GetName(), "Reset Zoom");
    EXPECT_EQ(CmdHome(true, true).GetName(), "Home");
    EXPECT_EQ(CmdHome().GetName(), "Home");
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(CmdHome().IsSuitable(&noRoot));
    EXPECT_FALSE(CmdHome().Do(nullptr));
}

TEST(CmdHome, HomeOf1ubqFramesEveryAtom)
{
    ChemDoc doc;
    MoleculeIO reader;
    ASSERT_TRUE(reader.ImportFile(&doc, Fixtures::DataPath("1ubq.pdb").c_str(), nullptr));
    // A tilted, much too small view to start from, so the checks below cannot pass unless the
    // command changes it.
    doc.SetMatrix(SomeView());
    doc.SetViewSize(3.0);
    CmdHome home(true, true);
    ASSERT_TRUE(home.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(home));
    const double half = doc.GetViewSize() / 2;
    int atoms = 0;
    // The limits start inverted, so the first atom replaces both.
    Point3d min = Point3d::Largest(), max = Point3d::Smallest();
    for (Atom* atom : Fixtures::AtomsOf(doc.GetTreeRoot())) {
        const Point3d p = doc.GetMatrix().Transform(atom->GetXYZ());
        // The view is centred on the origin, so half its size is the furthest an atom may reach in
        // x or y.
        EXPECT_LE(std::abs(p.x), half);
        EXPECT_LE(std::abs(p.y), half);
        min = Point3d::Min(min, p);
        max = Point3d::Max(max, p);
        ++atoms;
    }
    // Guards against a loop that ran over few atoms or none, where the checks inside would prove
    // nothing.
    EXPECT_GT(atoms, 600);
    // Centred and not much larger than the content: the largest side plus 5.
    EXPECT_NEAR(min.x + max.x, 0.0, 1e-9);
    EXPECT_NEAR(min.y + max.y, 0.0, 1e-9);
    // Depth counts as well as width and height: sides of 30, 40 and 45 would give a view size of
    // 50.
    EXPECT_NEAR(doc.GetViewSize(), std::max({max.x - min.x, max.y - min.y, max.z - min.z}) + 5.0, 1e-9);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(doc.GetMatrix()(r, c), r == c ? 1.0 : 0.0);
}

TEST(CmdHome, SavedViewIsRestoredHalfByHalf)
{
    ChemDoc doc;
    Fixtures::AddEthanol(doc);
    doc.SetMatrix(SomeView());
    doc.SetViewSize(12.0);
    // Has to be called before the view is changed again, since it records the current matrix and
    // size for the commands below.
    doc.SaveView();
    doc.SetMatrix(Rx(77));
    doc.SetViewSize(40.0);
    CmdHome sizeOnly(false, true);
    ASSERT_TRUE(doc.ApplyCommand(sizeOnly));
    EXPECT_EQ(doc.GetViewSize(), 12.0);
    // The matrix must still be the later one, as this command restores the size only.
    EXPECT_EQ(doc.GetMatrix(), Rx(77));
    CmdHome matrixOnly;
    ASSERT_TRUE(doc.ApplyCommand(matrixOnly));
    EXPECT_EQ(doc.GetMatrix(), SomeView());
}

TEST(CmdCenter, CentresOnTheContentWithoutResizing)
{
    ChemDoc doc;
    EXPECT_FALSE(CmdCenter().IsSuitable(&doc));
    // The mean of these points is (4, 4, 6), so the view has to shift by (-4, -4, -6).
    for (const Point3d& p : {Point3d(2, 4, 6), Point3d(4, 8, 10), Point3d(6, 0, 2)}) {
        auto* atom = new Atom3d(doc.GetTreeRoot(), 6);
        atom->SetXYZ(p);
    }
    auto* shape = new Geometric2d(doc.GetTreeRoot());
    shape->SetXY(Geometry::Point2d(3, -1));
    doc.SetViewSize(33.0);
    CmdCenter center;
    ASSERT_TRUE(center.IsSuitable(&doc));
    ASSERT_TRUE(doc.ApplyCommand(center));
    EXPECT_EQ(center.GetUpdateHint(), 0x2u);
    EXPECT_EQ(doc.GetViewSize(), 33.0);
    // The mean of the box dots (three atoms, each a dot) lands at the origin.
    Point3d sum;
    for (Atom* atom : Fixtures::AtomsOf(doc.GetTreeRoot())) sum += doc.GetMatrix().Transform(atom->GetXYZ());
    EXPECT_NEAR(sum.x, 0.0, 1e-9);
    EXPECT_NEAR(sum.y, 0.0, 1e-9);
    EXPECT_NEAR(sum.z, 0.0, 1e-9);
    // The flat shape is centred by changing its own coordinates, while the atoms keep theirs and
    // are moved through the view matrix.
    EXPECT_EQ(shape->GetXY().x, 0.0);
    EXPECT_EQ(shape->GetXY().y, 0.0);
}

TEST(CmdCenter, SelectionDecidesWhatIsCentred)
{
    ChemDoc doc;
    Molecule* water = Fixtures::AddWater(doc, {10, 0, 0});
    Fixtures::AddWater(doc, {-30, 5, 0});
    water->Select(true);
    const Point3d centre = water->CalculateCenter();
    ASSERT_TRUE(CmdCenter().Do(&doc));
    // Only the selected water counts. Including the other one near x = -30 would give a shift of
    // about +10 in place of -10.
    EXPECT_NEAR(doc.GetMatrix().GetTranslation().x, -centre.x, 1e-9);
    EXPECT_NEAR(doc.GetMatrix().GetTranslation().y, -centre.y, 1e-9);
}

// Whatever the camera commands are given, the view matrix and size stay finite numbers; a
// value that is not finite makes the step fail and leaves the view.
TEST(CameraBadInput, TheViewNeverHoldsANaN)
{
    ChemDoc doc;
    Fixtures::AddEthanol(doc);
    doc.SetMatrix(SomeView());
    const float nan = float(kNaN), inf = float(kInf);
    Matrix4x4 poisoned;
    poisoned(0, 1) = kNaN;
    Matrix4x4 zero;
    for (int i = 0; i < 16; ++i) zero[i] = 0.0;
    // `ok` is the expected return value of ApplyCommand. The view has to be finite afterwards in
    // either case.
    struct Case {
        const char* what;
        std::unique_ptr<Command> command;
        bool ok;
    };
    // Values up to 3e38 still fit a float and are accepted, as are zero and negative sizes. The
    // same words that fail as numbers succeed as text, because parsing has already turned them
    // into 0. The cases share one document, so each starts from the view the previous ones left.
    Case cases[] = {
        {"zoom 0", std::make_unique<CmdZoom>(0.0f), true},
        {"zoom negative", std::make_unique<CmdZoom>(-4.0f), true},
        {"zoom huge", std::make_unique<CmdZoom>(3e38f), true},
        {"zoom NaN", std::make_unique<CmdZoom>(nan), false},
        {"zoom inf", std::make_unique<CmdZoom>(inf), false},
        {"rotate NaN", std::make_unique<CmdRotate>(nan, 0.0f, 0.0f, 0), false},
        {"rotate inf", std::make_unique<CmdRotate>(0.0f, inf, 0.0f, 1), false},
        {"rotate huge", std::make_unique<CmdRotate>(1e30f, -1e30f, 3e38f, 0), true},
        {"rotate negative", std::make_unique<CmdRotate>(-720.5f, -90.0f, -1.0f, 1), true},
        {"rotate poisoned", std::make_unique<CmdRotate>(poisoned, 0), false},
        {"translate NaN", std::make_unique<CmdTranslate>(nan, 1.0f, 1.0f), false},
        {"translate inf", std::make_unique<CmdTranslate>(0.0f, 0.0f, -inf), false},
        {"translate huge", std::make_unique<CmdTranslate>(3e38f, 3e38f, 3e38f), true},
        {"zoom text", std::unique_ptr<Command>(CmdZoom::Create("nan")), true},
        {"rotate text", std::unique_ptr<Command>(CmdRotate::Create("inf -inf nan true")), true},
        {"translate text", std::unique_ptr<Command>(CmdTranslate::Create("1e999 -1e999 nan")), true},
        {"center", std::make_unique<CmdCenter>(), true},
        {"home", std::make_unique<CmdHome>(true, true), true},
    };
    for (Case& c : cases) {
        EXPECT_EQ(doc.ApplyCommand(*c.command), c.ok) << c.what;
        EXPECT_TRUE(ViewIsFinite(doc)) << c.what;
    }
    // A huge translation twice overflows the product: refused.
    CmdTranslate far(3e38f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) doc.ApplyCommand(far);
    EXPECT_TRUE(ViewIsFinite(doc));
    // An orientation that cannot be inverted refuses an absolute rotation.
    doc.SetMatrix(zero);
    CmdRotate absolute(10.0f, 0.0f, 0.0f, 1);
    EXPECT_FALSE(doc.ApplyCommand(absolute));
    EXPECT_TRUE(ViewIsFinite(doc));
}

TEST(CameraBadInput, EmptyDocuments)
{
    ChemDoc doc;
    // The commands are allocated together, but each is owned only from its own pass through the
    // loop. An ASSERT here would return early and leak the ones still to come.
    for (Command* command : std::initializer_list<Command*>{new CmdCenter(), new CmdHome(true, true), new CmdZoom(5.0f),
                                                           new CmdRotate(10.0f, 20.0f, 30.0f, 1), new CmdTranslate(1.0f)}) {
        std::unique_ptr<Command> owned(command);
        // An empty document is no error when a command is applied, although CmdCenter reports it
        // as unsuitable; only the missing root or document below makes Do fail.
        EXPECT_TRUE(doc.ApplyCommand(*owned)) << owned->GetName();
        EXPECT_TRUE(ViewIsFinite(doc)) << owned->GetName();
    }
    ChemDoc noRoot{ChemDoc::NoRoot{}};
    EXPECT_FALSE(CmdCenter().Do(&noRoot));
    EXPECT_FALSE(CmdCenter().IsSuitable(&noRoot));
    EXPECT_FALSE(CmdZoom().Do(nullptr));
}
