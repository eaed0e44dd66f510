/*
 * Reads molecular data into a document and then tidies up what arrived. Do drives everything: it
 * picks the receiving document, reads from the archive if there is one and otherwise from the
 * named source, and runs the later steps only after a successful read. Their order matters:
 * molecules are counted before the read so that new ones can be told by position, and an insert
 * builds its animation before its objects move to the live tree, where they are then announced and
 * styled. The steps share the importer, whose in-place object narrows their work, and the update
 * hint, which they add to.
 */
#include "exchange/CmdImport.h"

#include <set>
#include <vector>

#include <boost/make_shared.hpp>

#include "framework/detail/CommandSupport.h"
#include "document/CmdFitView.h"
#include "framework/detail/TextReader.h"
#include "platform/database/OfflineObjects.h"
#include "platform/database/PropertyDatabase.h"
#include "platform/import_export/URLHandler.h"
#include "platform/model/annotation/Animations.h"
#include "platform/model/core/ChemDoc.h"
#include "platform/model/core/CollectionTools.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/Options.h"
#include "platform/model/surfaces/SolidSurface.h"
#include "platform/model/core/TreeRoot.h"
#include "styles/CmdImportApplyStyle.h"

namespace Veltrane_Commands {

using detail::Descendants;
using detail::ModelCast;

using Veltrane::Animation;
using Veltrane::ChemDoc;
using Veltrane::Command;
using Veltrane::Importer;
using Veltrane::MoleculeIO;
using Veltrane::Object;
using Veltrane::OrdCollection;
using Veltrane::TreeNode;
using Veltrane::TreeRoot;

namespace {

// Names and values the marked animation property with; built when the module is loaded.
const CString kImportAnimationMarker("@@~~_IAT_~~@@");
const unsigned kArchiveBufferSize = 4096;

bool IsLocationName(const CString& fileName)
{
    return Veltrane::CURLHandler::GetURLHandler()->IsValidInputURL(fileName) != 0;
}

std::unique_ptr<Importer> CloneOf(const Importer* importer)
{
    return std::unique_ptr<Importer>(importer ? importer->Clone() : nullptr);
}

// A read that reaches the end of its data early counts as failed; other errors pass on.
template <class Read> bool GuardEndOfFile(Read read)
{
    // A plain false from the read is returned as it is; only the two end-of-file exceptions are
    // turned into false here. In a read by file name, a rethrown file exception still becomes an
    // error message in ReadFromFilePath.
    try {
        return read();
    } catch (CArchiveException& e) {
        if (e.m_cause != CArchiveException::endOfFile) throw;
        e.Delete();
    } catch (CFileException& e) {
        if (e.m_cause != CFileException::endOfFile) throw;
        e.Delete();
    }
    return false;
}

// The nearest animation marked by import that is a child of the object or of an ancestor.
Animation* FindImportAnimation(Object* object)
{
    // The search starts at the object itself and climbs, so the closest marked animation wins; a
    // null object gives null.
    for (Object* at = object; at; at = at->GetParent()) {
        Veltrane::ChildIterator animations(at, Animation::classType);
        while (Object* child = animations.GetNext())
            if (child->HasProperty(kImportAnimationMarker)) return static_cast<Animation*>(child);
    }
    return nullptr;
}

// The ancestors of a molecule or chain that ProcessHierarchy opens, up to (not including) the root.
void AddAncestorsToExpand(TreeNode* node, const Object* root, std::set<TreeNode*>& toExpand)
{
    for (TreeNode* ancestor = node->PrivateGetParent(); ancestor && ancestor != root;
         ancestor = ancestor->PrivateGetParent()) {
        // An open ancestor needs nothing, but a closed one may still lie above it.
        if (ancestor->IsExpanded()) continue;
        // An ancestor already in the set was put there by an earlier walk that also dealt with
        // everything above it. With two chains in closed molecule M under closed group G, the
        // first adds M and G and the second stops at M.
        if (!toExpand.insert(ancestor).second) break;
    }
}

} // namespace

// ---------------------------------------------------------------- construction

CmdImport::CmdImport(const MoleculeIO& reader, const char* fileName, CmdType type, bool fitView)
    : fileName_(fileName), type_(type), isLocation_(IsLocationName(fileName_)), fitView_(fitView), reader_(reader)
{
}

// The file name stays empty, so the archive is the only source. It is borrowed and must outlive
// Do.
CmdImport::CmdImport(const MoleculeIO& reader, CArchive* archive, CString fileType, CmdType type, bool fitView)
    : type_(type), archive_(archive), fileType_(fileType), fitView_(fitView), reader_(reader)
{
}

CmdImport::CmdImport(const MoleculeIO& reader, const Importer& importer, CArchive* archive, CmdType type, bool fitView)
    : type_(type), archive_(archive), isLocation_(IsLocationName(fileName_)), fitView_(fitView),
      importer_(importer.Clone()), reader_(reader)
{
}

// The name and the in-place object are set on the clone made by the delegated constructor, so the
// caller's importer is left as it was.
CmdImport::CmdImport(const MoleculeIO& reader, const Importer& importer, CArchive* archive,
                     const std::string& importFileName, const Ostrel::ObjectId& inplaceObject, CmdType type,
                     bool fitView)
    : CmdImport(reader, importer, archive, type, fitView)
{
    importer_->SetImportFileName(importFileName);
    importer_->SetInplaceObject(inplaceObject);
}

// The importer is cloned, so the two commands do not share one. A copy of a command built on an
// archive has neither archive nor file name, and its Do returns false.
CmdImport::CmdImport(const CmdImport& other)
    : Command(other), fileName_(other.fileName_), type_(other.type_), fileType_(other.fileType_),
      isLocation_(other.isLocation_), fitView_(other.fitView_), importer_(CloneOf(other.importer_.get())),
      reader_(other.reader_), updateHint_(other.updateHint_), ignoreSelection_(other.ignoreSelection_)
{
}

CmdImport& CmdImport::operator=(const CmdImport& other)
{
    // Clone first, so that assigning a command to itself keeps its importer.
    std::unique_ptr<Importer> importer = CloneOf(other.importer_.get());
    Command::operator=(other);
    fileName_ = other.fileName_;
    type_ = other.type_;
    archive_ = other.archive_;
    fileType_ = other.fileType_;
    isLocation_ = other.isLocation_;
    fitView_ = other.fitView_;
    importer_ = std::move(importer);
    reader_ = other.reader_;
    updateHint_ = other.updateHint_;
    progressMonitor_ = other.progressMonitor_;
    ignoreSelection_ = other.ignoreSelection_;
    return *this;
}

CmdImport::~CmdImport() = default;

const CString& CmdImport::GetImportAnimationMarker() { return kImportAnimationMarker; }

// ---------------------------------------------------------------- text factories

CmdImport* CmdImport::Create(const char* text, const MoleculeIO& reader)
{
    CString fileName = detail::TextReader(text).Remaining();
    if (fileName.IsEmpty()) return nullptr;
    // Quotes go wherever they stand, not just at the ends: 'my file.pdb' loses its pair, and
    // it's.pdb becomes its.pdb.
    fileName.Remove('\'');
    fileName.Remove('"');
    return new CmdImport(reader, fileName, PlayScript, true);
}

CmdImport* CmdImport::CreateLoadUrl(const char* text, const MoleculeIO& reader)
{
    detail::TextReader words(text);
    CString location, proxyHost, portText;
    words.QuotedWord(location, "\"'", true);
    words.QuotedWord(proxyHost, "\"'", true);
    words.QuotedWord(portText, "\"'", true);
    int port = -1;
    detail::TextReader portReader(portText);
    // The whole word must be a number: 8080 is taken, while 80x falls back to -1, which means no
    // port.
    if (!portReader.Integer(port) || !portReader.AtEnd()) port = -1;
    // A host without a usable port is ignored, and the location is then opened directly.
    if (!proxyHost.IsEmpty() && port >= 0)
        location = Veltrane::CURLParser::EncodeProxyServer(location, proxyHost, port);
    if (location.IsEmpty()) return nullptr;
    return new CmdImport(reader, location, PlayScript, true);
}

// ---------------------------------------------------------------- queries

bool CmdImport::DisplayWaitCursor(ChemDoc*) { return true; }

Command::UpdateHint CmdImport::GetUpdateHint() const
{
    // Do adds to updateHint_ as it works, so for the types that use it the hint is complete only
    // after Do. The default also serves values outside the enumeration.
    switch (type_) {
    case InsertFile: return updateHint_ | HintObjectsLoaded | HintViewOptions | HintContent;
    case InsertLocation:
    case PlayScript: return HintAll;
    default: return updateHint_ | HintObjectsLoaded | HintContent;
    }
}

bool CmdImport::IsSuitable(const ChemDoc*) const { return true; }

Command::HowBadly CmdImport::WantsCheckpoint() const { return CheckpointWanted; }

Command* CmdImport::Copy() const { return new CmdImport(*this); }

CString CmdImport::GetName() const
{
    switch (type_) {
    case InsertFile: return "Insert File";
    case InsertLocation: return "Insert Location";
    case Paste: return "Paste";
    case PlayScript: return "Play Script";
    default: return "Load Molecule";
    }
}

// ---------------------------------------------------------------- Do

bool CmdImport::Do(ChemDoc* doc)
{
    // One source is enough, and the archive wins when both are set.
    if ((!archive_ && fileName_.IsEmpty()) || !doc) return false;
    TreeRoot* root = doc->GetTreeRoot();
    if (!root) return false;

    // Without a property database nothing counts as deleted.
    const Veltrane::DataModelPropertyDatabaseV1* database =
        Veltrane::DataModelPropertyDatabaseV1::GetInstance(doc->GetModelId(), false);
    int firstNewMolecule = 0;
    if (IsInPlace()) {
        // The target may have been deleted before this load runs; it is tested before anything is
        // read.
        if (database && database->ObjectDeleted(importer_->GetInplaceObject())) {
            SetErrorMessage("The object to be loaded has already been deleted");
            return false;
        }
    } else {
        // The count becomes the index of the first new molecule: with 3 before and 5 after the
        // read, those at 3 and 4 are new. This relies on new molecules being collected after the
        // old ones.
        OrdCollection molecules;
        firstNewMolecule = Veltrane::CollectionTools::CollectMolecules(root, molecules);
    }

    boost::shared_ptr<ChemDoc> temporary;
    ChemDoc* receiving = doc;
    if (IsInsert()) {
        // A failed insert returns before anything is moved, and the partly read content goes away
        // with this temporary document.
        temporary = boost::make_shared<ChemDoc>(doc);
        receiving = temporary.get();
    }
    if (Veltrane::DataStorage::EventManager* events = database ? database->GetEventManager() : nullptr) {
        // The lock gives an empty pointer for a document that no shared pointer owns, and such a
        // document is not registered.
        if (boost::shared_ptr<ChemDoc> shared = receiving->weak_from_this().lock()) events->AddModelObject(shared);
    }

    // A local copy, because a read by file name overwrites it with the type it finds; fileType_
    // keeps what the constructor was given.
    CString fileType = fileType_;
    const bool read = archive_ ? ReadFromArchive(receiving, fileType) : ReadFromFilePath(receiving, fileType);
    if (!read) return false;

    TreeRoot* sourceRoot = receiving->GetTreeRoot();
    if (IsInsert()) {
        // The old selection is cleared first, so that only the inserted objects end up selected.
        root->UnSelect(true);
        updateHint_ |= HintSelection;
    }
    // Without an importer the later steps run as if one had asked for them.
    const bool postProcess = !importer_ || importer_->WantsPostProcessing();
    // For an insert this is still the temporary tree, so an animation made here moves over with
    // the other objects.
    if (postProcess) ProcessAnimations(sourceRoot);
    if (!IsInsert()) {
        if (postProcess) ProcessHierarchy(root, importer_.get());
    } else {
        MoveInsertedObjects(sourceRoot, root);
    }

    OrdCollection created;
    AnnounceNewObjects(root, firstNewMolecule, created);
    // Script loads and the type "kdx" get neither import styles nor a fitted view. An importer
    // that declines post-processing loses the styles but can still have the view fitted.
    const bool styled = type_ != PlayScript && fileType != "kdx";
    if (postProcess && styled) StyleNewObjects(doc, root, created);
    if (styled && fitView_) FitView(doc);

    Veltrane::DataModelOptions options;
    receiving->GetOptions(options);
    // The quality is set on the classes, not on single objects, so it is not limited to what was
    // just read.
    Veltrane::Chain::SetDisplayQuality(options.GetGraphicsQuality());
    Veltrane::Surface::SetDisplayQuality(options.GetGraphicsQuality());
    return true;
}

bool CmdImport::ReadFromArchive(ChemDoc* receiving, const CString& fileType)
{
    if (importer_) {
        const bool ok = GuardEndOfFile([&] { return importer_->ImportDocument(*receiving, *archive_, progressMonitor_); });
        if (!ok) SetErrorMessage(importer_->GetErrorMessage());
        return ok;
    }
    const bool ok = reader_.ImportMol(receiving, *archive_, fileType, progressMonitor_);
    if (!ok) SetErrorMessage(reader_.GetErrorMessage());
    return ok;
}

std::unique_ptr<CFile> CmdImport::OpenSource()
{
    // Sharing is not denied, so another program may keep the file open. Failure to open throws
    // here, whereas a location that cannot be opened may give null.
    if (!isLocation_) return std::make_unique<CFile>(fileName_, CFile::modeRead | CFile::shareDenyNone);
    std::unique_ptr<CStdioFile> file(Veltrane::CURLHandler::GetURLHandler()->OpenInputURL(fileName_));
    // ReadOpenedFile goes back to the start of the file, which a bare socket stream cannot do.
    if (file && file->IsKindOf(RUNTIME_CLASS(CStdioSocketFile))) static_cast<CStdioSocketFile*>(file.get())->UseTempFile();
    return file;
}

bool CmdImport::ReadFromFilePath(ChemDoc* receiving, CString& fileType)
{
    try {
        const std::unique_ptr<CFile> file = OpenSource();
        if (!file) {
            SetErrorMessage("Cannot open " + fileName_ + ": the location gave no data");
            return false;
        }
        // The type is also handed back to Do, which bases its styling decision on it, even when an
        // importer does the reading.
        fileType = isLocation_ ? Veltrane::CURLParser(fileName_).GetExtension() : MoleculeIO::DetermineFileType(fileName_);
        return ReadOpenedFile(receiving, *file, fileType);
    } catch (CFileException& e) {
        char message[1024];
        e.GetErrorMessage(message, sizeof(message));
        SetErrorMessage(message);
        e.Delete();
        return false;
    }
}

bool CmdImport::ReadOpenedFile(ChemDoc* receiving, CFile& file, const CString& fileType)
{
    if (importer_) {
        CArchive archive(&file, CArchive::load, kArchiveBufferSize);
        const bool ok = GuardEndOfFile([&] { return importer_->ImportDocument(*receiving, archive, progressMonitor_); });
        if (!ok) SetErrorMessage(importer_->GetErrorMessage());
        return ok;
    }
    // With no type to go by, the reader gets the file itself and works the format out from the
    // content.
    if (fileType.IsEmpty()) {
        file.SeekToBegin();
        const bool ok = GuardEndOfFile([&] { return reader_.ImportMol(receiving, file, progressMonitor_); });
        if (!ok) SetErrorMessage(reader_.GetErrorMessage());
        return ok;
    }
    file.SeekToBegin();
    bool ok = false;
    {
        // The inner block closes the archive before the file is rewound. A loading archive reads
        // ahead and, on closing, seeks back over bytes it did not use; closing later would move
        // the position away from the start.
        CArchive archive(&file, CArchive::load, kArchiveBufferSize);
        ok = GuardEndOfFile([&] { return reader_.ImportMol(receiving, archive, fileType, progressMonitor_); });
    }
    if (ok) return true;
    // Saved before the second try can replace it, so the user is told why the format given by the
    // name failed.
    const CString typedMessage = reader_.GetErrorMessage();
    // The name may not tell the format: try again, recognising it from the content.
    file.SeekToBegin();
    if (GuardEndOfFile([&] { return reader_.ImportMol(receiving, file, progressMonitor_); })) return true;
    SetErrorMessage(typedMessage.IsEmpty() ? CString("Invalid file format") : typedMessage);
    return false;
}

// ---------------------------------------------------------------- after the read

void CmdImport::MoveInsertedObjects(TreeRoot* source, TreeRoot* root)
{
    // Each pass takes the first child away, by moving or deleting it, so the loop ends and the
    // children arrive in their old order.
    while (source->GetNumChildren() > 0) {
        TreeNode* child = source->GetChild(0);
        if (!child->SetParent(root)) {
            delete child;   // cannot be moved: it stays out of both documents
            continue;
        }
        child->Select(true);
        updateHint_ |= HintSelection;
    }
}

Object* CmdImport::ResolveInplaceObject() const
{
    return IsInPlace() ? Veltrane::GetOnlineZelObject(importer_->GetInplaceObject()) : nullptr;
}

void CmdImport::AnnounceNewObjects(TreeRoot* root, int firstNewMolecule, OrdCollection& created)
{
    if (IsInPlace()) {
        // The in-place object stands for all that was read into it. If it cannot be found, the
        // list stays empty and nothing is announced or styled.
        if (Object* object = ResolveInplaceObject()) created.Add(object);
    } else {
        OrdCollection molecules;
        Veltrane::CollectionTools::CollectMolecules(root, molecules);
        for (int i = firstNewMolecule; i < molecules.GetSize(); ++i) created.Add(molecules.GetAt(i));
    }
    for (Object* object : created) root->BroadcastChange(Veltrane::Molecule::classType, 2, object);
}

void CmdImport::StyleNewObjects(ChemDoc* doc, TreeRoot* root, const OrdCollection& created)
{
    if (Object* object = ResolveInplaceObject()) {
        auto* node = ModelCast<TreeNode>(object);
        // A selected target passes its selection on to its children. The loop runs over a copy of
        // the child list, so the list stays fixed while they are selected.
        if (node && node->IsSelected())
            for (TreeNode* child : std::vector<TreeNode*>(node->GetChildren())) child->Select(true);
    }
    if (!created.IsEmpty()) ApplyImportStyle(doc, created);
    // The check covers the whole tree, not just the new molecules; inserts skip it.
    if (!IsInsert() && Veltrane::ConformerHelper::CheckHasConvertedConformers(*root))
        Veltrane::ConformerHelper::ResetConformerAtomColors(*root);
}

void CmdImport::FitView(ChemDoc* doc)
{
    CmdFitView fit;
    fit.SetIgnoreSelection(ignoreSelection_);
    doc->ApplyCommand(fit);
    updateHint_ |= HintViewTransform;
}

// ---------------------------------------------------------------- animations and hierarchy

void CmdImport::ProcessAnimations(Object* root)
{
    if (!Importer::GetCreateAnimation() || !root) return;
    // An object loaded in place joins the marked animation nearest above it as one more frame. If
    // there is none, the general grouping below applies.
    if (Object* object = ResolveInplaceObject()) {
        if (Animation* animation = FindImportAnimation(object->GetParent())) {
            animation->InsertFrame(object);
            return;
        }
    }
    OrdCollection molecules;
    // For a load this is the live tree, so molecules already there count too: one present and one
    // read make two frames.
    for (Veltrane::Molecule* molecule : Descendants<Veltrane::Molecule>(ModelCast<TreeNode>(root))) molecules.Add(molecule);
    if (molecules.GetSize() < 2) return;
    OrdCollection kept;
    for (Object* molecule : molecules)
        if (!static_cast<TreeNode*>(molecule)->HasAncestor(Veltrane::ClassTypes::QueryOp)) kept.Add(molecule);
    // Counted again after dropping molecules under a query operation: of 3 molecules with 2 under
    // one, a single frame is left and no animation is made.
    if (kept.GetSize() < 2) return;
    auto* parent = ModelCast<TreeNode>(kept.FindCommonAncestor());
    if (!parent) parent = ModelCast<TreeNode>(root);
    if (!parent) return;
    // Reusing a marked animation here or higher up lets repeated imports extend it instead of
    // starting another.
    Animation* animation = FindImportAnimation(parent);
    if (!animation) {
        animation = new Animation(parent);
        animation->SetProperty(kImportAnimationMarker, kImportAnimationMarker, 0);
    }
    animation->AddFrameList(kept);
}

void CmdImport::ProcessHierarchy(Object* root) { ProcessHierarchy(root, nullptr); }

void CmdImport::ProcessHierarchy(Object* root, Importer* importer)
{
    auto* rootNode = ModelCast<TreeNode>(root);
    if (!rootNode) return;
    TreeNode* start = rootNode;
    if (importer && importer->HasInplaceObject()) {
        // A target that is not loaded, or lies outside this root, leaves the tree as it is.
        start = ModelCast<TreeNode>(Veltrane::GetOnlineZelObject(importer->GetInplaceObject()));
        if (!start || !start->HasAncestor(rootNode)) return;
    }
    // Nodes are gathered during the walk and opened after it, so that expanding does not disturb
    // the traversal.
    std::set<TreeNode*> toExpand;
    std::vector<TreeNode*> stack{start};
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        const bool chain = node->IsA(Veltrane::ClassTypes::Chain);
        if (chain || node->IsA(Veltrane::ClassTypes::Molecule)) AddAncestorsToExpand(node, root, toExpand);
        // A molecule is searched further because chains may lie below it; the walk does not go
        // below chains and queries.
        if (chain || node->IsA(Veltrane::ClassTypes::Query)) continue;
        // The child count and positions below are read from this cache, so it must be current
        // first.
        if (!node->IsChildrenCacheValid()) node->UpdateChildrenCache();
        // Pushed last to first, so the stack hands the children back in tree order. A hidden child
        // is left out with everything under it.
        for (int i = node->GetNumChildren() - 1; i >= 0; --i) {
            TreeNode* child = node->GetChild(i);
            if (child->IsVisible()) stack.push_back(child);
        }
    }
    for (TreeNode* node : toExpand) node->ExpandNode(false);
}

} // namespace Veltrane_Commands
