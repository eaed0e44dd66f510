#include "platform/database/SubtreeArchive.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/model/core/Iterators.h"
#include "platform/model/core/NamedCollection.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/Sequences.h"

namespace OstrelDatabase {

using namespace Veltrane;

namespace {

const char kMagic[4] = {'V', 'S', 'U', 'B'};
constexpr uint8_t kVersion = 1;
// The smallest record a node can take, so that a count can be checked against the bytes left.
constexpr size_t kMinNodeBytes = 2 + 4 + 4 + 4 + 4 + 4 + 1 + 2 + 4;
constexpr uint8_t kSelected = 0x01, kHidden = 0x02, kLocked = 0x04, kExpanded = 0x08, kNoMonitorInput = 0x10;

// ---------------------------------------------------------------- writing

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    template <class T> void Put(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));   // the platforms served are little-endian
        out_.append(reinterpret_cast<const char*>(bytes), sizeof(T));
    }
    void PutText(const CString& text)
    {
        Put<uint32_t>(uint32_t(text.GetLength()));
        out_.append(text.GetString(), size_t(text.GetLength()));
    }

private:
    std::string& out_;
};

// ---------------------------------------------------------------- reading

class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    template <class T> bool Get(T& value)
    {
        if (in_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&value, in_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool GetText(CString& text)
    {
        uint32_t length = 0;
        if (!Get(length) || in_.size() - pos_ < length) return false;
        text = CString(std::string(in_.data() + pos_, length));
        pos_ += length;
        return true;
    }
    bool GetReal(double& value) { return Get(value) && std::isfinite(value); }
    size_t Left() const { return in_.size() - pos_; }
    bool AtEnd() const { return pos_ == in_.size(); }

private:
    const std::string& in_;
    size_t pos_ = 0;
};

bool IsBondClass(uint16_t type) { return type == ClassTypes::Bond; }

TreeNode* MakeNode(uint16_t type, TreeNode* parent)
{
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
    default: return nullptr;
    }
}

void WriteCommon(Writer& w, const TreeNode& node, int32_t parentIndex)
{
    w.Put<uint16_t>(node.GetClassType());
    w.Put<int32_t>(parentIndex);
    w.PutText(node.GetLabel());
    w.Put<int32_t>(node.GetID());
    w.Put<int32_t>(node.GetDisplayStyle());
    const Common::Color c = node.GetColor();
    for (uint8_t b : {c.GetRedByte(), c.GetGreenByte(), c.GetBlueByte(), c.GetAlphaByte()}) w.Put<uint8_t>(b);
    uint8_t state = 0;
    if (node.IsSelected()) state |= kSelected;
    if (!node.IsVisible()) state |= kHidden;
    if (node.IsVisibilityLocked()) state |= kLocked;
    if (node.IsExpanded()) state |= kExpanded;
    if (node.GetStateFlags() & TreeNode::StateNoMonitorInput) state |= kNoMonitorInput;
    w.Put<uint8_t>(state);
    w.Put<int16_t>(int16_t(node.GetDeactivationCount()));
    const std::vector<Property>& properties = node.GetProperties();
    w.Put<uint32_t>(uint32_t(properties.size()));
    for (const Property& p : properties) {
        w.PutText(p.name);
        if (const bool* b = std::get_if<bool>(&p.value)) {
            w.Put<uint8_t>(0);
            w.Put<uint8_t>(*b);
        } else if (const long* l = std::get_if<long>(&p.value)) {
            w.Put<uint8_t>(1);
            w.Put<int64_t>(*l);
        } else if (const double* d = std::get_if<double>(&p.value)) {
            w.Put<uint8_t>(2);
            w.Put<double>(*d);
        } else {
            w.Put<uint8_t>(3);
            w.PutText(std::get<CString>(p.value));
        }
        w.Put<int32_t>(p.flags);
        w.Put<uint8_t>(p.visible);
    }
}

} // namespace

bool SubtreeArchive::IsStorableClass(unsigned short classType)
{
    if (IsBondClass(classType)) return true;
    std::unique_ptr<TreeNode> probe(MakeNode(classType, nullptr));
    return probe != nullptr;
}

