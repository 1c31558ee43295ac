# orvanta_set_load_config(<target>): gives a Windows program the load configuration of
# platform/win32/load_config.c, which keeps the DLLs its imports bring to the system folder.
# GNU ld before 2.41 does not point the image at it, so a script does after the link.
function(orvanta_set_load_config target)
  # The build machine's Python, not a Windows one.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/platform/win32/load_config.c")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/set_load_config.py"
      "${CMAKE_NM}" "$<TARGET_FILE:${target}>"
    VERBATIM)
endfunction()
