/*
 * Holds one of three grouping operations together with a count and two switches, all private and
 * without setters, so apart from whole-object assignment they stay as constructed. The copy
 * operations are member-wise, so a copied command carries the same operation and settings.
 */
#pragma once
// Creates, removes or steps through the ligand groups of a molecule.
#include <cstdint>

#include "platform/mfc/Object.h"
#include "platform/model/core/Command.h"

namespace Veltrane_Commands {

class CmdCreateLigandGroups : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdCreateLigandGroups)
public:
    enum GroupingType : int32_t { CreateGroups = 0, RemoveGroups = 1, SelectNextGroup = 2 };

    explicit CmdCreateLigandGroups(GroupingType operation);
    CmdCreateLigandGroups(GroupingType operation, unsigned count, bool first, bool second);
    CmdCreateLigandGroups(const CmdCreateLigandGroups& other) = default;
    CmdCreateLigandGroups& operator=(const CmdCreateLigandGroups& other) = default;
    ~CmdCreateLigandGroups() override;

    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;

    GroupingType GetOperation() const { return operation_; }
    unsigned GetCount() const { return count_; }

private:
    GroupingType operation_;
    // This default and the two below apply whenever a constructor leaves the field out of its
    // initialiser list; operation_ has no default, so each constructor has to set it.
    unsigned count_ = 200;
    bool first_ = true;
    bool second_ = true;
};

} // namespace Veltrane_Commands
