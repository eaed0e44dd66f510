/*
 * Copies the selected part of a document into clipboard archives, and merges an archived document
 * into an open one. On copy, a private tree is built from the source, either by the orphan method
 * or by copying the whole tree and stripping what is not selected. That tree fills a temporary
 * document, which is then written once per requested format. On paste, the archive is read into a
 * temporary document first, then its top-level objects are sorted under suitable parents and moved
 * in one batch. Selection flags steer both directions: they decide what survives a copy and show
 * what a paste brought in.
 */
#include "document/CmdClipboard.h"

#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "framework/detail/CommandSupport.h"
#include "platform/common/PerformanceTimer.h"
#include "platform/database/OfflineObjects.h"
#include "platform/import_export/ClipboardMOL.h"
#include "platform/model/annotation/Labels.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/conformations/Conformation.h"
#include "platform/model/drawing/Annotations2d.h"
#include "platform/model/core/TreeRoot.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/molecules/SecondaryStructure.h"
#include "platform/model/molecules/Sequences.h"
#include "platform/model/molecules/TreeCopy.h"
#include "platform/model/queries/Queries.h"
#include "platform/model/surfaces/SolidSurface.h"

using namespace Veltrane;

namespace Veltrane_Commands {

using Veltrane::Command;

namespace {

// Set on a molecule once its sequence has been selected, so that further selected residues of the
// same molecule do not repeat the step.
const char* const kSequenceSelectionMark = "@~_SEQSEL_~@";
// These are stripped from copied nodes that have no Cell3d ancestor in the new document.
const char* const kCellOnlyProperties[] = {"_ASU", "_REP", "_RMI"};

// The search starts at the parent, so a molecule passed in is not its own answer; the nearest one
// above wins.
Molecule* FindMoleculeAncestor(const Object* object)
{
    for (TreeNode* up = object->GetParent(); up; up = up->GetParent())
        if (auto* molecule = ModelCast<Molecule>(up)) return molecule;
    return nullptr;
}

// The collection is emptied first, which lets CleanupSelection fill the same one twice.
void CollectTopSelected(OrdCollection& objects, const TreeNode* root)
{
    objects.RemoveAll();
    const FilterObjectSelection filter;
    DescendentIterator it(root, filter);
    while (Object* object = it.GetNext()) objects.Add(object);
}

} // namespace

bool FilterObjectSelection::IsValidObject(const Object* object) const
{
    const auto* node = ModelCast<TreeNode>(object);
    // Only the direct parent is looked at: a selected node under an unselected parent passes even
    // when a grandparent is selected. A node without a parent fails, so a tree's root is not
    // listed.
    return node && node->IsSelected() && node->GetParent() && !node->GetParent()->IsSelected();
}

// ---------------------------------------------------------------- CmdCopy

CmdCopy::CmdCopy(FormatMap* formats) : formats_(formats) {}
// The format map stays null here, so Do on a copied command answers false before doing any work.
CmdCopy::CmdCopy(const CmdCopy& other) : Command(other), method_(other.method_) {}
CmdCopy::~CmdCopy() = default;

Command* CmdCopy::Copy() const { return new CmdCopy(*this); }
CString CmdCopy::GetName() const { return "Copy"; }

bool CmdCopy::IsSuitable(const ChemDoc* doc) const
{
    const TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckAnyExist(1, 0x7fffffff, 0);
}

bool CmdCopy::AnalyzeSelection(const TreeRoot* root, CopyTools::ObjectPairs& pairs)
{
    return CopyTools::AnalyzeSelection(root, pairs);
}
void CmdCopy::CollectOrphans(const TreeRoot* root, CopyTools::ObjectPairs& pairs)
{
    CopyTools::CollectOrphans(root, pairs);
}
TreeNode* CmdCopy::CopyWithOrphans(uint16_t modelId, const TreeRoot* root, const CopyTools::ObjectPairs& pairs)
{
    return CopyTools::CopyWithOrphans(modelId, root, pairs);
}
bool CmdCopy::MarkSelection(TreeRoot* root) { return CopyTools::MarkSelection(root); }

// Until StopTask runs, the second value of the new record holds the start time, not a duration.
void CmdCopy::StartTask(const char* name)
{
    if (collectTimes_) times_.emplace_back(name ? name : "", Common::PerformanceTimer::GetTime());
}

void CmdCopy::StopTask()
{
    // Turns the last start time into a duration: started at 10.0 and stopped at 12.5, the record
    // ends as 2.5. Call it once per start, because a second call would subtract the duration from
    // the clock. Records of earlier runs stay in the list.
    if (collectTimes_ && !times_.empty()) times_.back().second = Common::PerformanceTimer::GetTime() - times_.back().second;
}

// Changes selection flags in the copied tree and may add realized conformations to it, so it must
// be given a copy and not the user's document. A null root or a tree with nothing selected answers
// false.
bool CmdCopy::CleanupSelection(OrdCollection& objects, TreeNode* copiedRoot)
{
    if (!copiedRoot) return false;
    CollectTopSelected(objects, copiedRoot);
    if (objects.GetSize() == 0) return false;
    std::vector<ConformationBase*> conformations;
    for (Object* object : OrdCollection(objects)) {
        auto* node = ModelCast<TreeNode>(object);
        const TreeNode* parent = node->GetParent();
        if (node->IsA(ClassTypes::SubUnit)) {
            bool afterChain = false;
            // Containers up to the copied root are selected because TreeCopyWithCleanup later
            // throws away unselected nodes. For a residue in a chain in a molecule, both
            // containers become selected, and the molecule replaces the residue as the top-most
            // object.
            for (TreeNode* up = node->GetParent(); up && up != copiedRoot; up = up->GetParent()) {
                if (!up->IsSelected()) up->Select(false);
                if (up->IsA(ClassTypes::Chain)) {
                    // A molecule gets its sequence selected only when the climb reached it through
                    // a chain. Just the first protein or DNA sequence among its children is taken.
                    afterChain = true;
                } else if (afterChain && up->IsA(ClassTypes::Molecule)) {
                    afterChain = false;
                    if (up->HasProperty(kSequenceSelectionMark)) continue;
                    up->SetProperty(kSequenceSelectionMark, true, 1);
                    for (TreeNode* child : up->GetChildren())
                        if (child->IsA(ClassTypes::ProteinSequence) || child->IsA(ClassTypes::DNASequence)) {
                            child->Select(false);
                            break;
                        }
                }
            }
        } else if (node->IsA(ClassTypes::QueryOp) ||
                   ((node->IsA(ClassTypes::Molecule) || node->IsA(ClassTypes::QueryFeature)) && parent &&
                    parent->IsA(ClassTypes::QueryOp)) ||
                   node->IsA(ClassTypes::BindingSite) || node->IsA(ClassTypes::BindingSitePoint)) {
            // The climb includes the node itself, and each higher match overwrites the last, so
            // this ends as the topmost operator of kind 2 or 3. Its whole subtree is then
            // selected, so that such an operator is not copied with some of its operands missing.
            TreeNode* highest = nullptr;
            for (TreeNode* up = node; up && up != copiedRoot; up = up->GetParent()) {
                if (!up->IsSelected()) up->Select(false);
                if (const auto* op = ModelCast<QueryOp>(up); op && (op->GetOp() == 2 || op->GetOp() == 3)) highest = up;
            }
            if (highest)
                ForEachNodeBelow(highest, [](TreeNode* n) {
                    if (!n->IsSelected()) n->Select(false);
                    return true;
                });
        } else if (node->IsA(ClassTypes::Conformation)) {
            // Handled after the loop, because the query branch can still select more nodes and the
            // test below depends on which atoms are selected.
            conformations.push_back(static_cast<ConformationBase*>(node));
        }
    }
    // A selected conformation of an object with no selected atom becomes the object itself, at
    // the conformation's coordinates.
    std::unordered_map<const Object*, bool> atomSelected;
    for (ConformationBase* conformation : conformations) {
        Object* reference = conformation->GetReference();
        if (!conformation->IsSelected() || !reference) continue;
        // Several conformations can share one reference object, so the answer is kept and its
        // subtree is searched once.
        auto known = atomSelected.find(reference);
        if (known == atomSelected.end()) {
            bool any = false;
            if (const auto* top = ModelCast<TreeNode>(reference))
                ForEachNodeBelow(top, [&](const TreeNode* n) {
                    // The walk has to end at the first selected atom, since the flag is
                    // overwritten at each node.
                    any = n->IsA(ClassTypes::Atom) && n->IsSelected();
                    return !any;
                });
            known = atomSelected.emplace(reference, any).first;
        }
        if (known->second) continue;
        auto* realized = ModelCast<TreeNode>(conformation->RealizeConformation());
        if (!realized) continue;
        realized->SetProperty("Original Conformation ID", long(conformation->GetID()), 2);
        realized->Select(true);
        ForEachNodeBelow(realized, [](TreeNode* n) {
            n->SetHint(HintContent);
            return true;
        });
        realized->SetVisible(true);
        // The realized object now stands in for the conformation, which must lose its selection or
        // both would be copied.
        conformation->UnSelect(true);
    }
    // Collected again because selected containers now cover their parts, and realized objects have
    // replaced conformations.
    CollectTopSelected(objects, copiedRoot);
    return objects.GetSize() != 0;
}

// The caller owns the returned tree. The source is only read; selecting, moving and discarding
// happen in the copy.
TreeNode* CmdCopy::TreeCopyWithCleanup(const TreeRoot* source) const
{
    auto choice = std::make_shared<OstrelDatabase::CopyAndMoveContext::ChoiceHelper>(
        std::make_shared<std::set<Ostrel::ObjectId>>(), false, true, false);
    std::unique_ptr<TreeNode> copied(source->TreeCopy(source->GetModelId(), choice));
    if (!copied) return nullptr;
    auto scratch = std::make_unique<TreeNode>(nullptr);

    OrdCollection objects;
    const bool selection = CleanupSelection(objects, copied.get());
    if (!selection) {
        // With nothing selected the whole document is copied: everything counts as selected, and
        // the stripping step further down is skipped.
        copied->Select(true);
        objects.RemoveAll();
        for (TreeNode* child : copied->GetChildren()) objects.Add(child);
    }
    std::unordered_set<const Object*> handled;
    std::vector<std::pair<TreeNode*, TreeNode*>> moves;
    for (Object* object : objects) {
        auto* node = ModelCast<TreeNode>(object);
        if (!node->IsA(ClassTypes::Atom) && !node->IsA(ClassTypes::Bond)) {
            if (node->GetParent() != copied.get()) node->SetParent(copied.get());
            continue;
        }
        // The first loose atom or bond of a molecule moves all the others with it. With three
        // selected atoms in one molecule, the second and third are skipped here.
        if (handled.count(node)) continue;
        Molecule* molecule = FindMoleculeAncestor(node);
        if (!molecule || handled.count(molecule)) continue;
        // Selects the molecule alone; selecting its contents too would bring in the atoms the user
        // left out.
        if (!molecule->IsSelected()) molecule->Select(false);
        moves.clear();
        ForEachNodeBelow(molecule, [&](TreeNode* n) {
            // Atoms inside a selected residue stay there. Those under an unselected parent go
            // directly under the molecule, as that parent is about to be discarded.
            if ((n->IsA(ClassTypes::Atom) || n->IsA(ClassTypes::Bond)) && n->IsSelected() && !n->GetParent()->IsSelected()) {
                moves.emplace_back(n, molecule);
                handled.insert(n);
            }
            return true;
        });
        TreeNode::MoveNodes(moves);
        if (molecule->GetParent() && !molecule->GetParent()->IsSelected() && molecule->GetParent() != copied.get())
            molecule->SetParent(copied.get());
        handled.insert(molecule);
    }
    if (selection) {
        // Nodes are listed before they are moved, so the tree does not change during the walk.
        // Selected objects must already have been lifted out of unselected parents, or they would
        // leave with them.
        std::vector<TreeNode*> all;
        ForEachNodeBelow(copied.get(), [&](TreeNode* n) {
            all.push_back(n);
            return true;
        });
        moves.clear();
        for (TreeNode* n : all)
            if (!n->IsSelected()) moves.emplace_back(n, scratch.get());
        TreeNode::MoveNodes(moves);
    }
    return copied.release();   // the scratch root goes with what was moved into it
}

bool CmdCopy::Do(ChemDoc* doc)
{
    const TreeRoot* source = detail::RootOf(doc);
    if (!formats_ || formats_->empty() || !source) return false;
    auto target = std::make_unique<ChemDoc>(doc);
    TreeRoot* targetRoot = target->GetTreeRoot();

    std::unique_ptr<TreeNode> copied;
    if (method_ == MethodOrphans) {
        CopyTools::ObjectPairs pairs;
        if (AnalyzeSelection(source, pairs))
            copied.reset(CopyWithOrphans(target->GetModelId(), source, pairs));
        else
            method_ = MethodTreeCopy;
    }
    // Also the fallback when the selection does not suit the orphan method. The switch outlasts
    // the run: GetCopyMethod reports it, and a later run comes straight here.
    if (method_ == MethodTreeCopy) copied.reset(TreeCopyWithCleanup(source));
    if (!copied) return false;

    DataModelOptions options{Ostrel::ObjectId()};
    doc->GetOptions(options);
    target->SetOptions(options, true);
    target->CopyTableLayout(*doc);
    targetRoot->CopyProperties(*source);
    targetRoot->AppendChildrenOf(copied.get());
    ForEachNodeBelow(targetRoot, [](TreeNode* n) {
        if (!n->HasAncestor(ClassTypes::Cell3d))
            for (const char* name : kCellOnlyProperties) n->RemoveProperty(name);
        return true;
    });

    StartTask("Serialize");
    try {
        // The map is ordered by format number, so the document format is written before the MOL
        // one. A null archive is skipped and does not make the run fail.
        for (const auto& [format, archive] : *formats_) {
            if (!archive) continue;
            if (format == FormatClipboardMol) {
                ClipboardMOL exporter;
                exporter.ExportChemDoc(*target, *archive, nullptr);   // its answer does not decide the run
            } else if (format == FormatDocument) {
                target->Serialize(*archive);
            }
        }
    } catch (...) {
        // Closes the timing record before the exception goes on, so that it does not keep a bare
        // start time.
        StopTask();
        throw;
    }
    StopTask();
    return true;
}

// ---------------------------------------------------------------- CmdPaste

CmdPaste::CmdPaste(CArchive* archive) : archive_(archive) {}
CmdPaste::~CmdPaste() = default;

Command* CmdPaste::Copy() const { return new CmdPaste(*this); }
CString CmdPaste::GetName() const { return "Paste"; }

bool CmdPaste::Do(ChemDoc* doc)
{
    TreeRoot* root = detail::RootOf(doc);
    if (!archive_ || !archive_->IsLoading() || !root) return false;
    root->UpdateChildrenCache();
    // Must be taken before anything is moved in; it decides at the end whether the pasted options
    // and table layout are adopted.
    const bool wasEmpty = root->GetNumChildren() == 0 && GetAbstractChildCount(doc->GetTreeRootId(), true) == 0;

    // The whole archive is read before the document changes, so that a damaged one leaves it
    // as it was.
    ChemDoc pasted;
    // This setting is static and outlives the call, so each way out of the read puts the former
    // value back. A CException becomes the command's error message, while other exceptions pass on
    // to the caller.
    const bool convert = ChemDoc::SetConvertConformations(true);
    try {
        pasted.Serialize(*archive_);
    } catch (const CException& error) {
        ChemDoc::SetConvertConformations(convert);
        SetErrorMessage(CString(error.ErrorText()));
        return false;
    } catch (...) {
        ChemDoc::SetConvertConformations(convert);
        throw;
    }
    ChemDoc::SetConvertConformations(convert);

    root->UnSelect(true);
    updateHint_ |= HintSelection;
    TreeRoot* from = pasted.GetTreeRoot();
    const std::vector<TreeNode*> children(from->GetChildren());
    Molecule* molecule = nullptr;
    Chain* chain = nullptr;
    Query* query = nullptr;
    // The document keeps one 2D annotation layer: a pasted layer's objects join the one there.
    auto* layer = static_cast<AnnotationAssembly*>(AnnotationAssembly::FindAnnotationAssembly(root));
    // A pasted point cursor with a role a cursor of the document already has keeps no role.
    std::set<CString> roles;
    for (TreeNode* child : root->GetChildren()) {
        CString role;
        int index = 0;
        if (const auto* cursor = ModelCast<PointCursor>(child); cursor && cursor->GetCursorRole(role, index))
            roles.insert(role);
    }
    // Moves are only noted in the loop and made together afterwards, so child lists stay unchanged
    // while they are being read.
    std::vector<std::pair<TreeNode*, TreeNode*>> moves;
    moves.reserve(children.size());
    for (TreeNode* child : children) {
        if (child->IsA(ClassTypes::AnnotationAssembly) && layer) {
            for (TreeNode* shape : child->GetChildren()) moves.emplace_back(shape, layer);
        } else if (child->IsA(ClassTypes::AnnotationAssembly)) {
            // From here on this is the document's layer, so the shapes of a second pasted layer
            // would join it.
            layer = static_cast<AnnotationAssembly*>(child);
            moves.emplace_back(child, root);
        } else if (child->IsA(ClassTypes::AminoAcid) || child->IsA(ClassTypes::NucleicAcid)) {
            // The first loose residue creates the chain and its kind picks the chain class; later
            // ones reuse it. Loose atoms and bonds share the same new molecule.
            if (!chain) {
                if (!molecule) molecule = new Molecule(root);
                chain = child->IsA(ClassTypes::AminoAcid) ? static_cast<Chain*>(new AminoAcidChain(molecule))
                                                          : static_cast<Chain*>(new NucleicAcidChain(molecule));
            }
            moves.emplace_back(child, chain);
        } else if (child->IsA(ClassTypes::Atom) || child->IsA(ClassTypes::Bond) || child->IsA(ClassTypes::SubUnit) ||
                   child->IsA(ClassTypes::Chain)) {
            if (!molecule) molecule = new Molecule(root);
            moves.emplace_back(child, molecule);
        } else if (child->IsA(ClassTypes::QueryFeature)) {
            if (!query) query = new Query(root);
            moves.emplace_back(child, query);
        } else {
            CString role;
            int index = 0;
            // The insert fails when the role is already known, from the document or from a cursor
            // pasted earlier in this loop. Of two pasted cursors with the same new role, the first
            // keeps it.
            if (auto* cursor = ModelCast<PointCursor>(child); cursor && cursor->GetCursorRole(role, index) &&
                                                              !roles.insert(role).second)
                cursor->SetCursorRole(CString(), -1);
            moves.emplace_back(child, root);
        }
    }
    TreeNode::MoveNodes(moves);
    // Each pasted object, and the containers made for them, end selected with their contents.
    for (const auto& [child, parent] : moves) child->Select(true);
    if (molecule) molecule->Select(true);
    if (query) query->Select(true);
    if (!moves.empty()) updateHint_ |= HintSelection;

    root->CopyProperties(*from);
    // Runs only if loose residues made a new chain, but then covers all amino acid chains below
    // the root that lack secondary structure, including those already in the document.
    if (chain)
        for (AminoAcidChain* proteinChain : Descendants<AminoAcidChain>(root))
            if (!HasSecondaryStructure(proteinChain)) SecondaryPredict().Predict(proteinChain);
    if (wasEmpty) {
        doc->SetOptions(pasted.GetOptions(), true);
        doc->CopyTableLayout(pasted);
    }
    // Read after the options may have been replaced, so a paste into an empty document uses the
    // pasted quality.
    const int quality = doc->GetOptions().GetGraphicsQuality();
    Chain::SetDisplayQuality(quality);
    Surface::SetDisplayQuality(quality);
    return true;
}

} // namespace Veltrane_Commands
