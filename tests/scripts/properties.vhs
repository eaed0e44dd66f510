# Property commands through vhost on 1UBQ: list residue labels of a chain, set a typed value,
# read it back, rename and remove a user property, label the selection.
.load tests/data/1ubq.pdb
GetTerseProperty Chain=A;Residue#1-5:label
GetProperty Chain=A;Residue#48;Atom=N*:Element
SetProperty Chain=A;Residue#48;Atom:Partial Charge=-0.25
GetTerseProperty Chain=A;Residue#48;Atom=NZ:Partial Charge
SetProperty Chain=A;Residue#1-3:note=start
GetTerseProperty Residue:note
RenameUserProperty note remark Residue
GetTerseProperty Residue:remark
RemoveUserProperty remark Residue
GetTerseProperty Residue:remark
SetProperty NoSuchClass:note=x
SetLabel marked
SelectAll
SetLabel marked
.count Molecule
