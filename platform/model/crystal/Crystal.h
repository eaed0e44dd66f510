#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/model/core/Object.h"

namespace Veltrane {

// Keeps the symmetry copies of a cell's contents in step with their originals. Edits that join
// atoms inside a cell bracket their change with DisableEvents, then MarkDirty and EnableEvents.
class SymmetryMap {
public:
    // Events nest: they are enabled again once every DisableEvents has had its EnableEvents.
    void DisableEvents() { ++disabledCount_; }
    void EnableEvents() { if (disabledCount_ > 0) --disabledCount_; }
    bool AreEventsEnabled() const { return disabledCount_ == 0; }
    // Marks the map out of date; with `updateNow` it is brought up to date at once.
    void MarkDirty(bool updateNow);
    bool IsDirty() const { return dirty_; }
    void Update() { dirty_ = false; ++updates_; }
    int GetNumUpdates() const { return updates_; }

private:
    int disabledCount_ = 0;
    int updates_ = 0;
    bool dirty_ = false;
};

// A crystal cell (the crystal-cell work adds the lattice and the space group).
class Cell : public TreeNode {
    VELTRANE_MODEL_CLASS(Cell)
public:
    explicit Cell(TreeNode* parent = nullptr) : TreeNode(parent) {}
};

class Cell3d : public Cell {
    VELTRANE_MODEL_CLASS(Cell3d)
public:
    explicit Cell3d(TreeNode* parent = nullptr) : Cell(parent) {}

    // The map exists once it has been enabled the first time; disabling keeps it.
    SymmetryMap* GetSymmetryMap() const { return symmetryMap_.get(); }
    void EnableSymmetryMap(bool on);
    bool IsSymmetryMapEnabled() const { return symmetryMapEnabled_; }

    // Whether an object of the cell is a periodic image (a copy at another lattice point) or a
    // symmetry copy of the asymmetric unit, as the cell's builder marked it.
    bool IsPeriodic(const Object* object) const { return (ImageKind(object) & ImagePeriodic) != 0; }
    bool IsSymmetric(const Object* object) const { return (ImageKind(object) & ImageSymmetric) != 0; }
    enum ImageKinds : uint8_t { ImageNone = 0, ImagePeriodic = 0x1, ImageSymmetric = 0x2 };
    void MarkImage(const Object* object, uint8_t kinds);

private:
    uint8_t ImageKind(const Object* object) const;
    std::unique_ptr<SymmetryMap> symmetryMap_;
    std::unordered_map<uint32_t, uint8_t> images_;   // object number -> ImageKinds
    bool symmetryMapEnabled_ = false;
};

} // namespace Veltrane
