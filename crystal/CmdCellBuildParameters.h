#pragma once
// The lattice range and options of a cell build, with their text grammar.
namespace Veltrane_Commands {

class CmdCellBuildParameters {
public:
    CmdCellBuildParameters() = default;
    // The defaults, then Parse of the text.
    explicit CmdCellBuildParameters(const char* text) { Parse(text); }

    void SetParameters(int minX, int minY, int minZ, int maxX, int maxY, int maxZ, double cutoff, bool computeBonds);
    void GetLatticeOffsets(int& minX, int& minY, int& minZ, int& maxX, int& maxY, int& maxZ) const;
    void GetCutoff(double& cutoff) const { cutoff = cutoff_; }
    void GetComputeBonds(bool& computeBonds) const { computeBonds = computeBonds_; }

    // "NX [NY [NZ [CUTOFF [BONDS]]]]": the range (0,0,0) to (NX,NY,NZ). A text whose first word
    // is no integer changes nothing; otherwise reading stops at the first word that does not
    // convert and every field not reached takes its default. Values are not range-checked.
    void Parse(const char* text);

private:
    int minX_ = 0, minY_ = 0, minZ_ = 0;
    int maxX_ = 1, maxY_ = 1, maxZ_ = 1;
    double cutoff_ = 0.001;
    bool computeBonds_ = false;
};

} // namespace Veltrane_Commands
