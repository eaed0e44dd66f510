# Editing: a small molecule sketched and sprouted atom by atom (butan-2-amine), an element and a
# charge changed, hydrogens added, cleaned up, its stereocentre checked and inverted, then written
# to SDF and MOL2 and read back. New atoms are selected as they are made and named with `.let`.
CreateAtom C 0 0 0
.let c1 = selected Atom
SketchAtom $c1 C 1.54 0 0
SetLabel C2
.let c2 = selected Atom
SproutAtom $c2 C
.let c3 = selected Atom
SproutAtom $c3 C
SproutAtom $c2 C
.count Atom
.count Bond

# The last carbon becomes a nitrogen, then an ammonium nitrogen (+1): the charge change gives
# it the hydrogen it now holds; adding hydrogens finds none missing.
ChangeElement N
SelectFiltered replace Atom N
ChangeFormalCharge 1
.count Atom
Hydrogens add
.count Atom
UnSelectAll

# MMFF94 clean-up, the energy it reaches (kcal/mol), and the formula: RDKit gives C4H12N+,
# 74.147 g/mol.
Clean
GetTerseProperty Molecule:Clean Energy
SelectAll
StructureMonitor
.list StructureMonitor

# The stereocentre C2 is R; inverting it gives S. RDKit, reading the SDF written below (after
# the inversion), assigns S from its coordinates: CC[C@H](C)[NH3+]; the same export before the
# inversion gives R.
ChiralityMonitor
.list ChiralityMonitor
SelectFiltered replace Atom C2
Hybridization sp3
Invert
UnSelectAll
.list ChiralityMonitor

# Written to SDF and MOL2 and read back: three molecules of 17 atoms, the charge kept by both
# formats (MOL2 through its N.4 atom type), the S centre in all three.
ExportMolecule "Molecule 1" $OUTDIR/amine.sdf
ExportMolecule "Molecule 1" $OUTDIR/amine.mol2
Import $OUTDIR/amine.sdf
Import $OUTDIR/amine.mol2
.count Molecule
.count Atom
.count Bond
GetTerseProperty Molecule:label
GetTerseProperty Atom=N*:label
GetTerseProperty Atom=N*:Formal Charge
UnSelectAll
ChiralityMonitor
.list ChiralityMonitor
SelectAll
StructureMonitor
.list StructureMonitor
