# Runs `quarn -- --splashtest` (the environment gives it SDL's offscreen video driver): it must exit 0
# after one line that reports the menu reached, with the four times.
# cmake -DQUARN=<game> -P splashtest.cmake
execute_process(
  COMMAND ${QUARN} -- --splashtest
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 540)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}; printed:\n${out}${err}")
endif()
if(NOT out MATCHES "SPLASHTEST ok menu=true total_ms=[0-9]+ thread_ms=[0-9]+ world_ui_ms=[0-9]+ freeze_wait_ms=[0-9]+\n")
  message(FATAL_ERROR "no SPLASHTEST line with menu=true:\n${out}${err}")
endif()
message(STATUS "${out}")
