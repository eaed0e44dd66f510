/*
 * Holds the inheritance table of the model classes and answers questions about it from two forms
 * built out of it. At compile time BuildAncestors turns the table into a bit matrix, which
 * ClassRegistry::IsDerived reads with one lookup. At run time the first request for a parent, a
 * name or a type by name fills vectors and a hash map from the same table. A new class needs its
 * row in kClasses; without one it has no parent and an empty name, and counts as derived from
 * itself alone.
 */
#include "platform/model/core/ClassTypes.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace Veltrane {
namespace {

struct ClassEntry {
    uint16_t type;
    uint16_t parent;
    const char* name;
};

using namespace ClassTypes;
// Takes the name from the enumerator itself. ChemDocArchive.cpp stores the row class of a table
// page under this name, so renaming an enumerator makes tables saved with the old name unreadable.
#define VELTRANE_ENTRY(T, P) {ClassTypes::T, ClassTypes::P, #T}

// Rows may come in any order: AngleFeature stands before its parent QueryFeature, since
// BuildAncestors collects all parents before it follows them. The parents must form no cycle.
constexpr ClassEntry kClasses[] = {
    VELTRANE_ENTRY(Base, None), VELTRANE_ENTRY(Object, Base), VELTRANE_ENTRY(TreeNode, Object),
    VELTRANE_ENTRY(TreeRoot, TreeNode),
    VELTRANE_ENTRY(Geometric, TreeNode), VELTRANE_ENTRY(Geometric2d, Geometric),
    VELTRANE_ENTRY(Geometric3d, Geometric),
    VELTRANE_ENTRY(Bondable, Geometric3d), VELTRANE_ENTRY(Atom, Bondable), VELTRANE_ENTRY(Atom3d, Atom),
    VELTRANE_ENTRY(Head, Atom3d), VELTRANE_ENTRY(Tail, Atom3d), VELTRANE_ENTRY(RGroup, Atom3d),
    VELTRANE_ENTRY(PseudoAtom, Bondable),
    VELTRANE_ENTRY(Bond, TreeNode),
    VELTRANE_ENTRY(SubUnit, TreeNode), VELTRANE_ENTRY(Residue, SubUnit), VELTRANE_ENTRY(AminoAcid, Residue),
    VELTRANE_ENTRY(NucleicAcid, Residue),
    VELTRANE_ENTRY(Chain, TreeNode), VELTRANE_ENTRY(AminoAcidChain, Chain),
    VELTRANE_ENTRY(NucleicAcidChain, Chain),
    VELTRANE_ENTRY(Molecule, TreeNode), VELTRANE_ENTRY(NamedCollection, TreeNode),
    VELTRANE_ENTRY(GeneralAssembly, TreeNode), VELTRANE_ENTRY(ProteinSequence, TreeNode),
    VELTRANE_ENTRY(DNASequence, TreeNode),
    VELTRANE_ENTRY(BindingSite, TreeNode), VELTRANE_ENTRY(BindingSitePoint, Geometric3d),
    VELTRANE_ENTRY(Cell, TreeNode), VELTRANE_ENTRY(Cell3d, Cell),
    VELTRANE_ENTRY(Monitor, TreeNode), VELTRANE_ENTRY(GeometryMonitor, Monitor),
    VELTRANE_ENTRY(DistanceMonitor, GeometryMonitor), VELTRANE_ENTRY(AngleMonitor, GeometryMonitor),
    VELTRANE_ENTRY(DihedralMonitor, GeometryMonitor), VELTRANE_ENTRY(TorsionMonitor, GeometryMonitor),
    VELTRANE_ENTRY(BumpMonitor, Monitor), VELTRANE_ENTRY(HBondMonitor, Monitor),
    VELTRANE_ENTRY(NeighborMonitor, Monitor), VELTRANE_ENTRY(CAlphaMonitor, Monitor),
    VELTRANE_ENTRY(CentroidMonitor, Monitor), VELTRANE_ENTRY(ChiralityMonitor, Monitor),
    VELTRANE_ENTRY(HydrophobicMomentsMonitor, Monitor), VELTRANE_ENTRY(StructureMonitor, Monitor),
    VELTRANE_ENTRY(DipoleMomentMonitor, Monitor), VELTRANE_ENTRY(TupleMonitor, Monitor),
    VELTRANE_ENTRY(ProteinTetherMonitor, Monitor), VELTRANE_ENTRY(RotatableBondMonitor, Monitor),
    VELTRANE_ENTRY(PiInteractionMonitor, Monitor), VELTRANE_ENTRY(PiPiMonitor, PiInteractionMonitor),
    VELTRANE_ENTRY(PiSigmaMonitor, PiInteractionMonitor), VELTRANE_ENTRY(PiCationMonitor, PiInteractionMonitor),
    VELTRANE_ENTRY(Surface, TreeNode), VELTRANE_ENTRY(SolidSurface, Monitor),
    VELTRANE_ENTRY(IsosurfaceObject, TreeNode), VELTRANE_ENTRY(DensityMap, IsosurfaceObject),
    VELTRANE_ENTRY(Annotation, Geometric3d), VELTRANE_ENTRY(Annotation3d, Annotation),
    VELTRANE_ENTRY(ScreenAnnotation, Annotation), VELTRANE_ENTRY(TextStringAnnotation, Annotation),
    VELTRANE_ENTRY(AnnotationProperty, Annotation),
    VELTRANE_ENTRY(PointCursor, Geometric3d), VELTRANE_ENTRY(PointObject, Geometric3d),
    VELTRANE_ENTRY(SphereObject, Geometric3d), VELTRANE_ENTRY(CylinderObject, Geometric3d),
    VELTRANE_ENTRY(PlaneObject, Geometric3d),
    VELTRANE_ENTRY(ConformationBase, TreeNode), VELTRANE_ENTRY(Conformation, ConformationBase),
    VELTRANE_ENTRY(Conformer, ConformationBase), VELTRANE_ENTRY(ConformerAtom, TreeNode),
    VELTRANE_ENTRY(ConformerBond, TreeNode), VELTRANE_ENTRY(ConformerModel, TreeNode), VELTRANE_ENTRY(Animation, TreeNode),
    VELTRANE_ENTRY(Feature, Monitor), VELTRANE_ENTRY(AcceptorFeature, Feature),
    VELTRANE_ENTRY(DonorFeature, Feature), VELTRANE_ENTRY(RingAromaticFeature, Feature),
    VELTRANE_ENTRY(ShapeFeature, Feature), VELTRANE_ENTRY(PointObjectFeature, Feature),
    VELTRANE_ENTRY(AngleFeature, QueryFeature), VELTRANE_ENTRY(DihedralFeature, QueryFeature),
    VELTRANE_ENTRY(QueryFeature, Feature), VELTRANE_ENTRY(QueryBond, QueryFeature),
    VELTRANE_ENTRY(TwoDView, TreeNode), VELTRANE_ENTRY(ProxyAtom, ProxyObject),
    VELTRANE_ENTRY(ProxyResidue, ProxyObject), VELTRANE_ENTRY(ProxyInteraction, ProxyObject),
    VELTRANE_ENTRY(ProxyPiBond, ProxyInteraction),
    VELTRANE_ENTRY(Query, TreeNode), VELTRANE_ENTRY(QueryOp, TreeNode),
    VELTRANE_ENTRY(TextBoxAnnotation, Annotation2d),
    VELTRANE_ENTRY(ConformationAnimation, Animation),
    VELTRANE_ENTRY(AnnotationAssembly, TreeNode), VELTRANE_ENTRY(Annotation2d, Geometric2d),
    VELTRANE_ENTRY(BoxAnnotation, Annotation2d), VELTRANE_ENTRY(EllipseAnnotation, BoxAnnotation),
    VELTRANE_ENTRY(RectangleAnnotation, BoxAnnotation), VELTRANE_ENTRY(LineAnnotation, Annotation2d),
    VELTRANE_ENTRY(PolylineAnnotation, Annotation2d),
    VELTRANE_ENTRY(TextCalloutAnnotation, TextBoxAnnotation),
    VELTRANE_ENTRY(ProxyBond, Geometric2d), VELTRANE_ENTRY(Interaction, TreeNode),
    VELTRANE_ENTRY(ObservedPiBond, Interaction), VELTRANE_ENTRY(ProxyObject, Geometric2d),
    VELTRANE_ENTRY(PointFeature, QueryFeature), VELTRANE_ENTRY(CentroidFeature, QueryFeature),
    VELTRANE_ENTRY(VectorFeature, QueryFeature), VELTRANE_ENTRY(PlaneFeature, QueryFeature),
    VELTRANE_ENTRY(DistanceFeature, QueryFeature), VELTRANE_ENTRY(LocationFeature, QueryFeature),
    VELTRANE_ENTRY(ExclusionFeature, QueryFeature), VELTRANE_ENTRY(PointOffsetFeature, QueryFeature),
    VELTRANE_ENTRY(LineFeature, QueryFeature), VELTRANE_ENTRY(QueryAtom, QueryFeature),
};
#undef VELTRANE_ENTRY

// Sets, in the row of each type, its own bit and those of its ancestors. A cycle among the parents
// would never reach 0, and as kClassAncestors is constinit, the build would fail rather than the
// program hang.
constexpr ClassAncestorMatrix BuildAncestors()
{
    uint16_t parent[ClassTypes::Count] = {};
    for (const ClassEntry& e : kClasses) parent[e.type] = e.parent;
    ClassAncestorMatrix m;
    // Type a is bit a & 63 of word a >> 6, so type 70 is bit 6 of word 1. Atom (9) climbs through
    // 8, 7, 5, 3, 2 and 1, which makes word 0 of its row 0x3AE. Row 0 stays empty, as the loop
    // starts at 1.
    for (int t = 1; t < ClassTypes::Count; ++t)
        for (uint16_t a = uint16_t(t); a != 0; a = parent[a]) m.bits[t][a >> 6] |= uint64_t(1) << (a & 63);
    return m;
}


// The run-time copy of kClasses, indexed by type, plus the map from name back to type. The name
// pointers refer to string literals, so they stay valid for the whole run.
struct Tables {
    std::vector<uint16_t> parent;
    std::vector<const char*> name;
    std::unordered_map<std::string, uint16_t> byName;

