# Solvent-accessible surface areas through vhost on a tripeptide: residue totals and relative
# areas, the groups "Buried" and "Exposed" coloured, refused parameters.
.fixture tripeptide
SolventSurfaceArea
GetTerseProperty Residue:SASA
GetTerseProperty Residue:Relative SASA
SolventSurfaceArea Buried 255 0 0 120 Exposed 0 0 255 140
.list NamedCollection
.list AminoAcid
SolventSurfaceArea Grid 0
SolventSurfaceArea Probe -1
SolventSurfaceArea Probe x
SolventSurfaceArea Whole NoGroups Grid 5 Probe 1.2
GetTerseProperty Residue:SASA
