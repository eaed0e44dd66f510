#pragma once
// Extends the selection from selected atoms inside cells to their symmetry copies: "old" the
// copies of each selected atom, "equivalent" the copies of each one's symmetry parent.
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

class CmdSelectBySymmetry : public Veltrane::Command {
public:
    enum SelectionType { TypeNone = 0, TypeUnknown = 1, TypeOld = 2, TypeEquivalent = 3 };

    explicit CmdSelectBySymmetry(SelectionType type) : selectionType_(type) {}
    CmdSelectBySymmetry(const CmdSelectBySymmetry&) = default;
    CmdSelectBySymmetry& operator=(const CmdSelectBySymmetry&) = default;
    ~CmdSelectBySymmetry() override = default;

    // The first word: "old", "equivalent" (any case), another word (reported when run), none.
    static CmdSelectBySymmetry* Create(const char* text);
    SelectionType GetSelectionType() const { return selectionType_; }

    Command* Copy() const override { return new CmdSelectBySymmetry(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Select By Symmetry"; }
    UpdateHint GetUpdateHint() const override { return HintSelection; }
    HowBadly WantsCheckpoint() const override { return NoCheckpoint; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    CString GetResultString(const char* separator) const override;

private:
    SelectionType selectionType_;
};

} // namespace Veltrane_Commands
