# Copying the selection and pasting it back through vhost's clipboard.
.fixture tripeptide
.fixture water
.count Molecule
Paste
Copy
Paste
.count Molecule
.count Atom
.list Molecule
SelectAll
Copy tree
Paste
.count Molecule
.count Atom
Copy x
Paste now
