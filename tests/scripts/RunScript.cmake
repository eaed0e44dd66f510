# Runs vhost on one script from the source root and compares its transcript with the expected one.
# With OUTDIR, the script's $OUTDIR is that directory, emptied first, and the transcript shows
# it as $OUTDIR.
if(DEFINED OUTDIR)
  file(REMOVE_RECURSE ${OUTDIR})
  file(MAKE_DIRECTORY ${OUTDIR})
  set(ENV{VHOST_OUTDIR} ${OUTDIR})
endif()
execute_process(COMMAND ${VHOST} ${SCRIPT}
    WORKING_DIRECTORY ${WORKDIR}
    OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
if(DEFINED OUTDIR)
  # Messages that name a written file show it as the script wrote it.
  string(REPLACE "${OUTDIR}" "$OUTDIR" actual "${actual}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "transcript differs from ${EXPECTED}\n--- got ---\n${actual}\n--- stderr ---\n${errors}")
endif()
if(EXISTS ${EXPECTED}.status)
  file(READ ${EXPECTED}.status want_status)
  string(STRIP "${want_status}" want_status)
else()
  set(want_status 0)
endif()
if(NOT status EQUAL want_status)
  message(FATAL_ERROR "vhost exited with ${status}, expected ${want_status}\n${errors}")
endif()
