#pragma once
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

// An animation: a tree node whose frames are other objects of the tree (molecules, as a rule),
// played one after the other. Frames are kept as references, so a deleted frame drops out;
// an object is a frame at most once.
class Animation : public TreeNode {
    VELTRANE_MODEL_CLASS(Animation)
public:
    explicit Animation(TreeNode* parent = nullptr) : TreeNode(parent) {}
    Animation(TreeNode* parent, const BaseCollection& frames);

    // Adds the object as the last frame; false (nothing changes) when it is null or already
    // a frame.
    bool InsertFrame(Object* frame);
    // Adds the members, in order, that are not yet frames; returns how many were added.
    int AddFrameList(const BaseCollection& frames);
    // Removes the frames with these handles; returns how many were removed.
    int FindAndRemoveFrames(const OIDArray& handles);
    bool IsFrame(const Object* object) const;
    // The live frames in order.
    void GetFrames(OrdCollection& out) const;
    int GetNumFrames() const;

    int GetCurrentFrame() const { return currentFrame_; }
    void SetCurrentFrame(int index) { currentFrame_ = index; }

private:
    OIV::Array frames_;
    int currentFrame_ = 0;
};

// Conformer queries that import needs. A converted conformer is a Conformer object in the
// tree (made from a conformation); while it is there, atom colours follow its own scheme.
class ConformerHelper {
public:
    // Whether a Conformer lies below the object.
    static bool CheckHasConvertedConformers(const Object& object);
    // Gives every atom below each Conformer under the object its default colour again.
    static void ResetConformerAtomColors(const Object& object);
};

} // namespace Veltrane
