# A short tour of vhost: each line is a command made from its keyword and text.
Null Start of the demo
Checkpoint Initial state
.count Object
.view
Null End of the demo

# Load ubiquitin (PDB entry 1UBQ), draw it as sticks and fit the view to it.
Import tests/data/1ubq.pdb
.count AminoAcid
.count Atom
DisplayStyleAtom Stick
FitView
.view
.list Atom 3
