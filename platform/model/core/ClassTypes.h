#pragma once
#include <cstdint>

namespace Veltrane {

// Numeric class types of the model classes. Each has a parent in the table of ClassTypes.cpp;
// IsA follows that table. 0 is "unknown". Add new classes before Count and to the table.
namespace ClassTypes {
enum : uint16_t {
    None = 0,
    Base, Object, TreeNode, TreeRoot,
    Geometric, Geometric2d, Geometric3d,
    Bondable, Atom, Atom3d, Head, Tail, RGroup, PseudoAtom,
    Bond,
    SubUnit, Residue, AminoAcid, NucleicAcid,
    Chain, AminoAcidChain, NucleicAcidChain,
    Molecule, NamedCollection, GeneralAssembly, ProteinSequence, DNASequence,
    BindingSite, BindingSitePoint,
    Cell, Cell3d,
    Monitor, GeometryMonitor, DistanceMonitor, AngleMonitor, DihedralMonitor, TorsionMonitor,
    BumpMonitor, HBondMonitor, NeighborMonitor, CAlphaMonitor, CentroidMonitor, ChiralityMonitor,
    HydrophobicMomentsMonitor, StructureMonitor, DipoleMomentMonitor, TupleMonitor,
    ProteinTetherMonitor, RotatableBondMonitor, PiInteractionMonitor, PiPiMonitor, PiSigmaMonitor,
    PiCationMonitor,
    Surface, SolidSurface, IsosurfaceObject, DensityMap,
    Annotation, Annotation3d, ScreenAnnotation, TextStringAnnotation, AnnotationProperty,
    PointCursor, PointObject, SphereObject, CylinderObject, PlaneObject,
    ConformationBase, Conformation, Conformer, ConformerAtom, ConformerBond, Animation,
    Feature, AcceptorFeature, DonorFeature, RingAromaticFeature, ShapeFeature, PointObjectFeature,
    AngleFeature, DihedralFeature, QueryFeature, QueryBond,
    TwoDView, ProxyAtom, ProxyResidue, ProxyInteraction, ProxyPiBond,
    Query, QueryOp,
    ConformerModel,
    TextBoxAnnotation,
    ConformationAnimation,
    AnnotationAssembly, Annotation2d, BoxAnnotation, EllipseAnnotation, RectangleAnnotation, LineAnnotation,
    PolylineAnnotation,
    TextCalloutAnnotation,
    ProxyBond, Interaction, ObservedPiBond, ProxyObject,
    PointFeature, CentroidFeature, VectorFeature, PlaneFeature, DistanceFeature, LocationFeature,
    ExclusionFeature, PointOffsetFeature, LineFeature, QueryAtom,
    Count
};
} // namespace ClassTypes

// Row t holds the bits of t and of every ancestor of t; built at compile time.
constexpr int kClassWords = (ClassTypes::Count + 63) / 64;
struct ClassAncestorMatrix {
    uint64_t bits[ClassTypes::Count][kClassWords] = {};
};
extern const ClassAncestorMatrix kClassAncestors;

class ClassRegistry {
public:
    // Whether `type` is `ancestor` or derives from it.
    static bool IsDerived(uint16_t type, uint16_t ancestor)
    {
        if (type >= ClassTypes::Count || ancestor >= ClassTypes::Count || ancestor == 0) return false;
        return (kClassAncestors.bits[type][ancestor >> 6] >> (ancestor & 63)) & 1u;
    }
    static uint16_t GetParentType(uint16_t type);
    static const char* GetName(uint16_t type);
    // 0 when the name is unknown; exact, case-sensitive match.
    static uint16_t FindClassType(const char* name);
};

} // namespace Veltrane
