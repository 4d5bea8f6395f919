# Every target keeps its symbols to itself unless a declaration says otherwise: each library marks
# what its users (other libraries, the host, the tests) call with its export macro. A process then
# starts with a few thousand dynamic symbols to look up instead of fifty thousand, and a library's
# inline functions and template instances stay its own.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# velmora_headers(<target> <folder>): <Name/Header.h> reaches the headers of <folder> (named Name) for
# the target and for what links it, and for nothing else: the target's include folder in the build
# tree holds one link, Name, to the folder. A library therefore sees another's headers only by linking
# it. Throw sites and debug info in those headers still name the folder relative to the source tree.
function(velmora_headers target folder)
  get_filename_component(name ${folder} NAME)
  get_filename_component(parent ${folder} DIRECTORY)
  file(RELATIVE_PATH parent ${CMAKE_SOURCE_DIR} ${parent})
  if(parent)
    string(APPEND parent /)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${folder} ${dir}/${name} SYMBOLIC)
  file(RELATIVE_PATH fromBuild ${CMAKE_BINARY_DIR} ${dir})
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${dir}>)
  target_compile_options(${target} ${scope}
    -fmacro-prefix-map=${dir}/=${parent} -fdebug-prefix-map=${dir}/=${parent}
    -fmacro-prefix-map=${fromBuild}/=${parent} -fdebug-prefix-map=${fromBuild}/=${parent})
endfunction()

# velmora_library(<Name> SOURCES ... [PUBLIC_LINK ...] [PRIVATE_LINK ...])
# One shared library per folder; its headers are reached as <Name/Header.h> (velmora_headers), and
# those of another library only through linking it: PUBLIC where this library's public headers
# include the other's.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  velmora_headers(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  if(VELMORA_SANITIZE AND name IN_LIST VELMORA_SANITIZE_OPTIMISED)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  # A library calls its own copies of the functions it exports: otherwise the copies of a program
  # that links it could stand in for them. Exported data stays one object per process. The start
  # needs fewer symbol look-ups, too.
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY VELMORA_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# velmora_test(<target> [GUI] [MAIN file] [SCALED filter] SOURCES ... LINK ...)
# A GoogleTest binary registered with CTest in shards; Qt widget tests run offscreen. GUI: the
# shared main that creates the QGuiApplication painting needs, before the tests run. MAIN: a main of
# the binary's own (one that makes the application object widgets need). SCALED: the tests the
# filter selects are registered once more, as <target>.scaled, under QT_SCALE_FACTOR=2 (a device
# pixel ratio of 2). The shared mains' headers come with Framework (headers only).
# One test alone: run the binary with --gtest_filter.
function(velmora_test name)
  cmake_parse_arguments(ARG "GUI" "MAIN;SCALED" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_property(TARGET ${name} PROPERTY VELMORA_TEST ON)
  if(ARG_MAIN)
    target_sources(${name} PRIVATE ${ARG_MAIN} ${CMAKE_SOURCE_DIR}/Platform/Core/OffscreenLeakSuppressions.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LINK} Framework GTest::gtest GTest::gmock)
  elseif(ARG_GUI)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/Platform/Core/testing/GuiTestMain.cpp
                                   ${CMAKE_SOURCE_DIR}/Platform/Core/OffscreenLeakSuppressions.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LINK} Framework Qt5::Gui GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  if(VELMORA_SANITIZE)
    # Test code spends its time in the libraries it calls: unoptimised, it compiles a third faster.
    # Its inline members stay its own (hidden, as every target's are): exported, its unoptimised copies
    # of the templates it shares with the libraries (the JSON reader, the containers) would stand in
    # for theirs, and the libraries would run two to three times slower under the tests.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # A few shards per binary, each one process: starting an instrumented binary that loads Qt costs
  # more than most tests, so a process per test spent more time starting than testing.
  list(LENGTH ARG_SOURCES files)
  math(EXPR shards "(${files} + 2) / 3")
  if(shards GREATER 6)
    set(shards 6)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${name}.${index} COMMAND ${name})
    set_tests_properties(${name}.${index} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMORA_LIBRARY_PATH=${CMAKE_BINARY_DIR}/lib;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 900)
  endforeach()
  if(ARG_SCALED)
    add_test(NAME ${name}.scaled COMMAND ${name} --gtest_filter=${ARG_SCALED})
    set_tests_properties(${name}.scaled PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;VELMORA_LIBRARY_PATH=${CMAKE_BINARY_DIR}/lib"
      TIMEOUT 900)
  endif()
endfunction()

# velmora_generated_pictures(<out var> <generator target> <folder> <qrc name> <comment> PICTURES ...)
# Runs a picture generator of ours at build time into <folder> and compiles the pictures in as one
# Qt resource file (prefix "/"); the generated resource source lands in <out var>.
function(velmora_generated_pictures out generator folder qrcName comment)
  cmake_parse_arguments(ARG "" "" "PICTURES" ${ARGN})
  set(files)
  set(qrcText "<RCC>\n  <qresource prefix=\"/\">\n")
  foreach(picture ${ARG_PICTURES})
    list(APPEND files ${folder}/${picture})
    string(APPEND qrcText "    <file>${picture}</file>\n")
  endforeach()
  string(APPEND qrcText "  </qresource>\n</RCC>\n")
  file(WRITE ${folder}/${qrcName} "${qrcText}")
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:${generator}> ${folder}
    DEPENDS ${generator}
    COMMENT "${comment}")
  qt5_add_resources(resources ${folder}/${qrcName})
  set(${out} ${resources} PARENT_SCOPE)
endfunction()

# velmora_production_sources(<out var> <folder>): "target|source" lines of every program and library
# defined in <folder> and below, leaving out test binaries (velmora_test), the targets of test folders
# and the benchmarks: the layer check refuses test support among them.
function(velmora_production_sources out folder)
  set(lines "")
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${folder})
  if(NOT where MATCHES "(^|/)(tests|testing|bench)(/|$)")
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(isTest ${target} VELMORA_TEST)
      if(isTest OR NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        if(NOT IS_ABSOLUTE ${source})
          set(source ${folder}/${source})
        endif()
        # Generated sources (resources, moc) are the build's own.
        if(source MATCHES "\\$<" OR source MATCHES "^${CMAKE_BINARY_DIR}/")
          continue()
        endif()
        string(APPEND lines "${target}|${source}\n")
      endforeach()
    endforeach()
  endif()
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    velmora_production_sources(below ${subfolder})
    string(APPEND lines "${below}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
