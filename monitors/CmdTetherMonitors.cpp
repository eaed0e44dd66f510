/*
 * Commands that tie parts of several molecules together with tether monitors, one for general
 * objects and one for protein residues. Both run through CreateTether, which either adds the
 * selected atoms to the one selected tether or builds a new tether on the objects' common
 * ancestor. Each command passes in the test that decides whether a new tether stays, the test for
 * showing lines and the label. IsSuitable checks the document's current selection, and the menu
 * text follows from whether a tether is selected.
 */
#include "monitors/CmdTetherMonitors.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "framework/detail/CommandSupport.h"
#include "platform/model/annotation/Tethers.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/crystal/Crystal.h"
#include "platform/model/molecules/Molecule.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;
using Veltrane::Atom;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Molecule;
using Veltrane::Monitor;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::ProteinTetherMonitor;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
using Veltrane::TupleMonitor;

namespace {

const char* const kCreateTether = "&Create Tether";
const char* const kAddToTether = "Add &Objects to Tether";
const char* const kNoCAlpha =
    "Selected ranges include residues with no CA atoms.\nCannot create Protein Tether Monitor.\n"
    "Please either rectify the structure or make alternative selection.";

CString MenuName(const ChemDoc* doc, uint16_t tetherType)
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return kCreateTether;
    OrdCollection selected;
    root->GetSelectionSet(selected, tetherType, 0, true);
    return selected.IsEmpty() ? kCreateTether : kAddToTether;
}

Object* FirstMolecule(const Object* object)
{
    Veltrane::AncestorIterator it(object, Molecule::classType);
    return it.GetNext();
}

// Whether any tether of the class under `object` shows its lines (T: TupleMonitor or a kind of it).
template <class T>
bool AnyShowsLines(const Object* object)
{
    const auto* node = ModelCast<TreeNode>(object);
    if (!node) return false;
    for (T* tether : Descendants<T>(node))
        if (tether->GetDisplayLines()) return true;
    return false;
}

} // namespace

namespace {

// The shared run of both tether commands: add to one selected tether, or make a new one.
// `valid` decides whether a new tether stays, `showLines` whether lines are on, `name` its label.
template <class T, class Valid, class ShowLines, class Name>
Monitor* CreateTether(ChemDoc& doc, OrdCollection& objects, Valid valid, ShowLines showLines, Name name)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (!root) return nullptr;
    // Copied before the filters below change the caller's collection: the next lines split it into
    // tethers and everything else, and both halves must come from the same start.
    OrdCollection tethers(objects);
    tethers.ApplyFilter(T::classType, OrdCollection::KeepPassing);
    objects.ApplyFilter(T::classType, OrdCollection::RemovePassing);
    // Molecule objects go as well, so they neither become tether members nor affect the common
    // ancestor sought below.
    objects.ApplyFilter(Molecule::classType, OrdCollection::RemovePassing);
    // Only a single selected tether is extended. With none, or with two or more, a new one is
    // tried from the remaining objects.
    if (tethers.GetSize() == 1) {
        auto* tether = static_cast<T*>(tethers.GetAt(0));
        // Only atoms join an existing tether; other kinds of object are dropped here, while
        // CanCreate judges them when a new tether is made.
        objects.ApplyFilter(Atom::classType, OrdCollection::KeepPassing);
        for (Object* atom : objects) tether->AddMonitoredItem(atom);
        tether->SetLabel(name(root));
        return tether;
    }
    if (!T::CanCreate(objects)) return nullptr;
    auto* parent = ModelCast<TreeNode>(objects.FindCommonAncestor());
    if (!parent) return nullptr;
    // Built before it is checked, because the check may question the tether itself: ValidMonitor
    // asks it for its residue ranges. A rejected tether is deleted here, and the caller gets null.
    auto* tether = new T(parent, objects);
    if (!valid(parent, tether)) {
        delete tether;
        return nullptr;
    }
    // Follows the display already in use: `root` rather than `parent` is searched, so one tether
    // with lines anywhere in the tree turns them on for the new one.
    if (showLines(root)) tether->SetDisplayLines(true);
    // Counted after construction and only below the parent, so tethers under two different parents
    // can have the same ID.
    tether->SetID(parent->GetNumDescendents(T::classType));
    tether->SetLabel(name(root));
    return tether;
}

} // namespace

