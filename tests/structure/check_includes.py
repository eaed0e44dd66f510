#!/usr/bin/env python3
"""Source checks that keep the layering of the library.

1. A command family never includes a header of a family of a later subsystem; the crystal family
   includes none of any other (the support kit framework/detail/ excepted).
2. Nothing outside platform/ includes an RDKit or gemmi header.

Usage: check_includes.py ROOT     checks the tree at ROOT; prints each fault, exit status 1 on any
       check_includes.py --self-test   shows that each rule catches a planted fault
"""
import os
import re
import sys
import tempfile

SUBSYSTEMS = [
    ["framework", "document", "selection", "properties"],
    ["view", "styles", "coloring"],
    ["exchange", "editing", "chemistry", "drawing", "conformations", "queries"],
    ["monitors", "labels", "surfaces"],
    ["crystal"],
]
SUBSYSTEM_OF = {family: index + 1 for index, families in enumerate(SUBSYSTEMS) for family in families}
ISOLATED = {"crystal"}           # calls no other subsystem
SHARED_KIT = ("framework/detail/",)   # internal helpers every family may use

# Top-level include folders of RDKit, and gemmi's.
THIRD_PARTY = ("GraphMol", "RDGeneral", "DataStructs", "ForceField", "Geometry", "Numerics", "RDBoost",
               "DistGeom", "ChemicalFeatures", "Query", "Catalogs", "CIPLabeler", "DataManip", "Features",
               "RDStreams", "SimDivPickers", "rdkit", "gemmi")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
SKIPPED_TOP = {"build", ".git", "platform"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def sources(root):
    for top in sorted(os.listdir(root)):
        path = os.path.join(root, top)
        if top in SKIPPED_TOP or top.startswith("build"):
            continue
        if os.path.isfile(path):
            if top.endswith(SOURCE_SUFFIXES):
                yield top
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root, relative):
    with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(2)


def faults(root):
    found = []
    for relative in sources(root):
        family = relative.split("/", 1)[0]
        level = SUBSYSTEM_OF.get(family) if "/" in relative else None
        for number, target in includes(root, relative):
            where = f"{relative}:{number}"
            first = target.split("/", 1)[0]
            if first in THIRD_PARTY:
                found.append(f"{where}: includes {target}; RDKit and gemmi headers belong to platform/ only")
                continue
            if level is None or "/" not in target or target.startswith(SHARED_KIT):
                continue
            other = SUBSYSTEM_OF.get(first)
            if other is None or first == family:
                continue
            if family in ISOLATED:
                found.append(f"{where}: includes {target}; {family}/ includes no other subsystem")
            elif other > level:
                found.append(f"{where}: includes {target}; {family}/ (subsystem {level}) may not include "
                             f"{first}/ (subsystem {other})")
    return found


def self_test():
    planted = {
        "selection/Bad.h": '#include "monitors/CmdMonitor.h"\n',            # 1 includes 4
        "crystal/Bad.cpp": '#include "framework/CmdNull.h"\n',             # 5 includes 1
        "host/Bad.cpp": "#include <GraphMol/ROMol.h>\n",                   # RDKit outside platform
        "tests/Bad.cpp": '#include "gemmi/cellred.hpp"\n',                  # gemmi outside platform
    }
    allowed = {
        "monitors/Good.h": '#include "selection/CmdSelect.h"\n#include "monitors/CmdMonitor.h"\n',
        "crystal/Good.cpp": '#include "framework/detail/TextReader.h"\n#include "platform/model/core/Command.h"\n',
        "platform/Good.cpp": "#include <GraphMol/ROMol.h>\n#include <gemmi/cellred.hpp>\n",
        "host/Good.cpp": '#include "crystal/Family.h"\n#include <vector>\n',
    }
    ok = True
    for name, text in list(planted.items()) + [(None, None)]:
        with tempfile.TemporaryDirectory() as root:
            files = dict(allowed)
            if name:
                files[name] = text
            for relative, content in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, relative)), exist_ok=True)
                with open(os.path.join(root, relative), "w") as out:
                    out.write(content)
            got = faults(root)
            want = 1 if name else 0
            if len(got) != want:
                print(f"self-test: planting {name}: expected {want} fault(s), got {got}")
                ok = False
    print("self-test passed" if ok else "self-test FAILED")
    return 0 if ok else 1


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = faults(argv[1])
    for fault in found:
        print(fault)
    print(f"{len(found)} include fault(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
