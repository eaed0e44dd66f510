/*
 * Runs the four cell builds through one shared routine, RunBuild, which differs between them only
 * in the builder name and an optional connected-components flag. A command hands over its
 * parameters and its given cell by reference; RunBuild picks the cells, fills a parameter record
 * made by each cell's builder, and builds. Failure texts are collected per cell and reported only
 * when no cell could be built. CmdCellTools works the other way round: it reads the build
 * information stored in a cell, turns it into parameters and executes the matching command on that
 * cell.
 */
#include "crystal/CmdCellBuild.h"

#include <memory>
#include <vector>

#include "crystal/detail/ResultText.h"
#include "framework/detail/CommandSupport.h"
#include "platform/model/core/Collections.h"
#include "platform/model/crystal/Crystal.h"

namespace Veltrane_Commands {

using Veltrane::Cell3d;

const char* CmdCellBuild::GetErrorMessageNoBuilder() { return "Could not retrieve default builder"; }
const char* CmdCellBuild::GetErrorMessageNoParameters() { return "Could not set parameters"; }
const char* CmdCellBuild::GetErrorMessageNoMap() { return "SymmetryMap must be enabled"; }

void CmdCellBuild::AddToErrorMessage(CString& message, const char* text)
{
    // The separator depends on the message alone, so a null text added to "A" still gives "A\r\n",
    // while the first text added to an empty message gets no leading break.
    if (!message.IsEmpty()) message += "\r\n";
    message += text ? text : "";
}

void CmdCellBuild::AddToErrorMessage(CString& message, const CString& text) { AddToErrorMessage(message, text.GetString()); }

namespace {

// The one Do of the four builds: the given cell when it lies in this document (cleared either
// way), else the applicable cells; each built with the named builder. One built cell is success.
bool RunBuild(Veltrane::Command& command, Veltrane::ChemDoc* doc, Cell3d*& given, const char* builderName,
              const CmdCellBuildParameters& params, const bool* useConnectedComponents)
{
    Veltrane::TreeRoot* root = detail::RootOf(doc);
    if (!root) {
        // `given` is the command's own cell_ member, so it is cleared here too: a raw pointer must
        // not survive into a later run, when the cell may be gone.
        given = nullptr;
        return false;
    }
    std::vector<Cell3d*> cells;
    if (given) {
        // A given cell from another document is not replaced by the applicable cells; the list
        // stays empty and the run fails below.
        if (given->HasAncestor(root)) cells.push_back(given);
        given = nullptr;
    } else {
        Veltrane::OrdCollection applicable;
        root->GetApplicableObjects(applicable, Cell3d::classType, false);
        for (int i = 0; i < applicable.GetSize(); ++i)
            if (auto* cell = detail::ModelCast<Cell3d>(applicable.GetAt(i))) cells.push_back(cell);
    }
    if (cells.empty()) {
        command.SetErrorMessage("No cell selected or available");
        return false;
    }
    // The cells are looked up again before each build: building one cell never deletes another,
    // but a handle costs nothing.
    std::vector<uint32_t> handles;
    for (Cell3d* cell : cells) handles.push_back(cell->GetOID());
    CString message;
    bool built = false;
    for (uint32_t handle : handles) {
        auto* cell = detail::ModelCast<Cell3d>(Veltrane::Base::GetObjectA(handle));
        // A handle that no longer leads to a cell is passed over without a failure text.
        if (!cell) continue;
        // The builder and its record are owned here and released at the end of each turn, also on
        // the `continue` paths.
        std::unique_ptr<Veltrane::CellBuilder> builder(cell->GetCellBuilder(builderName));
        if (!builder) {
            CmdCellBuild::AddToErrorMessage(message, CmdCellBuild::GetErrorMessageNoBuilder());
            continue;
        }
        std::unique_ptr<Veltrane::CellBuildParameters> record(builder->CreateParameters());
        if (!record) {
            CmdCellBuild::AddToErrorMessage(message, CmdCellBuild::GetErrorMessageNoParameters());
            continue;
        }
        // The options go into the record the builder itself created, so its type suits that
        // builder; fields not set here keep the values CreateParameters gave them.
        params.GetComputeBonds(record->computeBonds);
        params.GetCutoff(record->cutoff);
        params.GetLatticeOffsets(record->minX, record->minY, record->minZ, record->maxX, record->maxY, record->maxZ);
        // The pointer is null for builds without this option. The cast keeps the flag away from
        // records of another type, which are used as they are.
        if (useConnectedComponents)
            if (auto* defaults = dynamic_cast<Veltrane::DefaultCellBuildParameters*>(record.get()))
                defaults->useConnectedComponents = *useConnectedComponents;
        builder->SetParameters(record.get());
        record.reset();
        if (builder->Build()) built = true;
        else CmdCellBuild::AddToErrorMessage(message, builder->GetErrorText());
    }
    // With three cells of which two fail, the run still succeeds and the two collected texts are
    // dropped; they reach the user only when nothing was built.
    if (!built) {
        command.SetErrorMessage(message);
        return false;
    }
    return true;
}

// Shared by the asymmetric unit, default and one-cell builds. One or several applicable cells will
// do, because RunBuild handles each in turn.
bool AnyApplicableCell(const Veltrane::ChemDoc* doc)
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeApplicable(Cell3d::classType, 1, 0x7FFFFFFF, 0);
}

} // namespace

