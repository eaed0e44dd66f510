#pragma once
#include "platform/common/Vector.h"
#include "platform/database/ObjectId.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/OIV.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

class Bond;
class Conformation;
class Conformer;
class ConformerModel;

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

// An animation over stored conformations: each frame is a conformation (or the id of an offline
// one); showing a frame makes its conformation active, which moves the molecule's atoms.
class ConformationAnimation : public Animation {
    VELTRANE_MODEL_CLASS(ConformationAnimation)
public:
    // Frames from the conformations among the members, in order.
    ConformationAnimation(TreeNode* parent, const BaseCollection& conformations);
    // Frames from offline conformation ids, kept as ids (they are shown once loaded).
    ConformationAnimation(TreeNode* parent, const Common::VectorInterface<Ostrel::ObjectId>& offlineIds);

    const std::vector<Ostrel::ObjectId>& GetOfflineFrames() const { return offlineFrames_; }
    void SetOfflineFrames(std::vector<Ostrel::ObjectId> ids) { offlineFrames_ = std::move(ids); }
    // Shows frame `index` (0-based) of the loaded frames: its conformation becomes active and
    // the frame current. False when there is no such frame.
    bool ShowFrame(int index);
    bool ActivateFirstFrame() { return ShowFrame(0); }
    // Shows the frame after the current one, back to the first after the last.
    bool NextFrame();

private:
    std::vector<Ostrel::ObjectId> offlineFrames_;
};

// Conformer queries that import needs. A converted conformer is a Conformer object in the
// tree (made from a conformation); while it is there, atom colours follow its own scheme.
class ConformerHelper {
public:
    // Whether a Conformer lies below the object.
    static bool CheckHasConvertedConformers(const Object& object);
    // Gives every atom below each Conformer under the object its default colour again.
    static void ResetConformerAtomColors(const Object& object);

    // Conformer models (Conformer.cpp). The conformation's coordinates become a new conformer
    // of its molecule's whole-molecule conformer model (made when missing), made active when
    // `makeActive` is set; the conformation stays. False without a molecule.
    bool ConvertConformationModel(Conformation* conformation, bool makeActive);
    // The active conformer of the model that holds the bond or one of its atoms.
    bool FindFragmentConformer(const Bond* bond, Conformer*& conformer) const;
    ConformerModel* GetConformerModel(const Conformer* conformer) const;
    // The atoms and bonds of the bonded fragment that holds the bond; false for a lone bond end.
    bool GetConformerFragment(const Bond* bond, SetCollection& atoms, SetCollection& bonds) const;
};

} // namespace Veltrane
