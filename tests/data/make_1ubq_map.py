#!/usr/bin/python3
# Writes tests/data/1ubq_density.map: the X-ray model density of 1UBQ (tests/data/1ubq.pdb,
# waters left out) by gemmi's DensityCalculatorX at d_min 2.5 A and rate 1.5 (a grid spacing of
# about 0.8 A over the P 21 21 21 cell), cut to the box around the model with a 2 A margin, as a
# CCP4 map of mode 2 (32-bit reals). Run from the repository root: /usr/bin/python3
# tests/data/make_1ubq_map.py (python3-gemmi 0.5.7).
import gemmi
import numpy

st = gemmi.read_structure('tests/data/1ubq.pdb')
st.setup_entities()
st.remove_waters()
dc = gemmi.DensityCalculatorX()
dc.d_min = 2.5
dc.rate = 1.5
dc.set_grid_cell_and_spacegroup(st)
dc.put_model_density_on_grid(st[0])

m = gemmi.Ccp4Map()
m.grid = dc.grid.clone()
m.update_ccp4_header(2, True)
m.set_extent(st.calculate_fractional_box(margin=2.0))
data = numpy.array(m.grid, copy=False)
m.set_header_float(20, float(data.min()))
m.set_header_float(21, float(data.max()))
m.set_header_float(22, float(data.mean()))
m.set_header_float(55, float(data.std()))
m.write_ccp4_map('tests/data/1ubq_density.map')
print('grid', m.grid.nu, m.grid.nv, m.grid.nw, 'start', [m.header_i32(i) for i in (5, 6, 7)],
      'sampling', [m.header_i32(i) for i in (8, 9, 10)],
      'min %.4f max %.4f mean %.4f rms %.4f' % (data.min(), data.max(), data.mean(), data.std()))
