# velmora_library(<Name> SOURCES ... [PUBLIC_LINK ...] [PRIVATE_LINK ...])
# One shared library per folder; headers are reached as <Name/Header.h>.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/Libraries>
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/Platform>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
endfunction()

# velmora_test(<target> SOURCES ... LINK ...)
# A GoogleTest binary registered with CTest; Qt widget tests run offscreen.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  if(VELMORA_SANITIZE)
    # Test code spends its time in the libraries it calls: unoptimised, it compiles a third faster.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_LIBRARY_PATH=${CMAKE_BINARY_DIR}/lib"
    TIMEOUT 120)
endfunction()
