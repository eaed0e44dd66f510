/*
 * Turns trees of model nodes into a flat byte archive and back. Write walks the chosen tops
 * parents first, gives each kept node a record index, and puts out a table of class names, a
 * record count and one framed record per node; a link between two written nodes is stored as a
 * record index. Reading takes two phases: ForestReader makes the nodes record by record and queues
 * bonds and references in pending lists, then Finish resolves those lists once every node exists.
 * The order of the tests and fields in the writing functions is the format, so each one must
 * change together with its reading counterpart. On failure neither side changes the caller's
 * output or position; just the error text is set.
 */
#include "platform/database/NodeArchive.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "platform/database/detail/ByteStream.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/annotation/ContactMonitors.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/annotation/Monitors.h"
#include "platform/model/annotation/PiMonitors.h"
#include "platform/model/annotation/PropertyMonitors.h"
#include "platform/model/annotation/Shapes.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/conformations/Conformer.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/drawing/Annotations2d.h"
#include "platform/model/drawing/TextBox.h"
#include "platform/model/drawing/TwoDView.h"
#include "platform/model/molecules/BindingSite.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/Sequences.h"
#include "platform/model/presentation/PlaneObject.h"
#include "platform/model/queries/Queries.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/surfaces/Surfaces.h"

namespace OstrelDatabase {

using namespace Veltrane;
using detail::ByteReader;
using detail::ByteWriter;

namespace {

// Bits of the state byte that WriteCommon fills and ReadRecord tests. They are stored in archives,
// so a bit that is given another meaning would misread records already written.
constexpr uint8_t kSelected = 0x01, kHidden = 0x02, kLocked = 0x04, kExpanded = 0x08, kNoMonitorInput = 0x10;
// The smallest record: frame, class code, parent, label length, numeric ID, style, colour,
// state, deactivation, property count.
constexpr size_t kMinRecordBytes = 4 + 2 + 4 + 4 + 4 + 4 + 4 + 1 + 2 + 4;
// The smallest reference and property.
constexpr size_t kReferenceBytes = 5;
// An empty name's length, the kind byte, a one-byte bool, the flags and the visible byte make 11
// bytes. GetProperties divides the bytes left by this before it sizes its vector, so 110 bytes
// left admit at most 10 properties.
constexpr size_t kMinPropertyBytes = 4 + 1 + 1 + 4 + 1;
// Deactivation is counted one step at a time: a bound keeps a forged count from costing a
// long loop per record.
constexpr int16_t kMaxDeactivation = 1024;
// 2D annotation flags, and the bound on a shape's extent (both corners lie within 10^6).
constexpr uint8_t kShowLine = 0x01, kShowFill = 0x02, kSticky = 0x04;
// Corners at -10^6 and 10^6 lie 2 * 10^6 apart, which is the largest offset GetOffset2d accepts on
// either axis.
constexpr double kMaxExtent2d = 2e6;
// Feature flags, and contact-monitor flags.
constexpr uint8_t kDirectional = 0x01, kAlongNormal = 0x02, kFromVector = 0x04;
// The four contact monitors share this one set of bits, and each writes just the ones it has a
// setting for. Together they make 0x1F, the highest flag byte ReadLaterClassFields accepts, so a
// further bit needs that limit raised too.
constexpr uint8_t kWholeTree = 0x01, kWithSurroundings = 0x02, kIntermolecularOnly = 0x04, kInternalOnly = 0x08,
                  kDisplayInternal = 0x10;
// Bounds of stored lengths and of a few texts.
constexpr double kMaxLength = 1e6;
constexpr uint32_t kMaxNameLength = 1024;

// A node made detached (its constructor takes no parent of the tree's kind), then attached.
template <class T> TreeNode* Attach(T* node, TreeNode* parent)
{
    // Without a parent the node stays detached; ReadRecord then puts it among the tops, which own
    // it.
    if (parent) node->SetParent(parent);
    return node;
}

// The five feature kinds kept before the features' own fields were stored: their records may
// end after the item references.
bool IsEarlyFeature(uint16_t type)
{
    // Compares exact class types, so a class derived from one of these does not count as early.
    // ReadLaterClassFields leaves out the radius and flags when this holds and the record has no
    // bytes left.
    return type == ClassTypes::AcceptorFeature || type == ClassTypes::DonorFeature ||
           type == ClassTypes::RingAromaticFeature || type == ClassTypes::ShapeFeature ||
           type == ClassTypes::PointObjectFeature;
}

// Gives the shared RangeFeature base of the three kinds that carry a minimum and a maximum, or
// null for any other node. Writer and reader both go through it, so a further range kind has to be
// added here for its limits to be stored at all.
RangeFeature* AsRangeFeature(TreeNode* node)
{
    if (auto* f = ModelCast<DistanceFeature>(node)) return f;
    if (auto* f = ModelCast<AngleFeature>(node)) return f;
    if (auto* f = ModelCast<DihedralFeature>(node)) return f;
    return nullptr;
}
// Casts const away just to share the lookup above; the result is const again and nothing is
// changed on the way.
const RangeFeature* AsRangeFeature(const TreeNode* node) { return AsRangeFeature(const_cast<TreeNode*>(node)); }

// A protein tether is a tether by C++ type but not by class type.
TupleMonitor* AsTether(TreeNode* node)
{
    // The two casts are both needed because ModelCast goes by class type: a ProteinTetherMonitor
    // does not pass as a TupleMonitor, though it converts to one in C++.
    if (auto* t = ModelCast<TupleMonitor>(node)) return t;
    if (auto* t = ModelCast<ProteinTetherMonitor>(node)) return t;
    return nullptr;
}
const TupleMonitor* AsTether(const TreeNode* node) { return AsTether(const_cast<TreeNode*>(node)); }

// Makes an empty node of the class under the parent, or detached when the parent is null. The
// result is null for a type without a case, and for a conformation, conformer model or conformer
// whose parent is not of the class it needs; ReadRecord turns each of these into its own message.
// Bond has no case, as a bond cannot be made before both of its ends. Apart from Bond the cases
// match the list in IsKept, and the two lists must grow together.
TreeNode* MakeNode(uint16_t type, TreeNode* parent)
{
    // Handed to the constructors that take items. The real items may lie in later records, so they
    // are added in the second phase.
    const OrdCollection none;
    switch (type) {
    case ClassTypes::TreeNode: return new TreeNode(parent);
    case ClassTypes::Atom: return new Atom(parent);
    case ClassTypes::Atom3d: return new Atom3d(parent);
    case ClassTypes::SubUnit: return new SubUnit(parent);
    case ClassTypes::Residue: return new Residue(parent);
    case ClassTypes::AminoAcid: return new AminoAcid(parent);
    case ClassTypes::NucleicAcid: return new NucleicAcid(parent);
    case ClassTypes::Chain: return new Chain(parent);
    case ClassTypes::AminoAcidChain: return new AminoAcidChain(parent);
    case ClassTypes::NucleicAcidChain: return new NucleicAcidChain(parent);
    case ClassTypes::Molecule: return new Molecule(parent);
    case ClassTypes::NamedCollection: return new NamedCollection(parent);
    case ClassTypes::GeneralAssembly: return new GeneralAssembly(parent);
    case ClassTypes::ProteinSequence: return new ProteinSequence(parent);
    case ClassTypes::DNASequence: return new DNASequence(parent);
    case ClassTypes::BindingSite: return new BindingSite(parent);
    case ClassTypes::BindingSitePoint: return new BindingSitePoint(parent);
    case ClassTypes::DistanceMonitor: return new DistanceMonitor(parent, none);
    case ClassTypes::AngleMonitor: return new AngleMonitor(parent, none);
    case ClassTypes::DihedralMonitor: return new DihedralMonitor(parent, none);
    case ClassTypes::TorsionMonitor: return new TorsionMonitor(parent, none);
    case ClassTypes::SolidSurface: return new SolidSurface(parent, none);
    case ClassTypes::Annotation3d: return new Annotation3d(parent);
    case ClassTypes::ScreenAnnotation: return new ScreenAnnotation(parent);
    case ClassTypes::TextStringAnnotation: return new TextStringAnnotation(parent);
    case ClassTypes::Query: return new Query(parent);
    case ClassTypes::QueryOp: return new QueryOp(parent);
    case ClassTypes::AcceptorFeature: return new AcceptorFeature(parent);
    case ClassTypes::DonorFeature: return new DonorFeature(parent);
    case ClassTypes::RingAromaticFeature: return new RingAromaticFeature(parent);
    case ClassTypes::ShapeFeature: return new ShapeFeature(parent);
    case ClassTypes::PointObjectFeature: return new PointObjectFeature(parent);
    case ClassTypes::SphereObject: return new SphereObject(parent);
    case ClassTypes::Conformation: {
        // A conformation positions the atoms of the molecule it lies under.
        auto* molecule = ModelCast<Molecule>(parent);
        // Made with no positions; ReadClassFields hands it the stored ones through Restore.
        return molecule ? new Conformation(molecule, nullptr, 0) : nullptr;
    }
    case ClassTypes::CylinderObject: return new CylinderObject(parent);
    case ClassTypes::AnnotationAssembly: return new AnnotationAssembly(parent);
    case ClassTypes::Annotation2d: return new Annotation2d(parent);
    case ClassTypes::BoxAnnotation: return new BoxAnnotation(parent);
    case ClassTypes::EllipseAnnotation: return new EllipseAnnotation(parent);
    case ClassTypes::RectangleAnnotation: return new RectangleAnnotation(parent);
    case ClassTypes::LineAnnotation: return new LineAnnotation(parent);
    case ClassTypes::PolylineAnnotation: return new PolylineAnnotation(parent);
    case ClassTypes::TextBoxAnnotation: return new TextBoxAnnotation(parent);
    case ClassTypes::TextCalloutAnnotation: return new TextCalloutAnnotation(parent);
    // Query features.
    case ClassTypes::PointFeature: return new PointFeature(parent);
    case ClassTypes::CentroidFeature: return new CentroidFeature(parent);
    case ClassTypes::VectorFeature: return new VectorFeature(parent);
    case ClassTypes::PlaneFeature: return new PlaneFeature(parent);
    case ClassTypes::DistanceFeature: return new DistanceFeature(parent);
    case ClassTypes::AngleFeature: return new AngleFeature(parent);
    case ClassTypes::DihedralFeature: return new DihedralFeature(parent);
    case ClassTypes::LocationFeature: return new LocationFeature(parent);
    case ClassTypes::ExclusionFeature: return new ExclusionFeature(parent);
    // The offset and the percent flag are starting values, replaced by ReadLaterClassFields from
    // the record.
    case ClassTypes::PointOffsetFeature: return new PointOffsetFeature(parent, none, 0.0f, false);
    case ClassTypes::LineFeature: return new LineFeature(parent, none);
    case ClassTypes::QueryAtom: return new QueryAtom(parent);
    case ClassTypes::QueryBond: return new QueryBond(parent);
    // Contact, property and pi monitors, tethers: made over no items, their scope read after.
    case ClassTypes::BumpMonitor: return new BumpMonitor(parent, none, true);
    case ClassTypes::HBondMonitor: return new HBondMonitor(parent, none, false);
    case ClassTypes::NeighborMonitor: return new NeighborMonitor(parent, none);
    case ClassTypes::CAlphaMonitor: return new CAlphaMonitor(parent, none, true);
    case ClassTypes::CentroidMonitor: return new CentroidMonitor(parent, none);
    case ClassTypes::ChiralityMonitor: return new ChiralityMonitor(parent);
    case ClassTypes::HydrophobicMomentsMonitor: return new HydrophobicMomentsMonitor(parent, none);
    case ClassTypes::StructureMonitor: return new StructureMonitor(parent, none);
    // Made detached: made under its molecule it would compute the molecule's charges.
    case ClassTypes::DipoleMomentMonitor: return Attach(new DipoleMomentMonitor(nullptr), parent);
    case ClassTypes::PiPiMonitor: return new PiPiMonitor(parent, none);
    case ClassTypes::PiCationMonitor: return new PiCationMonitor(parent, none);
    case ClassTypes::PiSigmaMonitor: return new PiSigmaMonitor(parent, none);
    case ClassTypes::TupleMonitor: return new TupleMonitor(parent, none);
    case ClassTypes::ProteinTetherMonitor: return new ProteinTetherMonitor(parent, none);
    case ClassTypes::RotatableBondMonitor: return new RotatableBondMonitor(parent, nullptr, nullptr, nullptr, nullptr);
    // Points, planes, property labels, marker atoms.
    case ClassTypes::PointCursor: return Attach(new PointCursor(), parent);
    case ClassTypes::PointObject: return new PointObject(parent);
    // Index 1 is the lowest the reader accepts for a plane; the stored index and normal replace
    // the starting ones in ReadLaterClassFields.
    case ClassTypes::PlaneObject: return Attach(new PlaneObject(nullptr, 1), parent);
    case ClassTypes::AnnotationProperty: return new AnnotationProperty(parent);
    case ClassTypes::Head: return new Head(parent);
    case ClassTypes::Tail: return new Tail(parent);
    case ClassTypes::RGroup: return new RGroup(parent);
    // 2D diagrams and crystal cells.
    case ClassTypes::TwoDView: return new TwoDView(parent);
    case ClassTypes::ProxyAtom: return new ProxyAtom(parent);
    case ClassTypes::ProxyResidue: return new ProxyResidue(parent);
    case ClassTypes::ProxyInteraction: return new ProxyInteraction(parent);
    case ClassTypes::ProxyPiBond: return new ProxyPiBond(parent);
    case ClassTypes::ProxyBond: return new ProxyBond(parent);
    case ClassTypes::Interaction: return new Interaction(parent);
    case ClassTypes::ObservedPiBond: return new ObservedPiBond(parent);
    case ClassTypes::Cell: return new Cell(parent);
    case ClassTypes::Cell3d: return new Cell3d(parent);
    // Pseudoatoms, animations, conformer models (under their molecule) and conformers (under
    // their model).
    case ClassTypes::PseudoAtom: return new PseudoAtom(parent);
    case ClassTypes::Animation: return new Animation(parent);
    case ClassTypes::ConformationAnimation: return new ConformationAnimation(parent, none);
    case ClassTypes::ConformerModel: {
        auto* molecule = ModelCast<Molecule>(parent);
        // The model starts without atoms and bonds. ApplyConformers gives it both, since their
        // records may come after the model's own.
        return molecule ? new ConformerModel(molecule, none, none) : nullptr;
    }
    case ClassTypes::Conformer: {
        auto* model = ModelCast<ConformerModel>(parent);
        // A parent's record comes before its children's, so the model exists by now. The
        // conformer's positions wait in conformers_ until the model has its atoms.
        return model ? new Conformer(model) : nullptr;
    }
    case ClassTypes::ConformerAtom: return new ConformerAtom(parent);
    case ClassTypes::IsosurfaceObject: return new IsosurfaceObject(parent);
    case ClassTypes::DensityMap: return new DensityMap(parent);
    default: return nullptr;
    }
}

// Decides on both sides what an archive may hold: Write refuses or skips a class for which this is
// false, and ReadClassTable refuses an archive that names one. A class listed here without a case
// in MakeNode would be written but could not be read back.
bool IsKept(uint16_t type)
{
    // Bond is tested apart from the list because ReadRecord and Finish make bonds themselves and
    // MakeNode knows nothing of them.
    if (type == ClassTypes::Bond) return true;
    switch (type) {
    case ClassTypes::TreeNode: case ClassTypes::Atom: case ClassTypes::Atom3d: case ClassTypes::SubUnit:
    case ClassTypes::Residue: case ClassTypes::AminoAcid: case ClassTypes::NucleicAcid: case ClassTypes::Chain:
    case ClassTypes::AminoAcidChain: case ClassTypes::NucleicAcidChain: case ClassTypes::Molecule:
    case ClassTypes::NamedCollection: case ClassTypes::GeneralAssembly: case ClassTypes::ProteinSequence:
    case ClassTypes::DNASequence: case ClassTypes::BindingSite: case ClassTypes::BindingSitePoint:
    case ClassTypes::DistanceMonitor: case ClassTypes::AngleMonitor: case ClassTypes::DihedralMonitor:
    case ClassTypes::TorsionMonitor: case ClassTypes::SolidSurface: case ClassTypes::Annotation3d:
    case ClassTypes::ScreenAnnotation: case ClassTypes::TextStringAnnotation: case ClassTypes::Query:
    case ClassTypes::QueryOp: case ClassTypes::AcceptorFeature: case ClassTypes::DonorFeature:
    case ClassTypes::RingAromaticFeature: case ClassTypes::ShapeFeature: case ClassTypes::PointObjectFeature:
    case ClassTypes::SphereObject: case ClassTypes::CylinderObject: case ClassTypes::Conformation:
    case ClassTypes::AnnotationAssembly: case ClassTypes::Annotation2d: case ClassTypes::BoxAnnotation:
    case ClassTypes::EllipseAnnotation: case ClassTypes::RectangleAnnotation: case ClassTypes::LineAnnotation:
    case ClassTypes::PolylineAnnotation: case ClassTypes::TextBoxAnnotation: case ClassTypes::TextCalloutAnnotation:
    case ClassTypes::PointFeature: case ClassTypes::CentroidFeature: case ClassTypes::VectorFeature:
    case ClassTypes::PlaneFeature: case ClassTypes::DistanceFeature: case ClassTypes::AngleFeature:
    case ClassTypes::DihedralFeature: case ClassTypes::LocationFeature: case ClassTypes::ExclusionFeature:
    case ClassTypes::PointOffsetFeature: case ClassTypes::LineFeature: case ClassTypes::QueryAtom:
    case ClassTypes::QueryBond: case ClassTypes::BumpMonitor: case ClassTypes::HBondMonitor:
    case ClassTypes::NeighborMonitor: case ClassTypes::CAlphaMonitor: case ClassTypes::CentroidMonitor:
    case ClassTypes::ChiralityMonitor: case ClassTypes::HydrophobicMomentsMonitor: case ClassTypes::StructureMonitor:
    case ClassTypes::DipoleMomentMonitor: case ClassTypes::PiPiMonitor: case ClassTypes::PiCationMonitor:
    case ClassTypes::PiSigmaMonitor: case ClassTypes::TupleMonitor: case ClassTypes::ProteinTetherMonitor:
    case ClassTypes::RotatableBondMonitor: case ClassTypes::PointCursor: case ClassTypes::PointObject:
    case ClassTypes::PlaneObject: case ClassTypes::AnnotationProperty: case ClassTypes::Head: case ClassTypes::Tail:
    case ClassTypes::RGroup: case ClassTypes::TwoDView: case ClassTypes::ProxyAtom: case ClassTypes::ProxyResidue:
    case ClassTypes::ProxyInteraction: case ClassTypes::ProxyPiBond: case ClassTypes::ProxyBond:
    case ClassTypes::Interaction: case ClassTypes::ObservedPiBond: case ClassTypes::Cell: case ClassTypes::Cell3d:
    case ClassTypes::PseudoAtom: case ClassTypes::Animation: case ClassTypes::ConformationAnimation:
    case ClassTypes::ConformerModel: case ClassTypes::Conformer: case ClassTypes::ConformerAtom:
    case ClassTypes::IsosurfaceObject: case ClassTypes::DensityMap:
        return true;
    default: return false;
    }
}

// Record indices of the written nodes, by object number: a flat table when the numbers are
// dense (a document built in one go), a hash map otherwise.
class RecordIndex {
public:
    // From the object numbers of the records, in record order.
    explicit RecordIndex(const std::vector<uint32_t>& numbers)
    {
        // With no records both tables stay empty, and Find then answers -1 for every object.
        if (numbers.empty()) return;
        uint32_t lo = UINT32_MAX, hi = 0;
        for (uint32_t number : numbers) {
            lo = std::min(lo, number);
            hi = std::max(hi, number);
        }
        // The flat table is used while the numbers spread over at most four slots per record plus
        // 1024. With 1000 records the limit is 5024: numbers from 5000 to 9999 spread over 4999
        // and go flat, while one stray number at 900000 sends them all to the map.
        if (uint64_t(hi - lo) <= 4 * uint64_t(numbers.size()) + 1024) {
            base_ = lo;
            // Both ends of the range have a slot, hence the added one. A slot left at -1 marks a
            // number that belongs to no record.
            flat_.assign(size_t(hi - lo) + 1, -1);
            for (size_t i = 0; i < numbers.size(); ++i) flat_[numbers[i] - lo] = int32_t(i);
        } else {
            map_.reserve(numbers.size());
            for (size_t i = 0; i < numbers.size(); ++i) map_.emplace(numbers[i], int32_t(i));
        }
    }
    // Gives the record index of an object, or -1 for null and for an object that is not being
    // written. The match is by object number, not by pointer.
    int32_t Find(const Object* object) const
    {
        if (!object) return -1;
        const uint32_t oid = object->GetOID();
        // The lower bound is tested before the unsigned subtraction, which would wrap below it.
        // With base_ at 100, number 102 reads slot 2 and number 99 is turned away.
        if (!flat_.empty()) return oid >= base_ && oid - base_ < flat_.size() ? flat_[oid - base_] : -1;
        const auto it = map_.find(oid);
        return it == map_.end() ? -1 : it->second;
    }

private:
    // Object number of the first slot in flat_; it has no meaning while the map is in use.
    uint32_t base_ = 0;
    // Filled only in the dense case. An empty flat_ is what tells Find to look in map_ instead, so
    // the two are never filled together.
    std::vector<int32_t> flat_;
    std::unordered_map<uint32_t, int32_t> map_;
};

// ---------------------------------------------------------------- writing

void PutReference(ByteWriter& w, const RecordIndex& index, const Object* object)
{
    // Writes five bytes: a byte that tells how to read the value, then the value. An object in
    // record 7 gives 1 and 7; one that is not written, with object number 4012, gives 0 and 4012,
    // which the reader looks up only when its options allow outside objects. The object must not
    // be null, because an index of -1 leads to the call on it; a link that may be null goes
    // through PutOptionalReference.
    const int32_t record = index.Find(object);
    w.Put<uint8_t>(record >= 0);
    w.Put<uint32_t>(record >= 0 ? uint32_t(record) : object->GetOID());
}

// The list keeps its order, which matters where another list runs parallel to it, such as a
// tether's targets or a conformer's positions. Three references take 4 + 3 * 5 = 19 bytes.
void PutReferences(ByteWriter& w, const RecordIndex& index, const OrdCollection& objects)
{
    w.Put<uint32_t>(uint32_t(objects.GetSize()));
    for (const Object* object : objects) PutReference(w, index, object);
}

// Four bytes in the order red, green, blue, alpha, as GetColor takes them. The reader also divides
// by these four bytes when it bounds a colour count.
void PutColor(ByteWriter& w, const Common::Color& c)
{
    for (uint8_t b : {c.GetRedByte(), c.GetGreenByte(), c.GetBlueByte(), c.GetAlphaByte()}) w.Put<uint8_t>(b);
}

void PutProperties(ByteWriter& w, const Object& object);

// Writes the part that all records share, in the order ReadRecord takes it. The code is a place in
// the archive's class table, not the class type itself, and the parent is a record index or -1 for
// a top. Selection is stored only when the caller asks for it.
void WriteCommon(ByteWriter& w, const TreeNode& node, uint16_t code, int32_t parent, bool keepSelection)
{
    w.Put<uint16_t>(code);
    w.Put<int32_t>(parent);
    w.PutText(node.GetLabel());
    w.Put<int32_t>(node.GetID());
    w.Put<int32_t>(node.GetDisplayStyle());
    PutColor(w, node.GetColor());
    uint8_t state = 0;
    if (keepSelection && node.IsSelected()) state |= kSelected;
    // Visibility is stored the other way round, as hidden, because ReadRecord acts on set bits
    // only: a clear bit leaves the node as its constructor made it.
    if (!node.IsVisible()) state |= kHidden;
    if (node.IsVisibilityLocked()) state |= kLocked;
    if (node.IsExpanded()) state |= kExpanded;
    if (node.GetStateFlags() & TreeNode::StateNoMonitorInput) state |= kNoMonitorInput;
    w.Put<uint8_t>(state);
    // ReadRecord refuses a count above the bound, so a larger one is cut to it here: 3000 is
    // stored as 1024.
    w.Put<int16_t>(int16_t(std::min(node.GetDeactivationCount(), int(kMaxDeactivation))));
    PutProperties(w, node);
}

// Each property is its name, a kind byte, a value whose size depends on the kind, the flags and
// the visible byte. Kinds 0 to 3 stand for bool, long, double and text, and GetProperties must
// know the same numbers. Used for records and for WriteLabelAndProperties alike.
void PutProperties(ByteWriter& w, const Object& object)
{
    const std::vector<Property>& properties = object.GetProperties();
    w.Put<uint32_t>(uint32_t(properties.size()));
    for (const Property& p : properties) {
        w.PutText(p.name);
        if (const bool* b = std::get_if<bool>(&p.value)) {
            w.Put<uint8_t>(0);
            w.Put<uint8_t>(*b);
        } else if (const long* l = std::get_if<long>(&p.value)) {
            w.Put<uint8_t>(1);
            // Widened to 64 bits because the size of long differs between platforms; the layout
            // then stays the same on all of them.
            w.Put<int64_t>(*l);
        } else if (const double* d = std::get_if<double>(&p.value)) {
            w.Put<uint8_t>(2);
            w.Put<double>(*d);
        } else {
            // Text is taken as what remains. std::get throws when the variant holds something
            // else, so a further value type needs a branch and a kind number of its own.
            w.Put<uint8_t>(3);
            w.PutText(std::get<CString>(p.value));
        }
        w.Put<int32_t>(p.flags);
        w.Put<uint8_t>(p.visible);
    }
}

// A reference list of 0 or 1 entries.
void PutOptionalReference(ByteWriter& w, const RecordIndex& index, Object* object)
{
    // A null becomes a list with a count of zero, since PutReference cannot take one. The field
    // takes 4 bytes when empty and 9 with an entry, and the reader refuses more than one entry.
    OrdCollection one;
    if (object) one.Add(object);
    PutReferences(w, index, one);
}

// A 2D font: face (u32 count, then the characters as u32 code points), size f64, bold, italic.
void PutFont2d(ByteWriter& w, const Common::Font& font)
{
    // Each character is widened to 32 bits, so the layout does not depend on whether wchar_t has
    // 16 or 32 bits. ReadFont2d accepts at most 256 of them.
    const std::wstring& face = font.GetFace();
    w.Put<uint32_t>(uint32_t(face.size()));
    for (wchar_t c : face) w.Put<uint32_t>(uint32_t(c));
    w.Put<double>(font.GetSize());
    w.Put<uint8_t>(font.IsBold());
    w.Put<uint8_t>(font.IsItalic());
}

// Lets a getter fill a fresh collection and writes it as a reference list, for classes that hand
// out their links through an output argument.
template <class Get> void PutList(ByteWriter& w, const RecordIndex& index, Get get)
{
    OrdCollection list;
    get(list);
    PutReferences(w, index, list);
}

// The tests are separate ifs, not a chain: a node that passes several of them writes several
// blocks, one after the other. ReadDiagramAndCellFields makes the same tests in the same order,
// and moving one here without moving it there would shift all fields that follow.
void WriteDiagramAndCellFields(ByteWriter& w, const TreeNode& node, const RecordIndex& index)
{
    const TreeRoot* root = node.GetRoot();
    if (const auto* p = ModelCast<ProxyObject>(&node)) {
        // The item is found through the root the node lies under, and an item that cannot be found
        // is stored as an empty list.
        PutOptionalReference(w, index, p->GetItem().GetObjectA(root));
        w.Put<uint32_t>(p->GetColorScheme());
    }
    if (const auto* p = ModelCast<ProxyAtom>(&node)) {
        w.Put<float>(p->GetBallSize());
        w.Put<float>(p->GetStickRadius());
        w.Put<uint8_t>(p->GetShowSas());
        PutColor(w, p->GetSasColor());
    }
    if (const auto* p = ModelCast<ProxyResidue>(&node)) {
        w.Put<double>(p->GetDisplayRadius());
        w.Put<uint8_t>(p->GetShowSas());
        PutColor(w, p->GetSasColor());
        w.Put<float>(p->GetPlateHeight());
        w.Put<float>(p->GetPlateWidth());
    }
    if (const auto* p = ModelCast<ProxyInteraction>(&node)) {
        w.Put<uint8_t>(p->IsViewableType());
        w.Put<uint8_t>(p->GetShowLength());
    }
    if (const auto* b = ModelCast<ProxyBond>(&node)) {
        // Three optional lists in a fixed order: the item, the first atom, the second atom.
        // ApplyLinks knows them only by their place.
        PutOptionalReference(w, index, b->GetItem().GetObjectA(root));
        PutOptionalReference(w, index, b->GetFirstAtom());
        PutOptionalReference(w, index, b->GetSecondAtom());
    }
    if (const auto* i = ModelCast<Interaction>(&node)) {
        PutOptionalReference(w, index, i->GetObjectA());
        PutOptionalReference(w, index, i->GetObjectB());
        w.Put<int32_t>(i->GetKind());
        w.Put<double>(i->GetDistance());
    }
    if (const auto* v = ModelCast<TwoDView>(&node)) {
        // Atoms, residues and interactions go out as three lists in this order; ApplyLinks passes
        // them to RestoreLists by place, after the proxies have their items back.
        PutList(w, index, [&](OrdCollection& out) { v->GetAtomList(out); });
        PutList(w, index, [&](OrdCollection& out) { v->GetResidueList(out); });
        PutList(w, index, [&](OrdCollection& out) { v->GetInteractionList(out); });
        const View2dProperties& properties = v->GetView2dProperties();
        PutColor(w, properties.GetBgColor());
        PutFont2d(w, properties.GetResidueFont());
        w.Put<float>(properties.GetResidueFontScale());
        PutFont2d(w, properties.GetInteractionFont());
        w.Put<float>(properties.GetInteractionFontScale());
    }
    if (const auto* c = ModelCast<Cell>(&node)) {
        double lengths[3], angles[3];
        c->GetLengths(lengths);
        c->GetAngles(angles);
        for (double v : lengths) w.Put<double>(v);
        for (double v : angles) w.Put<double>(v);
        w.Put<int32_t>(c->GetAuxDisplay());
        w.Put<float>(c->GetStickRadius());
        const Symmetry* symmetry = c->GetSymmetry();
        // Both texts are written whether or not the cell has a symmetry, so the reader finds the
        // same fields either way. Cell::Restore gets them together with the lengths and angles.
        w.PutText(symmetry ? symmetry->GetHermannMauguin() : CString());
        w.PutText(symmetry ? symmetry->QualifierString(false) : CString());
    }
    if (const auto* c = ModelCast<Cell3d>(&node)) {
        const Cell3d::BuildInfo info = c->GetBuildInfo();
        w.Put<int32_t>(int32_t(info.GetMode()));
        w.Put<double>(info.GetTolerance());
        w.Put<uint8_t>(info.GetComputeBonds());
        for (int k = 0; k < 3; ++k) w.Put<int32_t>(info.GetTile().GetAt(k));
        w.Put<uint8_t>(c->GetFixFractional());
        w.Put<uint8_t>(c->IsSymmetryMapEnabled());
        // The names of the disabled builders are listed; on reading, each name listed is switched
        // off and the others stay as the cell was made.
        w.Put<uint16_t>(uint16_t(c->GetDisabledBuilders().size()));
        for (const CString& name : c->GetDisabledBuilders()) w.PutText(name);
        OrdCollection generated;
        // A handle counts only if its object still exists and is among the written nodes. Others
        // are dropped here instead of being stored as outside references.
        for (uint32_t handle : c->GetGeneratedHandles())
            if (auto* object = static_cast<Object*>(Base::GetObjectA(handle)); object && index.Find(object) >= 0)
                generated.Add(object);
        PutReferences(w, index, generated);
        // Images of written atoms, in record order.
        std::vector<std::pair<int32_t, const SymmetryImage*>> images;
        for (const auto& [handle, image] : c->GetImages()) {
            // The handle is looked up first and may yield null, for which Find answers -1, so the
            // image of an object that is gone is passed over.
            const int32_t record = index.Find(static_cast<Object*>(Base::GetObjectA(handle)));
            if (record >= 0) images.emplace_back(record, &image);
        }
        // Sorting by record makes the bytes independent of the order in which GetImages yields its
        // entries.
        std::sort(images.begin(), images.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        w.Put<uint32_t>(uint32_t(images.size()));
        for (const auto& [record, image] : images) {
            // A bare record index without the leading byte of a reference, as only written atoms
            // get this far.
            w.Put<uint32_t>(uint32_t(record));
            Object* parent = static_cast<Object*>(Base::GetObjectA(image->parent));
            PutOptionalReference(w, index, parent);
            w.Put<int32_t>(image->op);
            for (int shift : image->shift) w.Put<int32_t>(shift);
        }
    }
}

// Grid kinds of an isosurface record.
constexpr uint8_t kNoGrid = 0, kOwnGrid = 1, kSharedGrid = 2;

// Writes nothing for a node of another class. For an isosurface it writes the grid or the record
// that holds it, then the extent, the display settings and the context atoms. A grid used by
// several siblings is thus stored once and shared again after reading.
void WriteIsosurfaceFields(ByteWriter& w, const TreeNode& node, const RecordIndex& index)
{
    const auto* iso = ModelCast<IsosurfaceObject>(&node);
    if (!iso) return;
    // A grid shared with an isosurface written earlier is named by that one's record.
    const VolumeGrid* grid = iso->GetVolume();
    int32_t sharedWith = -1;
    if (grid && node.GetParent())
        for (const TreeNode* sibling : node.GetParent()->GetChildren()) {
            // The search stops at the node itself because a sharer must come earlier: the reader
            // refuses a record number that is not below the current one. With siblings in records
            // 4, 5 and 6 on one grid, 4 stores the values while 5 and 6 both name 4.
            if (sibling == &node) break;
            const auto* other = ModelCast<IsosurfaceObject>(sibling);
            // A sibling that has the same grid but is not written gives -1, and the search goes on
            // to the next one.
            if (other && other->GetVolume() == grid && (sharedWith = index.Find(other)) >= 0) break;
        }
    if (!grid) {
        w.Put<uint8_t>(kNoGrid);
    } else if (sharedWith >= 0) {
        w.Put<uint8_t>(kSharedGrid);
        w.Put<uint32_t>(uint32_t(sharedWith));
    } else {
        w.Put<uint8_t>(kOwnGrid);
        // The node counts, the component count and the values must agree: the reader multiplies
        // the three counts by the components to learn how many values follow.
        for (int axis = 0; axis < 3; ++axis) w.Put<int32_t>(grid->GetNumNodes(axis));
        for (const Geometry::Point3d& p : {grid->GetOrigin(), grid->GetSpacing()}) {
            w.Put<double>(p.x);
            w.Put<double>(p.y);
            w.Put<double>(p.z);
        }
        w.Put<double>(grid->GetAlpha());
        w.Put<double>(grid->GetBeta());
        w.Put<double>(grid->GetGamma());
        w.Put<uint16_t>(uint16_t(grid->GetNumComponents()));
        for (int c = 0; c < grid->GetNumComponents(); ++c)
            for (float v : grid->GetComponent(c)) w.Put<float>(v);
    }
    // From here on the fields are the same for all three grid kinds, so an isosurface without a
    // grid still stores its extent and settings.
    Geometry::Point3d min, max;
    iso->GetDisplayExtent(min, max);
    for (const Geometry::Point3d& p : {min, max}) {
        w.Put<double>(p.x);
        w.Put<double>(p.y);
        w.Put<double>(p.z);
    }
    const IsosurfaceDisplay& d = iso->GetDisplaySettings();
    w.Put<float>(d.lineWidth);
    w.Put<uint8_t>(d.transparent);
    w.Put<float>(d.transparencyLevel);
    w.Put<float>(d.isovalue);
    w.Put<uint8_t>(d.boundary);
    w.Put<uint8_t>(d.backSideColorEnabled);
    PutColor(w, d.backSideColor);
    w.Put<float>(d.volumetric.value1);
    w.Put<float>(d.volumetric.value2);
    w.Put<uint8_t>(d.volumetric.flag);
    w.Put<uint32_t>(uint32_t(d.volumetric.colors.GetSize()));
    for (int k = 0; k < d.volumetric.colors.GetSize(); ++k) PutColor(w, d.volumetric.colors.GetAt(k));
    w.Put<float>(d.volumetric.transparencyLevel);
    // One byte per switch, which lets the reader bound the count by the bytes left.
    w.Put<uint32_t>(uint32_t(d.volumetric.switches.size()));
    for (bool on : d.volumetric.switches) w.Put<uint8_t>(on);
    const TreeRoot* root = node.GetRoot();
    // Context atoms come before the candidates in the record, though SetContext takes them the
    // other way round on reading.
    PutList(w, index, [&](OrdCollection& out) { iso->GetContextAtoms(root, out); });
    PutList(w, index, [&](OrdCollection& out) { iso->GetCandidateAtoms(root, out); });
    w.Put<double>(iso->GetContextDistance());
}

void WriteConformerFields(ByteWriter& w, const TreeNode& node, const RecordIndex& index)
{
    WriteIsosurfaceFields(w, node, index);
    if (const auto* p = ModelCast<PseudoAtom>(&node)) PutList(w, index, [&](OrdCollection& out) { p->GetAtomsInAtomGroup(out); });
    if (const auto* a = ModelCast<Animation>(&node)) {
        PutList(w, index, [&](OrdCollection& out) { a->GetFrames(out); });
        w.Put<int32_t>(a->GetCurrentFrame());
    }
    if (const auto* a = ModelCast<ConformationAnimation>(&node)) {
        // Frames that are offline are stored by their 64-bit identifiers, not as references, so
        // the reader can set them at once without waiting for the second phase.
        w.Put<uint32_t>(uint32_t(a->GetOfflineFrames().size()));
        for (const Ostrel::ObjectId& id : a->GetOfflineFrames()) w.Put<uint64_t>(id.GetValue());
    }
    if (const auto* m = ModelCast<ConformerModel>(&node)) {
        // The order of the atoms is binding: the positions of the model's conformers are matched
        // to this list by place.
        PutList(w, index, [&](OrdCollection& out) { m->GetAtoms(out); });
        PutList(w, index, [&](OrdCollection& out) { m->GetBonds(out); });
        PutOptionalReference(w, index, m->GetActiveConformer());
    }
    if (const auto* c = ModelCast<Conformer>(&node)) {
        // One position is expected for each atom in the model's list. ApplyConformers compares the
        // two counts and refuses the archive when they differ.
        const std::vector<Geometry::Point3d> positions = c->GetLivePositions();
        w.Put<uint32_t>(uint32_t(positions.size()));
        for (const Geometry::Point3d& p : positions) {
            w.Put<double>(p.x);
            w.Put<double>(p.y);
            w.Put<double>(p.z);
        }
    }
}

// The fields of the classes the form learnt after the 2D layer; each record's last fields.
void WriteLaterClassFields(ByteWriter& w, const TreeNode& node, const RecordIndex& index)
{
    // Atoms, the bulk of a document, have none of these fields.
    if (node.IsA(ClassTypes::Atom)) return;
    // The conformer and diagram blocks come before the fields below, as ReadLaterClassFields
    // expects. All of them write nothing for a class they do not know.
    WriteConformerFields(w, node, index);
    WriteDiagramAndCellFields(w, node, index);
    if (const Feature* f = ModelCast<Feature>(&node)) {
        // The qualified name calls Feature's own GetRadius even where a derived class redefines
        // it.
        w.Put<double>(f->Feature::GetRadius());
        // One flag byte serves all features. Acceptors and donors share the directional bit, and a
        // feature with none of these settings writes zero.
        uint8_t flags = 0;
        if (const auto* a = ModelCast<AcceptorFeature>(&node); a && a->IsDirectional()) flags |= kDirectional;
        if (const auto* d = ModelCast<DonorFeature>(&node); d && d->IsDirectional()) flags |= kDirectional;
        if (const auto* p = ModelCast<PointFeature>(&node); p && p->IsAlongNormal()) flags |= kAlongNormal;
        if (const auto* p = ModelCast<PlaneFeature>(&node); p && p->IsFromVector()) flags |= kFromVector;
        w.Put<uint8_t>(flags);
    }
    if (const RangeFeature* f = AsRangeFeature(&node)) {
        // The reader refuses a minimum above the maximum, so the order of these two values counts.
        w.Put<double>(f->GetMinimum());
        w.Put<double>(f->GetMaximum());
    }
    if (const PointOffsetFeature* f = ModelCast<PointOffsetFeature>(&node)) {
        w.Put<float>(f->GetOffset());
        w.Put<uint8_t>(f->IsPercent());
    }
    if (const auto* m = ModelCast<BumpMonitor>(&node)) {
        // The four contact monitors all write a flag byte and one number, because the reader takes
        // both before it looks at the kind. The number is the bump fraction here and a cutoff for
        // the neighbour and C-alpha kinds.
        w.Put<uint8_t>(uint8_t((m->IsWholeTree() ? kWholeTree : 0) | (m->GetWithSurroundings() ? kWithSurroundings : 0) |
                               (m->GetShowIntermolecularBumpsOnly() ? kIntermolecularOnly : 0)));
        w.Put<double>(m->GetBumpFraction());
    }
    if (const auto* m = ModelCast<HBondMonitor>(&node)) {
        w.Put<uint8_t>(uint8_t((m->IsWholeTree() ? kWholeTree : 0) | (m->GetShowIntermolecularOnly() ? kIntermolecularOnly : 0) |
                               (m->GetInternalOnly() ? kInternalOnly : 0) |
                               (m->GetDisplayInternalHBonds() ? kDisplayInternal : 0)));
        // A hydrogen-bond monitor has no number of its own; the zero fills the field common to the
        // four kinds, and the reader refuses any other value there.
        w.Put<double>(0.0);
    }
    if (const auto* m = ModelCast<NeighborMonitor>(&node)) {
        w.Put<uint8_t>(uint8_t((m->IsWholeTree() ? kWholeTree : 0) | (m->GetIntermolecularOnly() ? kIntermolecularOnly : 0)));
        w.Put<double>(m->GetCutoff());
    }
    if (const auto* m = ModelCast<CAlphaMonitor>(&node)) {
        w.Put<uint8_t>(uint8_t((m->IsWholeTree() ? kWholeTree : 0) | (m->GetWithSurroundings() ? kWithSurroundings : 0)));
        w.Put<double>(m->GetCutoff());
    }
    if (const auto* m = ModelCast<ChiralityMonitor>(&node)) w.Put<uint8_t>(m->IsWholeTree());
    if (const auto* m = ModelCast<HydrophobicMomentsMonitor>(&node)) w.Put<uint8_t>(m->IsWholeTree());
    if (const auto* m = ModelCast<StructureMonitor>(&node)) w.Put<uint8_t>(m->IsWholeTree());
    if (const TupleMonitor* m = AsTether(&node)) {
        // One target per written item, in the order of the item references.
        w.Put<uint8_t>(m->GetDisplayLines());
        std::vector<double> targets;
        // Places without an item are passed over, because the number of targets must come out
        // equal to the number of item references written earlier in this record; the reader
        // refuses a difference.
        for (int i = 0, n = m->GetNumItemsMonitoring(); i < n; ++i)
            if (m->GetItem(i)) targets.push_back(m->GetStoredTarget(i));
        w.Put<uint32_t>(uint32_t(targets.size()));
        for (double t : targets) {
            // GetReal refuses numbers that are not finite, so an unset target is stored as a zero
            // byte followed by 0.0. Targets 3.5 and NaN give 1, 3.5, 0, 0.0: nine bytes each.
            const bool known = std::isfinite(t);
            w.Put<uint8_t>(known);
            w.Put<double>(known ? t : 0.0);
        }
    }
    if (const auto* c = ModelCast<PointCursor>(&node)) {
        CString role;
        // Starts at -1, the lowest role index the reader accepts, in case GetCursorRole leaves it
        // alone.
        int roleIndex = -1;
        c->GetCursorRole(role, roleIndex);
        w.PutText(role);
        w.Put<int32_t>(roleIndex);
        w.Put<double>(c->GetSize());
        w.Put<uint8_t>(c->IsSizeFixed());
    }
    if (const auto* p = ModelCast<PlaneObject>(&node)) {
        // One byte suffices for the index, and the reader accepts 1 up to PlaneObject::kMaxPlanes.
        w.Put<uint8_t>(uint8_t(p->GetPlaneIndex()));
        w.Put<double>(p->GetNormal().x);
        w.Put<double>(p->GetNormal().y);
        w.Put<double>(p->GetNormal().z);
    }
    if (const auto* a = ModelCast<AnnotationProperty>(&node)) {
        w.PutText(a->GetPropertyName());
        w.Put<uint8_t>(a->IsCustom());
    }
}

// Writes what is particular to a class, from general to special: a node that passes several tests
// writes several blocks in a row. ReadClassFields makes its tests in the same order. The
// references use the finished index, so they may point to records that come later.
void WriteClassFields(ByteWriter& w, const TreeNode& node, const RecordIndex& index)
{
    if (const Bond* bond = ModelCast<Bond>(&node)) {
        // The ends are bare record indices. Write has looked both up just before and refuses a
        // bond with an end that is not written, so neither is -1 here.
        w.Put<int32_t>(index.Find(bond->GetAtom(0)));
        w.Put<int32_t>(index.Find(bond->GetAtom(1)));
        w.Put<int32_t>(bond->GetBondType());
        w.Put<double>(bond->GetBondOrder());
        // Bit 0 is the ring flag and bit 1 the aromatic flag: an aromatic ring bond gives 3, an
        // aromatic bond outside a ring 2. Atoms use the same two bits below.
        w.Put<uint8_t>(uint8_t(bond->IsInRing() | (bond->IsAromatic() << 1)));
        // A bond ends here, without the later fields; ReadRecord likewise returns for a bond
        // before it gets to ReadClassFields.
        return;
    }
    if (const Geometric* g = ModelCast<Geometric>(&node)) {
        const Geometry::Point3d p = g->GetXYZ();
        w.Put<double>(p.x);
        w.Put<double>(p.y);
        w.Put<double>(p.z);
    }
    if (const Bondable* b = ModelCast<Bondable>(&node)) w.Put<uint8_t>(uint8_t(b->IsInRing() | (b->IsAromatic() << 1)));
    if (const Atom* a = ModelCast<Atom>(&node)) {
        w.Put<uint8_t>(uint8_t(a->GetAtomicNumber()));
        w.Put<int16_t>(int16_t(a->GetFormalCharge()));
        w.Put<double>(a->GetPartialCharge());
        w.Put<int8_t>(int8_t(a->GetHybridization()));
        w.Put<float>(a->GetCPKScale());
        w.Put<float>(a->GetBallSize());
        w.Put<float>(a->GetStickRadius());
    }
    if (const Residue* r = ModelCast<Residue>(&node)) {
        w.Put<int32_t>(r->GetResidueNumber());
        w.Put<char>(r->GetInsertionCode());
    }
    if (const Molecule* m = ModelCast<Molecule>(&node)) w.Put<uint8_t>(m->GetAutoCalculateCharges());
    if (const NamedCollection* group = ModelCast<NamedCollection>(&node)) {
        OrdCollection members;
        group->GetMembers(members);
        // Members are linked, not owned, and may lie outside what is written; those are then
        // stored by object number.
        PutReferences(w, index, members);
    }
    if (const Monitor* monitor = ModelCast<Monitor>(&node)) {
        OrdCollection items;
        monitor->GetItems(items);
        // A tether's targets, written much later in the record, run parallel to this list.
        PutReferences(w, index, items);
    }
    if (const SolidSurface* s = ModelCast<SolidSurface>(&node)) {
        // This block must follow the monitor's items, because the reader takes it in the same
        // branch, right after that list.
        w.Put<uint8_t>(s->IsOpen());
        OrdCollection surroundings;
        // A closed surface is not asked for surrounding atoms, but its empty list is still written
        // to keep the fields in place.
        if (s->IsOpen()) s->GetSurroundingAtoms(surroundings);
        PutReferences(w, index, surroundings);
        w.Put<double>(s->GetProbeRadius());
        w.Put<double>(s->GetGridSpacing());
        // Five settings in one byte, from bit 0 for the legend to bit 4 for back-side
        // transparency. A transparent surface with a legend gives 1 + 4 = 5.
        w.Put<uint8_t>(uint8_t(s->GetDisplayLegend() | (s->GetDisplayAsWireMesh() << 1) | (s->GetTransparent() << 2) |
                               (s->GetBackSideColorEnabled() << 3) | (s->GetBackSideTransparencyEnabled() << 4)));
        w.Put<float>(s->GetTransparencyLevel());
        PutColor(w, s->GetBackSideColor());
        w.Put<float>(s->GetBackSideTransparencyLevel());
        const SurfaceColoring& coloring = s->GetColoring();
        w.Put<uint8_t>(uint8_t(coloring.kind));
        w.PutText(coloring.name);
        // The parameters that follow are written whatever this flag says, so the record has the
        // same fields in both cases.
        w.Put<uint8_t>(coloring.hasParameters);
        w.PutText(coloring.parameters.GetSpectrumName());
        w.Put<uint8_t>(coloring.parameters.GetClip());
        w.Put<double>(coloring.parameters.GetMinValue());
        w.Put<double>(coloring.parameters.GetMaxValue());
        w.Put<int32_t>(coloring.parameters.GetBands());
    }
    if (const Annotation* a = ModelCast<Annotation>(&node)) {
        w.PutText(a->GetFont().GetFace());
        // The size is stored as a whole number; a fraction would be cut off by the cast.
        w.Put<int32_t>(int32_t(a->GetFont().GetSize()));
    }
    if (const ScreenAnnotation* a = ModelCast<ScreenAnnotation>(&node)) w.Put<uint8_t>(a->GetIsOldAnnotation());
    if (const QueryOp* op = ModelCast<QueryOp>(&node)) w.Put<int32_t>(op->GetOp());
    if (const SphereObject* sphere = ModelCast<SphereObject>(&node)) w.Put<double>(sphere->GetRadius());
    if (const Conformation* c = ModelCast<Conformation>(&node)) {
        const size_t n = size_t(c->GetNumPositions());
        w.Put<uint32_t>(uint32_t(n));
        w.Put<uint8_t>(c->IsActive());
        // All x values come first, then all y, then all z. Two positions give x0 x1 y0 y1 z0 z1,
        // and the reader takes these as one run of 3 * n floats.
        for (const float* block : {c->GetX(), c->GetY(), c->GetZ()})
            for (size_t k = 0; k < n; ++k) w.Put<float>(block[k]);
    }
    if (const CylinderObject* cylinder = ModelCast<CylinderObject>(&node)) {
        for (const Geometry::Point3d& end : {cylinder->GetEnd1(), cylinder->GetEnd2()}) {
            w.Put<double>(end.x);
            w.Put<double>(end.y);
            w.Put<double>(end.z);
        }
        w.Put<double>(cylinder->GetRadius());
        PutColor(w, cylinder->GetColor2());
    }
    if (const BindingSite* site = ModelCast<BindingSite>(&node)) {
        w.Put<int32_t>(site->GetColorPartitioning());
        w.Put<int32_t>(site->GetPropertyCount());
    }
    if (const Annotation2d* a = ModelCast<Annotation2d>(&node)) {
        PutColor(w, a->GetLineColor());
        PutColor(w, a->GetFillColor());
        w.Put<float>(a->GetLineWidth());
        w.Put<uint8_t>(uint8_t((a->GetShowLine() ? kShowLine : 0) | (a->GetShowFill() ? kShowFill : 0) |
                               (a->GetSticky() ? kSticky : 0)));
    }
    if (const BoxAnnotation* box = ModelCast<BoxAnnotation>(&node)) {
        w.Put<double>(box->GetSize().x);
        w.Put<double>(box->GetSize().y);
    }
    if (const LineAnnotation* line = ModelCast<LineAnnotation>(&node)) {
        w.Put<double>(line->GetSize().x);
        w.Put<double>(line->GetSize().y);
    }
    if (const PolylineAnnotation* polyline = ModelCast<PolylineAnnotation>(&node)) {
        // A point takes two doubles, 16 bytes, by which the reader bounds this count.
        w.Put<uint32_t>(uint32_t(polyline->GetOffsets().size()));
        for (const Geometry::Point2d& d : polyline->GetOffsets()) {
            w.Put<double>(d.x);
            w.Put<double>(d.y);
        }
    }
    if (const TextBoxAnnotation* box = ModelCast<TextBoxAnnotation>(&node)) {
        w.PutText(box->GetText());
        w.PutText(box->GetFont().GetFace());
        w.Put<int32_t>(int32_t(box->GetFont().GetSize()));
        w.Put<float>(box->GetBoxWidth());
    }
    if (const TextCalloutAnnotation* callout = ModelCast<TextCalloutAnnotation>(&node)) {
        // Written as a list so that a callout without a target has a form too; the reader refuses
        // more than one entry.
        OrdCollection target;
        if (Geometric* g = callout->GetTarget()) target.Add(g);
        PutReferences(w, index, target);
    }
    // These fields have to stay last: records of the early features may end just before them, and
    // the reader recognises that by there being no bytes left.
    WriteLaterClassFields(w, node, index);
}

// ---------------------------------------------------------------- reading

struct Reference {
    // One when value is a record index of this archive, zero when it is the object number of
    // something outside. GetReferences lets no other number through.
    uint8_t inside = 0;
    uint32_t value = 0;
};

// Reads a list that PutReferences wrote; count is the number of records in the archive. An index
// inside the archive must be below it but may name a record that has not been read yet, which is
// why the references are only collected here and resolved in Finish.
bool GetReferences(ByteReader& r, uint32_t count, std::vector<Reference>& out)
{
    uint32_t n = 0;
    // The count is held against the bytes left before anything is allocated: with 50 bytes left,
    // at most 10 references of five bytes are believed.
    if (!r.Get(n) || n > r.Left() / kReferenceBytes) return false;
    out.resize(n);
    for (Reference& ref : out)
        if (!r.Get(ref.inside) || ref.inside > 1 || !r.Get(ref.value) || (ref.inside && ref.value >= count)) return false;
    return true;
}

// Leaves the colour as it was unless all four bytes could be read.
bool GetColor(ByteReader& r, Common::Color& color)
{
    uint8_t rgba[4];
    for (uint8_t& b : rgba)
        if (!r.Get(b)) return false;
    color = Common::Color::FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

// Refuses NaN and infinity as well as a record that ends too early, hence the joint wording of the
// messages where it is used.
bool GetFloat(ByteReader& r, float& value) { return r.Get(value) && std::isfinite(value); }

// The properties after their count; null, or what is wrong.
const char* GetProperties(ByteReader& r, uint32_t numProperties, std::vector<Property>& properties)
{
    // Bounds the count before the resize, as each property takes at least kMinPropertyBytes. The
    // caller's vector may be partly filled when a message comes back, so callers apply the
    // properties to an object only after null.
    if (numProperties > r.Left() / kMinPropertyBytes) return "a property count does not fit the archive";
    properties.resize(numProperties);
    for (Property& p : properties) {
        uint8_t kind = 0, visible = 0;
        if (!r.GetText(p.name) || !r.Get(kind)) return "a property is cut short";
        if (kind == 0) {
            uint8_t b = 0;
            // Only 0 and 1 count as a bool; the visible byte further down is taken more freely,
            // with any number but zero meaning visible.
            if (!r.Get(b) || b > 1) return "a property is malformed";
            p.value = bool(b);
        } else if (kind == 1) {
            int64_t l = 0;
            if (!r.Get(l)) return "a property is cut short";
            p.value = long(l);
        } else if (kind == 2) {
            double d = 0;
            if (!r.GetReal(d)) return "a property holds a number that is not finite";
            p.value = d;
        } else if (kind == 3) {
            CString text;
            if (!r.GetText(text)) return "a property is cut short";
            p.value = text;
        } else {
            return "a property is malformed";
        }
        if (!r.Get(p.flags) || !r.Get(visible)) return "a property is cut short";
        p.visible = visible != 0;
    }
    return nullptr;
}

void SetProperties(Object& object, const std::vector<Property>& properties)
{
    for (const Property& p : properties) {
        // The visitor picks the SetProperty overload for the type the variant holds. Visibility is
        // no argument of that call and is set by name afterwards.
        std::visit([&](const auto& v) { object.SetProperty(p.name, v, p.flags); }, p.value);
        object.SetPropertyVisible(p.name, p.visible);
    }
}

// A bond as read, kept until Finish, because either end may lie in a later record than the bond
// itself.
struct PendingBond {
    uint32_t record;
    // Record indices of the ends, checked to be different and below the record count, and a type
    // that passed Bond::IsBondType. Whether the ends are bondable is found out in Finish.
    int32_t first, second, type;
    double order;
    uint8_t flags;
    int topSlot;   // the bond's place among the tops, -1 when it has a parent record
};
// The links of one NamedCollection or Monitor record. An entry is made even for an empty list,
// because the tether fields read later in the same record go into the last entry.
struct PendingReferences {
    uint32_t record;
    std::vector<Reference> items;        // members of a group, items of a monitor
    std::vector<Reference> surroundings; // an open surface's surrounding atoms
    // Set for an open surface only; Finish leaves the surrounding atoms of any other surface
    // alone.
    bool open = false;
    std::vector<double> targets;         // a tether's target per item (NaN: none)
};
// Reference lists whose meaning depends on the class of the record and the place in the outer
// vector. For a bond proxy they are item, first atom and second atom; for an interaction its two
// objects; for a view atoms, residues and interactions. Pseudoatoms and animations use the same
// form, with one list, in groups_.
struct PendingLinks {
    uint32_t record;
    std::vector<std::vector<Reference>> lists;   // a proxy's item, a bond proxy's ends, a view's lists
};
// One symmetry image of a cell. The parent holds at most one reference, and the parent number
// inside image is filled in by ApplyLinks once objects can be resolved.
struct PendingImage {
    uint32_t atom;   // record index
    std::vector<Reference> parent;
    SymmetryImage image;
};
// What RestoreBuild needs for one Cell3d record; the cell's plain settings are applied while the
// record is read.
struct PendingCell {
    uint32_t record;
    std::vector<Reference> generated;
    std::vector<PendingImage> images;
};
// The context of one isosurface, held back because its atoms may come later in the archive.
struct PendingContext {
    uint32_t record;
    std::vector<Reference> context, candidates;
    double distance;
};
// The links of one conformer model. The atoms stay in stored order, repeats included, as positions
// are matched to them by place; active holds at most one entry.
struct PendingModel {
    uint32_t record;
    std::vector<Reference> atoms, bonds, active;
};
struct PendingTarget {
    uint32_t record;
    Reference target;   // a callout's target
};

bool GetOffset2d(ByteReader& r, Geometry::Point2d& d)
{
    // Each axis is bounded by itself, and GetReal turns away numbers that are not finite.
    return r.GetReal(d.x) && r.GetReal(d.y) && std::abs(d.x) <= kMaxExtent2d && std::abs(d.y) <= kMaxExtent2d;
}

// Reads one forest from a byte string. Read goes through the class table, the count and the
// records, then calls Finish; each step relies on the state the earlier ones left in the members
// below. An instance serves for one Read, since nothing resets that state.
class ForestReader {
public:
    ForestReader(const std::string& bytes, size_t pos, const NodeArchive::ReadOptions& options)
        : in_(bytes, pos), options_(options)
    {
    }
    // Where the archive ended, once Read has succeeded; NodeArchive::Read hands it to the caller
    // as the new position.
    size_t Position() const { return in_.Position(); }
    bool Read(std::vector<std::unique_ptr<TreeNode>>& tops, CString& error);

private:
    // Stores the message and returns false, so that a check can leave with a single return
    // statement. Read passes the text on after it has cleared up.
    bool Fail(const char* what)
    {
        error_ = what;
        return false;
    }
    bool ReadClassTable();
    bool ReadRecord(uint32_t i, ByteReader& r);
    bool ReadClassFields(TreeNode* node, uint32_t i, ByteReader& r);
    bool ReadLaterClassFields(TreeNode* node, uint32_t i, ByteReader& r);
    bool ReadDiagramAndCellFields(TreeNode* node, uint32_t i, ByteReader& r);
    bool ReadConformerFields(TreeNode* node, uint32_t i, ByteReader& r);
    bool ReadIsosurfaceFields(TreeNode* node, uint32_t i, ByteReader& r);
    bool ApplyConformers();
    bool ReadFont2d(ByteReader& r, Common::Font& font);
    void ApplyLinks();
    bool Finish();
    // Turns a stored reference into an object, or null when it points outside and the options do
    // not allow that. It must wait until Finish has made the bonds: before that, nodes_ has a
    // plain node in a bond's place, which Finish deletes. Callers leave out references that come
    // back null.
    Object* Resolve(const Reference& ref) const
    {
        if (ref.inside) return nodes_[ref.value];
        return options_.resolveOutside ? static_cast<Object*>(Base::GetObjectA(ref.value)) : nullptr;
    }

    ByteReader in_;
    NodeArchive::ReadOptions options_;
    CString error_;
    // Class types by the code a record carries, in the order of the archive's table.
    std::vector<uint16_t> classes_;
    // Set before the first record is read, so that references to later records can be checked
    // against it.
    uint32_t count_ = 0;
    // The node of each record, by record index. It does not own them; Finish puts the real bond in
    // the place of its holder.
    std::vector<TreeNode*> nodes_;
    // Runs parallel to nodes_. Until Finish a bond is just a plain TreeNode there, so its class
    // cannot be learnt from the node.
    std::vector<bool> isBond_;
    // Owns the detached trees while reading. Bonds remember their slot in it, so entries may be
    // replaced but not moved or removed before Read is done.
    std::vector<std::unique_ptr<TreeNode>> tops_;
    std::vector<PendingBond> bonds_;
    // The bonds made so far, each with its slot among the tops or -1, so that a failure later in
    // Finish can delete them ahead of the atoms.
    std::vector<std::pair<Bond*, int>> made_;
    std::vector<PendingReferences> references_;
    std::vector<PendingTarget> targets_;
    std::vector<PendingLinks> links_;
    std::vector<PendingCell> cells_;
    std::vector<PendingLinks> groups_;   // pseudoatoms' atoms, animations' frames
    std::vector<PendingModel> models_;
    std::vector<PendingContext> contexts_;
    // Positions by conformer record, kept until ApplyConformers knows which of the model's atoms
    // could be resolved.
    std::unordered_map<uint32_t, std::vector<Geometry::Point3d>> conformers_;   // by record
};

bool ForestReader::ReadClassTable()
{
    uint16_t n = 0;
    // Each name takes at least its four length bytes, which bounds the count: ten classes need 40
    // bytes or more.
    if (!in_.Get(n) || n == 0 || n > in_.Left() / 4) return Fail("the class table is cut short");
    classes_.reserve(n);
    for (uint16_t i = 0; i < n; ++i) {
        CString name;
        if (!in_.GetText(name, 64)) return Fail("the class table is cut short");
        // Classes are stored by name and looked up in the registry, so an archive does not depend
        // on the numeric class types. A single unknown or unkept class refuses the whole archive
        // before any node is made.
        const uint16_t type = ClassRegistry::FindClassType(name);
        if (!type || !IsKept(type)) return Fail("the archive holds an object class this version does not read");
        classes_.push_back(type);
    }
    return true;
}

// Runs all steps in a lambda so that every failure ends in the one clean-up below. The caller's
// tops are replaced on success and left untouched otherwise.
bool ForestReader::Read(std::vector<std::unique_ptr<TreeNode>>& tops, CString& error)
{
    const bool ok = [&] {
        if (!ReadClassTable()) return false;
        // The smallest record has 33 bytes, so 330 bytes left admit a count of 10 at most. The
        // reserve below thus stays in proportion to the archive's size.
        if (!in_.Get(count_) || count_ > in_.Left() / kMinRecordBytes) return Fail("the object count does not fit the archive");
        nodes_.reserve(count_);
        for (uint32_t i = 0; i < count_; ++i) {
            uint32_t length = 0;
            if (!in_.Get(length) || length > in_.Left()) return Fail("an object record is cut short");
            // A record is read through a reader of its own length. Its fields cannot run into the
            // next record, and bytes beyond the fields known here are passed over.
            ByteReader record = in_.Slice(length);
            if (!ReadRecord(i, record)) return false;
        }
        return Finish();
    }();
    if (!ok) {
        error = error_.IsEmpty() ? CString("the archive is damaged") : error_;
        // Bonds made so far go first: deleting an end would delete a bond a top still owns.
        for (const auto& [bond, slot] : made_) {
            // A bond that is a top is taken out of its owner first; otherwise clearing the tops
            // would delete it a second time.
            if (slot >= 0) tops_[size_t(slot)].release();
            delete bond;
        }
        tops_.clear();   // the detached tops own everything else made so far
        return false;
    }
    tops = std::move(tops_);
    return true;
}

// Reads one record and makes its node. All common fields and properties are read and checked
// before the node exists, and as soon as it is made it goes to its parent or to the tops, so later
// failures in the same record leave nothing without an owner.
bool ForestReader::ReadRecord(uint32_t i, ByteReader& r)
{
    uint16_t code = 0;
    int32_t parentIndex = 0, id = 0, style = 0;
    CString label;
    Common::Color color;
    uint8_t state = 0;
    int16_t deactivation = 0;
    uint32_t numProperties = 0;
    if (!r.Get(code) || !r.Get(parentIndex) || !r.GetText(label) || !r.Get(id) || !r.Get(style) || !GetColor(r, color) ||
        !r.Get(state) || !r.Get(deactivation) || !r.Get(numProperties))
        return Fail("an object record is cut short");
    if (code >= classes_.size()) return Fail("an object record names no class");
    // A parent must have a lower index than its child, so it has been made already. Record 5 may
    // name 0 to 4, or -1 for a top; naming itself is refused.
    if (deactivation < 0 || deactivation > kMaxDeactivation || parentIndex < -1 || parentIndex >= int32_t(i))
        return Fail("an object record is malformed");
    std::vector<Property> properties;
    if (const char* why = GetProperties(r, numProperties, properties)) return Fail(why);

    const uint16_t type = classes_[code];
    // For a parent that is a bond this is still the holder; Finish moves the children on to the
    // bond.
    TreeNode* parent = parentIndex < 0 ? nullptr : nodes_[size_t(parentIndex)];
    // A bond holds labels and query bonds, never atoms or bonds.
    if (parent && isBond_[size_t(parentIndex)] &&
        (type == ClassTypes::Bond || ClassRegistry::IsDerived(type, ClassTypes::Bondable)))
        return Fail("a bond holds another object");
    // Pushed for every record, bond or not, so that it stays in step with nodes_.
    isBond_.push_back(type == ClassTypes::Bond);
    TreeNode* node = nullptr;
    if (type == ClassTypes::Bond) {
        // The slot is the present number of tops, which is the place the emplace_back further down
        // gives this node. With two tops read so far, a bond without a parent gets slot 2.
        PendingBond bond{i, 0, 0, 0, 0.0, 0, parent ? -1 : int(tops_.size())};
        if (!r.Get(bond.first) || !r.Get(bond.second) || !r.Get(bond.type) || !r.GetReal(bond.order) || !r.Get(bond.flags))
            return Fail("a bond record is cut short");
        // Only the range can be checked now, since an end may be a record still to come. Finish
        // checks that both ends are bondable.
        if (bond.first < 0 || bond.second < 0 || uint32_t(bond.first) >= count_ || uint32_t(bond.second) >= count_ ||
            bond.first == bond.second || !Bond::IsBondType(bond.type))
            return Fail("a bond record is malformed");
        // A place holder keeps the bond's child position until both ends exist.
        node = new TreeNode(parent);
        bonds_.push_back(bond);
    } else {
        node = MakeNode(type, parent);
        if (!node && type == ClassTypes::Conformation) return Fail("a conformation record lies outside a molecule");
        if (!node && type == ClassTypes::ConformerModel) return Fail("a conformer model record lies outside a molecule");
        if (!node && type == ClassTypes::Conformer) return Fail("a conformer record lies outside a conformer model");
        if (!node) return Fail("an object record names a class this version does not read");
    }
    // A node with a parent belongs to that parent; only one without goes to the tops, so no node
    // has two owners.
    if (!parent) tops_.emplace_back(node);
    // Lands at index i, which later records use to name this node as parent.
    nodes_.push_back(node);

    node->SetLabel(label);
    node->SetID(id);
    node->SetDisplayStyle(style);
    node->SetColor(color);
    SetProperties(*node, properties);
    // Only set bits act. For a bond all of this goes to the holder, and Finish copies it to the
    // bond.
    if (state & kSelected) node->Select(false);
    if (state & kHidden) node->SetInvisible(false);
    if (state & kLocked) node->LockVisibility(false);
    if (state & kExpanded) node->ExpandNode(false);
    if (state & kNoMonitorInput) node->SetStateFlags(TreeNode::StateNoMonitorInput, true);
    // The count is reached by single steps, at most kMaxDeactivation of them, as checked above.
    for (int d = 0; d < deactivation; ++d) node->Deactivate(false);
    // The bond's own fields have been read before its holder was made.
    if (type == ClassTypes::Bond) return true;
    return ReadClassFields(node, i, r);
}

// Reads what WriteClassFields wrote, test by test in the same order, and sets plain values on the
// node at once. Links to other records go to the pending lists with the record index i. The node
// already has an owner, so a failure can simply return.
bool ForestReader::ReadClassFields(TreeNode* node, uint32_t i, ByteReader& r)
{
    if (auto* g = ModelCast<Geometric>(node)) {
        Geometry::Point3d p;
        if (!r.GetReal(p.x) || !r.GetReal(p.y) || !r.GetReal(p.z)) return Fail("a position is cut short or not finite");
        // The range is checked apart from GetReal, so that a position too far out gets a message
        // of its own.
        if (std::abs(p.x) > 1e6 || std::abs(p.y) > 1e6 || std::abs(p.z) > 1e6) return Fail("a position lies beyond 10^6 angstrom");
        g->SetXYZ(p);
    }
    if (auto* b = ModelCast<Bondable>(node)) {
        uint8_t flags = 0;
        if (!r.Get(flags)) return Fail("an atom record is cut short");
        // Bit 0 is the ring flag and bit 1 the aromatic one, so 3 sets both and 2 sets aromatic
        // alone.
        b->SetInRing(flags & 1);
        b->SetAromatic(flags & 2);
    }
    if (auto* a = ModelCast<Atom>(node)) {
        uint8_t z = 0;
        int16_t charge = 0;
        int8_t hybridization = 0;
        double partial = 0;
        float cpk = 0, ball = 0, stick = 0;
        if (!r.Get(z) || !r.Get(charge) || !r.GetReal(partial) || !r.Get(hybridization) || !GetFloat(r, cpk) ||
            !GetFloat(r, ball) || !GetFloat(r, stick))
            return Fail("an atom record is cut short or holds a number that is not finite");
        if (!a->SetAtomicNumber(z)) return Fail("an atom record holds an unknown element");
        a->SetFormalCharge(charge);
        a->SetPartialCharge(partial);
        a->SetHybridization(hybridization);
        a->SetCPKScale(cpk);
        a->SetBallSize(ball);
        a->SetStickRadius(stick);
    }
    if (auto* res = ModelCast<Residue>(node)) {
        int32_t number = 0;
        char code = ' ';
        if (!r.Get(number) || !r.Get(code)) return Fail("a residue record is cut short");
        res->SetResidueNumber(number);
        res->SetInsertionCode(code);
    }
    if (auto* m = ModelCast<Molecule>(node)) {
        uint8_t autoCharges = 0;
        if (!r.Get(autoCharges)) return Fail("a molecule record is cut short");
        m->SetAutoCalculateCharges(autoCharges != 0);
    }
    // One list serves both families: members for a collection, items for a monitor. Finish tells
    // them apart by the node's class.
    if (node->IsA(ClassTypes::NamedCollection) || node->IsA(ClassTypes::Monitor)) {
        PendingReferences pending{i, {}, {}, false, {}};
        if (!GetReferences(r, count_, pending.items)) return Fail("a reference list does not fit the archive");
        if (auto* s = ModelCast<SolidSurface>(node)) {
            uint8_t open = 0, flags = 0, kind = 0, hasParameters = 0, clip = 0;
            double probe = 0, spacing = 0, min = 0, max = 0;
            float transparency = 0, backTransparency = 0;
            int32_t bands = 0;
            Common::Color back;
            SurfaceColoring coloring;
            CString spectrum;
            if (!r.Get(open) || !GetReferences(r, count_, pending.surroundings) || !r.GetReal(probe) ||
                !r.GetReal(spacing) || !r.Get(flags) || !GetFloat(r, transparency) || !GetColor(r, back) ||
                !GetFloat(r, backTransparency) || !r.Get(kind) || !r.GetText(coloring.name) || !r.Get(hasParameters) ||
                !r.GetText(spectrum) || !r.Get(clip) || !r.GetReal(min) || !r.GetReal(max) || !r.Get(bands))
                return Fail("a surface record is cut short or holds a number that is not finite");
            // The kind is checked before it is cast to the enum below, with Grid as the last valid
            // value. A probe radius or grid spacing of zero is refused along with negative ones.
            if (kind > SurfaceColoring::Grid || probe <= 0 || spacing <= 0) return Fail("a surface record is malformed");
            pending.open = open != 0;
            s->SetProbeRadius(probe);
            s->SetGridSpacing(spacing);
            s->SetDisplayLegend(flags & 1);
            s->SetDisplayAsWireMesh(flags & 2);
            s->SetTransparent(flags & 4);
            s->SetBackSideColorEnabled(flags & 8);
            s->SetBackSideTransparencyEnabled(flags & 16);
            s->SetTransparencyLevel(transparency);
            s->SetBackSideColor(back);
            s->SetBackSideTransparencyLevel(backTransparency);
            coloring.kind = SurfaceColoring::Kind(kind);
            coloring.hasParameters = hasParameters != 0;
            coloring.parameters = ColorMapParameters(spectrum, clip != 0, min, max, bands);
            // The stored fields are read in any case, but a uniform colouring is not set: the
            // surface keeps the one it was made with.
            if (coloring.kind != SurfaceColoring::Uniform) s->SetColoring(coloring);
        }
        // Must happen for every collection or monitor record, because a tether's targets are added
        // to references_.back() later in the same record.
        references_.push_back(std::move(pending));
    }
    if (auto* a = ModelCast<Annotation>(node)) {
        CString face;
        int32_t size = 0;
        if (!r.GetText(face) || !r.Get(size)) return Fail("a label record is cut short");
        a->SetFont(Font(face, size));
    }
    if (auto* a = ModelCast<ScreenAnnotation>(node)) {
        uint8_t old = 0;
        if (!r.Get(old)) return Fail("a label record is cut short");
        a->SetIsOldAnnotation(old != 0);
    }
    if (auto* op = ModelCast<QueryOp>(node)) {
        int32_t kind = 0;
        if (!r.Get(kind)) return Fail("a query record is cut short");
        op->SetOp(kind);
    }
    if (auto* sphere = ModelCast<SphereObject>(node)) {
        double radius = 0;
        if (!r.GetReal(radius)) return Fail("a sphere record is cut short");
        sphere->SetRadius(float(radius));
    }
    if (auto* c = ModelCast<Conformation>(node)) {
        uint32_t n = 0;
        uint8_t active = 0;
        // A position is three floats, 12 bytes, so 120 bytes left allow 10 positions. The test
        // comes before the block is allocated.
        if (!r.Get(n) || !r.Get(active) || n > r.Left() / (3 * sizeof(float)))
            return Fail("a conformation record is cut short");
        // All three coordinates share one block, x first, then y, then z. The array deleter is
        // needed because a shared_ptr<float> would otherwise release the block with plain delete.
        std::shared_ptr<float> blocks(new float[3 * size_t(n)], std::default_delete<float[]>());
        for (size_t k = 0; k < 3 * size_t(n); ++k)
            if (!GetFloat(r, blocks.get()[k]) || std::abs(blocks.get()[k]) > 1e6f)
                return Fail("a conformation record holds a position that is not finite or beyond 10^6 angstrom");
        c->Restore(std::move(blocks), n, active != 0);
    }
    if (auto* cylinder = ModelCast<CylinderObject>(node)) {
        Geometry::Point3d ends[2];
        double radius = 0;
        Common::Color second;
        // Once one read fails, the && keeps the remaining ones from being tried, so a single test
        // after the loop is enough.
        bool complete = true;
        for (Geometry::Point3d& end : ends)
            complete = complete && r.GetReal(end.x) && r.GetReal(end.y) && r.GetReal(end.z);
        if (!complete || !r.GetReal(radius) || !GetColor(r, second)) return Fail("a cylinder record is cut short");
        cylinder->SetEnd1(ends[0]);
        cylinder->SetEnd2(ends[1]);
        cylinder->SetRadius(float(radius));
        cylinder->SetColor2(second);
    }
    if (auto* site = ModelCast<BindingSite>(node)) {
        int32_t parts = 0, properties = 0;
        if (!r.Get(parts) || !r.Get(properties)) return Fail("a binding-site record is cut short");
        site->SetColorPartitioning(parts);
        site->SetPropertyCount(properties);
    }
    if (auto* a = ModelCast<Annotation2d>(node)) {
        Common::Color line, fill;
        float width = 0;
        uint8_t flags = 0;
        if (!GetColor(r, line) || !GetColor(r, fill) || !GetFloat(r, width) || !r.Get(flags))
            return Fail("a 2D annotation record is cut short or holds a number that is not finite");
        a->SetLineAndFill(width, line, flags & kShowLine, fill, flags & kShowFill);
        a->SetSticky(flags & kSticky);
    }
    if (auto* box = ModelCast<BoxAnnotation>(node)) {
        Geometry::Point2d size;
        if (!GetOffset2d(r, size)) return Fail("a box annotation record is cut short or out of range");
        box->SetSize(size);
    }
    if (auto* line = ModelCast<LineAnnotation>(node)) {
        Geometry::Point2d offset;
        if (!GetOffset2d(r, offset)) return Fail("a line annotation record is cut short or out of range");
        line->SetOffset(offset);
    }
    if (auto* polyline = ModelCast<PolylineAnnotation>(node)) {
        uint32_t n = 0;
        // 16 is the size of a point's two doubles.
        if (!r.Get(n) || n > r.Left() / 16) return Fail("a polyline record is cut short");
        std::vector<Geometry::Point2d> offsets(n);
        for (Geometry::Point2d& d : offsets)
            if (!GetOffset2d(r, d)) return Fail("a polyline record holds a point out of range");
        polyline->SetOffsets(std::move(offsets));
    }
    if (auto* box = ModelCast<TextBoxAnnotation>(node)) {
        CString text, face;
        int32_t size = 0;
        float width = 0;
        if (!r.GetText(text, PageText::kMaxTextLength) || !r.GetText(face) || !r.Get(size) || !GetFloat(r, width))
            return Fail("a text box record is cut short or holds a number that is not finite");
        // Zero is a valid width; only a negative one or one beyond 10^6 is refused.
        if (width < 0 || width > 1e6) return Fail("a text box record is malformed");
        box->SetText(text);
        box->SetFont(PageText::DrawnFont(Font(face, size)));
        box->SetBoxWidth(width);
    }
    if (node->IsA(ClassTypes::TextCalloutAnnotation)) {
        std::vector<Reference> target;
        if (!GetReferences(r, count_, target)) return Fail("a callout record is cut short");
        if (target.size() > 1) return Fail("a callout record names more than one target");
        // The target may be a later record, so it is set at the end of Finish; a callout without
        // one leaves no entry.
        if (!target.empty()) targets_.push_back({i, target[0]});
    }
    return ReadLaterClassFields(node, i, r);
}

bool ForestReader::ReadFont2d(ByteReader& r, Common::Font& font)
{
    uint32_t n = 0;
    // Bounded twice, by 256 characters and by the bytes left at four per character, before the
    // string is made.
    if (!r.Get(n) || n > 256 || n > r.Left() / 4) return false;
    std::wstring face(n, L' ');
    for (wchar_t& c : face) {
        uint32_t code = 0;
        // Refuses zero and anything above 0x10FFFF, the last Unicode code point. The caller's font
        // stays as it was when any check fails.
        if (!r.Get(code) || code == 0 || code > 0x10FFFF) return false;
        c = wchar_t(code);
    }
    double size = 0;
    uint8_t bold = 0, italic = 0;
    if (!r.GetReal(size) || !r.Get(bold) || !r.Get(italic) || bold > 1 || italic > 1)
        return false;
    font = Common::Font(face, size, bold != 0, italic != 0);
    return true;
}

// Counterpart of WriteDiagramAndCellFields. Sizes, colours and fonts are set now; items, ends,
// lists and images are queued for ApplyLinks.
bool ForestReader::ReadDiagramAndCellFields(TreeNode* node, uint32_t i, ByteReader& r)
{
    // Takes a list of none or one, the form PutOptionalReference writes, and fails on more.
    auto optional = [&](std::vector<Reference>& out) { return GetReferences(r, count_, out) && out.size() <= 1; };
    auto size = [](float v) { return std::isfinite(v); };
    if (auto* p = ModelCast<ProxyObject>(node)) {
        // The outer vector gets its full size at the start, so that a list keeps its place even
        // when it is empty.
        PendingLinks links{i, std::vector<std::vector<Reference>>(1)};
        uint32_t scheme = 0;
        if (!optional(links.lists[0]) || !r.Get(scheme)) return Fail("a diagram proxy record is cut short or malformed");
        p->SetColorScheme(scheme);
        links_.push_back(std::move(links));
    }
    if (auto* p = ModelCast<ProxyAtom>(node)) {
        float ball = 0, stick = 0;
        uint8_t sas = 0;
        Common::Color color;
        if (!GetFloat(r, ball) || !GetFloat(r, stick) || !r.Get(sas) || !GetColor(r, color))
            return Fail("an atom proxy record is cut short or holds a number that is not finite");
        if (!size(ball) || !size(stick) || sas > 1) return Fail("an atom proxy record is malformed");
        p->SetBallSize(ball);
        p->SetStickRadius(stick);
        p->SetShowSas(sas != 0);
        p->SetSasColor(color);
    }
    if (auto* p = ModelCast<ProxyResidue>(node)) {
        double radius = 0;
        uint8_t sas = 0;
        Common::Color color;
        float height = 0, width = 0;
        if (!r.GetReal(radius) || !r.Get(sas) || !GetColor(r, color) || !GetFloat(r, height) || !GetFloat(r, width))
            return Fail("a residue proxy record is cut short or holds a number that is not finite");
        if (sas > 1 || !size(height) || !size(width))
            return Fail("a residue proxy record is malformed");
        p->SetDisplayRadius(radius);
        p->SetShowSas(sas != 0);
        p->SetSasColor(color);
        p->SetPlateHeight(height);
        p->SetPlateWidth(width);
    }
    if (auto* p = ModelCast<ProxyInteraction>(node)) {
        uint8_t viewable = 0, length = 0;
        if (!r.Get(viewable) || !r.Get(length) || viewable > 1 || length > 1)
            return Fail("an interaction proxy record is cut short or malformed");
        p->SetViewableType(viewable != 0);
        p->SetShowLength(length != 0);
    }
    // The node has nothing to set yet: all three fields of a bond proxy are links to other
    // objects.
    if (node->IsA(ClassTypes::ProxyBond)) {
        PendingLinks links{i, std::vector<std::vector<Reference>>(3)};
        for (std::vector<Reference>& list : links.lists)
            if (!optional(list)) return Fail("a bond proxy record is cut short or malformed");
        links_.push_back(std::move(links));
    }
    if (auto* interaction = ModelCast<Interaction>(node)) {
        PendingLinks links{i, std::vector<std::vector<Reference>>(2)};
        int32_t kind = 0;
        double distance = 0;
        if (!optional(links.lists[0]) || !optional(links.lists[1]) || !r.Get(kind) || !r.GetReal(distance))
            return Fail("an interaction record is cut short or holds a number that is not finite");
        // The kind must lie in the range from Contact to PiStacking, taken as consecutive numbers.
        if (kind < Interaction::Contact || kind > Interaction::PiStacking)
            return Fail("an interaction record is malformed");
        interaction->SetKind(kind);
        interaction->SetDistance(distance);
        links_.push_back(std::move(links));
    }
    if (auto* view = ModelCast<TwoDView>(node)) {
        PendingLinks links{i, std::vector<std::vector<Reference>>(3)};
        for (std::vector<Reference>& list : links.lists)
            if (!GetReferences(r, count_, list)) return Fail("a 2D diagram record is cut short");
        Common::Color background;
        Common::Font residueFont, interactionFont;
        float residueScale = 0, interactionScale = 0;
        if (!GetColor(r, background) || !ReadFont2d(r, residueFont) || !GetFloat(r, residueScale) ||
            !ReadFont2d(r, interactionFont) || !GetFloat(r, interactionScale))
            return Fail("a 2D diagram record is cut short or holds a font or number that is not usable");
        if (!size(residueScale) || !size(interactionScale)) return Fail("a 2D diagram record is malformed");
        // A reference into the view, so the setters below change the view's own properties.
        View2dProperties& properties = view->GetView2dProperties();
        properties.SetBgColor(background);
        properties.SetResidueFont(residueFont);
        properties.SetResidueFontScale(residueScale);
        properties.SetInteractionFont(interactionFont);
        properties.SetInteractionFontScale(interactionScale);
        links_.push_back(std::move(links));
    }
    if (auto* cell = ModelCast<Cell>(node)) {
        double lengths[3], angles[3];
        int32_t aux = 0;
        float stick = 0;
        CString group, qualifier;
        bool complete = true;
        for (double& v : lengths) complete = complete && r.GetReal(v);
        for (double& v : angles) complete = complete && r.GetReal(v);
        if (!complete || !r.Get(aux) || !GetFloat(r, stick) || !r.GetText(group, 64) || !r.GetText(qualifier, 128))
            return Fail("a cell record is cut short or holds a number that is not finite");
        // Restore decides whether lengths, angles, space group and qualifier make a cell; its
        // refusal refuses the archive.
        if (!size(stick) || !cell->Restore(lengths, angles, group, qualifier))
            return Fail("a cell record holds a geometry or space group that makes no cell");
        cell->SetAuxDisplay(aux);
        cell->SetStickRadius(stick);
    }
    if (auto* cell = ModelCast<Cell3d>(node)) {
        int32_t mode = 0;
        double tolerance = 0;
        uint8_t bonds = 0, fixed = 0, map = 0;
        LatticeOffset tile;
        uint16_t disabled = 0;
        bool complete = r.Get(mode) && r.GetReal(tolerance) && r.Get(bonds);
        for (int k = 0; k < 3 && complete; ++k) {
            int32_t t = 0;
            complete = r.Get(t);
            tile.SetAt(k, t);
        }
        if (!complete || !r.Get(fixed) || !r.Get(map) || !r.Get(disabled) || disabled > r.Left() / 4)
            return Fail("a cell record is cut short or malformed");
        // Checked before the cast to SymBuildHint below, since the modes are stored as plain
        // numbers.
        if (mode < Cell::BuildPositions || mode > Cell::BuildOriginal ||
            bonds > 1 || fixed > 1 || map > 1)
            return Fail("a cell record is malformed");
        for (uint16_t k = 0; k < disabled; ++k) {
            CString name;
            if (!r.GetText(name, 64)) return Fail("a cell record is cut short");
            // The record lists just the disabled builders, so others are not touched.
            cell->SetCellBuilderEnabled(name, false);
        }
        cell->SetBuildInfo(Cell3d::BuildInfo(Cell::SymBuildHint(mode), tolerance, bonds != 0, tile));
        cell->SetFixFractional(fixed != 0);
        // Only switched on, never off: a zero leaves the cell as it was made.
        if (map) cell->EnableSymmetryMap(true);
        PendingCell pending{i, {}, {}};
        uint32_t images = 0;
        constexpr size_t kImageBytes = 4 + 4 + kReferenceBytes + 4 + 12;
        if (!GetReferences(r, count_, pending.generated) || !r.Get(images) || images > r.Left() / kImageBytes)
            return Fail("a cell record's symmetry images do not fit the archive");
        pending.images.resize(images);
        for (PendingImage& image : pending.images) {
            bool ok = r.Get(image.atom) && image.atom < count_ && optional(image.parent) && r.Get(image.image.op) &&
                      image.image.op >= 0 && image.image.op < 1024;
            // The && stops reading at the first field that fails, so one test below covers the
            // whole image.
            for (int& shift : image.image.shift) ok = ok && r.Get(shift);
            if (!ok) return Fail("a cell record holds a symmetry image that is cut short or malformed");
        }
        cells_.push_back(std::move(pending));
    }
    return true;
}

// Second phase for diagrams and cells, called from Finish after the bonds are made. It takes two
// passes over links_ because views depend on the proxies' items, then one over the cells.
void ForestReader::ApplyLinks()
{
    // Null stands both for an empty list and for a reference that cannot be resolved.
    auto one = [&](const std::vector<Reference>& list) { return list.empty() ? nullptr : Resolve(list[0]); };
    // Keeps the stored order and leaves out what cannot be resolved, so the result may be shorter
    // than the list.
    auto all = [&](const std::vector<Reference>& list, OrdCollection& out) {
        for (const Reference& ref : list)
            if (Object* object = Resolve(ref)) out.Add(object);
    };
    // Items of the proxies first: a view finds its proxies by them.
    for (const PendingLinks& links : links_) {
        TreeNode* node = nodes_[links.record];
        if (auto* proxy = ModelCast<ProxyObject>(node)) {
            proxy->SetItem(one(links.lists[0]));
        } else if (auto* bond = ModelCast<ProxyBond>(node)) {
            bond->SetItem(one(links.lists[0]));
            // The ends have to be atom proxies, and the cast filters out objects of another class.
            bond->SetAtoms(ModelCast<ProxyAtom>(one(links.lists[1])), ModelCast<ProxyAtom>(one(links.lists[2])));
        } else if (auto* interaction = ModelCast<Interaction>(node)) {
            interaction->SetObjects(one(links.lists[0]), one(links.lists[1]));
        }
    }
    // Entries of proxies, bonds and interactions are passed over in this pass, as the views were
    // in the first.
    for (const PendingLinks& links : links_)
        if (auto* view = ModelCast<TwoDView>(nodes_[links.record])) {
            OrdCollection atoms, residues, interactions;
            all(links.lists[0], atoms);
            all(links.lists[1], residues);
            all(links.lists[2], interactions);
            view->RestoreLists(atoms, residues, interactions);
        }
    for (const PendingCell& pending : cells_) {
        auto* cell = ModelCast<Cell3d>(nodes_[pending.record]);
        if (!cell) continue;
        std::vector<uint32_t> generated;
        for (const Reference& ref : pending.generated)
            if (Object* object = Resolve(ref)) generated.push_back(object->GetOID());
        std::unordered_map<uint32_t, SymmetryImage> images;
        for (const PendingImage& image : pending.images) {
            SymmetryImage restored = image.image;
            const Object* parent = one(image.parent);
            // Zero marks an image without a parent, also when its parent could not be resolved.
            restored.parent = parent ? parent->GetOID() : 0;
            // Images are kept for atoms only; one that names a record of another class is dropped
            // without an error.
            if (nodes_[image.atom]->IsA(ClassTypes::Atom)) images[nodes_[image.atom]->GetOID()] = restored;
        }
        cell->RestoreBuild(std::move(generated), std::move(images));
    }
}

// Counterpart of WriteIsosurfaceFields, and true at once for other classes. The grid and the
// display settings are set now, the context atoms later in ApplyConformers.
bool ForestReader::ReadIsosurfaceFields(TreeNode* node, uint32_t i, ByteReader& r)
{
    auto* iso = ModelCast<IsosurfaceObject>(node);
    if (!iso) return true;
    // Reads a point and holds each coordinate to the bound. HUGE_VAL asks for no more than finite
    // numbers, which GetReal already sees to; the cell angles are held to 180.
    auto point = [&](Geometry::Point3d& p, double bound) {
        return r.GetReal(p.x) && r.GetReal(p.y) && r.GetReal(p.z) && std::abs(p.x) <= bound && std::abs(p.y) <= bound &&
               std::abs(p.z) <= bound;
    };
    uint8_t kind = 0;
    if (!r.Get(kind) || kind > kSharedGrid) return Fail("an isosurface record is cut short or malformed");
    if (kind == kSharedGrid) {
        uint32_t other = 0;
        // The owner must be an earlier record, so that its node exists and its grid has been read.
        if (!r.Get(other) || other >= i) return Fail("an isosurface record names no earlier grid");
        const auto* owner = ModelCast<IsosurfaceObject>(nodes_[other]);
        if (!owner || !owner->GetVolume()) return Fail("an isosurface record names no earlier grid");
        // Both isosurfaces now hold the same grid object, as they did when they were written.
        iso->SetSharedVolume(owner->GetSharedVolume());
    } else if (kind == kOwnGrid) {
        int32_t counts[3];
        Geometry::Point3d origin, spacing, angles;
        uint16_t components = 0;
        for (int32_t& n : counts)
            if (!r.Get(n) || n < 0 || n > (1 << 20)) return Fail("an isosurface grid is cut short or malformed");
        if (!point(origin, HUGE_VAL) || !point(spacing, HUGE_VAL) || !point(angles, 180) || !r.Get(components))
            return Fail("an isosurface grid is cut short or holds a number that is not finite");
        if (!(spacing.x > 0 && spacing.y > 0 && spacing.z > 0) || components < 1 || components > 64)
            return Fail("an isosurface grid is malformed");
        // The values must be there before the grid is made.
        const uint64_t values = uint64_t(counts[0]) * uint64_t(counts[1]) * uint64_t(counts[2]) * components;
        if (values > r.Left() / 4) return Fail("an isosurface grid's values do not fit the archive");
        auto grid = std::make_shared<VolumeGrid>(counts[0], counts[1], counts[2], origin, spacing, components);
        // The angles are set before the values are read, so a grid whose angles make no cell is
        // given up early.
        if (!grid->SetCellAngles(angles.x, angles.y, angles.z)) return Fail("an isosurface grid's angles make no cell");
        for (int c = 0; c < components; ++c)
            for (float& v : grid->GetComponent(c))
                if (!GetFloat(r, v)) return Fail("an isosurface grid holds a value that is not finite");
        iso->SetSharedVolume(std::move(grid));
    }
    Geometry::Point3d min, max;
    if (!point(min, HUGE_VAL) || !point(max, HUGE_VAL)) return Fail("an isosurface record's extent is cut short");
    iso->SetDisplayExtent(min, max);
    // A reference to the isosurface's own settings, filled in place. Flags are read into bytes
    // first and turned into bool once the rest has been read.
    IsosurfaceDisplay& d = iso->DisplaySettings();
    uint8_t transparent = 0, boundary = 0, back = 0, flag = 0;
    uint32_t colors = 0, switches = 0;
    if (!GetFloat(r, d.lineWidth) || !r.Get(transparent) || !GetFloat(r, d.transparencyLevel) || !GetFloat(r, d.isovalue) ||
        !r.Get(boundary) || !r.Get(back) || !GetColor(r, d.backSideColor) || !GetFloat(r, d.volumetric.value1) ||
        !GetFloat(r, d.volumetric.value2) || !r.Get(flag) || !r.Get(colors) || colors > r.Left() / 4)
        return Fail("an isosurface record is cut short or holds a number that is not finite");
    // Starts from an empty array, since the stored colours are to replace any the isosurface was
    // made with, not to follow them.
    d.volumetric.colors = Common::ColorArray();
    for (uint32_t k = 0; k < colors; ++k) {
        Common::Color color;
        if (!GetColor(r, color)) return Fail("an isosurface record is cut short");
        d.volumetric.colors.Add(color);
    }
    if (!GetFloat(r, d.volumetric.transparencyLevel) || !r.Get(switches) || switches > r.Left())
        return Fail("an isosurface record is cut short or holds a number that is not finite");
    d.volumetric.switches.assign(switches, false);
    for (uint32_t k = 0; k < switches; ++k) {
        uint8_t on = 0;
        if (!r.Get(on)) return Fail("an isosurface record is cut short");
        d.volumetric.switches[k] = on != 0;
    }
    d.transparent = transparent != 0;
    d.boundary = boundary != 0;
    d.backSideColorEnabled = back != 0;
    d.volumetric.flag = flag != 0;
    // An entry is made for every isosurface, so SetContext is also called when both lists are
    // empty.
    PendingContext pending{i, {}, {}, 0.0};
    if (!GetReferences(r, count_, pending.context) || !GetReferences(r, count_, pending.candidates) ||
        !r.GetReal(pending.distance))
        return Fail("an isosurface record's context atoms are cut short or malformed");
    contexts_.push_back(std::move(pending));
    return true;
}

// Counterpart of WriteConformerFields, with the isosurface block first. Lists of objects are
// queued; offline frames and the current frame number need no other record and are set here.
bool ForestReader::ReadConformerFields(TreeNode* node, uint32_t i, ByteReader& r)
{
    if (!ReadIsosurfaceFields(node, i, r)) return false;
    if (node->IsA(ClassTypes::PseudoAtom)) {
        PendingLinks links{i, std::vector<std::vector<Reference>>(1)};
        if (!GetReferences(r, count_, links.lists[0])) return Fail("a pseudoatom record is cut short");
        groups_.push_back(std::move(links));
    }
    if (auto* a = ModelCast<Animation>(node)) {
        PendingLinks links{i, std::vector<std::vector<Reference>>(1)};
        int32_t current = 0;
        if (!GetReferences(r, count_, links.lists[0]) || !r.Get(current)) return Fail("an animation record is cut short");
        a->SetCurrentFrame(current);
        groups_.push_back(std::move(links));
    }
    if (auto* a = ModelCast<ConformationAnimation>(node)) {
        uint32_t n = 0;
        // An identifier takes eight bytes.
        if (!r.Get(n) || n > r.Left() / 8) return Fail("an animation record's offline frames do not fit the archive");
        std::vector<Ostrel::ObjectId> ids(n);
        for (Ostrel::ObjectId& id : ids) {
            uint64_t value = 0;
            if (!r.Get(value)) return Fail("an animation record is cut short");
            id = Ostrel::ObjectId(value);
        }
        a->SetOfflineFrames(std::move(ids));
    }
    if (node->IsA(ClassTypes::ConformerModel)) {
        PendingModel model{i, {}, {}, {}};
        if (!GetReferences(r, count_, model.atoms) || !GetReferences(r, count_, model.bonds) ||
            !GetReferences(r, count_, model.active) || model.active.size() > 1)
            return Fail("a conformer model record is cut short or malformed");
        models_.push_back(std::move(model));
    }
    if (node->IsA(ClassTypes::Conformer)) {
        uint32_t n = 0;
        // 24 bytes are three doubles. Whether the number fits the model can only be told in
        // ApplyConformers.
        if (!r.Get(n) || n > r.Left() / 24) return Fail("a conformer record's positions do not fit the archive");
        std::vector<Geometry::Point3d> positions(n);
        for (Geometry::Point3d& p : positions)
            if (!r.GetReal(p.x) || !r.GetReal(p.y) || !r.GetReal(p.z) || std::abs(p.x) > kMaxLength ||
                std::abs(p.y) > kMaxLength || std::abs(p.z) > kMaxLength)
                return Fail("a conformer record holds a position that is not finite or beyond 10^6 angstrom");
        conformers_[i] = std::move(positions);
    }
    return true;
}

// Conformer models take their atoms, bonds and active conformer; each conformer keeps the
// positions of the atoms that came with the model.
bool ForestReader::ApplyConformers()
{
    // Groups and contexts come before the models; they do not depend on a conformer's positions.
    for (const PendingLinks& links : groups_) {
        OrdCollection members;
        for (const Reference& ref : links.lists[0])
            if (Object* object = Resolve(ref)) members.Add(object);
        TreeNode* node = nodes_[links.record];
        if (auto* pseudo = ModelCast<PseudoAtom>(node)) pseudo->SetAtomGroup(members);
        else if (auto* animation = ModelCast<Animation>(node)) animation->AddFrameList(members);
    }
    for (const PendingContext& pending : contexts_)
        if (auto* iso = ModelCast<IsosurfaceObject>(nodes_[pending.record])) {
            OrdCollection context, candidates;
            for (const Reference& ref : pending.context)
                if (Object* object = Resolve(ref)) context.Add(object);
            for (const Reference& ref : pending.candidates)
                if (Object* object = Resolve(ref)) candidates.Add(object);
            // The candidates go first in this call, the reverse of their order in the record.
            iso->SetContext(candidates, context, pending.distance);
        }
    for (const PendingModel& pending : models_) {
        auto* model = ModelCast<ConformerModel>(nodes_[pending.record]);
        if (!model) continue;
        OrdCollection atoms, bonds;
        // Runs parallel to the stored atom list and marks the entries the model takes. With stored
        // atoms A, B, A and B not resolved it reads 1, 0, 0, and each conformer then keeps just
        // its first position.
        std::vector<char> kept;
        for (const Reference& ref : pending.atoms) {
            Object* atom = Resolve(ref);
            kept.push_back(atom && atom->IsA(ClassTypes::Atom) && !atoms.Contains(atom));
            if (kept.back()) atoms.Add(atom);
        }
        for (const Reference& ref : pending.bonds)
            if (Object* bond = Resolve(ref)) bonds.Add(bond);
        // The model gets its atoms before its conformers get positions, so that the two can be
        // matched.
        model->Restore(atoms, bonds, ModelCast<Conformer>(pending.active.empty() ? nullptr : Resolve(pending.active[0])));
        // conformers_ has the conformers of all models, in no particular order; the parent test
        // picks out those of this one.
        for (const auto& [record, positions] : conformers_) {
            auto* conformer = ModelCast<Conformer>(nodes_[record]);
            if (!conformer || conformer->GetParent() != model) continue;
            // Compared with the stored list, not with the atoms that were taken: the record holds
            // a position for each stored atom, resolved or not.
            if (positions.size() != kept.size()) return Fail("a conformer's positions do not match its model's atoms");
            std::vector<Geometry::Point3d> own;
            for (size_t k = 0; k < kept.size(); ++k)
                if (kept[k]) own.push_back(positions[k]);
            conformer->SetPositions(std::move(own));
        }
    }
    return true;
}

// Counterpart of WriteLaterClassFields and the last step of a record; the tests must keep the
// order of the writer.
bool ForestReader::ReadLaterClassFields(TreeNode* node, uint32_t i, ByteReader& r)
{
    if (node->IsA(ClassTypes::Atom)) return true;   // atoms have none of these fields
    if (!ReadConformerFields(node, i, r)) return false;
    if (!ReadDiagramAndCellFields(node, i, r)) return false;
    // Values a command or setter takes freely are read as any finite number (GetReal refuses the rest).
    auto length = [](double v) { return std::isfinite(v); };
    // An early feature whose record ends here keeps the radius and flags it was made with. For any
    // other feature the same end is an error, and an early one with bytes left must have both
    // fields whole.
    if (auto* f = ModelCast<Feature>(node); f && !(IsEarlyFeature(node->GetClassType()) && r.Left() == 0)) {
        double radius = 0;
        uint8_t flags = 0;
        if (!r.GetReal(radius) || !r.Get(flags)) return Fail("a feature record is cut short or holds a number that is not finite");
        f->SetRadius(radius);
        if (auto* a = ModelCast<AcceptorFeature>(node)) a->SetDirectional(flags & kDirectional);
        if (auto* d = ModelCast<DonorFeature>(node)) d->SetDirectional(flags & kDirectional);
        if (auto* p = ModelCast<PointFeature>(node)) p->SetAlongNormal(flags & kAlongNormal);
        if (auto* p = ModelCast<PlaneFeature>(node)) p->SetFromVector(flags & kFromVector);
    }
    if (RangeFeature* f = AsRangeFeature(node)) {
        double minimum = 0, maximum = 0;
        if (!r.GetReal(minimum) || !r.GetReal(maximum)) return Fail("a range feature record is cut short or holds a number that is not finite");
        // Equal limits pass; only a minimum above the maximum is refused.
        if (!length(minimum) || !length(maximum) || minimum > maximum) return Fail("a range feature record is malformed");
        f->SetRange(minimum, maximum);
    }
    if (auto* f = ModelCast<PointOffsetFeature>(node)) {
        float offset = 0;
        uint8_t percent = 0;
        if (!GetFloat(r, offset) || !r.Get(percent)) return Fail("a point offset feature record is cut short or holds a number that is not finite");
        if (!length(offset) || percent > 1) return Fail("a point offset feature record is malformed");
        f->SetOffset(offset, percent != 0);
    }
    // ContactMonitor has no class type of its own: its four kinds are named.
    if (node->IsA(ClassTypes::BumpMonitor) || node->IsA(ClassTypes::HBondMonitor) ||
        node->IsA(ClassTypes::NeighborMonitor) || node->IsA(ClassTypes::CAlphaMonitor)) {
        // ModelCast cannot reach ContactMonitor, so the step is made by static_cast. It holds only
        // because the four class tests above have been passed; a fifth kind must derive from
        // ContactMonitor before it is added there.
        auto* m = static_cast<ContactMonitor*>(static_cast<Monitor*>(node));
        uint8_t flags = 0;
        double value = 0;
        if (!r.Get(flags) || !r.GetReal(value)) return Fail("a contact monitor record is cut short or holds a number that is not finite");
        const bool hbond = node->IsA(ClassTypes::HBondMonitor);
        // 0x1F is all five contact flags together, so an unknown bit is refused. The number of a
        // hydrogen-bond monitor is always written as zero and must come back so.
        if (flags > 0x1F || (hbond && value != 0))
            return Fail("a contact monitor record is malformed");
        m->SetWholeTree(flags & kWholeTree);
        // The one number read above means a bump fraction or a cutoff, depending on the kind.
        // Flags a kind has no setting for are not looked at.
        if (auto* b = ModelCast<BumpMonitor>(node)) {
            b->SetWithSurroundings(flags & kWithSurroundings);
            b->ShowIntermolecularBumpsOnly(flags & kIntermolecularOnly);
            b->SetBumpFraction(value);
        } else if (auto* h = ModelCast<HBondMonitor>(node)) {
            h->ShowIntermolecularOnly(flags & kIntermolecularOnly);
            h->SetInternalOnly(flags & kInternalOnly);
            h->SetDisplayInternalHBonds(flags & kDisplayInternal);
        } else if (auto* n = ModelCast<NeighborMonitor>(node)) {
            n->SetIntermolecularOnly(flags & kIntermolecularOnly);
            n->SetCutoff(value);
        } else if (auto* c = ModelCast<CAlphaMonitor>(node)) {
            c->SetWithSurroundings(flags & kWithSurroundings);
            c->SetCutoff(value);
        }
    }
    // Shared by the three monitors whose only field is this byte. It is a generic lambda because
    // they are handled by their own types, and it has set the message already when it returns
    // false.
    auto wholeTree = [&](auto* m) {
        uint8_t whole = 0;
        if (!r.Get(whole) || whole > 1) return Fail("a property monitor record is cut short or malformed");
        m->SetWholeTree(whole != 0);
        return true;
    };
    if (auto* m = ModelCast<ChiralityMonitor>(node); m && !wholeTree(m)) return false;
    if (auto* m = ModelCast<HydrophobicMomentsMonitor>(node); m && !wholeTree(m)) return false;
    if (auto* m = ModelCast<StructureMonitor>(node); m && !wholeTree(m)) return false;
    if (TupleMonitor* m = AsTether(node)) {
        uint8_t lines = 0;
        uint32_t n = 0;
        // ReadClassFields has just pushed this entry, as a tether is a monitor. The number of
        // targets must equal its number of items, so that Finish can pair them by place.
        PendingReferences& pending = references_.back();   // this record's item references
        if (!r.Get(lines) || !r.Get(n) || n != pending.items.size() || n > r.Left() / 9)
            return Fail("a tether record is cut short or its targets do not match its items");
        pending.targets.resize(n);
        for (double& t : pending.targets) {
            uint8_t known = 0;
            if (!r.Get(known) || known > 1 || !r.GetReal(t) || !length(t))
                return Fail("a tether record holds a target that is not finite or out of range");
            // The writer stores 0.0 for an unset target; the byte before it, not the number, says
            // that there is none.
            if (!known) t = TupleMonitor::kNoTarget;
        }
        m->SetDisplayLines(lines != 0);
    }
    if (auto* c = ModelCast<PointCursor>(node)) {
        CString role;
        int32_t roleIndex = 0;
        double size = 0;
        uint8_t fixed = 0;
        if (!r.GetText(role, 64) || !r.Get(roleIndex) || !r.GetReal(size) || !r.Get(fixed))
            return Fail("a point cursor record is cut short or holds a number that is not finite");
        // -1 is the starting role index of the writer; lower ones are refused.
        if (roleIndex < -1 || roleIndex > 1024 || !length(size) || fixed > 1) return Fail("a point cursor record is malformed");
        c->SetCursorRole(role, roleIndex);
        c->SetSize(size, fixed != 0);
    }
    if (auto* p = ModelCast<PlaneObject>(node)) {
        uint8_t plane = 0;
        Geometry::Point3d normal;
        if (!r.Get(plane) || !r.GetReal(normal.x) || !r.GetReal(normal.y) || !r.GetReal(normal.z))
            return Fail("a plane record is cut short or holds a number that is not finite");
        if (plane < 1 || plane > PlaneObject::kMaxPlanes || !length(normal.x) || !length(normal.y) || !length(normal.z))
            return Fail("a plane record is malformed");
        p->SetPlaneIndex(plane);
        p->SetNormal(normal);
    }
    if (auto* a = ModelCast<AnnotationProperty>(node)) {
        CString name;
        uint8_t custom = 0;
        if (!r.GetText(name, kMaxNameLength) || !r.Get(custom) || custom > 1) return Fail("a property label record is cut short");
        a->SetPropertyName(name, custom != 0);
    }
    return true;
}

// Second phase, entered when every record has its node. Bonds come first, so that references to a
// bond's record reach the real bond; then members and monitored items, diagrams and cells,
// conformers, and at last the callouts. Bonds and conformer positions can still fail; references
// that do not resolve are just dropped.
bool ForestReader::Finish()
{
    // Bonds: their ends must be distinct bondables of this forest, bonded once.
    for (const PendingBond& b : bonds_) {
        // A bond named as an end is refused as well: its holder is a plain TreeNode, and a bond
        // already made is tested by the same cast.
        auto* first = ModelCast<Bondable>(nodes_[size_t(b.first)]);
        auto* second = ModelCast<Bondable>(nodes_[size_t(b.second)]);
        if (!first || !second) return Fail("a bond joins objects that are not atoms");
        if (first->IsBonded(second)) return Fail("two atoms are bonded twice");
        // Made without a parent, because it has to take the holder's exact place and not be added
        // at the end.
        auto* bond = new Bond(nullptr, first, second, b.type);
        TreeNode* holder = nodes_[b.record];
        if (b.topSlot >= 0) {
            // Gives up the holder without deleting it, since its state and children are still
            // needed.
            tops_[size_t(b.topSlot)].release();   // the holder is deleted below
            tops_[size_t(b.topSlot)].reset(bond);
        } else {
            // Puts the bond at the holder's position among the children, so their order is the
            // stored one.
            holder->GetParent()->ReplaceChild(holder, bond);
        }
        nodes_[b.record] = bond;
        // Noted as soon as the bond has its place, so that a failure at a later bond or in
        // ApplyConformers finds it.
        made_.emplace_back(bond, b.topSlot);
        bond->SetBondOrder(b.order);
        bond->SetInRing(b.flags & 1);
        bond->SetAromatic(b.flags & 2);
        // The holder's state and fields move to the bond.
        bond->SetLabel(holder->GetLabel());
        bond->SetID(holder->GetID());
        bond->SetDisplayStyle(holder->GetDisplayStyle());
        bond->SetColor(holder->GetColor());
        bond->CopyProperties(*holder);
        if (holder->IsSelected()) bond->Select(false);
        if (!holder->IsVisible()) bond->SetInvisible(false);
        if (holder->IsVisibilityLocked()) bond->LockVisibility(false);
        if (holder->IsExpanded()) bond->ExpandNode(false);
        bond->SetStateFlags(TreeNode::StateNoMonitorInput, holder->GetStateFlags() & TreeNode::StateNoMonitorInput);
        for (int d = 0; d < holder->GetDeactivationCount(); ++d) bond->Deactivate(false);
        // Labels and query bonds read under the holder move to the bond. This must come before the
        // delete, as a node owns its children.
        if (holder->GetNumChildren() > 0) bond->AppendChildrenOf(holder);
        // The holder has left the tops or its parent by now, so nothing else will delete it.
        delete holder;
    }
    for (const PendingReferences& pending : references_) {
        OrdCollection items;
        std::vector<double> targets;
        for (size_t k = 0; k < pending.items.size(); ++k)
            if (Object* object = Resolve(pending.items[k])) {
                items.Add(object);
                // An item that is dropped takes its target with it, which keeps the two lists
                // parallel. Items A, B, C with targets 1, 2, 3 and B not resolved become A, C with
                // 1, 3.
                if (k < pending.targets.size()) targets.push_back(pending.targets[k]);
            }
        TreeNode* node = nodes_[pending.record];
        if (auto* group = ModelCast<NamedCollection>(node)) {
            group->Add(items);
        } else if (auto* monitor = ModelCast<Monitor>(node)) {
            monitor->AddMonitoredItems(items);
            // The targets belong to items by place, so the items must have been added before.
            if (TupleMonitor* tether = AsTether(node)) tether->RestoreTargets(std::move(targets));
            if (auto* surface = ModelCast<SolidSurface>(node); surface && pending.open) {
                OrdCollection surroundings;
                for (const Reference& ref : pending.surroundings)
                    if (Object* object = Resolve(ref)) surroundings.Add(object);
                surface->SetSurroundingAtoms(surroundings);
            }
        }
    }
    ApplyLinks();
    // The one step after the bonds that can fail; Read then deletes the bonds noted in made_ and
    // the tops.
    if (!ApplyConformers()) return false;
    // A callout's target outside what was read, or not a geometric object, is dropped.
    for (const PendingTarget& pending : targets_)
        if (auto* callout = ModelCast<TextCalloutAnnotation>(nodes_[pending.record]))
            callout->SetTarget(ModelCast<Geometric>(Resolve(pending.target)));
    return true;
}

} // namespace

// Lets callers ask beforehand whether a class can be archived, by the same test Write and the
// reader use.
bool NodeArchive::IsKeptClass(unsigned short classType) { return IsKept(classType); }

// Writes the label and the properties alone, without a frame, class code or length around them.
// The reader must therefore start at exactly the position where this began.
void NodeArchive::WriteLabelAndProperties(const Object& object, std::string& out)
{
    ByteWriter w(out);
    w.PutText(object.GetLabel());
    PutProperties(w, object);
}

// Reads what WriteLabelAndProperties wrote. The object and the position change only after
// everything has been read, so a failure leaves both as they were.
bool NodeArchive::ReadLabelAndProperties(const std::string& bytes, size_t& pos, Object& object, CString& error)
{
    ByteReader r(bytes, pos);
    CString label;
    uint32_t count = 0;
    std::vector<Property> properties;
    if (!r.GetText(label) || !r.Get(count)) {
        error = "the document record is cut short";
        return false;
    }
    if (const char* why = GetProperties(r, count, properties)) {
        error = why;
        return false;
    }
    object.SetLabel(label);
    SetProperties(object, properties);
    pos = r.Position();
    return true;
}

// Collects the nodes first and writes them afterwards, because a reference may point to a node
// that comes later and needs its index. The bytes are built aside and reach the output only at the
// end. The error pointer may be null, and so may entries of tops, which are passed over.
bool NodeArchive::Write(const std::vector<const TreeNode*>& tops, std::string& out, const WriteOptions& options,
                        CString* error)
{
    auto fail = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    // The written nodes in tree order, each with the record of its nearest written ancestor, its
    // class and its number: the walk is the only pass before the writing that reads the nodes.
    std::vector<const TreeNode*> nodes;
    std::vector<int32_t> parents;
    std::vector<uint16_t> types;
    std::vector<uint32_t> numbers;
    struct Step {
        const TreeNode* node;
        // Record index of the nearest ancestor that is written, or -1 when there is none.
        int32_t ancestor;
    };
    std::vector<Step> stack;
    // Pushed from last to first, so that the first top is popped first. The children below are
    // pushed the same way.
    for (auto top = tops.rbegin(); top != tops.rend(); ++top)
        if (*top) stack.push_back({*top, -1});
    // The walk keeps its own stack, so a deep tree does not use up the call stack. A node is
    // numbered before its children are pushed, which gives parents the lower index the reader
    // insists on.
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        const TreeNode* node = step.node;
        const uint16_t type = node->GetClassType();
        if (!IsKept(type)) {
            // Drops the node together with everything below it, as its children are never pushed.
            // A node that the include test turns down is different: its children are still
            // visited.
            if (options.skipUnkept) continue;
            return fail("the selection holds an object class the archive does not keep");
        }
        int32_t ancestor = step.ancestor;
        // A conformation apart from its molecule positions nothing and is left out.
        if (ClassRegistry::IsDerived(type, ClassTypes::Conformation) &&
            (ancestor < 0 || !ClassRegistry::IsDerived(types[size_t(ancestor)], ClassTypes::Molecule)))
            continue;
        if (!options.include || options.include(node, options.includeData)) {
            // From here on the children belong to this record. If the node is not included they
            // keep the ancestor above it: with A in record 0 and B under it left out, B's child C
            // is written with parent 0.
            ancestor = int32_t(nodes.size());
            nodes.push_back(node);
            parents.push_back(step.ancestor);
            types.push_back(type);
            numbers.push_back(node->GetOID());
        }
        const auto& children = node->GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) stack.push_back({*child, ancestor});
    }
    // Can only be built now that every written node has its number; from here on nodes must not be
    // added or moved.
    const RecordIndex index(numbers);

