#pragma once
// Conformer commands: new conformer models, conformer copies, applying a conformer, converting
// conformations to conformers, and conformer updates after a chemistry change.
#include "platform/model/core/Command.h"
#include "platform/model/core/OIV.h"

namespace Veltrane {
class BaseCollection;
class Conformation;
class Conformer;
class TreeRoot;
} // namespace Veltrane

namespace Veltrane_Commands {

// Builds a conformer model from atoms and bonds (the saved objects, else the applicable ones)
// and gives it its first conformer.
class CmdCreateNewConformer : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdCreateNewConformer)
public:
    CmdCreateNewConformer() = default;
    explicit CmdCreateNewConformer(const Veltrane::OIV::Array& objects) : saved_(objects) {}
    CmdCreateNewConformer(const CmdCreateNewConformer&) = default;
    CmdCreateNewConformer& operator=(const CmdCreateNewConformer&) = default;
    ~CmdCreateNewConformer() override;

    // Returns null: the command is made with its objects.
    static Veltrane::Command* Create(const char* text);

    Veltrane::Command* Copy() const override { return new CmdCreateNewConformer(*this); }
    CString GetName() const override { return "Create New Conformer"; }
    UpdateHint GetUpdateHint() const override { return HintContent; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

    // Adds the atoms and bonds of a list of more than one object; true when both collections
    // then hold something. The saved objects, and the applicable objects.
    virtual bool GetSavedObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& atoms,
                                 Veltrane::BaseCollection& bonds);
    virtual bool GetSelectedObjects(const Veltrane::TreeRoot* root, Veltrane::BaseCollection& atoms,
                                    Veltrane::BaseCollection& bonds);

private:
    Veltrane::OIV::Array saved_;
};

// Copies the target conformer (the stored one, else the only applicable one) beside itself.
class CmdCreateConformerCopy : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdCreateConformerCopy)
public:
    CmdCreateConformerCopy() = default;
    explicit CmdCreateConformerCopy(const Veltrane::Conformer& conformer);
    explicit CmdCreateConformerCopy(const Veltrane::OIV& conformer) : conformer_(conformer) {}
    CmdCreateConformerCopy(const CmdCreateConformerCopy&) = default;
    CmdCreateConformerCopy& operator=(const CmdCreateConformerCopy&) = default;
    ~CmdCreateConformerCopy() override;

    // Returns null: the command is made with its conformer.
    static Veltrane::Command* Create(const char* text);

    Veltrane::Command* Copy() const override { return new CmdCreateConformerCopy(*this); }
    CString GetName() const override { return "Create Conformer Copy"; }
    UpdateHint GetUpdateHint() const override { return HintContent; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

    virtual bool CreateConformerCopy(const Veltrane::Conformer& conformer);

private:
    Veltrane::OIV conformer_;
};

// Moves the conformer model's atoms to the target conformer.
class CmdSwapConformer : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdSwapConformer)
public:
    CmdSwapConformer() = default;
    explicit CmdSwapConformer(const Veltrane::OIV& conformer) : conformer_(conformer) {}
    CmdSwapConformer(const CmdSwapConformer&) = default;
    CmdSwapConformer& operator=(const CmdSwapConformer&) = default;
    ~CmdSwapConformer() override;

    // Ignores its text; a default command (it works on the selected conformer).
    static Veltrane::Command* Create(const char* text);

    Veltrane::Command* Copy() const override { return new CmdSwapConformer(*this); }
    CString GetName() const override { return "Swap Conformer"; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

private:
    Veltrane::OIV conformer_;
};

// Converts conformations (the stored one, else the selected ones) to conformers of their
// molecule's conformer model; each conformation once per run.
class CmdConvertConformationModel : public Veltrane::Command {
public:
    CmdConvertConformationModel() = default;
    explicit CmdConvertConformationModel(const Veltrane::Conformation& conformation);
    explicit CmdConvertConformationModel(const Veltrane::OIV& conformation) : conformation_(conformation) {}
    CmdConvertConformationModel(const CmdConvertConformationModel&) = default;
    CmdConvertConformationModel& operator=(const CmdConvertConformationModel&) = default;
    ~CmdConvertConformationModel() override;

    // Ignores its text; a default command (it works on the selected conformations).
    static Veltrane::Command* Create(const char* text);

    Veltrane::Command* Copy() const override { return new CmdConvertConformationModel(*this); }
    CString GetName() const override { return "Convert Conformation Model"; }
    UpdateHint GetUpdateHint() const override { return HintContent | HintTreeStructure; }
    bool IsSuitable(const Veltrane::ChemDoc* doc) const override;
    bool Do(Veltrane::ChemDoc* doc) override;

    // Converts each conformation of the collection once; how many were converted.
    static int ConvertConformations(const Veltrane::BaseCollection& conformations);

private:
    Veltrane::OIV conformation_;
};

// Brings the conformers of the bonds' fragments up to date and removes the conformer atoms.
// Never suitable by itself: the editing commands run it.
class CmdUpdateConformerChemistry : public Veltrane::Command {
    DECLARE_DYNAMIC(CmdUpdateConformerChemistry)
public:
    CmdUpdateConformerChemistry(const Veltrane::BaseCollection& bonds, const Veltrane::BaseCollection& conformerAtoms);
    CmdUpdateConformerChemistry(const CmdUpdateConformerChemistry&) = default;
    CmdUpdateConformerChemistry& operator=(const CmdUpdateConformerChemistry&) = default;
    ~CmdUpdateConformerChemistry() override;

    Veltrane::Command* Copy() const override { return new CmdUpdateConformerChemistry(*this); }
    CString GetName() const override { return "Update Conformer Chemistry"; }
    UpdateHint GetUpdateHint() const override { return HintContent; }
    bool IsSuitable(const Veltrane::ChemDoc*) const override { return false; }
    bool Do(Veltrane::ChemDoc* doc) override;

    virtual bool UpdateConformerChemistry(const Veltrane::BaseCollection& bonds);
    virtual bool UpdateConformerHydrogens(const Veltrane::BaseCollection& conformerAtoms);

private:
    Veltrane::OIV::Array bonds_;
    Veltrane::OIV::Array conformerAtoms_;
};

} // namespace Veltrane_Commands
