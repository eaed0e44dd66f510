/*
 * Declares the interface through which a document operation is run, described, merged, reverted
 * and stored. A concrete class has to supply Copy, Do and GetName; the other operations have
 * defaults. The only state held here is an error text, which the defaulted copy operations carry
 * along with the command.
 */
#pragma once
#include <iosfwd>

#include "platform/mfc/CString.h"
#include "platform/mfc/Object.h"

namespace Veltrane {

class ChemDoc;

// The base of every command. The virtual operations stand in this slot order, which hosts,
// macros and decorators rely on.
class Command : public CObject {
public:
    typedef unsigned int UpdateHint;
    // The fixed unsigned underlying type lets the top bit, 0x80000000, be a flag and lets hints be
    // combined with bitwise or.
    enum : UpdateHint {
        HintNone = 0,
        HintContent = 0x1,
        HintViewTransform = 0x2,
        HintViewOptions = 0x4,
        HintSelection = 0x8,
        HintElementRadius = 0x10,
        HintTreeStructure = 0x20,
        HintVisibility = 0x80,
        HintNodeExpansion = 0x100,
        HintDisplayLock = 0x200,
        HintProperties = 0x400,
        HintColors = 0x800,
        HintTableLayout = 0x1000,
        HintTableSelection = 0x4000,
        HintCoordinates = 0x800000,
        HintOfflineObjects = 0x1000000,
        HintObjectsLoaded = 0x40000000,
        HintInstantiation = 0x80000000,
        // Covers bits 0 to 22 only. HintCoordinates is bit 23, so HintAll & HintCoordinates is 0;
        // that hint and the three above it must be or-ed in explicitly, even by a command that
        // otherwise asks for everything.
        HintAll = 0x7FFFFF,
    };

    // The checkpoint wish: 2 asks the host for a document checkpoint.
    enum HowBadly { NoCheckpoint = 0, CheckpointIfCostly = 1, CheckpointWanted = 2, CheckpointInteractive = 3 };

    Command() = default;
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

    const CRuntimeClass* GetRuntimeClass() const override;
    ~Command() override;
    void Serialize(CArchive&) override;
    void AssertValid() const override;
    void Dump(CDumpContext&) const override;
    virtual bool CanMerge(const Command* other) const;
    virtual bool DisplayWaitCursor(ChemDoc* doc);
    virtual bool Execute(ChemDoc* doc);
    virtual CString GetErrorMessage() const;
    virtual CString GetErrorString(const char* separator) const;
    virtual CString GetResultString(const char* separator) const;
    virtual UpdateHint GetUpdateHint() const;
    virtual bool HasCheckpoint() const;
    virtual bool IsPrivate() const;
    virtual bool IsReversible() const;
    virtual bool IsSuitable(const ChemDoc* doc) const;
    virtual bool IsUndoable() const;
    virtual bool Merge(const Command* other);
    virtual bool Revert(ChemDoc* doc);
    virtual void SetErrorMessage(const CString& message);
    virtual HowBadly WantsCheckpoint() const;
    virtual bool CheckSerialNumber(const Command& other) const;
    virtual int CompareSerialNumber(const Command& other) const;
    virtual Command* Copy() const = 0;
    virtual bool Do(ChemDoc* doc) = 0;
    virtual const Command* GetCommand() const;
    virtual CString GetName() const = 0;
    virtual bool IsSerializable() const;
    virtual bool Write(std::ostream& out) const;
    virtual bool Read(std::istream& in);

    static const CRuntimeClass classCommand;

private:
    // Written by SetErrorMessage and read by GetErrorMessage. Nothing in this class clears it, so
    // a message stays until it is replaced.
    CString errorMessage_;
};

} // namespace Veltrane