// --- CmdTupleMonitor

CmdTupleMonitor::CmdTupleMonitor() = default;
CmdTupleMonitor::CmdTupleMonitor(const Common::Color& color) : CmdMonitor(color) {}

CmdTupleMonitor::CmdTupleMonitor(const ChemDoc* doc)
{
    if (doc) ExtractObjects(*doc);
}

CmdTupleMonitor::CmdTupleMonitor(const ChemDoc* doc, const Common::Color& color) : CmdMonitor(color)
{
    if (doc) ExtractObjects(*doc);
}

CmdTupleMonitor::CmdTupleMonitor(const CmdTupleMonitor& other) = default;
CmdTupleMonitor::~CmdTupleMonitor() = default;

CmdTupleMonitor& CmdTupleMonitor::operator=(const CmdTupleMonitor& other)
{
    CmdMonitor::operator=(other);
    return *this;
}

CmdTupleMonitor* CmdTupleMonitor::Create(const char*) { return new CmdTupleMonitor(); }

bool CmdTupleMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // Quick refusal by counting: 4 selected atoms spread over 3 molecules must include two from
    // the same one, and a tether takes one item from each.
    if (root->GetSelectionCount(Atom::classType) > root->GetObjectCount(Molecule::classType)) return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, 0, false);
    const Veltrane::FilterType isCell(Veltrane::Cell3d::classType);
    OrdCollection rest;
    std::vector<TupleMonitor*> tethers;
    for (Object* object : selected) {
        if (const auto* cell = ModelCast<Veltrane::Cell3d>(object->FindAncestor(isCell));
            cell && (cell->IsPeriodic(object) || cell->IsSymmetric(object)))
            return false;
        if (auto* tether = ModelCast<TupleMonitor>(object))
            tethers.push_back(tether);
        else
            rest.Add(object);
    }
    // Without a selected tether the model class decides alone; the molecule test below concerns
    // only adding to an existing one.
    if (tethers.empty()) return TupleMonitor::CanCreate(rest);
    if (tethers.size() > 1) return false;
    std::vector<Object*> molecules;
    // Records the object's molecule and refuses a second object from the same one. With a tether
    // over molecules A and B, an atom in C passes and another in B fails. Objects without a
    // molecule pass and record nothing.
    auto meet = [&](const Object* object) {
        Object* molecule = object ? FirstMolecule(object) : nullptr;
        if (!molecule) return true;
        if (std::find(molecules.begin(), molecules.end(), molecule) != molecules.end()) return false;
        molecules.push_back(molecule);
        return true;
    };
    for (int i = 0; i < tethers[0]->GetNumItemsMonitoring(); ++i)
        if (!meet(tethers[0]->GetItem(i))) return false;
    for (Object* object : rest)
        if (!meet(object)) return false;
    return true;
}

Command* CmdTupleMonitor::Copy() const { return new CmdTupleMonitor(*this); }

CString CmdTupleMonitor::GetName() const { return "Create Tether"; }

CString CmdTupleMonitor::GetMenuName(const ChemDoc* doc) const { return MenuName(doc, TupleMonitor::classType); }

bool CmdTupleMonitor::ShouldShowLines(const Object* object) const { return AnyShowsLines<TupleMonitor>(object); }

Monitor* CmdTupleMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    // No further test applies to this kind, so a tether that has been built stays.
    return CreateTether<TupleMonitor>(
        doc, objects, [](Object*, TupleMonitor*) { return true; },
        [this](const Object* root) { return ShouldShowLines(root); },
        [this](const TreeRoot* root) { return GenerateMonitorName(root, TupleMonitor::classType, "Tether"); });
}

// --- CmdProteinTetherMonitor

CmdProteinTetherMonitor::CmdProteinTetherMonitor() = default;
CmdProteinTetherMonitor::CmdProteinTetherMonitor(const Common::Color& color) : CmdMonitor(color) {}

