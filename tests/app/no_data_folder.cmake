# Runs the game with QUARN_DATA_DIR naming a folder that does not exist and no display: it must print
# exactly one line, naming that folder and QUARN_DATA_DIR, before anything else starts (SDL included),
# and exit with status 2.
# cmake -DQUARN=<game> -DMISSING=<folder> [-DOPTION=<option>] -P no_data_folder.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          QUARN_DATA_DIR=${MISSING} ${QUARN} ${OPTION}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
set(all "${out}${err}")
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, not 2; printed:\n${all}")
endif()
if(NOT all MATCHES "^quarn: [^\n]*${MISSING}[^\n]*QUARN_DATA_DIR[^\n]*\n$")
  message(FATAL_ERROR "not one line naming ${MISSING} and QUARN_DATA_DIR:\n${all}")
endif()
