# Measurement on ubiquitin (1UBQ): distances, angles, dihedrals, hydrogen bonds and bumps, the
# solvent-accessible surface coloured by charge with its area, the buried and exposed residues.
Import tests/data/1ubq.pdb
SelectFiltered replace Residue HOH
Hide
UnSelectAll

# Each geometry monitor measures the selected atoms and leaves nothing selected. Reference values
# from gemmi on the same file: NZ(Lys 48) to NZ(Lys 63) 19.847 A; the angle N-CA-C of Lys 48
# 107.182 degrees; its backbone phi, C(Gly 47)-N-CA-C, -115.066 degrees.
SetProperty Chain=A;Residue#48;Atom=NZ:Selected=true
SetProperty Chain=A;Residue#63;Atom=NZ:Selected=true
DistanceMonitor
SetProperty Chain=A;Residue#48;Atom=N:Selected=true
SetProperty Chain=A;Residue#48;Atom=CA:Selected=true
SetProperty Chain=A;Residue#48;Atom=C:Selected=true
AngleMonitor
SetProperty Chain=A;Residue#47;Atom=C:Selected=true
SetProperty Chain=A;Residue#48;Atom=N:Selected=true
SetProperty Chain=A;Residue#48;Atom=CA:Selected=true
SetProperty Chain=A;Residue#48;Atom=C:Selected=true
DihedralMonitor
.list DistanceMonitor
.list AngleMonitor
.list DihedralMonitor

# Hydrogen bonds and bumps over the whole protein (nothing selected). The file has no hydrogens,
# so the hydrogen bonds are heavy-atom donor-acceptor pairs.
HBondMonitor
BumpMonitor
.list HBondMonitor
.list BumpMonitor

# The solvent-accessible surface (probe 1.4 A) of the shown atoms, coloured by the atoms'
# Gasteiger charges. FreeSASA (Lee-Richards, resolution 100, the same radii, waters left out)
# gives 4871.14 A^2.
CalcGasteiger
Surface closed solvent 1.4
ColorSurface "Atom Charge"
.list SolidSurface

# Residue areas (800 test points per atom) and the groups "Buried" (below 10 % of the extended
# Gly-X-Gly area) and "Exposed" (above 75 %), then the areas of Lys 48 and Lys 63: FreeSASA gives
# 92.17 and 132.37 A^2 for them.
SolventSurfaceArea
.list NamedCollection
GetTerseProperty Chain=A;Residue#48:SASA
GetTerseProperty Chain=A;Residue#48:Relative SASA
GetTerseProperty Chain=A;Residue#63:SASA
GetTerseProperty Chain=A;Residue#63:Relative SASA