CmdProteinTetherMonitor::CmdProteinTetherMonitor(const ChemDoc* doc)
{
    if (doc) ExtractObjects(*doc);
}

CmdProteinTetherMonitor::CmdProteinTetherMonitor(const ChemDoc* doc, const Common::Color& color) : CmdMonitor(color)
{
    if (doc) ExtractObjects(*doc);
}

CmdProteinTetherMonitor::CmdProteinTetherMonitor(const CmdProteinTetherMonitor& other) = default;
CmdProteinTetherMonitor::~CmdProteinTetherMonitor() = default;

CmdProteinTetherMonitor& CmdProteinTetherMonitor::operator=(const CmdProteinTetherMonitor& other)
{
    CmdMonitor::operator=(other);
    return *this;
}

CmdProteinTetherMonitor* CmdProteinTetherMonitor::Create(const char*) { return new CmdProteinTetherMonitor(); }

bool CmdProteinTetherMonitor::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, 0, false);
    return ProteinTetherMonitor::CanCreate(selected);
}

Command* CmdProteinTetherMonitor::Copy() const { return new CmdProteinTetherMonitor(*this); }

CString CmdProteinTetherMonitor::GetName() const { return "Create Protein Tether"; }

CString CmdProteinTetherMonitor::GetMenuName(const ChemDoc* doc) const
{
    return MenuName(doc, ProteinTetherMonitor::classType);
}

bool CmdProteinTetherMonitor::ShouldShowLines(const Object* object) const
{
    return AnyShowsLines<ProteinTetherMonitor>(object);
}

bool CmdProteinTetherMonitor::ValidMonitor(Object* parent, ProteinTetherMonitor* tether) const
{
    const auto* node = ModelCast<TreeNode>(parent);
    if (!node || !tether) return false;
    std::vector<Molecule*> molecules;
    for (Molecule* molecule : Descendants<Molecule>(node)) molecules.push_back(molecule);
    const size_t n = molecules.size();
    if (n < 2) return false;
    bool found = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        // Covers every pair of molecules at least once: for three, (0,1), (0,2) and (1,2). From
        // four on some come in both orders, such as (1,2) and (2,1), which repeats the check with
        // the roles exchanged.
        for (size_t j = 1; j < n; ++j) {
            if (j == i) continue;
            OrdCollection first, second;
            // A pair without ranges between them is no failure; at least one pair must have some,
            // which `found` records.
            if (!tether->GetResidueRanges(molecules[i], molecules[j], first, second)) continue;
            found = true;
            // Goes as far as the shorter range: with 5 and 7 residues, 5 are compared.
            for (int k = 0; k < first.GetSize() && k < second.GetSize(); ++k) {
                const auto* a = ModelCast<Veltrane::AminoAcid>(first.GetAt(k));
                if (!a) {
                    std::printf("aa1 false\n");
                    return false;
                }
                const auto* b = ModelCast<Veltrane::AminoAcid>(second.GetAt(k));
                if (!b) {
                    std::printf("aa2 false\n");
                    return false;
                }
                // One missing alpha carbon on either side rejects the whole tether, not just this
                // pair of residues.
                if (!a->GetCAlpha() || !b->GetCAlpha()) return false;
            }
        }
    }
    return found;
}

Monitor* CmdProteinTetherMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects)
{
    auto valid = [this](Object* parent, ProteinTetherMonitor* tether) {
        if (ValidMonitor(parent, tether)) return true;
        // Set only for this refusal; when CreateTether stops earlier, for lack of a root, of
        // suitable objects or of a common parent, it returns null without setting a message.
        SetErrorMessage(kNoCAlpha);
        return false;
    };
    return CreateTether<ProteinTetherMonitor>(
        doc, objects, valid, [this](const Object* root) { return ShouldShowLines(root); },
        [this](const TreeRoot* root) { return GenerateMonitorName(root, ProteinTetherMonitor::classType, "Protein Tether"); });
}

} // namespace Veltrane_Commands
