#pragma once
#include <vector>

#include "platform/geometry/Point3d.h"
#include "platform/model/core/Collections.h"
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane_Commands {

// Lays every molecule of the document out on a grid in the x-y plane, one tile each, and fits
// the view onto the grid. The grid is the smallest one near the wanted ratio of columns to rows
// that holds every molecule.
class CmdTileMolecules : public Veltrane::Command {
public:
    // One molecule's place on the grid.
    struct Tile {
        Veltrane::OIV molecule;
        double sizeX = 0.0, sizeY = 0.0, sizeZ = 0.0;
        int row = 0, column = 0;
        int rows = 0, columns = 0;
    };

    CmdTileMolecules() = default;
    explicit CmdTileMolecules(double aspectRatio) : aspectRatio_(aspectRatio) {}
    CmdTileMolecules(const CmdTileMolecules& other);
    ~CmdTileMolecules() override;
    CmdTileMolecules& operator=(const CmdTileMolecules& other);

    // Ignores its text.
    static CmdTileMolecules* Create(const char* text);

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    // The grid for `count` molecules at `aspectRatio` (columns, rows), as a run would lay it.
    static std::pair<int, int> GridFor(int count, double aspectRatio);

    UpdateHint GetUpdateHint() const override;
    // A molecule and no crystal cell.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;

private:
    void SetMols(const Veltrane::OrdCollection& molecules);
    void RemoveMols();
    void CalculateTileSize(Veltrane::ChemDoc* doc, Geometry::Point3d& size);
    void CalculateTileLayout();
    void DiggingForTiles(long columns, long rows);
    // The grid for n places (CalculateTileLayout lays out the tiles).
    void LayOut(long n);
    // Moves the tile's molecule from `centre` (its centre of geometry) onto its place.
    bool PlaceTile(const Veltrane::TreeRoot* root, const Tile& tile, const Geometry::Point3d& centre) const;

    std::vector<Tile*> tiles_;
    int columns_ = 0;
    int rows_ = 0;
    int best_ = 0;
    double aspectRatio_ = 1.0;
    long count_ = 0;   // places the layout search must hold
    std::vector<Geometry::Point3d> centres_;   // of the tiles' molecules, measured with their extents
};

// Moves every visible molecule onto the centre of the first visible one (taking molecules out
// of their crystal cells first) and fits the view.
class CmdUntileMolecules : public Veltrane::Command {
public:
    CmdUntileMolecules() = default;
    CmdUntileMolecules(const CmdUntileMolecules&) = default;
    ~CmdUntileMolecules() override;
    CmdUntileMolecules& operator=(const CmdUntileMolecules& other);

    // Ignores its text.
    static CmdUntileMolecules* Create(const char* text);

    UpdateHint GetUpdateHint() const override;
    // At least two visible molecules.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    // Whether a molecule was moved.
    bool Do(Veltrane::ChemDoc* doc) override;
    CString GetName() const override;
};

} // namespace Veltrane_Commands
