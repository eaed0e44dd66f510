/*
 * Gives display styles, and on import colours too, to the objects of a document tree. Two commands
 * do this, one from a stored recipe and one from the importer's preferences, and both walk the
 * tree depth first with an explicit stack instead of recursion. Each stack entry pairs an object
 * with a kind, which says whether atoms below it count as small molecule, protein or nucleic acid.
 * Chains and molecules set that kind when they are styled and their children inherit it, so a
 * parent has to be handled before its children. The import walk also puts marker entries on the
 * stack, to come back to a protein chain once its subtree is done.
 */
#include "styles/CmdImportApplyStyle.h"

#include <vector>

#include "coloring/ColorByIndex.h"
#include "framework/detail/CommandSupport.h"
#include "platform/import_export/Importer.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/presentation/ColorSchemes.h"
#include "platform/model/presentation/DisplayStyleOptions.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane_Commands {

using detail::ModelCast;

using Veltrane::AminoAcidChain;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Importer;
using Veltrane::NucleicAcidChain;
using Veltrane::Object;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;
namespace Types = Veltrane::ClassTypes;

namespace {

// Shares the kind field with the real kinds, so its value must differ from each of them and from
// 0, which stands for a kind not yet decided.
constexpr int kMarkerKind = 4;
constexpr int kProteinKind = 2;
constexpr int kNucleicAcidKind = 3;
constexpr int kSmallMoleculeKind = 1;
constexpr int kTubeStyle = 5;

typedef std::vector<StyleTarget> StyleStack;

// The children as the tree holds them now (the child cache refreshed first when stale).
std::vector<TreeNode*> ChildrenOf(Object* object)
{
    auto* node = ModelCast<TreeNode>(object);
    if (!node) return {};
    if (!node->IsChildrenCacheValid()) node->UpdateChildrenCache();
    return std::vector<TreeNode*>(node->GetChildren());
}

// Children are pushed last to first, so that they are styled first to last, each with the kind
// its parent ended with (or its own when that is 0).
void PushChildren(StyleStack& stack, const std::vector<TreeNode*>& children, int kind)
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back({*it, kind != 0 ? kind : GetStyleTargetKind(*it)});
}

int CountChildren(const Object* object, uint16_t type)
{
    const auto* node = ModelCast<TreeNode>(object);
    return node ? node->GetNumChildren(type) : 0;
}

// A chain below the display minimum counts as a small molecule, so its atoms get the plain atom
// style instead of the protein one.
int ProteinKind(int aminoAcids)
{
    return aminoAcids >= AminoAcidChain::GetMinimumNumberOfAminoAcidsNeededForDisplay() ? kProteinKind
                                                                                          : kSmallMoleculeKind;
}

// Only styles 3 and 6 have a minimum length. In the other styles even a single nucleotide keeps
// the nucleic acid kind.
int NucleicAcidKind(int style, int nucleotides)
{
    if (style == 3)
        return nucleotides >= NucleicAcidChain::GetMinimumNumberOfNucleicAcidsNeededForBackboneArrowDisplay()
                   ? kNucleicAcidKind
                   : kSmallMoleculeKind;
    if (style == 6)
        return nucleotides >= NucleicAcidChain::GetMinimumNumberOfNucleicAcidsNeededForBackboneTubeDisplay()
                   ? kNucleicAcidKind
                   : kSmallMoleculeKind;
    return kNucleicAcidKind;
}

// Both the small molecule kind and the undecided kind 0 fall through to the plain style.
int AtomStyleForKind(int kind, int plain, int protein, int nucleicAcid)
{
    return kind == kProteinKind ? protein : kind == kNucleicAcidKind ? nucleicAcid : plain;
}

bool IsRibbon(int proteinStyle) { return proteinStyle >= 1 && proteinStyle <= 3; }

// ---------------------------------------------------------------- recipe walk

