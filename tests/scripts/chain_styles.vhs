# Protein, nucleic-acid, binding-site and label display styles and chain colouring through
# vhost: style words, scheme clauses, the factories' null answers and documents without chains.
DisplayStyleAminoAcidChain Tube
.fixture tripeptide
DisplayStyleAminoAcidChain Tube
.list AminoAcidChain
.list AminoAcid
DisplayStyleAminoAcidChain ColorScheme Residue
.list AminoAcid
DisplayStyleAminoAcidChain Wireframe
ColorAminoAcidChain Custom 255 0 0
.list AminoAcidChain
.list AminoAcid
ColorAminoAcidChain "N-to-C Terminal"
.list AminoAcid
ColorAminoAcidChain Custom 300 0 0
.fixture nucleic
DisplayStyleNucleicAcidChain Tubes backbonecolor 0 0 255 color 255 255 0
.list NucleicAcidChain
.list NucleicAcid
DisplayStyleNucleicAcidChain colorscheme Base
.list NucleicAcid
DisplayStyleNucleicAcidChain backbonecolor 1 2
ColorNucleicAcidChain Basepair 0 255 0
.list NucleicAcidChain
.list NucleicAcid 2
ColorNucleicAcidChain Residue Backbone 1 2
DisplayStyleBindingSite spheres
.fixture site
DisplayStyleBindingSite spheres colorscheme Site opaque 2
.list BindingSite
DisplayStyleLabel Style 1
Annotation3d 1 2 3 First label
DisplayStyleLabel Style 0 Face Courier Size 18 Color 0 255 255
.list Annotation3d
DisplayStyleLabel Default
.list Annotation3d
DisplayStyleLabel Size 0
