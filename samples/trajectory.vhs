# Trajectory: ethanol made from SMILES, a twelve-frame trajectory of its hydroxyl rotation
# (tests/data/ethanol_traj.dcd, written by the tests' DCD writer, tests/sessions/) with its energy
# table, then animated.
EditSmiles CCO
.count Atom
# The dihedral C-C-O-H of the embedded molecule.
SetProperty Molecule=CCO;Atom#1-3:Selected=true
SetProperty Molecule=CCO;Atom#9:Selected=true
DihedralMonitor
.list DihedralMonitor

# The trajectory with its energies ("DIHE", the torsion term, read as "Torsion Energy" and kept
# in single precision, as the trajectory's coordinates are; 0 stays the text of the file). With a
# progress monitor the import leaves the last frame shown: MDAnalysis reads the frames' dihedrals
# as -180, -150, ..., 150 degrees, the last 150.
DCD tests/data/ethanol_traj.dcd ENE Monitor
.count Conformation
GetTerseProperty Conformation:Step
GetTerseProperty Conformation:Torsion Energy
.list DihedralMonitor

# The animation shows the first frame: -180 degrees.
AnimateConformations
.count ConformationAnimation
.list DihedralMonitor
