#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "fixtures/Fixtures.h"
#include "platform/import_export/MoleculeIO.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "selection/CmdSelectByRadius.h"

using namespace Veltrane;
using namespace Veltrane_Commands;
using Geometry::Point3d;

namespace {

double Dist(const Point3d& a, const Point3d& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// 1000 atoms at random in a 30 A box, in ten molecules, with ten of them selected.
struct RandomCloud : ::testing::Test {
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    std::vector<Atom*> atoms;
    std::vector<Atom*> centres;

    RandomCloud()
    {
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> u(0.0, 30.0);
        Molecule* m = nullptr;
        for (int i = 0; i < 1000; ++i) {
            if (i % 100 == 0) m = new Molecule(root);
            auto* a = new Atom3d(m, 6);
            a->SetXYZ(Point3d(u(rng), u(rng), u(rng)));
            atoms.push_back(a);
        }
        for (int i = 0; i < 1000; i += 100) {
            atoms[size_t(i + 7)]->Select(true);
            centres.push_back(atoms[size_t(i + 7)]);
        }
    }

    // The atoms a brute-force distance check selects: the centres, and the atoms within (or,
    // outside, beyond) the radius of the nearest centre.
    std::set<Atom*> Expected(double radius, bool outside) const
    {
        std::set<Atom*> out(centres.begin(), centres.end());
        for (Atom* a : atoms) {
            double nearest = std::numeric_limits<double>::infinity();
            for (const Atom* c : centres) nearest = std::min(nearest, Dist(a->GetXYZ(), c->GetXYZ()));
            if ((nearest <= radius) != outside) out.insert(a);
        }
        return out;
    }
    std::set<Atom*> SelectedAtoms() const
    {
        std::set<Atom*> out;
        for (Atom* a : atoms)
            if (a->IsSelected()) out.insert(a);
        return out;
    }
};

} // namespace

TEST_F(RandomCloud, InsideAndOutsideEqualBruteForce)
{
    struct Case {
        const char* text;
        double radius;
        bool outside;
    };
    for (const Case& c : {Case{"5", 5.0, false}, Case{"inside 5", 5.0, false}, Case{"outside 5", 5.0, true},
                          Case{"2.5 Atom", 2.5, false}, Case{"OUTSIDE 8 Atom3d", 8.0, true}, Case{"0", 0.0, false}}) {
        SCOPED_TRACE(c.text);
        root->UnSelect(true);
        for (Atom* a : centres) a->Select(true);
        std::unique_ptr<CmdSelectByRadius> command(CmdSelectByRadius::Create(c.text));
        ASSERT_TRUE(command);
        ASSERT_TRUE(command->IsSuitable(&doc));
        EXPECT_TRUE(doc.ApplyCommand(*command));
        EXPECT_EQ(SelectedAtoms(), Expected(c.radius, c.outside));
        // Containers never pass a radius test: no molecule is selected by it.
        EXPECT_EQ(root->GetSelectionCount(ClassTypes::Molecule), 0);
    }
}
