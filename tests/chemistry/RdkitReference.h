#pragma once
// Runs tests/chemistry/rdkit_reference.py (RDKit's Python module, python3-rdkit) as the
// independent reference of the chemistry tests.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixtures/Fixtures.h"
#include "platform/model/molecules/Molecule.h"

namespace ChemistryTests {

// The reference's answer to a request (its stdin), or empty when it could not run.
inline std::string AskRdkit(const std::string& request)
{
    char path[] = "/tmp/veltrane_rdkit_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::ofstream(path) << request;
    const std::string script = Fixtures::DataPath("../chemistry/rdkit_reference.py");
    const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = python + " " + script + " < " + path;
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    std::remove(path);
    return out;
}

// The atoms of a molecule in tree order and its bonds among them, as the reference reads
// them: "N M", atoms "Z CHARGE [X Y Z]", bonds "I J ORDER".
inline std::string DescribeMolecule(const Veltrane::Object* molecule, bool coordinates)
{
    const std::vector<Veltrane::Atom*> atoms = Fixtures::AtomsOf(molecule);
    const std::vector<Veltrane::Bond*> bonds = Fixtures::BondsOf(molecule);
    std::ostringstream out;
    out.precision(10);
    out << atoms.size() << ' ' << bonds.size() << '\n';
    for (const Veltrane::Atom* a : atoms) {
        out << a->GetAtomicNumber() << ' ' << a->GetFormalCharge();
        if (coordinates) out << ' ' << a->GetXYZ().x << ' ' << a->GetXYZ().y << ' ' << a->GetXYZ().z;
        out << '\n';
    }
    auto index = [&](const Veltrane::Bondable* b) {
        for (size_t i = 0; i < atoms.size(); ++i)
            if (atoms[i] == b) return int(i);
        return -1;
    };
    for (const Veltrane::Bond* b : bonds)
        out << index(b->GetAtom(0)) << ' ' << index(b->GetAtom(1)) << ' ' << int(b->GetBondOrder() + 0.5) << '\n';
    return out.str();
}

// One embedded molecule of the reference: elements, coordinates, bonds, canonical SMILES.
struct Embedded {
    std::string name, smiles;
    std::vector<int> elements;
    std::vector<Geometry::Point3d> positions;
    std::vector<std::array<int, 3>> bonds;
};

inline std::vector<Embedded> Embed(const std::vector<std::pair<std::string, std::string>>& molecules, bool relaxed = false)
{
    std::string request = relaxed ? "embed relaxed\n" : "embed\n";
    for (const auto& [name, smiles] : molecules) request += name + " " + smiles + "\n";
    std::istringstream in(AskRdkit(request));
    std::vector<Embedded> out;
    std::string tag;
    while (in >> tag) {
        Embedded e;
        size_t n = 0, m = 0;
        in >> e.name >> e.smiles >> n >> m;
        for (size_t i = 0; i < n; ++i) {
            int z, charge;
            Geometry::Point3d p;
            in >> z >> charge >> p.x >> p.y >> p.z;
            e.elements.push_back(z);
            e.positions.push_back(p);
        }
        for (size_t i = 0; i < m; ++i) {
            std::array<int, 3> b{};
            in >> b[0] >> b[1] >> b[2];
            e.bonds.push_back(b);
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Builds an embedded molecule under `parent`: atoms labelled by element and index, with its
// bonds (typed by order) when asked.
inline Veltrane::Molecule* Build(Veltrane::TreeNode* parent, const Embedded& e, bool withBonds)
{
    auto* molecule = new Veltrane::Molecule(parent);
    molecule->SetLabel(e.name.c_str());
    std::vector<Veltrane::Atom3d*> atoms;
    for (size_t i = 0; i < e.elements.size(); ++i) {
        auto* a = new Veltrane::Atom3d(molecule, e.elements[i]);
        a->SetXYZ(e.positions[i]);
        CString label = a->GetElementSymbol();
        label += std::to_string(i + 1).c_str();
        a->SetLabel(label);
        atoms.push_back(a);
    }
    if (withBonds)
        for (const auto& b : e.bonds) atoms[size_t(b[0])]->MakeBond(atoms[size_t(b[1])], b[2]);
    return molecule;
}

} // namespace ChemistryTests
