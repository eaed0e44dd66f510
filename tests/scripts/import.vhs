# Molecule import through vhost: a file of each format, a location, and inputs that fail.
Import tests/data/water.mol
Import 'tests/data/ethanol_v3000.mol'
Import tests/data/two_records.sdf
Import "tests/data/benzene.mol2"
Import tests/data/ethanol_benzene.smi
Import tests/data/two_chains.pdb
.count Molecule
.count Atom
.count Bond
.count AminoAcidChain
.count Residue
.list Molecule
LoadUrl file:tests/data/1ubq.pdb
.count AminoAcid
.count Atom

# Failures name the file and what went wrong, and change nothing.
Import tests/data/bad/one_broken.sdf
Import tests/data/bad/water.xyz
Import tests/data/bad/truncated.mol
Import tests/data/bad/empty.sdf
Import tests/data/missing.pdb
LoadUrl http://example.org/1ubq.pdb
Import
LoadUrl    
.count Molecule
.count Atom

# The directive reads through the same services.
.load tests/data/water.mol
.load tests/data/bad/no_atoms.pdb
.count Molecule
