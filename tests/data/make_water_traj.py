# Writes water_traj.dcd with MDAnalysis's DCDWriter (3 atoms: the water of water.mol; 4 frames,
# a unit cell in every frame) and water_traj.reference.txt, the coordinates and cells that
# MDAnalysis reads back from it, one line per atom and frame: "frame atom x y z", then
# "cell frame a b c alpha beta gamma".
# The writer leaves the header's total-step word (control word 3) at 0; the import requires it
# to be the frame count times the save interval, so the script sets it to 4 x 1.
# Run once, in tests/data, with Debian's python3-mdanalysis: /usr/bin/python3 make_water_traj.py
import struct

import numpy as np
import MDAnalysis as mda
from MDAnalysis.coordinates.DCD import DCDWriter

base = np.array([[0.0, 0.0, 0.1173], [0.7572, 0.0, -0.4692], [-0.7572, 0.0, -0.4692]], dtype=np.float32)
u = mda.Universe.empty(3, trajectory=True)
with DCDWriter("water_traj.dcd", n_atoms=3, dt=0.5, remarks="water trajectory for the tests") as w:
    for k in range(4):
        u.atoms.positions = base + np.float32(0.25) * k * np.array([1.0, -2.0, 0.5], dtype=np.float32)
        u.dimensions = [20.0 + k, 21.0, 22.0, 90.0, 90.0, 90.0]
        w.write(u)

with open("water_traj.dcd", "r+b") as f:
    f.seek(4 + 4 + 3 * 4)
    f.write(struct.pack("<i", 4))

r = mda.Universe.empty(3).load_new("water_traj.dcd", format="DCD").trajectory
with open("water_traj.reference.txt", "w") as out:
    for ts in r:
        for i, p in enumerate(ts.positions):
            out.write("%d %d %.9g %.9g %.9g\n" % (ts.frame, i, p[0], p[1], p[2]))
        out.write("cell %d %s\n" % (ts.frame, " ".join("%.9g" % v for v in ts.dimensions)))
