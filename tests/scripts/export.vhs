# Molecule export through vhost: one molecule by label, in the format its file name gives, read back.
.load tests/data/water.mol
.load tests/data/1ubq.pdb
ExportMolecule water /tmp/veltrane_script_export_water.sdf
ExportMolecule property "__CELL_A__" 50.84 /tmp/veltrane_script_export_1ubq.pdb
ExportMolecule "1UBQ" /tmp/veltrane_script_export_1ubq.mol2 mol2
.load /tmp/veltrane_script_export_water.sdf
.load /tmp/veltrane_script_export_1ubq.pdb
.load /tmp/veltrane_script_export_1ubq.mol2
.count Molecule
.count Atom
.count AminoAcid

# Failures: nothing matches, an unknown format, a folder that does not exist; nothing is written.
ExportMolecule nothing /tmp/veltrane_script_export_none.sdf
ExportMolecule water /tmp/veltrane_script_export_water.xyz
ExportMolecule water /nonexistent-folder/water.pdb
ExportMolecule water
.count Molecule

# Molecules from text: a SMILES string, and one that does not read.
EditSmiles c1ccccc1O
EditSmiles C1CC((
.count Molecule