    // The defaults stand for types without a row: parent 0 and an empty name, not null.
    Tables() : parent(ClassTypes::Count, 0), name(ClassTypes::Count, "")
    {
        for (const ClassEntry& e : kClasses) {
            parent[e.type] = e.parent;
            name[e.type] = e.name;
            byName.emplace(e.name, e.type);
        }
    }
};

const Tables& GetTables()
{
    // Built on the first call, so the lookups also work from another file's static initialiser,
    // whatever the order.
    static const Tables tables;
    return tables;
}

} // namespace

// Constant-initialised: filled before any dynamic initialisation runs.
constinit const ClassAncestorMatrix kClassAncestors = BuildAncestors();

uint16_t ClassRegistry::GetParentType(uint16_t type)
{
    // Gives 0 for Base as well as for numbers out of range, so a climb by repeated calls ends at
    // 0.
    return type < ClassTypes::Count ? GetTables().parent[type] : 0;
}

const char* ClassRegistry::GetName(uint16_t type)
{
    return type < ClassTypes::Count ? GetTables().name[type] : "";
}

uint16_t ClassRegistry::FindClassType(const char* name)
{
    // Must come before find, which builds a std::string from name; that is undefined for null.
    if (!name) return 0;
    const auto& map = GetTables().byName;
    auto it = map.find(name);
    return it == map.end() ? 0 : it->second;
}

} // namespace Veltrane