// Styles one object of the recipe walk and returns the kind its children inherit.
int StyleForRecipe(Object* object, int kind, const Veltrane::DisplayStyleRecipe& recipe)
{
    // The amino acid and nucleic acid chains are tested before the general chain and molecule
    // case, which would otherwise reset their kind to small molecule if they also answer to
    // Types::Chain. Atoms, residues and unlisted types hand on the kind they received.
    if (object->IsA(Types::Atom)) {
        object->SetDisplayStyle(AtomStyleForKind(kind, recipe.GetLigandDisplayStyle(),
                                                 recipe.GetProteinAtomDisplayStyle(),
                                                 recipe.GetNucleicAcidAtomDisplayStyle()));
    } else if (object->IsA(Types::AminoAcidChain)) {
        const int aminoAcids = CountChildren(object, Types::AminoAcid);
        object->SetDisplayStyle(recipe.GetProteinDisplayStyle(), true);
        if (recipe.GetProteinDisplayStyle() != 0) Veltrane::SecondaryColorScheme().ApplyScheme(object, true);
        kind = ProteinKind(aminoAcids);
    } else if (object->IsA(Types::AminoAcid)) {
        object->SetDisplayStyle(recipe.GetProteinDisplayStyle());
    } else if (object->IsA(Types::NucleicAcidChain)) {
        const int nucleotides = CountChildren(object, Types::NucleicAcid);
        object->SetDisplayStyle(recipe.GetNucleicAcidDisplayStyle());
        kind = NucleicAcidKind(recipe.GetNucleicAcidDisplayStyle(), nucleotides);
    } else if (object->IsA(Types::NucleicAcid)) {
        object->SetDisplayStyle(recipe.GetNucleicAcidDisplayStyle());
    } else if (object->IsA(Types::Chain) || object->IsA(Types::Molecule)) {
        kind = kSmallMoleculeKind;
    }
    return kind;
}

// ---------------------------------------------------------------- import walk

struct ImportPreferences {
    // These initialisers run when the walk is constructed, so one walk uses the same settings from
    // start to end even if the importer's preferences change later.
    int atom = Importer::GetAtomDisplayStyle();
    int protein = Importer::GetProteinDisplayStyle();
    int proteinAtom = Importer::GetProteinAtomDisplayStyle();
    int dnaRna = Importer::GetDnaRnaDisplayStyle();
    int dnaRnaAtom = Importer::GetDnaRnaAtomDisplayStyle();
    int colorScheme = Importer::GetAtomColorScheme();
};

// One instance of each scheme serves the whole walk, all built with the same object id. SchemeFor
// returns pointers into this struct, so callers must not delete them.
struct ImportSchemes {
    explicit ImportSchemes(Ostrel::ObjectId id) : element(id), carbonsOnly(id), molecule(id), chain(id), secondary(false, id) {}
    Veltrane::ColorSchemeElement element;
    Veltrane::ColorSchemeCarbonsOnly carbonsOnly;
    Veltrane::ColorSchemeMolecule molecule;
    Veltrane::ColorSchemeChain chain;
    Veltrane::SecondaryColorScheme secondary;
};

// Whether a protein chain consists of C-alpha atoms only: counted over the chain's subtree.
struct CAlphaTracking {
    // Set when an amino acid chain is styled and cleared when its marker is reached. Without a
    // marker the counts are still gathered, but nothing reads them.
    bool on = false;
    int cAlphas = 0;
    int atoms = 0;
};

class ImportWalk {
public:
    ImportWalk(TreeRoot* root, Ostrel::ObjectId schemeId) : root_(root), schemes_(schemeId) {}

    // Takes the stack by value and empties it. The caller supplies only the starting entries; the
    // markers for chains found below them are added here.
    void Run(StyleStack stack)
    {
        // Done once, before anything is coloured, and on the document root even when the walk
        // covers only some objects.
        if (preferences_.colorScheme >= 1 && preferences_.colorScheme <= 3) Coloring::ResetColorByIndex(root_);
        while (!stack.empty()) {
            const StyleTarget item = stack.back();
            stack.pop_back();
            // A marker's object has already been styled and its children pushed, so going on from
            // here would walk the subtree a second time.
            if (item.kind == kMarkerKind) {
                FinishChain(item.object);
                continue;
            }
            // The list is copied before the object is styled, so a change that styling makes to
            // the child list does not affect what is pushed.
            const std::vector<TreeNode*> children = ChildrenOf(item.object);
            const int kind = Style(item.object, item.kind);
            Colour(item.object);
            PushChildrenWithMarkers(stack, children, kind);
        }
    }

private:
    // A protein chain made only of C-alpha atoms is drawn as a tube.
    void FinishChain(Object* chain)
    {
        tracking_.on = false;
        // Equal counts mean that every atom seen since the chain was styled is labelled "CA". With
        // 5 atoms and 5 matches the chain becomes a tube, with 40 and 5 it keeps its ribbon. A
        // chain without atoms compares 0 with 0 and becomes a tube as well.
        if (tracking_.cAlphas != tracking_.atoms) return;
        chain->SetDisplayStyle(kTubeStyle, true);
        // The amino acids were given the preferred protein style earlier in the walk, so each
        // needs the tube style too, not just the chain.
        for (TreeNode* child : ChildrenOf(chain))
            if (child->IsA(Types::AminoAcid)) child->SetDisplayStyle(kTubeStyle);
    }

