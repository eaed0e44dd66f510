#pragma once
// RDKit's binary pickle of a molecule subtree with its coordinates: the toolkit's own compact
// form, against which the document archive is measured.
#include <memory>
#include <string>

namespace Veltrane {

class Object;

class MoleculePickle {
public:
    // Converts the atoms at or below `subtree` (and the bonds among them) once.
    explicit MoleculePickle(const Object* subtree);
    ~MoleculePickle();
    MoleculePickle(const MoleculePickle&) = delete;
    MoleculePickle& operator=(const MoleculePickle&) = delete;

    unsigned GetNumAtoms() const;
    // The pickle of the converted molecule.
    std::string Pickle() const;
    // Reads a pickle back; its number of atoms, or -1 when it does not read.
    static int Unpickle(const std::string& bytes);

private:
    struct Data;
    std::unique_ptr<Data> data_;
};

} // namespace Veltrane
