# Pharmacophore features, query merging, ligand groups and unique atom names through vhost.
.fixture benzene
.fixture ethanol
.fixture water
# An aromatic ring over the benzene carbons files into a new query.
SelectFiltered replace Molecule Benzene
CreateFeature RingAromatic
.count Query
.count RingAromaticFeature
.count AnnotationProperty
# No sp2 ring atoms among ethanol's atoms: the message, and nothing is made.
UnSelectAll
SelectFiltered replace Molecule Ethanol
CreateFeature RingAromatic
.count Feature
# The hydroxyl is a donor and an acceptor; a location sphere and a distance over it.
UnSelectAll
SelectFiltered replace Atom O
CreateFeature Donor
UnSelectAll
SelectFiltered replace Atom O
CreateFeature acceptor
UnSelectAll
SelectFiltered replace Atom O
CreateFeature Location 2.0
.count LocationFeature
# Parameter texts that are no numbers still give the default radius; an unknown type makes nothing.
UnSelectAll
SelectFiltered replace Atom C1
CreateFeature Location 1e999
UnSelectAll
SelectFiltered replace Atom C2
CreateFeature Location %
CreateFeature Banana
.count LocationFeature
# A distance between the two oxygens (ethanol's and water's) with a range.
UnSelectAll
SelectFiltered replace Atom O
CreateFeature Distance 2.0 - 4.5
.list AnnotationProperty 8
# Query atoms on ethanol: its molecule moves under the query.
UnSelectAll
SelectFiltered replace Molecule Ethanol
CreateFeature QueryAtom C,N
.count QueryAtom
# A second query by copy and paste, then the two merged into one.
UnSelectAll
SelectFiltered replace Query
Copy
Paste
.count Query
.let pasted = selected Query
# A merge of the pasted query into itself merges nothing.
SelectAll
MergeQueries $pasted $pasted
.count Query
UnSelectAll
MergeQueries
.count Query
.count DonorFeature
MergeQueries
# Ethanol's atom names are unique: nothing changes.
UnsetAtomLabels
# Benzene holds no ligand: no group, and nothing to step through.
CreateLigandGroups create
CreateLigandGroups next
# The ethanol ligand of a PDB entry (its water left out) gets a group, which is then selected.
.load tests/data/two_chains.pdb
UnSelectAll
SelectFiltered replace Molecule "2TST model 1"
CreateLigandGroups create
.list NamedCollection
.count Atom
CreateLigandGroups next
.count Atom
UnSelectAll
SelectFiltered replace Molecule "2TST model 1"
CreateLigandGroups remove
.count NamedCollection
CreateLigandGroups bogus
CreateLigandGroups create 1e999
