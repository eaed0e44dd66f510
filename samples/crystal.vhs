# Crystal: ubiquitin (1UBQ) in its P 21 21 21 cell (CRYST1 50.84 42.77 28.95 A, 90 degrees):
# the unit cell, a zone around Lys 48, symmetry copies, expansion to P1, and the molecule written
# out of its cell.
Import tests/data/1ubq.pdb
GetTerseProperty Molecule:__SPACE_GROUP__
# The host puts a structure with a crystal record into a cell of that record.
.fixture crystal
.list Cell3d

# The zone of whole residues of the symmetry images with an atom within 6 A of Lys 48. gemmi,
# over every operator and lattice shift within two cells, finds three images with 52 such atoms:
# 660 + 52 = 712.
SetProperty Chain=A;Residue#48:Selected=true
CellBuildZoneDisplay 6 residues
.count Atom3d
.list Molecule
UnSelectAll

# The unit cell: each of the four operators' images moved into the cell, 4 x 660 atoms.
CellBuildOneCell
.count Atom3d
.list Molecule

# Symmetry copies: from Lys 48's NZ in the asymmetric unit, its copies (one per operator); from
# the NZ of the copy made by operator 3 (its label "1UBQ [3: -1 1 1]", matched as "1UBQ ?3*"),
# the copies of its parent.
SetProperty Molecule=1UBQ;Chain=A;Residue#48;Atom=NZ:Selected=true
SelectBySymmetry old
.count Atom3d
UnSelectAll
SetProperty Molecule=1UBQ ?3*;Chain=A;Residue#48;Atom=NZ:Selected=true
.count Atom3d
SelectBySymmetry equivalent
.count Atom3d
UnSelectAll

# The asymmetric unit written out of its cell (alone: none of the copies) and read back beside
# the cell.
ExportMolecule "1UBQ" $OUTDIR/1ubq_asu.pdb
Import $OUTDIR/1ubq_asu.pdb
.count Molecule
.list Molecule

# Expansion to P1: the copies become plain contents of the cell, so an atom has no symmetry
# copies any more.
CellMakeP1
.count Atom3d
.count Molecule
SetProperty Molecule=1UBQ;Chain=A;Residue#48;Atom=NZ:Selected=true
SelectBySymmetry old
.count Atom3d