    // Maps a class type to its place in the table, with 0xFFFF for a class not met yet. Molecule,
    // Atom, Atom, Bond give a table of three and the codes 0, 1, 1, 2.
    std::vector<uint16_t> codes(ClassTypes::Count, 0xFFFF);
    std::vector<uint16_t> table;
    for (uint16_t type : types)
        if (codes[type] == 0xFFFF) {
            codes[type] = uint16_t(table.size());
            table.push_back(type);
        }
    std::string bytes;
    // A rough size to save regrowth; nothing depends on it.
    bytes.reserve(nodes.size() * 96 + 64);
    ByteWriter w(bytes);
    w.Put<uint16_t>(uint16_t(table.size()));
    for (uint16_t type : table) w.PutText(CString(ClassRegistry::GetName(type)));
    w.Put<uint32_t>(uint32_t(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Bonds need both ends and a holder among the written nodes (checked as each bond is
        // written; nothing reaches `out` before the end).
        if (ClassRegistry::IsDerived(types[i], ClassTypes::Bond)) {
            // The cast rests on the class test above. Giving up here costs only the local buffer.
            const auto* bond = static_cast<const Bond*>(nodes[i]);
            if (index.Find(bond->GetAtom(0)) < 0 || index.Find(bond->GetAtom(1)) < 0)
                return fail("a bond has an end outside what is written");
        }
        // The frame puts the record's length in front of it, which is what ForestReader::Read
        // takes to cut out the record.
        const size_t frame = w.BeginFrame();
        WriteCommon(w, *nodes[i], codes[types[i]], parents[i], options.keepSelection);
        WriteClassFields(w, *nodes[i], index);
        w.EndFrame(frame);
    }
    // Appends, so what the caller had in the string stays in front, and the archive begins at the
    // old end.
    out.append(bytes);
    return true;
}

// Reads one archive that starts at pos and moves pos just past it, so that further data may follow
// in the same string. On failure pos and tops keep their values.
bool NodeArchive::Read(const std::string& bytes, size_t& pos, std::vector<std::unique_ptr<TreeNode>>& tops,
                       const ReadOptions& options, CString& error)
{
    // A position at the very end passes this test and fails in the class table instead; one beyond
    // the end must not reach the reader.
    if (pos > bytes.size()) {
        error = "the archive is cut short";
        return false;
    }
    ForestReader reader(bytes, pos, options);
    if (!reader.Read(tops, error)) return false;
    pos = reader.Position();
    return true;
}

} // namespace OstrelDatabase
