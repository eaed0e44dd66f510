/*
 * Plays a list of tree objects as frames and resets the atom colours of conformers. The base
 * animation stores references and matches them by object number; the objects themselves are
 * resolved against the tree root when needed, so a frame index counts the objects that resolve,
 * not the stored references. Showing a conformation frame activates it and then records its index,
 * from which the next step is taken.
 */
#include "platform/model/annotation/Animations.h"

#include <algorithm>

#include "platform/model/conformations/Conformation.h"
#include "platform/model/core/Iterators.h"
#include "platform/model/molecules/Molecule.h"
#include "platform/model/core/TreeRoot.h"

namespace Veltrane {

Animation::Animation(TreeNode* parent, const BaseCollection& frames) : TreeNode(parent) { AddFrameList(frames); }

bool Animation::IsFrame(const Object* object) const
{
    if (!object) return false;
    const uint32_t number = object->GetOID();
    return std::any_of(frames_.begin(), frames_.end(), [number](const OIV& ref) { return ref.GetObjectNumber() == number; });
}

bool Animation::InsertFrame(Object* frame)
{
    if (!frame || IsFrame(frame)) return false;
    frames_.Add(frame);
    return true;
}

int Animation::AddFrameList(const BaseCollection& frames)
{
    int added = 0;
    // The bool counts as 0 or 1, so nulls and duplicates add nothing: A, A, B on an empty
    // animation gives 2.
    for (int i = 0; i < frames.GetSize(); ++i) added += InsertFrame(frames.GetAt(i));
    return added;
}

int Animation::FindAndRemoveFrames(const OIDArray& handles)
{
    int removed = 0;
    // Runs backwards because a removal shifts only the later entries, which are already checked.
    for (int i = frames_.GetSize() - 1; i >= 0; --i) {
        const uint32_t number = frames_.GetAt(i).GetObjectNumber();
        if (std::find(handles.begin(), handles.end(), number) == handles.end()) continue;
        frames_.RemoveAt(i);
        ++removed;
    }
    return removed;
}

void Animation::GetFrames(OrdCollection& out) const { frames_.GetObjects(GetRoot(), out); }

int Animation::GetNumFrames() const
{
    OrdCollection frames;
    GetFrames(frames);
    return frames.GetSize();
}

ConformationAnimation::ConformationAnimation(TreeNode* parent, const BaseCollection& conformations) : Animation(parent)
{
    for (int i = 0, n = conformations.GetSize(); i < n; ++i)
        if (Object* o = conformations.GetAt(i); o && o->IsA(ClassTypes::ConformationBase)) InsertFrame(o);
}

ConformationAnimation::ConformationAnimation(TreeNode* parent, const Common::VectorInterface<Ostrel::ObjectId>& offlineIds)
    : Animation(parent)
{
    // These ids stay apart from the frame references, so ShowFrame and NextFrame do not count
    // them.
    for (int i = 0, n = offlineIds.GetSize(); i < n; ++i) offlineFrames_.push_back(offlineIds.GetAt(i));
}

bool ConformationAnimation::ShowFrame(int index)
{
    OrdCollection frames;
    GetFrames(frames);
    if (index < 0 || index >= frames.GetSize()) return false;
    auto* conformation = ModelCast<ConformationBase>(frames.GetAt(index));
    if (!conformation) return false;
    conformation->MakeActive();
    SetCurrentFrame(index);
    return true;
}

bool ConformationAnimation::NextFrame()
{
    const int n = GetNumFrames();
    // The test of n comes first, since a remainder by zero is undefined. With 3 frames, current 2
    // gives (2 + 1) % 3 = 0.
    return n > 0 && ShowFrame((GetCurrentFrame() + 1) % n);
}

bool ConformerHelper::CheckHasConvertedConformers(const Object& object)
{
    DescendentIterator it(&object, ClassTypes::Conformer);
    return it.GetNext() != nullptr;
}

void ConformerHelper::ResetConformerAtomColors(const Object& object)
{
    DescendentIterator conformers(&object, ClassTypes::Conformer);
    while (Object* conformer = conformers.GetNext()) {
        DescendentIterator atoms(conformer, ClassTypes::Atom);
        while (Object* atom = atoms.GetNext()) atom->SetDefaultColor();
    }
}

} // namespace Veltrane
