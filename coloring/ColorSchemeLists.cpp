/*
 * Builds the name lists for a colouring choice and picks the protein objects it applies to. Scheme
 * names come from objects in a collection or from a tree walk that asks one representative child
 * per parent; they reach the output through a UniqueNameAppender or the model's collector, which
 * settle duplicates. Property names come from two model queries and can be sorted and filtered
 * against the scheme names, so the scheme lists have to be built before that filter is called. The
 * protein search walks the tree by itself, using selection and visibility.
 */
#include "coloring/ColorSchemeLists.h"

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Filters.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeQueries.h"
#include "platform/model/core/TreeRoot.h"

using namespace Veltrane;

namespace Veltrane_Commands {
namespace Coloring {

// ---------------------------------------------------------------- unique appending

UniqueNameAppender::UniqueNameAppender(CStringArray& out) : out_(out) { seen_.InitHashTable(17); }
// The 17 passed to the map is its number of hash buckets, not a limit on names; it has to be set
// while the map is still empty.
UniqueNameAppender::~UniqueNameAppender() = default;

void UniqueNameAppender::Add(const CString& name)
{
    void* ignored;
    // Only the return value matters: every name is stored with a null pointer, so the pointer
    // handed back cannot tell a known name from a new one.
    if (seen_.Lookup(name, ignored)) return;
    seen_.SetAt(name, nullptr);
    out_.Add(name);
}

void UniqueNameAppender::Add(const CStringArray& names)
{
    for (const CString& name : names) Add(name);
}

namespace {

void OfferSchemes(const Object& object, UniqueNameAppender& out)
{
    CStringArray names;
    object.GetColorSchemes(names);
    out.Add(names);
}

void OfferColorMapSchemes(const Object& object, UniqueNameAppender& out)
{
    CStringArray names;
    object.GetColorMapSchemes(names);
    out.Add(names);
}

// Depth first over the nodes with children, in tree order: of each such node the first child
// of `type` contributes.
template <class Contribute>
void ForFirstChildOfType(const TreeRoot* root, uint16_t type, Contribute contribute)
{
    if (!root) return;
    // Brings the root's child cache up to date before the child count below is read from it.
    if (!root->IsChildrenCacheValid()) root->UpdateChildrenCache();
    if (root->GetNumChildren() == 0) return;
    std::vector<const TreeNode*> stack{root};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        const ChildList& children = node->GetChildren();
        for (const TreeNode* child : children)
            if (child->IsA(type)) {
                contribute(*child);
                // One child speaks for its siblings: a parent with 300 matching children
                // contributes once, and the other 299 are not asked.
                break;
            }
        // Pushed in reverse because the stack gives back the last entry first: for children A and
        // B, B goes in before A, so A's whole subtree is handled before B. Childless nodes are
        // left out, having nothing to contribute as parents.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->GetNumChildren() > 0) stack.push_back(*it);
    }
}

// The first descendant can turn up again in the walk, so the callers' appender or collector has to
// cope with repeats. The callable is copied into the walk; its results must therefore live outside
// it, as with the lambdas here that capture by reference.
template <class Contribute>
void ForFirstDescendantThenWalk(const TreeRoot* root, uint16_t firstType, uint16_t secondType, Contribute contribute)
{
    if (!root) return;
    if (const Object* first = root->FindDescendent(FilterType(firstType, Filter::Pass))) contribute(*first);
    ForFirstChildOfType(root, secondType, contribute);
}

// Nothing here removes a name that both queries give; only the excluding list does that.
void GatherPropertyNames(const TreeRoot* root, const BaseCollection& objects, const ClassTypeArray& classTypes,
                         CStringArray& out)
{
    PropertyUtils::GetNumericUserPropertyNamesFromDynamicPropertiesTable(root, objects, classTypes, out);
    PropertyUtils::GetNumericIntrinsicPropertyNames(objects, classTypes, out);
}

} // namespace

// ---------------------------------------------------------------- scheme lists

void BuildSchemeList(const TreeRoot* root, uint16_t classType, CStringArray& out)
{
    if (!root) return;
    UniqueNameAppender names(out);
    const FilterType filter(classType, Filter::Pass);
    CStringArray classNames;
    GetClassNames(root, classNames, filter, false, true);
    // A class name without a registered instance is passed over.
    for (const CString& className : classNames)
        if (const Object* prototype = Object::FindClassInstance(className)) OfferSchemes(*prototype, names);
    ParentIterator parents(root, filter, false);
    // Takes child 0 without testing its type; names a prototype has already offered are dropped by
    // the appender.
    while (const Object* parent = parents.GetNext())
        if (const Object* child = parent->GetChild(0)) OfferSchemes(*child, names);
}

void MakeSchemeList(const BaseCollection& objects, CStringArray& out)
{
    UniqueNameAppender names(out);
    for (int i = 0; i < objects.GetSize(); ++i)
        if (const Object* o = objects.GetAt(i)) OfferSchemes(*o, names);
}

void MakeColorMappableSchemeList(const BaseCollection& objects, CStringArray& out)
{
    UniqueNameAppender names(out);
    for (int i = 0; i < objects.GetSize(); ++i)
        if (const Object* o = objects.GetAt(i)) OfferColorMapSchemes(*o, names);
}

void MakeSchemeList(const TreeRoot* root, uint16_t firstType, uint16_t secondType, CStringArray& out)
{
    UniqueNameAppender names(out);
    ForFirstDescendantThenWalk(root, firstType, secondType, [&](const Object& o) { OfferSchemes(o, names); });
}

void MakeColorMappableSchemeList(const TreeRoot* root, uint16_t firstType, uint16_t secondType, CStringArray& out)
{
    UniqueNameAppender names(out);
    ForFirstDescendantThenWalk(root, firstType, secondType, [&](const Object& o) { OfferColorMapSchemes(o, names); });
}

void SchemeListAssembler::Assemble(CStringArray& out) const
{
    ColorSchemeCollectorV1 collector;
    ForFirstDescendantThenWalk(root_, firstType_, secondType_,
                               [&](const Object& o) { o.CollectColorSchemes(collector); });
    // The output is touched only here, after the walk has filled the collector; with a null root
    // the collector is still empty.
    collector.GetSchemes(out);
}

void ColorMappableSchemeListAssembler::Assemble(CStringArray& out) const
{
    ColorSchemeCollectorV1 collector;
    ForFirstDescendantThenWalk(root_, firstType_, secondType_,
                               [&](const Object& o) { o.CollectColorMapSchemes(collector); });
    collector.GetSchemes(out);
}

// ---------------------------------------------------------------- property lists

void MakeColorMappablePropertyList(const TreeRoot* root, const BaseCollection& objects,
                                   const ClassTypeArray& classTypes, CStringArray& out)
{
    GatherPropertyNames(root, objects, classTypes, out);
}

void MakeColorMappablePropertyListExcludingSchemes(const TreeRoot* root, const BaseCollection& objects,
                                                   const ClassTypeArray& classTypes, const CStringArray& schemeNames,
                                                   const CStringArray& colorMapSchemeNames, CStringArray& out)
{
    // Gathered apart from the output, whose earlier names serve as exclusions below.
    CStringArray gathered;
    GatherPropertyNames(root, objects, classTypes, gathered);
    std::unordered_set<std::string> excluded;
    // The cast gives all three pointers the same const type, without which the braced list would
    // not compile. The names are copied into the set before anything is appended to the output.
    for (const CStringArray* names : {&schemeNames, &colorMapSchemeNames, static_cast<const CStringArray*>(&out)})
        for (const CString& name : *names) excluded.insert(name.str());
    // The set both sorts and merges: gathered "pKa", "Area", "Area" with "pKa" among the schemes
    // appends a single "Area". Byte order puts "Zeta" before "area".
    std::set<std::string> sorted;
    for (const CString& name : gathered) sorted.insert(name.str());
    for (const std::string& name : sorted)
        if (!excluded.count(name)) out.Add(CString(name));
}

void ColorMappablePropertyListAssembler::Assemble(const CStringArray& schemeNames,
                                                  const CStringArray& colorMapSchemeNames, CStringArray& out) const
{
    MakeColorMappablePropertyListExcludingSchemes(root_, *objects_, *classTypes_, schemeNames, colorMapSchemeNames,
                                                  out);
}

// ---------------------------------------------------------------- scheme tests

namespace {
// An empty holder gives a null scheme and so answers false for every kind.
bool HoldsSchemeOf(const ColorSchemeWrapper& wrapper, uint16_t type)
{
    const ColorScheme* scheme = wrapper.GetColorScheme();
    return scheme && scheme->IsA(type);
}
} // namespace

bool IsAtomicColorScheme(const ColorSchemeWrapper& wrapper) { return HoldsSchemeOf(wrapper, AtomicColorScheme::classType); }

bool IsColorMapColorScheme(const ColorSchemeWrapper& wrapper)
{
    return HoldsSchemeOf(wrapper, ColorMapColorSchemeBase::classType);
}

bool IsGridColorScheme(const ColorSchemeWrapper& wrapper) { return HoldsSchemeOf(wrapper, GridColorScheme::classType); }

// ---------------------------------------------------------------- protein targets

void GetAminoAcidChainApplicableObjects(const TreeRoot* root, BaseCollection& chains, BaseCollection& residues)
{
    GetAminoAcidChainApplicableObjects(root, chains, residues, true);
}

void GetAminoAcidChainApplicableObjects(const TreeRoot* root, BaseCollection& chains, BaseCollection& residues,
                                        bool withResidues)
{
    if (!root) return;
    chains.RemoveAll();
    residues.RemoveAll();
    // Asked once for the whole tree, since a selection anywhere narrows the choice everywhere.
    const bool anySelected = root->IsAnySelected(true);
    // Visibility is required in both cases: a selected but hidden node is not chosen.
    auto chosen = [anySelected](const TreeNode& n) { return (!anySelected || n.IsSelected()) && n.IsVisible(); };
    std::vector<const TreeNode*> stack{root};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        bool pushChildren = true;
        if (node->IsA(Molecule::classType)) {
            // Only a hidden molecule closes off its subtree; under a hidden chain the residues are
            // still judged one by one.
            pushChildren = node->IsVisible();
        } else if (node->IsA(Chain::classType)) {
            if (node->IsA(AminoAcidChain::classType) && chosen(*node)) chains.Add(const_cast<TreeNode*>(node));
            // A protein chain is entered when its residues are wanted or something is selected.
            // With withResidues false and one residue selected, the chain is still searched, or
            // that residue would be missed; with no selection it is skipped. Other chains are
            // always entered.
            pushChildren = withResidues || anySelected || !node->IsA(AminoAcidChain::classType);
        } else if (node->IsA(Residue::classType) && node->IsA(AminoAcid::classType)) {
            if (chosen(*node)) residues.Add(const_cast<TreeNode*>(node));
            // Stops the descent whether or not the amino acid was chosen. Residues of other kinds
            // do not reach this branch and are searched further.
            pushChildren = false;
        }
        if (!pushChildren) continue;
        const ChildList& children = node->GetChildren();
        // Reversed so that chains and residues come out in tree order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
}

} // namespace Coloring
} // namespace Veltrane_Commands
