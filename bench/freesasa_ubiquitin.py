#!/usr/bin/python3
"""FreeSASA's calculation time on 1UBQ without waters, beside bench_sasa's BM_SasaFloor/0.

Same spheres as the engine (element radii C 1.70, N 1.55, O 1.52, S 1.80; probe 1.4) and the
same 800 Shrake-Rupley test points per atom, one thread; prints the best and the median of the
runs and the total area. Usage: freesasa_ubiquitin.py [pdb] [runs] [points]
"""
import statistics
import sys
import time

import freesasa

RADII = {"C": 1.70, "N": 1.55, "O": 1.52, "S": 1.80}


def spheres(path):
    coords, radii = [], []
    with open(path) as pdb:
        for line in pdb:
            if not line.startswith(("ATOM", "HETATM")) or line[17:20] == "HOH":
                continue
            element = line[76:78].strip() or line[12:14].strip()
            coords += [float(line[30:38]), float(line[38:46]), float(line[46:54])]
            radii.append(RADII[element.capitalize()])
    return coords, radii


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "tests/data/1ubq.pdb"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    points = int(sys.argv[3]) if len(sys.argv) > 3 else 800
    coords, radii = spheres(path)
    parameters = freesasa.Parameters({"algorithm": freesasa.ShrakeRupley, "n-points": points,
                                      "probe-radius": 1.4, "n-threads": 1})
    times, cpu = [], []
    for _ in range(runs):
        start, start_cpu = time.perf_counter(), time.process_time()
        result = freesasa.calcCoord(coords, radii, parameters)
        times.append(time.perf_counter() - start)
        cpu.append(time.process_time() - start_cpu)
    print(f"atoms={len(radii)} points={points} best={min(times) * 1e3:.3f} ms "
          f"median={statistics.median(times) * 1e3:.3f} ms cpu best={min(cpu) * 1e3:.3f} "
          f"median={statistics.median(cpu) * 1e3:.3f} ms total={result.totalArea():.2f} A^2")


if __name__ == "__main__":
    main()
