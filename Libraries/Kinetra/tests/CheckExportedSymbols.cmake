# Checks the library's dynamic symbols: the C entry unmangled, the resource functions as C++.
# Run with -DNM=<nm> -DLIBRARY=<shared library>.
foreach(variable NM LIBRARY)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D ${LIBRARY} OUTPUT_VARIABLE plain RESULT_VARIABLE plainResult)
execute_process(COMMAND ${NM} -DC ${LIBRARY} OUTPUT_VARIABLE demangled RESULT_VARIABLE demangledResult)
if(NOT plainResult EQUAL 0 OR NOT demangledResult EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

# A defined text symbol: "<address> T <name>" on a line of its own.
function(expect_symbol listing name)
  string(REGEX REPLACE "([][()+*.?^$\\\\])" "\\\\\\1" pattern "${name}")
  if(NOT listing MATCHES "(^|\n)[0-9a-f]+ T ${pattern}(\n|$)")
    message(FATAL_ERROR "${LIBRARY} does not export '${name}'")
  endif()
endfunction()

expect_symbol("${plain}" "registerObject")
expect_symbol("${demangled}" "qInitResources_KinetraResources()")
expect_symbol("${demangled}" "qCleanupResources_KinetraResources()")
message(STATUS "Exported symbols present")
