# Writes the session trajectory into OUTDIR and checks that the files in DATA are the same bytes.
file(REMOVE_RECURSE ${OUTDIR})
file(MAKE_DIRECTORY ${OUTDIR})
execute_process(COMMAND ${WRITER} ${OUTDIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the trajectory writer failed with ${status}")
endif()
foreach(name ethanol_traj.dcd ethanol_traj.ene)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTDIR}/${name} ${DATA}/${name} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${DATA}/${name} is not what tests/sessions/EthanolTrajectory.cpp writes: "
                        "run it with tests/data as its directory")
  endif()
endforeach()