bool SubtreeArchive::Write(const TreeNode& top, std::string& out)
{
    // Tree order, with each node's record index.
    std::vector<const TreeNode*> nodes{&top};
    ForEachNodeBelow(&top, [&](TreeNode* n) {
        nodes.push_back(n);
        return true;
    });
    std::unordered_map<const Object*, int32_t> indexOf;
    indexOf.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!IsStorableClass(nodes[i]->GetClassType())) return false;
        indexOf.emplace(nodes[i], int32_t(i));
    }
    for (const TreeNode* n : nodes)
        if (const Bond* bond = ModelCast<Bond>(n))
            if (!indexOf.count(bond->GetAtom(0)) || !indexOf.count(bond->GetAtom(1))) return false;

    std::string bytes;
    bytes.reserve(nodes.size() * 64);
    Writer w(bytes);
    bytes.append(kMagic, 4);
    w.Put<uint8_t>(kVersion);
    w.Put<uint32_t>(uint32_t(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i) {
        const TreeNode& node = *nodes[i];
        WriteCommon(w, node, i == 0 ? -1 : indexOf.at(node.GetParent()));
        if (const Bond* bond = ModelCast<Bond>(&node)) {
            w.Put<int32_t>(indexOf.at(bond->GetAtom(0)));
            w.Put<int32_t>(indexOf.at(bond->GetAtom(1)));
            w.Put<int32_t>(bond->GetBondType());
            w.Put<double>(bond->GetBondOrder());
            w.Put<uint8_t>(uint8_t(bond->IsInRing() | (bond->IsAromatic() << 1)));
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
            w.Put<uint32_t>(uint32_t(members.GetSize()));
            for (const Object* member : members) {
                const auto it = indexOf.find(member);
                w.Put<uint8_t>(it != indexOf.end());   // 1: a record index, 0: an object number
                w.Put<uint32_t>(it != indexOf.end() ? uint32_t(it->second) : member->GetOID());
            }
        }
    }
    out.append(bytes);
    return true;
}

