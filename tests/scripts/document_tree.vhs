# Tree editing through vhost: named groups and deleting.
.fixture water
.fixture tripeptide
# Nothing selected: neither a group nor a deletion applies.
Group Everything
Delete
SelectAll
Group Everything
.count NamedCollection
Group Everything
# A named group is now selected with the rest: creating is not suitable.
SelectAll
Group Again
Group
Group Everything DELETE
.count NamedCollection
ReplaceGroup "Receptor site" false
ReplaceGroup "Receptor site" false
ReplaceGroup "Receptor site"
.count NamedCollection
Delete
.count Atom
.count Molecule
.count NamedCollection
