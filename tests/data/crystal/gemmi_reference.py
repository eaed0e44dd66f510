#!/usr/bin/env python3
"""Writes the gemmi reference of the crystal tests: 1ubq.pdb's unit cell and space group as
gemmi reads them (orthogonalisation and fractionalisation matrices, the operators), and gemmi's
images of the first atoms under each operator.

Usage: /usr/bin/python3 gemmi_reference.py ../1ubq.pdb > 1ubq_gemmi.txt   (needs python3-gemmi)
"""
import sys

import gemmi


def main():
    st = gemmi.read_structure(sys.argv[1])
    cell = st.cell
    sg = gemmi.find_spacegroup_by_name(st.spacegroup_hm)
    print("cell", cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma)
    print("group", sg.number, sg.hm.replace(" ", "_"))
    orth = cell.orthogonalization_matrix.tolist()
    frac = cell.fractionalization_matrix.tolist()
    print("orth", " ".join(repr(v) for row in orth for v in row))
    print("frac", " ".join(repr(v) for row in frac for v in row))
    ops = list(sg.operations())
    print("operators", len(ops))
    for op in ops:
        rot = [v / gemmi.Op.DEN for row in op.rot for v in row]
        tran = [v / gemmi.Op.DEN for v in op.tran]
        print("op", op.triplet(), " ".join(repr(v) for v in rot + tran))
    # More cells and groups: a triclinic cell, and groups with centring and settings.
    for values in [(10.0, 12.0, 15.0, 70.0, 80.0, 100.0), (20.0, 20.0, 30.0, 90.0, 90.0, 120.0)]:
        other = gemmi.UnitCell(*values)
        m = other.orthogonalization_matrix.tolist() + other.fractionalization_matrix.tolist()
        print("cellmatrix", " ".join(repr(v) for v in values), " ".join(repr(v) for row in m for v in row))
    for name in ["P -1", "C 1 2 1", "P 1 21 1", "R 3:H", "F d -3 m:2", "I 41/a m d:1"]:
        group = gemmi.find_spacegroup_by_name(name)
        values = []
        for op in group.operations():
            values += [v / gemmi.Op.DEN for row in op.rot for v in row] + [v / gemmi.Op.DEN for v in op.tran]
        print("group_ops", name.replace(" ", "_"), group.number, len(group.operations()),
              " ".join(repr(v) for v in values))
    atoms = [cra.atom for cra in st[0].all()]
    for k, op in enumerate(ops):
        for index, atom in enumerate(atoms[:3]):
            f = cell.fractionalize(atom.pos)
            g = gemmi.Fractional(*op.apply_to_xyz([f.x, f.y, f.z]))
            p = cell.orthogonalize(g)
            print("image", k, index, repr(p.x), repr(p.y), repr(p.z))


if __name__ == "__main__":
    main()
