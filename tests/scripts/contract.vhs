# Contracting and expanding bonds through vhost: ethane grows to propane and shrinks back, a
# hydrogen end becomes a methyl, and cyclopropane contracts to methane.
.fixture ethane
.let c1 = "Ethane/C1"
.let c2 = "Ethane/C2"
UnSelectAll
SketchBond $c1 $c2
Expand
.count Atom
.count Bond
.let mid = "Ethane/C"
UnSelectAll
SketchBond $c1 $mid
Contract true
.count Atom
.count Bond
# A bond to hydrogen is never contracted; expanded, the hydrogen turns into a methyl.
.let h = "Ethane/H4"
UnSelectAll
SketchBond $c2 $h
Contract
Expand
.count Atom
# Cyclopropane, every bond selected: it contracts bond by bond to methane (a ring bond that an
# earlier contraction took is skipped, as are the bonds to hydrogen).
SproutRing - 3 10 0 0 11.5 0 0
.list Molecule
SelectFiltered replace Molecule "Molecule 2"
Contract
.count Molecule
.count Atom
.count Bond
# Nothing selected: neither is suitable.
UnSelectAll
Contract
Expand