TreeNode* SubtreeArchive::Read(const std::string& bytes, TreeNode* parent, int index)
{
    Reader r(bytes);
    char magic[4];
    uint8_t version = 0;
    uint32_t count = 0;
    for (char& c : magic)
        if (!r.Get(c)) return nullptr;
    if (std::memcmp(magic, kMagic, 4) != 0 || !r.Get(version) || version != kVersion || !r.Get(count)) return nullptr;
    if (count == 0 || count > r.Left() / kMinNodeBytes) return nullptr;

    // Built detached; attached only once every record read.
    std::vector<TreeNode*> nodes;
    nodes.reserve(count);
    std::unique_ptr<TreeNode> top;
    struct PendingBond {
        size_t record;
        int32_t parent, first, second;
        int32_t type;
        double order;
        uint8_t flags;
        int childIndex;
    };
    std::vector<PendingBond> pendingBonds;
    struct PendingGroup {
        NamedCollection* group;
        std::vector<std::pair<uint8_t, uint32_t>> members;
    };
    std::vector<PendingGroup> groups;

    // The detached top owns every node made so far, so failing is returning.
    auto fail = []() -> TreeNode* { return nullptr; };

    for (uint32_t i = 0; i < count; ++i) {
        uint16_t type = 0;
        int32_t parentIndex = 0, id = 0, style = 0;
        CString label;
        uint8_t rgba[4], state = 0;
        int16_t deactivation = 0;
        uint32_t numProperties = 0;
        if (!r.Get(type) || !r.Get(parentIndex) || !r.GetText(label) || !r.Get(id) || !r.Get(style)) return fail();
        for (uint8_t& b : rgba)
            if (!r.Get(b)) return fail();
        if (!r.Get(state) || !r.Get(deactivation) || deactivation < 0 || !r.Get(numProperties)) return fail();
        if ((i == 0) != (parentIndex < 0) || parentIndex >= int32_t(i)) return fail();
        if (numProperties > r.Left() / 10) return fail();
        std::vector<Property> properties(numProperties);
        for (Property& p : properties) {
            uint8_t kind = 0, visible = 0;
            if (!r.GetText(p.name) || !r.Get(kind)) return fail();
            if (kind == 0) {
                uint8_t b = 0;
                if (!r.Get(b) || b > 1) return fail();
                p.value = bool(b);
            } else if (kind == 1) {
                int64_t l = 0;
                if (!r.Get(l)) return fail();
                p.value = long(l);
            } else if (kind == 2) {
                double d = 0;
                if (!r.GetReal(d)) return fail();
                p.value = d;
            } else if (kind == 3) {
                CString text;
                if (!r.GetText(text)) return fail();
                p.value = text;
            } else {
                return fail();
            }
            if (!r.Get(p.flags) || !r.Get(visible)) return fail();
            p.visible = visible != 0;
        }

        TreeNode* parentNode = i == 0 ? nullptr : nodes[size_t(parentIndex)];
        if (parentNode && parentNode->IsA(ClassTypes::Bond)) return fail();
        TreeNode* node = nullptr;
        if (IsBondClass(type)) {
            if (i == 0) return fail();
            PendingBond bond{i, parentIndex, 0, 0, 0, 0.0, 0, parentNode->GetNumChildren()};
            if (!r.Get(bond.first) || !r.Get(bond.second) || !r.Get(bond.type) || !r.GetReal(bond.order) ||
                !r.Get(bond.flags))
                return fail();
            if (bond.first < 0 || bond.second < 0 || uint32_t(bond.first) >= count || uint32_t(bond.second) >= count ||
                bond.first == bond.second)
                return fail();
            auto* first = uint32_t(bond.first) < i ? ModelCast<Bondable>(nodes[size_t(bond.first)]) : nullptr;
            auto* second = uint32_t(bond.second) < i ? ModelCast<Bondable>(nodes[size_t(bond.second)]) : nullptr;
            if (first && second) {
                if (first->IsBonded(second)) return fail();
                auto* made = new Bond(parentNode, first, second, bond.type);
                made->SetBondOrder(bond.order);
                made->SetInRing(bond.flags & 1);
                made->SetAromatic(bond.flags & 2);
                node = made;
            } else {
                // An end stands later in tree order: a place holder keeps the bond's child
                // position until both ends exist.
                node = new TreeNode(parentNode);
                pendingBonds.push_back(bond);
            }
        } else {
            node = MakeNode(type, parentNode);
            if (!node) return fail();
        }
        if (i == 0) top.reset(node);
        nodes.push_back(node);

        node->SetLabel(label);
        node->SetID(id);
        node->SetDisplayStyle(style);
        node->SetColor(Common::Color::FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]));
        for (const Property& p : properties) {
            std::visit([&](const auto& v) { node->SetProperty(p.name, v, p.flags); }, p.value);
            node->SetPropertyVisible(p.name, p.visible);
        }
        if (state & kSelected) node->Select(false);
        if (state & kHidden) node->SetInvisible(false);
        if (state & kLocked) node->LockVisibility(false);
        if (state & kExpanded) node->ExpandNode(false);
        if (state & kNoMonitorInput) node->SetStateFlags(TreeNode::StateNoMonitorInput, true);
        for (int d = 0; d < deactivation; ++d) node->Deactivate(false);

        if (IsBondClass(type)) continue;
        if (auto* g = ModelCast<Geometric>(node)) {
            Geometry::Point3d p;
            if (!r.GetReal(p.x) || !r.GetReal(p.y) || !r.GetReal(p.z)) return fail();
            g->SetXYZ(p);
        }
        if (auto* b = ModelCast<Bondable>(node)) {
            uint8_t flags = 0;
            if (!r.Get(flags)) return fail();
            b->SetInRing(flags & 1);
            b->SetAromatic(flags & 2);
        }
        if (auto* a = ModelCast<Atom>(node)) {
            uint8_t z = 0;
            int16_t charge = 0;
            int8_t hybridization = 0;
            double partial = 0;
            float cpk = 0, ball = 0, stick = 0;
            if (!r.Get(z) || !a->SetAtomicNumber(z) || !r.Get(charge) || !r.GetReal(partial) || !r.Get(hybridization) ||
                !r.Get(cpk) || !r.Get(ball) || !r.Get(stick) || !std::isfinite(cpk) || !std::isfinite(ball) ||
                !std::isfinite(stick))
                return fail();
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
            if (!r.Get(number) || !r.Get(code)) return fail();
            res->SetResidueNumber(number);
            res->SetInsertionCode(code);
        }
        if (auto* m = ModelCast<Molecule>(node)) {
            uint8_t autoCharges = 0;
            if (!r.Get(autoCharges)) return fail();
            m->SetAutoCalculateCharges(autoCharges != 0);
        }
        if (auto* group = ModelCast<NamedCollection>(node)) {
            uint32_t numMembers = 0;
            if (!r.Get(numMembers) || numMembers > r.Left() / 5) return fail();
            PendingGroup pending{group, {}};
            pending.members.resize(numMembers);
            for (auto& [inside, value] : pending.members)
                if (!r.Get(inside) || !r.Get(value) || (inside && value >= count)) return fail();
            groups.push_back(std::move(pending));
        }
    }
    if (!r.AtEnd()) return fail();

    // Bonds: their ends must be bondables of this subtree.
    for (const PendingBond& b : pendingBonds) {
        auto* first = ModelCast<Bondable>(nodes[size_t(b.first)]);
        auto* second = ModelCast<Bondable>(nodes[size_t(b.second)]);
        if (!first || !second || first->IsBonded(second)) return fail();
    }
    for (const PendingBond& b : pendingBonds) {
        TreeNode* holder = nodes[b.record];
        TreeNode* parentNode = nodes[size_t(b.parent)];
        auto* bond = new Bond(nullptr, static_cast<Bondable*>(nodes[size_t(b.first)]),
                              static_cast<Bondable*>(nodes[size_t(b.second)]), b.type);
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
        for (int d = 0; d < holder->GetDeactivationCount(); ++d) bond->Deactivate(false);
        const int at = holder->GetIndex();
        if (at + 1 == parentNode->GetNumChildren()) {
            delete holder;   // last child: the bond simply takes its place at the end
            bond->SetParent(parentNode);
        } else {
            bond->SetParentAt(parentNode, at);
            delete holder;
        }
        nodes[b.record] = bond;
    }
    TreeNode* result = top.release();
    if (!result->SetParentAt(parent, index)) {
        delete result;
        return nullptr;
    }
    // Members resolve once the subtree is in its tree.
    for (const PendingGroup& g : groups) {
        OrdCollection members;
        for (const auto& [inside, value] : g.members) {
            Object* member = inside ? nodes[value] : static_cast<Object*>(Base::GetObjectA(value));
            if (member) members.Add(member);
        }
        g.group->Add(members);
    }
    return result;
}

} // namespace OstrelDatabase
