# Protein view: ubiquitin (PDB entry 1UBQ) as a ribbon coloured by secondary structure, with the
# residues around Lys 48 (the lysine that carries the polyubiquitin chain) drawn as ball and stick
# and labelled, then the 3D pointer stepped through the labels.
Import tests/data/1ubq.pdb
.count AminoAcid
.count Residue
.count Atom

# Hide the 58 crystal waters.
SelectFiltered replace Residue HOH
Hide
UnSelectAll
.count Atom

# The chain as a solid ribbon coloured by secondary structure: the file's HELIX and SHEET records
# (strands yellow, helices red, the rest white). Residues 1 to 8: strand 1-7, then coil.
DisplayStyleAtom Off
DisplayStyleAminoAcidChain SolidRibbon ColorScheme "Secondary Type"
.list AminoAcid 8

# Lys 48's atoms, every atom within 5 A of them, then their residues (waters left out). gemmi
# finds the same nine residues, 74 atoms: Leu 43, Ile 44, Phe 45, Ala 46, Gly 47, Lys 48, Gln 49,
# Leu 50 and Tyr 59.
SetProperty Chain=A;Residue#48;Atom:Selected=true
SelectByRadius inside 5 Atom
SelectFiltered deselect Residue HOH
SelectParentConformer
.count AminoAcid
.count Atom
DisplayStyleAtom BallandStick
.list AminoAcid 60

# A label on each of them at its C-alpha atom (coordinates from the file); each new label is
# the one selected object.
Annotation3d 28.762 29.573 19.906 LEU 43
Annotation3d 25.034 30.170 20.401 ILE 44
Annotation3d 22.126 29.062 18.183 PHE 45
Annotation3d 18.443 29.143 19.083 ALA 46
Annotation3d 19.399 29.894 22.655 GLY 47
Annotation3d 21.550 26.796 23.133 LYS 48
Annotation3d 25.349 26.872 23.643 GLN 49
Annotation3d 26.826 24.521 21.012 LEU 50
Annotation3d 21.079 21.149 16.251 TYR 59
.count Annotation3d

# Fit the view to the labelled site: centred on the labels, sized to their box plus 5 A.
SelectFiltered replace Annotation3d
FitView
.view

# The 3D pointer made current at the first label (Leu 43), then stepped through the labels in
# their order: each step puts the pointer on the next label, centres the view on it and selects
# it (the view below is centred on Tyr 59's label); after Tyr 59 it wraps round to Leu 43, and a
# step back returns to Tyr 59.
UnSelectAll
SelectFiltered Annotation3d "LEU 43"
SetCurrent3dLabel
.list PointCursor
Next3dLabel
.list PointCursor
Next3dLabel
Next3dLabel
Next3dLabel
Next3dLabel
Next3dLabel
Next3dLabel
Next3dLabel
.list PointCursor
.view
Next3dLabel
.list PointCursor
Previous3dLabel
.list PointCursor
.count Annotation3d