CmdCellBuildAsymmetricUnit* CmdCellBuildAsymmetricUnit::Create(const char* text)
{
    // The caller receives a newly allocated command. A text that does not start with an integer
    // leaves the parameters at their defaults.
    return new CmdCellBuildAsymmetricUnit(CmdCellBuildParameters(text));
}
bool CmdCellBuildAsymmetricUnit::Do(Veltrane::ChemDoc* doc) { return RunBuild(*this, doc, cell_, "Asymmetric", params_, nullptr); }
bool CmdCellBuildAsymmetricUnit::IsSuitable(const Veltrane::ChemDoc* doc) const { return AnyApplicableCell(doc); }
CString CmdCellBuildAsymmetricUnit::GetResultString(const char* separator) const
{
    return detail::ResultText(GetName(), {}, separator);
}

CmdCellBuildDefault* CmdCellBuildDefault::Create(const char* text)
{
    return new CmdCellBuildDefault(CmdCellBuildParameters(text));
}
bool CmdCellBuildDefault::Do(Veltrane::ChemDoc* doc)
{
    // The only build that passes the flag; RunBuild reads it through the pointer during this call.
    return RunBuild(*this, doc, cell_, "Default", params_, &useConnectedComponents_);
}
bool CmdCellBuildDefault::IsSuitable(const Veltrane::ChemDoc* doc) const { return AnyApplicableCell(doc); }
CString CmdCellBuildDefault::GetResultString(const char* separator) const
{
    return detail::ResultText(GetName(), {}, separator);
}

CmdCellBuildOneCell* CmdCellBuildOneCell::Create(const char* text)
{
    return new CmdCellBuildOneCell(CmdCellBuildParameters(text));
}
bool CmdCellBuildOneCell::Do(Veltrane::ChemDoc* doc) { return RunBuild(*this, doc, cell_, "OneCell", params_, nullptr); }
bool CmdCellBuildOneCell::IsSuitable(const Veltrane::ChemDoc* doc) const { return AnyApplicableCell(doc); }
CString CmdCellBuildOneCell::GetResultString(const char* separator) const
{
    int minX, minY, minZ, maxX, maxY, maxZ;
    // The range comes from the parameters, not from a built cell, so it can be shown before a run
    // too: the text "2 3 4" gives X = [0,2] Y = [0,3] Z = [0,4].
    params_.GetLatticeOffsets(minX, minY, minZ, maxX, maxY, maxZ);
    CString line;
    line.Format("Lattice Point Range : X = [%d,%d] Y = [%d,%d] Z = [%d,%d]", minX, maxX, minY, maxY, minZ, maxZ);
    return detail::ResultText(GetName(), {line}, separator);
}

CmdCellBuildOriginal* CmdCellBuildOriginal::Create(const char* text)
{
    return new CmdCellBuildOriginal(CmdCellBuildParameters(text));
}
bool CmdCellBuildOriginal::Do(Veltrane::ChemDoc* doc) { return RunBuild(*this, doc, cell_, "Original", params_, nullptr); }
bool CmdCellBuildOriginal::IsSuitable(const Veltrane::ChemDoc* doc) const
{
    const Veltrane::TreeRoot* root = detail::RootOf(doc);
    return root && root->CheckTypeExists(Cell3d::classType, 1, 0x7FFFFFFF, 0);
}
CString CmdCellBuildOriginal::GetResultString(const char* separator) const
{
    return detail::ResultText(GetName(), {}, separator);
}

namespace CmdCellTools {

bool CellBuild(Cell3d* cell, Veltrane::ChemDoc* doc)
{
    if (!cell) return false;
    const Cell3d::BuildInfo info = cell->GetBuildInfo();
    const Veltrane::LatticeOffset& tile = info.GetTile();
    CmdCellBuildParameters params;
    // The tile entries become the upper bounds over a lower bound of 0: a tile of 2, 1, 3 gives X
    // 0 to 2, Y 0 to 1 and Z 0 to 3.
    params.SetParameters(0, 0, 0, tile.GetAt(0), tile.GetAt(1), tile.GetAt(2), info.GetTolerance(),
                         info.GetComputeBonds());
    switch (info.GetMode()) {
    case Cell3d::BuildPositions: {
        CmdCellBuildAsymmetricUnit command(params);
        // The cell must be set before Execute, since a command without a given cell turns to the
        // applicable cells of the document. The same holds for the other modes.
        command.SetCell(cell);
        return command.Execute(doc);
    }
    case Cell3d::BuildDefault: {
        CmdCellBuildDefault command(params);
        // The flag is set outright; it is not taken from the stored build information.
        command.SetUseConnectedComponents(true);
        command.SetCell(cell);
        return command.Execute(doc);
    }
    case Cell3d::BuildOneCell: {
        CmdCellBuildOneCell command(params);
        command.SetCell(cell);
        return command.Execute(doc);
    }
    case Cell3d::BuildOriginal: {
        CmdCellBuildOriginal command(params);
        command.SetCell(cell);
        return command.Execute(doc);
    }
    default: return false;
    }
}

bool CellUnbuild(Cell3d* cell, Veltrane::ChemDoc* doc)
{
    if (!cell) return false;
    CmdCellBuildParameters params;
    // Only the tolerance is carried over from the cell. Its stored mode and tile are ignored, the
    // range is the default (0,0,0) to (1,1,1), and bond computation is off.
    params.SetParameters(0, 0, 0, 1, 1, 1, cell->GetBuildInfo().GetTolerance(), false);
    CmdCellBuildAsymmetricUnit command(params);
    command.SetCell(cell);
    return command.Execute(doc);
}

} // namespace CmdCellTools

} // namespace Veltrane_Commands
