# RDKit ships no CMake package on Debian: find its headers and the libraries we use.
add_library(veltrane_rdkit INTERFACE)
find_path(RDKIT_INCLUDE_DIR GraphMol/ROMol.h PATH_SUFFIXES rdkit)
set(VELTRANE_RDKIT_LIBS
    FileParsers SmilesParse SubstructMatch DistGeomHelpers ForceFieldHelpers ForceField
    PartialCharges MolChemicalFeatures MolTransforms Depictor DistGeometry Alignment EigenSolvers Optimizer
    GraphMol RDGeometryLib DataStructs RDGeneral)
set(RDKIT_FOUND_ALL TRUE)
foreach(lib ${VELTRANE_RDKIT_LIBS})
  find_library(RDKIT_${lib}_LIBRARY NAMES RDKit${lib})
  if(NOT RDKIT_${lib}_LIBRARY)
    set(RDKIT_FOUND_ALL FALSE)
  else()
    target_link_libraries(veltrane_rdkit INTERFACE ${RDKIT_${lib}_LIBRARY})
  endif()
endforeach()
if(NOT RDKIT_INCLUDE_DIR OR NOT RDKIT_FOUND_ALL)
  message(FATAL_ERROR "RDKit (librdkit-dev) not found; run scripts/setup.sh")
endif()
target_include_directories(veltrane_rdkit SYSTEM INTERFACE ${RDKIT_INCLUDE_DIR})