    // Follows the same order of cases as StyleForRecipe, but a protein style of 0 leaves chains
    // and amino acids as they are, where the recipe walk sets the 0.
    int Style(Object* object, int kind)
    {
        const ImportPreferences& p = preferences_;
        if (object->IsA(Types::Atom)) {
            object->SetDisplayStyle(AtomStyleForKind(kind, p.atom, p.proteinAtom, p.dnaRnaAtom));
            if (tracking_.on) {
                ++tracking_.atoms;
                if (object->GetLabel() == "CA") ++tracking_.cAlphas;
            }
        } else if (object->IsA(Types::AminoAcidChain)) {
            const int aminoAcids = CountChildren(object, Types::AminoAcid);
            // Starts the counts afresh for each chain, so atoms of an earlier chain cannot affect
            // the comparison in FinishChain.
            tracking_ = CAlphaTracking{true, 0, 0};
            if (p.protein != 0) {
                object->SetDisplayStyle(p.protein, true);
                // Schemes 2 and 3 are left out because Colour applies the molecule or chain scheme
                // to this object straight afterwards.
                if (p.colorScheme != 2 && p.colorScheme != 3) schemes_.secondary.ApplyScheme(object, true);
            }
            kind = ProteinKind(aminoAcids);
        } else if (object->IsA(Types::AminoAcid)) {
            if (p.protein != 0) object->SetDisplayStyle(p.protein);
        } else if (object->IsA(Types::NucleicAcidChain)) {
            const int nucleotides = CountChildren(object, Types::NucleicAcid);
            object->SetDisplayStyle(p.dnaRna);
            kind = NucleicAcidKind(p.dnaRna, nucleotides);
        } else if (object->IsA(Types::NucleicAcid)) {
            object->SetDisplayStyle(p.dnaRna);
        } else if (object->IsA(Types::Chain) || object->IsA(Types::Molecule)) {
            kind = kSmallMoleculeKind;
        }
        return kind;
    }

    void Colour(Object* object)
    {
        // Null means that the preference has nothing for this type of object, which then keeps its
        // present colours.
        Veltrane::ColorScheme* scheme = SchemeFor(*object);
        if (scheme) scheme->ApplyScheme(object, true);
    }

    Veltrane::ColorScheme* SchemeFor(const Object& object)
    {
        const int scheme = preferences_.colorScheme;
        if (object.IsA(Types::Atom)) {
            switch (scheme) {
            case 0: return &schemes_.element;
            case 1: return &schemes_.carbonsOnly;
            case 2: return &schemes_.molecule;
            case 3: return &schemes_.chain;
            default: return nullptr;
            }
        }
        // Schemes 0 and 1 give residues and chains nothing, so the secondary structure colours
        // that Style put on a protein chain survive.
        if (object.IsA(Types::Residue) || object.IsA(Types::Chain)) {
            if (scheme == 2) return &schemes_.molecule;
            if (scheme == 3) return &schemes_.chain;
            return nullptr;
        }
        if (object.IsA(Types::Molecule)) {
            if (scheme == 1) return &schemes_.carbonsOnly;
            if (scheme == 2) return &schemes_.molecule;
        }
        return nullptr;
    }

    // As PushChildren, with a marker before every amino-acid chain when the protein is drawn as
    // a ribbon, so that the marker comes back after the chain's whole subtree.
    void PushChildrenWithMarkers(StyleStack& stack, const std::vector<TreeNode*>& children, int kind) const
    {
        // The marker is pushed before its chain and so is popped after it. For chains A and B the
        // stack receives B's marker, B, A's marker, A; the walk then takes A, A's subtree, A's
        // marker, and only then B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (IsRibbon(preferences_.protein) && (*it)->IsA(Types::AminoAcidChain))
                stack.push_back({*it, kMarkerKind});
            stack.push_back({*it, kind != 0 ? kind : GetStyleTargetKind(*it)});
        }
    }

    TreeRoot* root_;
    ImportPreferences preferences_;
    ImportSchemes schemes_;
    CAlphaTracking tracking_;
};

} // namespace

