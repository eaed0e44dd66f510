#pragma once
// The sequence objects of a molecule, its protein-group assembly and the upkeep of its named
// groups.
#include "platform/mfc/CString.h"
#include "platform/model/core/Object.h"

namespace Veltrane {

class Molecule;
class NamedCollection;

// The residue sequence of a molecule's amino-acid chains (ProteinSequence) or nucleic-acid
// chains (DNASequence), read from the tree: it counts the residues of those chains.
class ProteinSequence : public TreeNode {
    VELTRANE_MODEL_CLASS(ProteinSequence)
public:
    explicit ProteinSequence(TreeNode* parent = nullptr) : TreeNode(parent) {}
    // The amino acids of the amino-acid chains of the molecule that holds the sequence.
    int GetNumberOfResidues() const;
};

class DNASequence : public TreeNode {
    VELTRANE_MODEL_CLASS(DNASequence)
public:
    explicit DNASequence(TreeNode* parent = nullptr) : TreeNode(parent) {}
    // The nucleotides of the nucleic-acid chains of the molecule that holds the sequence.
    int GetNumberOfResidues() const;
};

// A node that gathers related groups; under a molecule, the one labelled "Protein Groups" holds
// its protein groups.
class GeneralAssembly : public TreeNode {
    VELTRANE_MODEL_CLASS(GeneralAssembly)
public:
    explicit GeneralAssembly(TreeNode* parent = nullptr, const CString& label = CString()) : TreeNode(parent)
    {
        SetLabel(label);
    }
};

namespace NamedCollections {

// The label of a molecule's protein-group assembly.
extern const char* const ProteinGroupsLabel;

// Whether the label names one of the standard protein groups the model keeps itself
// ("Backbone", "Side Chains", "Hetatm", "Water", "Ligand", "Protein").
bool IsStandardGroup(const CString& label);
// The molecule's "Protein Groups" assembly; created under the molecule when missing and asked.
GeneralAssembly* FindProteinGroupAssembly(Molecule* molecule, bool create);
// Drops the references of the object's groups (those under it) to objects that are gone, and,
// with `removeEmpty`, the groups left empty.
void Update(Object* object, bool removeEmpty);

} // namespace NamedCollections

// A new molecule under the root. The key names the molecule one edit makes, so that repeating
// the edit makes a molecule with the same label: 0xFFFFFFFF asks for a new key, which is stored.
Molecule* CreateMoleculeWithOriginalObjectKey(TreeNode* root, unsigned& key);

} // namespace Veltrane
