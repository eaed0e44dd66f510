# Tables and clipboard: aspirin and ethanol from SMILES, their properties, the data-table layout,
# then aspirin copied and pasted into a new document.
EditSmiles CC(=O)Oc1ccccc1C(=O)O
EditSmiles CCO
.count Molecule
.count Atom
# The molecules are named after their SMILES; the built-in property "label" renames them.
SetProperty Molecule=CC(=O)Oc1ccccc1C(=O)O:label=aspirin
SetProperty Molecule=CCO:label=ethanol

# Properties: a user property on each molecule, Gasteiger charges on the atoms. RDKit's
# Gasteiger charges for aspirin's first four atoms (C, C, =O, -O-): 0.0344, 0.3075, -0.2522,
# -0.4258. RDKit's masses: aspirin C9H8O4 180.159, ethanol 46.069 g/mol.
SetProperty Molecule=aspirin:use=analgesic
SetProperty Molecule=ethanol:use=solvent
GetProperty Molecule:use
CalcGasteiger
GetTerseProperty Molecule=aspirin;Atom#1-4:Partial Charge
SelectFiltered replace Molecule aspirin
StructureMonitor
SelectFiltered replace Molecule ethanol
StructureMonitor
.list StructureMonitor
UnSelectAll

# The data table: the molecules page, the atoms page with its element column hidden, the label
# column widened and the charges moved first, then the atoms page made current.
.table Molecules
HideColumn Atoms Element
SetColumnWidth Atoms label 120
MoveColumn Atoms 3 0
SetCurrentPage Atoms
.table Atoms 5
.table Molecules

# Aspirin copied, a new document, and pasted there: its atoms, bonds, user property and charges
# come along, and the empty document takes the copied document's table layout (the atoms page,
# current, with its hidden, widened and moved columns).
SelectFiltered replace Molecule aspirin
Copy
.new
.count Molecule
Paste
.count Molecule
.count Atom
.count Bond
GetProperty Molecule:use
GetTerseProperty Molecule;Atom#1-4:Partial Charge
.table Molecules
.table Atoms 3
