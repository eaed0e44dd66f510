# Chemistry commands through their factories and adapters.
.fixture ethanol
.fixture tripeptide
CalculateBonds3D
CalculateBonds3D extra
CalcGasteiger
Hydrogens hide
.count Atom
Hydrogens show
Hydrogens delete
.count Atom
Hydrogens addpolar
.count Atom
Hydrogens add
.count Atom
NameHydrogens
.let ha = Tripeptide/A/ALA/HA
.let hb = Tripeptide/A/ALA/HB3
.let h = Tripeptide/A/GLY/H
SelectFiltered replace Atom O
ChemistryProtonate
ChemistryDeprotonate
ChangeOxidationState 2
.count AnnotationProperty
ChangeOxidationState
Hybridization sp9
Hybridization sp2
SelectFiltered replace Atom CA
Invert
Stereochemistry
UnSelectAll
Clean
ChemistryAromatize
ChemistryOxidize
ChemistryReduce
SetElementVDWRadius C 1.9
SetElementVDWRadius Xx 1.9
SetElementVDWRadius C -1
SetElementVDWRadius C 1.7
