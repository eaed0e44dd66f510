#pragma once
// The cell builds: the asymmetric unit, the default, one-cell and original builds, each through
// the cell builder of its name; the failure texts they share; and CmdCellTools, which rebuilds a
// cell from the build information stored in it.
#include "crystal/CmdCellBuildParameters.h"
#include "platform/model/core/Command.h"

namespace Veltrane {
class Cell3d;
} // namespace Veltrane

namespace Veltrane_Commands {

// The failure texts of the builds and the joining of several into one message.
class CmdCellBuild {
public:
    static const char* GetErrorMessageNoBuilder();
    static const char* GetErrorMessageNoParameters();
    static const char* GetErrorMessageNoMap();
    // Appends the text, after "\r\n" when the message is not empty.
    static void AddToErrorMessage(CString& message, const char* text);
    static void AddToErrorMessage(CString& message, const CString& text);
};

// One build command: `params` is copied; the cell given with SetCell serves the next run only.
class CmdCellBuildAsymmetricUnit : public Veltrane::Command {
public:
    explicit CmdCellBuildAsymmetricUnit(const CmdCellBuildParameters& params) : params_(params) {}
    CmdCellBuildAsymmetricUnit(const CmdCellBuildAsymmetricUnit& other) : Command(other), params_(other.params_) {}
    CmdCellBuildAsymmetricUnit& operator=(const CmdCellBuildAsymmetricUnit&) = default;
    ~CmdCellBuildAsymmetricUnit() override = default;

    static CmdCellBuildAsymmetricUnit* Create(const char* text);
    void SetCell(Veltrane::Cell3d* cell) { cell_ = cell; }
    const CmdCellBuildParameters& GetParameters() const { return params_; }

    Command* Copy() const override { return new CmdCellBuildAsymmetricUnit(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Build Asymmetric Unit"; }
    UpdateHint GetUpdateHint() const override { return HintAll; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    CString GetResultString(const char* separator) const override;

private:
    CmdCellBuildParameters params_;
    Veltrane::Cell3d* cell_ = nullptr;
};

class CmdCellBuildDefault : public Veltrane::Command {
public:
    explicit CmdCellBuildDefault(const CmdCellBuildParameters& params) : params_(params) {}
    CmdCellBuildDefault(const CmdCellBuildDefault& other)
        : Command(other), params_(other.params_), useConnectedComponents_(other.useConnectedComponents_)
    {
    }
    CmdCellBuildDefault& operator=(const CmdCellBuildDefault&) = default;
    ~CmdCellBuildDefault() override = default;

    static CmdCellBuildDefault* Create(const char* text);
    void SetCell(Veltrane::Cell3d* cell) { cell_ = cell; }
    void SetUseConnectedComponents(bool on) { useConnectedComponents_ = on; }
    bool GetUseConnectedComponents() const { return useConnectedComponents_; }
    const CmdCellBuildParameters& GetParameters() const { return params_; }

    Command* Copy() const override { return new CmdCellBuildDefault(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Build Default"; }
    UpdateHint GetUpdateHint() const override { return HintAll; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    CString GetResultString(const char* separator) const override;

private:
    CmdCellBuildParameters params_;
    bool useConnectedComponents_ = true;
    Veltrane::Cell3d* cell_ = nullptr;
};

class CmdCellBuildOneCell : public Veltrane::Command {
public:
    explicit CmdCellBuildOneCell(const CmdCellBuildParameters& params) : params_(params) {}
    CmdCellBuildOneCell(const CmdCellBuildOneCell& other) : Command(other), params_(other.params_) {}
    CmdCellBuildOneCell& operator=(const CmdCellBuildOneCell&) = default;
    ~CmdCellBuildOneCell() override = default;

    static CmdCellBuildOneCell* Create(const char* text);
    void SetCell(Veltrane::Cell3d* cell) { cell_ = cell; }
    const CmdCellBuildParameters& GetParameters() const { return params_; }

    Command* Copy() const override { return new CmdCellBuildOneCell(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Build One Cell"; }
    UpdateHint GetUpdateHint() const override { return HintAll; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    // One line: "Lattice Point Range : X = [minX,maxX] Y = [minY,maxY] Z = [minZ,maxZ]".
    CString GetResultString(const char* separator) const override;

private:
    CmdCellBuildParameters params_;
    Veltrane::Cell3d* cell_ = nullptr;
};

class CmdCellBuildOriginal : public Veltrane::Command {
public:
    explicit CmdCellBuildOriginal(const CmdCellBuildParameters& params) : params_(params) {}
    CmdCellBuildOriginal(const CmdCellBuildOriginal& other) : Command(other), params_(other.params_) {}
    CmdCellBuildOriginal& operator=(const CmdCellBuildOriginal&) = default;
    ~CmdCellBuildOriginal() override = default;

    static CmdCellBuildOriginal* Create(const char* text);
    void SetCell(Veltrane::Cell3d* cell) { cell_ = cell; }
    const CmdCellBuildParameters& GetParameters() const { return params_; }

    Command* Copy() const override { return new CmdCellBuildOriginal(*this); }
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override { return "Cell Build Original"; }
    UpdateHint GetUpdateHint() const override { return HintAll; }
    HowBadly WantsCheckpoint() const override { return CheckpointWanted; }
    bool DisplayWaitCursor(Veltrane::ChemDoc*) override { return true; }
    // At least one cell in the document, applicable or not.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    CString GetResultString(const char* separator) const override;

private:
    CmdCellBuildParameters params_;
    Veltrane::Cell3d* cell_ = nullptr;
};

namespace CmdCellTools {
// Rebuilds the cell in its stored mode over the range (0,0,0) to its stored tile, with its
// stored tolerance and compute-bonds flag; false for a null cell or a mode without a build.
bool CellBuild(Veltrane::Cell3d* cell, Veltrane::ChemDoc* doc);
// Resets the cell to its asymmetric unit.
bool CellUnbuild(Veltrane::Cell3d* cell, Veltrane::ChemDoc* doc);
} // namespace CmdCellTools

} // namespace Veltrane_Commands
