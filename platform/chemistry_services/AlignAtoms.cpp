/*
 * Moves whole molecules so that their tethered items come to lie on the reference items. Align
 * first gathers the point pairs of all tethers by molecule, then fits one transform per molecule
 * and applies it to the 3D objects below. Every pair is read before anything moves, so a reference
 * inside a molecule that is itself moved counts at its old position.
 */
#include "platform/chemistry_services/AlignAtoms.h"

#include <map>
#include <memory>
#include <vector>

#include <Geometry/Transform3D.h>
#include <Geometry/point.h>
#include <Numerics/Alignment/AlignPoints.h>

#include "platform/model/annotation/Monitors.h"
#include "platform/model/core/Geometric.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane {

namespace {

// Parallel arrays: probes[i] is to land on references[i], so both must grow together.
struct PairSet {
    std::vector<Geometry::Point3d> references, probes;
};

Object* MoleculeOf(const Object* object)
{
    AncestorIterator it(object, Molecule::classType);
    return it.GetNext();
}

// The rigid transform (row-vector matrix) that moves the probes onto the references.
Geometry::Matrix4x4 Superposition(const PairSet& pairs)
{
    Geometry::Matrix4x4 m;
    // One or two pairs cannot fix a rotation, so the mean offset is used: offsets of 2 and 4 along
    // x give a shift of 3. The division needs at least one pair, which holds because Align adds a
    // pair whenever it makes an entry.
    if (pairs.probes.size() < 3) {
        Geometry::Point3d shift;
        for (size_t i = 0; i < pairs.probes.size(); ++i) shift = shift + (pairs.references[i] - pairs.probes[i]);
        m.SetTranslation(shift * (1.0 / double(pairs.probes.size())));
        return m;
    }
    // AlignPoints takes pointers. Each point has its own heap allocation, so its address stays
    // good while this vector grows.
    std::vector<std::unique_ptr<RDGeom::Point3D>> owned;
    RDGeom::Point3DConstPtrVect references, probes;
    for (size_t i = 0; i < pairs.probes.size(); ++i) {
        const Geometry::Point3d& r = pairs.references[i];
        const Geometry::Point3d& p = pairs.probes[i];
        owned.push_back(std::make_unique<RDGeom::Point3D>(r.x, r.y, r.z));
        references.push_back(owned.back().get());
        owned.push_back(std::make_unique<RDGeom::Point3D>(p.x, p.y, p.z));
        probes.push_back(owned.back().get());
    }
    RDGeom::Transform3D transform;
    RDNumeric::Alignments::AlignPoints(references, probes, transform, nullptr, false);
    // RDKit's transform acts on column vectors: its transpose, with the translation in row 3.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) m(column, row) = transform.getVal(row, column);
    for (int row = 0; row < 3; ++row) m(3, row) = transform.getVal(row, 3);
    return m;
}

} // namespace

int AlignAtoms::Align()
{
    // Walking the map would follow pointer values, so this list keeps the order in which molecules
    // were first met.
    std::vector<Object*> order;
    std::map<Object*, PairSet> byMolecule;
    for (int t = 0; t < tethers_.GetSize(); ++t) {
        auto* tether = ModelCast<Monitor>(tethers_.GetAt(t));
        if (!tether) continue;
        auto* reference = ModelCast<Geometric3d>(tether->GetItem(0));
        if (!reference) continue;
        for (int i = 1; i < tether->GetNumItemsMonitoring(); ++i) {
            auto* probe = ModelCast<Geometric3d>(tether->GetItem(i));
            Object* molecule = probe ? MoleculeOf(probe) : nullptr;
            if (!molecule || MoleculeOf(reference) == molecule) continue;
            // An existing entry is kept, so several tethers to one molecule feed a single fit.
            auto [it, added] = byMolecule.try_emplace(molecule);
            if (added) order.push_back(molecule);
            it->second.references.push_back(reference->GetXYZ());
            it->second.probes.push_back(probe->GetXYZ());
        }
    }
    for (Object* molecule : order) {
        const Geometry::Matrix4x4 move = Superposition(byMolecule[molecule]);
        for (Geometric3d* object : Descendants<Geometric3d>(static_cast<const TreeNode*>(molecule)))
            object->SetXYZ(move.Transform(object->GetXYZ()));
    }
    return int(order.size());
}

} // namespace Veltrane
