#!/usr/bin/env python3
"""Independent RDKit answers for the chemistry tests. Reads a request on stdin, writes the
answer on stdout. Requests (first line is the mode):

embed             then lines "NAME SMILES": each molecule with hydrogens, ETKDG coordinates
                  (seed 0xF00D), answered as "MOL NAME CANONICAL N M", N lines "Z X Y Z",
                  M lines "I J ORDER" (the bonds, for tests that need them).
smiles            then blocks "MOL NAME N M", N lines "Z CHARGE", M lines "I J ORDER": the
                  canonical SMILES (no hydrogens, no stereo) of each, "NAME SMILES" per line,
                  "NAME ERROR" when RDKit cannot sanitise it.
mmff              then one block "N M", N lines "Z CHARGE X Y Z", M lines "I J ORDER": the
                  MMFF94 energy in kcal/mol.
cip               the same block followed by a line with an atom index: its CIP label or "none".
features          then lines "NAME SMILES": each molecule with hydrogens, ETKDG coordinates and
                  Kekule bonds, answered as for embed, then "DONORS K I..." and
                  "ACCEPTORS K I...": the atoms of RDKit's base feature families Donor and
                  Acceptor (BaseFeatures.fdef of rdkit-data).
pdbdoubles PATH   per residue of the PDB file (RDKit's reader with its standard-residue bond
                  orders): "CHAIN NUMBER NAME DOUBLES".
"""
import os
import sys

from rdkit import Chem, RDConfig, RDLogger
from rdkit.Chem import AllChem, ChemicalFeatures

RDLogger.DisableLog("rdApp.*")

ORDERS = {1: Chem.BondType.SINGLE, 2: Chem.BondType.DOUBLE, 3: Chem.BondType.TRIPLE}


def canonical(mol):
    return Chem.MolToSmiles(Chem.RemoveHs(mol), isomericSmiles=False)


def build(lines, with_coords):
    n, m = map(int, lines.pop(0).split())
    mol = Chem.RWMol()
    coords = []
    for _ in range(n):
        parts = lines.pop(0).split()
        atom = Chem.Atom(int(parts[0]))
        atom.SetFormalCharge(int(parts[1]))
        atom.SetNoImplicit(True)
        mol.AddAtom(atom)
        if with_coords:
            coords.append(tuple(map(float, parts[2:5])))
    for _ in range(m):
        i, j, order = map(int, lines.pop(0).split())
        mol.AddBond(i, j, ORDERS[order])
    if with_coords:
        conf = Chem.Conformer(n)
        for k, p in enumerate(coords):
            conf.SetAtomPosition(k, p)
        mol.AddConformer(conf, assignId=True)
    return mol


def main():
    lines = [l for l in sys.stdin.read().splitlines() if l.strip()]
    mode = lines.pop(0).split()
    if mode[0] == "embed":
        for line in lines:
            name, smiles = line.split()
            mol = Chem.AddHs(Chem.MolFromSmiles(smiles))
            AllChem.EmbedMolecule(mol, randomSeed=0xF00D)
            if len(mode) > 1 and mode[1] == "relaxed":
                AllChem.MMFFOptimizeMolecule(mol, maxIters=5000)
            conf = mol.GetConformer()
            print("MOL", name, canonical(mol), mol.GetNumAtoms(), mol.GetNumBonds())
            for a in mol.GetAtoms():
                p = conf.GetAtomPosition(a.GetIdx())
                print(a.GetAtomicNum(), a.GetFormalCharge(), "%.6f %.6f %.6f" % (p.x, p.y, p.z))
            for b in mol.GetBonds():
                print(b.GetBeginAtomIdx(), b.GetEndAtomIdx(), int(b.GetBondTypeAsDouble()))
    elif mode[0] == "features":
        factory = ChemicalFeatures.BuildFeatureFactory(os.path.join(RDConfig.RDDataDir, "BaseFeatures.fdef"))
        for line in lines:
            name, smiles = line.split()
            mol = Chem.AddHs(Chem.MolFromSmiles(smiles))
            AllChem.EmbedMolecule(mol, randomSeed=0xF00D)
            families = {"Donor": set(), "Acceptor": set()}
            for feature in factory.GetFeaturesForMol(mol):
                if feature.GetFamily() in families:
                    families[feature.GetFamily()].update(feature.GetAtomIds())
            kekule = Chem.Mol(mol)
            Chem.Kekulize(kekule, clearAromaticFlags=True)
            conf = kekule.GetConformer()
            print("MOL", name, canonical(mol), kekule.GetNumAtoms(), kekule.GetNumBonds())
            for a in kekule.GetAtoms():
                p = conf.GetAtomPosition(a.GetIdx())
                print(a.GetAtomicNum(), a.GetFormalCharge(), "%.6f %.6f %.6f" % (p.x, p.y, p.z))
            for b in kekule.GetBonds():
                print(b.GetBeginAtomIdx(), b.GetEndAtomIdx(), int(b.GetBondTypeAsDouble()))
            for family, tag in (("Donor", "DONORS"), ("Acceptor", "ACCEPTORS")):
                ids = sorted(families[family])
                print(tag, len(ids), *ids)
    elif mode[0] == "smiles":
        while lines:
            head = lines.pop(0).split()
            name = head[1]
            lines.insert(0, head[2] + " " + head[3])
            mol = build(lines, False)
            try:
                Chem.SanitizeMol(mol)
                print(name, canonical(mol))
            except Exception:
                print(name, "ERROR")
    elif mode[0] == "mmff":
        mol = build(lines, True)
        Chem.SanitizeMol(mol)
        props = AllChem.MMFFGetMoleculeProperties(mol)
        print("%.8f" % AllChem.MMFFGetMoleculeForceField(mol, props).CalcEnergy())
    elif mode[0] == "cip":
        mol = build(lines, True)
        index = int(lines.pop(0))
        Chem.SanitizeMol(mol)
        Chem.AssignStereochemistryFrom3D(mol)
        atom = mol.GetAtomWithIdx(index)
        print(atom.GetProp("_CIPCode") if atom.HasProp("_CIPCode") else "none")
    elif mode[0] == "pdbdoubles":
        mol = Chem.MolFromPDBFile(mode[1], removeHs=False, sanitize=False)
        counts = {}
        for b in mol.GetBonds():
            if b.GetBondType() != Chem.BondType.DOUBLE:
                continue
            for a in (b.GetBeginAtom(), b.GetEndAtom()):
                info = a.GetPDBResidueInfo()
                key = (info.GetChainId(), info.GetResidueNumber(), info.GetResidueName())
                counts[key] = counts.get(key, 0) + 0.5
        for a in mol.GetAtoms():
            info = a.GetPDBResidueInfo()
            key = (info.GetChainId(), info.GetResidueNumber(), info.GetResidueName())
            counts.setdefault(key, 0)
        for (chain, number, name), doubles in sorted(counts.items(), key=lambda kv: kv[0][1]):
            print(chain.strip() or "-", number, name.strip(), int(doubles))


if __name__ == "__main__":
    main()
