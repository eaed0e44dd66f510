/*
 * Builds document molecules from RDKit ones. MoleculeFromToolkit creates the atoms in toolkit
 * index order and then has AddToolkitBonds join them through an array with that same order. Names
 * come from the toolkit's data where it has them, else from a fallback. The progress call, the
 * error text and the log silencer that go with reading are defined here too.
 */
#include "platform/import_export/detail/ToolkitConversion.h"

#include <GraphMol/Conformer.h>
#include <GraphMol/MonomerInfo.h>
#include <GraphMol/PeriodicTable.h>
#include <RDGeneral/RDLog.h>

namespace Veltrane::ImportExport {

namespace {
const std::string kTriposAtomName = "_TriposAtomName";
const std::string kTriposPartialCharge = "_TriposPartialCharge";

CString Trimmed(const std::string& text)
{
    CString s(text);
    s.Trim();
    return s;
}
} // namespace

// Without a monitor the answer is false, so the work runs to its end.
bool ReadContext::Progress(long long done, long long total) const
{
    if (!monitor) return false;
    monitor->SetProgress(done, total);
    return monitor->IsCancelled();
}

// The dative variants all map to one type. A type with no case of its own, such as a quadruple
// bond, becomes a single bond.
int BondTypeFromToolkit(RDKit::Bond::BondType type)
{
    switch (type) {
    case RDKit::Bond::SINGLE: return Bond::Single;
    case RDKit::Bond::DOUBLE: return Bond::Double;
    case RDKit::Bond::TRIPLE: return Bond::Triple;
    case RDKit::Bond::AROMATIC: return Bond::Aromatic;
    case RDKit::Bond::ONEANDAHALF: return Bond::Delocalized;
    case RDKit::Bond::DATIVE:
    case RDKit::Bond::DATIVEONE:
    case RDKit::Bond::DATIVEL:
    case RDKit::Bond::DATIVER: return Bond::DonorMetal;
    case RDKit::Bond::ZERO:
    case RDKit::Bond::UNSPECIFIED: return Bond::Unknown;
    default: return Bond::Single;
    }
}

// Tries the PDB name, then the Tripos name, then makes one from the symbol and the index counted
// from 1: a carbon at index 0 becomes "C1". A name that is blank after trimming counts as missing.
CString ToolkitAtomName(const RDKit::Atom& atom)
{
    if (const auto* info = dynamic_cast<const RDKit::AtomPDBResidueInfo*>(atom.getMonomerInfo())) {
        CString name = Trimmed(info->getName());
        if (!name.IsEmpty()) return name;
    }
    std::string tripos;
    if (atom.getPropIfPresent(kTriposAtomName, tripos)) {
        CString name = Trimmed(tripos);
        if (!name.IsEmpty()) return name;
    }
    CString name;
    name.Format("%s%u", atom.getSymbol().c_str(), atom.getIdx() + 1);
    return name;
}

CString ToolkitMoleculeName(const RDKit::ROMol& mol, const CString& fallback)
{
    std::string name;
    if (mol.getPropIfPresent(RDKit::common_properties::_Name, name)) {
        CString label = Trimmed(name);
        if (!label.IsEmpty()) return label;
    }
    return fallback;
}

// `atoms` must hold the atom of toolkit index i at position i, for every atom of `mol`.
void AddToolkitBonds(const RDKit::ROMol& mol, const std::vector<Atom3d*>& atoms)
{
    for (const RDKit::Bond* bond : mol.bonds()) {
        Atom3d* first = atoms[bond->getBeginAtomIdx()];
        Atom3d* second = atoms[bond->getEndAtomIdx()];
        first->MakeBond(second, BondTypeFromToolkit(bond->getBondType()));
    }
}

std::unique_ptr<Molecule> MoleculeFromToolkit(const RDKit::ROMol& mol, const CString& label, int confId)
{
    auto molecule = std::make_unique<Molecule>(nullptr);
    molecule->SetLabel(label);
    // getConformer throws when there is no conformer, hence the test; such atoms are given no
    // position. A negative `confId` selects the first conformer.
    const RDKit::Conformer* conformer = mol.getNumConformers() ? &mol.getConformer(confId) : nullptr;
    std::vector<Atom3d*> atoms;
    atoms.reserve(mol.getNumAtoms());
    for (const RDKit::Atom* source : mol.atoms()) {
        auto* atom = new Atom3d(molecule.get(), int(source->getAtomicNum()));
        atom->SetLabel(ToolkitAtomName(*source));
        // Toolkit indices start at 0 and these IDs at 1, in step with the number in a made-up atom
        // name.
        atom->SetID(int(source->getIdx()) + 1);
        atom->SetFormalCharge(source->getFormalCharge());
        double partialCharge = 0.0;
        // Set only where the toolkit recorded a charge, so that a missing one is not written as 0.
        if (source->getPropIfPresent(kTriposPartialCharge, partialCharge)) atom->SetPartialCharge(partialCharge);
        if (conformer) {
            const RDGeom::Point3D& p = conformer->getAtomPos(source->getIdx());
            atom->SetXYZ(Geometry::Point3d(p.x, p.y, p.z));
        }
        atoms.push_back(atom);
    }
    // Bonds wait until the loop is done, because a bond can name any two atoms and both must
    // exist.
    AddToolkitBonds(mol, atoms);
    return molecule;
}

// The result is never empty: an exception with a blank message gets a general text.
CString ToolkitErrorText(const std::exception& e)
{
    CString text = Trimmed(e.what());
    return text.IsEmpty() ? CString("the toolkit could not read the data") : text;
}

struct ToolkitLogSilencer::State {
    // Turns the toolkit's logs off when constructed and puts their earlier state back when
    // destroyed, so the silence lasts as long as the ToolkitLogSilencer.
    RDLog::LogStateSetter setter;
};

ToolkitLogSilencer::ToolkitLogSilencer() : state_(std::make_unique<State>()) {}

// Defined here because destroying the unique_ptr needs the complete State.
ToolkitLogSilencer::~ToolkitLogSilencer() = default;

} // namespace Veltrane::ImportExport
