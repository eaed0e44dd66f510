#pragma once
#include "monitors/CmdMonitor.h"

namespace Veltrane {
class Object;
class ProteinTetherMonitor;
} // namespace Veltrane

namespace Veltrane_Commands {

// Tethers over the selection. With exactly one tether of the command's kind selected, the
// selected atoms join it (and it is labelled again by the number of tethers in the document);
// otherwise a new tether is made over the selection, under the selection's common ancestor,
// with its lines on when any tether of its kind shows lines.

// The general tether (TupleMonitor), labelled "Tether N".
class CmdTupleMonitor : public CmdMonitor {
public:
    CmdTupleMonitor();
    explicit CmdTupleMonitor(const Common::Color& color);
    // Capture the selection of `doc` at once (when not null).
    explicit CmdTupleMonitor(const Veltrane::ChemDoc* doc);
    CmdTupleMonitor(const Veltrane::ChemDoc* doc, const Common::Color& color);
    ~CmdTupleMonitor() override;
    CmdTupleMonitor& operator=(const CmdTupleMonitor& other);

    // The text is ignored.
    static CmdTupleMonitor* Create(const char* text);

    // Not more selected atoms than molecules, no symmetry or periodic image of a crystal cell
    // selected, and either a tether the model can make from the selection or one selected
    // tether whose molecules and those of the other selected objects are all distinct.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    // "&Create Tether", or "Add &Objects to Tether" while a tether is selected.
    virtual CString GetMenuName(const Veltrane::ChemDoc* doc) const;

protected:
    CmdTupleMonitor(const CmdTupleMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
    // Whether any tether of this kind under `object` shows its lines.
    bool ShouldShowLines(const Veltrane::Object* object) const;
};

// The protein tether (ProteinTetherMonitor), labelled "Protein Tether N"; a new one stays only
// when its residue ranges are found and are all amino acids with a C-alpha atom.
class CmdProteinTetherMonitor : public CmdMonitor {
public:
    CmdProteinTetherMonitor();
    explicit CmdProteinTetherMonitor(const Common::Color& color);
    explicit CmdProteinTetherMonitor(const Veltrane::ChemDoc* doc);
    CmdProteinTetherMonitor(const Veltrane::ChemDoc* doc, const Common::Color& color);
    ~CmdProteinTetherMonitor() override;
    CmdProteinTetherMonitor& operator=(const CmdProteinTetherMonitor& other);

    // The text is ignored.
    static CmdProteinTetherMonitor* Create(const char* text);

    // The model can make a protein tether from the selection.
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    Veltrane::Command* Copy() const override;
    CString GetName() const override;
    virtual CString GetMenuName(const Veltrane::ChemDoc* doc) const;

protected:
    CmdProteinTetherMonitor(const CmdProteinTetherMonitor& other);
    Veltrane::Monitor* CreateMonitor(Veltrane::ChemDoc& doc, Veltrane::OrdCollection& objects) override;
    bool ShouldShowLines(const Veltrane::Object* object) const;
    // Residue ranges between every pair of molecules under `parent`: true when some were found
    // and every residue in them is an amino acid with a C-alpha atom.
    bool ValidMonitor(Veltrane::Object* parent, Veltrane::ProteinTetherMonitor* tether) const;
};

} // namespace Veltrane_Commands