// Gives the kind for an object that inherits none: a starting object, or a child whose parent
// ended with 0. Null and all types other than molecules and chains give 0.
int GetStyleTargetKind(const Object* object)
{
    return object && (object->IsA(Types::Molecule) || object->IsA(Types::Chain)) ? kSmallMoleculeKind : 0;
}

// ---------------------------------------------------------------- CmdApplyDisplayStyleRecipe

Command::UpdateHint CmdApplyDisplayStyleRecipe::GetUpdateHint() const { return HintContent; }

bool CmdApplyDisplayStyleRecipe::IsSuitable(const ChemDoc*) const { return true; }

Command* CmdApplyDisplayStyleRecipe::Copy() const { return new CmdApplyDisplayStyleRecipe(*this); }

CString CmdApplyDisplayStyleRecipe::GetName() const { return "Apply Display Style Recipe"; }

bool CmdApplyDisplayStyleRecipe::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    // The recipe is looked up before anything is changed, so an index without a recipe returns
    // false and leaves the document and the global sketch style untouched.
    const Veltrane::DisplayStyleRecipe* recipe = Veltrane::DisplayStyleOptions::GetGlobalRecipe(recipeIndex_);
    if (!recipe) return false;
    Veltrane::DisplayStyleOptions::SetGlobalSketchAtomDisplayStyle(recipe->GetLigandDisplayStyle());
    StyleStack stack{{root, GetStyleTargetKind(root)}};
    while (!stack.empty()) {
        // Copied rather than referenced, because pop_back destroys the entry.
        const StyleTarget item = stack.back();
        stack.pop_back();
        // Skipping here also keeps the children off the stack, so everything below a hidden
        // molecule keeps its old style.
        if (item.object->IsA(Types::Molecule) && !static_cast<TreeNode*>(item.object)->IsVisible()) continue;
        const std::vector<TreeNode*> children = ChildrenOf(item.object);
        PushChildren(stack, children, StyleForRecipe(item.object, item.kind, *recipe));
    }
    return true;
}

// ---------------------------------------------------------------- CmdImportApplyStyle

void CmdImportApplyStyle::SetRootObjects(const Veltrane::BaseCollection& objects)
{
    // A second call replaces the earlier selection instead of adding to it.
    rootObjects_.RemoveAll();
    rootObjects_.AddObjects(objects);
}

int CmdImportApplyStyle::GetRootObjects(const TreeRoot* root, Veltrane::BaseCollection& out) const
{
    return root ? rootObjects_.GetObjects(root, out) : 0;
}

Command::UpdateHint CmdImportApplyStyle::GetUpdateHint() const { return 0; }

bool CmdImportApplyStyle::IsSuitable(const ChemDoc*) const { return true; }

Command* CmdImportApplyStyle::Copy() const { return new CmdImportApplyStyle(*this); }

CString CmdImportApplyStyle::GetName() const { return "Apply Style to Imported Molecule(s)"; }

bool CmdImportApplyStyle::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!root) return false;
    StyleStack stack;
    if (!HasRootObjects()) {
        // With no objects set, the whole document is styled.
        stack.push_back({root, GetStyleTargetKind(root)});
    } else {
        Veltrane::OrdCollection roots;
        GetRootObjects(root, roots);
        // Pushed in collection order, so the last object is styled first. Parents are not
        // consulted: an amino acid given on its own starts with kind 0, and its atoms take the
        // plain atom style rather than the protein one.
        for (Object* object : roots) stack.push_back({object, GetStyleTargetKind(object)});
    }
    ImportWalk(root, Ostrel::ObjectId::Make(doc->GetModelId(), 0, 0)).Run(std::move(stack));
    // The caller ignores the answer.
    return false;
}

void ApplyImportStyleToRoots(ChemDoc* doc, const Veltrane::BaseCollection* roots)
{
    CmdImportApplyStyle command;
    // A null or empty collection is not passed on, and the command then covers the whole document.
    if (roots && !roots->IsEmpty()) command.SetRootObjects(*roots);
    command.Execute(doc);
}

void ApplyImportStyle(ChemDoc* doc, const Veltrane::OrdCollection& roots) { ApplyImportStyleToRoots(doc, &roots); }

} // namespace Veltrane_Commands
