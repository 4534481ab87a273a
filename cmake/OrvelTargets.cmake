# Helpers that turn the source folders into libraries and the test folders into
# one executable per test file, so adding a class or a test needs no CMake edit.

set(ORVEL_SRC_DIR ${PROJECT_SOURCE_DIR}/src)

# The public test files live in shared/testdata beside the project's checkout.
# A git worktree finds them beside the checkout that holds its repository.
set(orvel_checkout ${PROJECT_SOURCE_DIR})
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-common-dir
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE orvel_git_dir
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE orvel_git_result)
  if(orvel_git_result EQUAL 0 AND orvel_git_dir MATCHES "/\\.git$")
    get_filename_component(orvel_checkout ${orvel_git_dir} DIRECTORY)
  endif()
endif()
set(ORVEL_TESTDATA_DIR ${orvel_checkout}/../shared/testdata CACHE PATH
    "Public test files (Plot3D, CGNS, StarCD) that the tests compare against")
# The moc of the automatic moc step (cmake/automoc.sh): moc with the
# project's include folders first, with every folder only when that could
# change its output.
set(ORVEL_AUTOMOC ${PROJECT_BINARY_DIR}/orvel-automoc)
file(GENERATE OUTPUT ${ORVEL_AUTOMOC}
  CONTENT "#!/bin/sh\nexec /bin/bash '${PROJECT_SOURCE_DIR}/cmake/automoc.sh' '$<TARGET_FILE:Qt5::moc>' '${PROJECT_SOURCE_DIR}' '${PROJECT_BINARY_DIR}' \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# orvel_automoc(<targets...>)
# The automatic moc step of these targets runs cmake/automoc.sh.
function(orvel_automoc)
  foreach(t IN LISTS ARGN)
    set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${ORVEL_AUTOMOC})
  endforeach()
endfunction()

set(ORVEL_ALL_LIBS "" CACHE INTERNAL "")
set(ORVEL_ALL_OBJECTS "" CACHE INTERNAL "")
set(ORVEL_NONGUI_LIBS "" CACHE INTERNAL "")
set(ORVEL_UNITY_ITEMS "" CACHE INTERNAL "")
set(ORVEL_UNITY_TARGETS "" CACHE INTERNAL "")
set(ORVEL_PCH_LIBS "" CACHE INTERNAL "")

# orvel_unity_sources(<target> <sources...>)
# Notes a library's sources for unity batches; orvel_unity_plan() chooses the
# batches of every library at once.
function(orvel_unity_sources target)
  set(cpp "")
  foreach(s IN LISTS ARGN)
    if(s MATCHES "\\.(cpp|c)$")
      list(APPEND cpp "${target}:${s}")
    endif()
  endforeach()
  set(ORVEL_UNITY_ITEMS ${ORVEL_UNITY_ITEMS} ${cpp} CACHE INTERNAL "")
  set(ORVEL_UNITY_TARGETS ${ORVEL_UNITY_TARGETS} ${target} CACHE INTERNAL "")
endfunction()

# orvel_unity_plan()
# Compiles the libraries in unity batches of up to eight files, so the Qt
# headers are parsed once per batch instead of once per file.
# cmake/unitybatches.py puts two files in one batch only when neither
# declares a name at namespace scope (anonymous namespace, static, macro)
# that the other reads; a file that fits no batch compiles alone, so a new
# file never breaks a batch. An edit that makes a planned batch unsafe
# stops the build before it compiles, naming the clash, and the next build
# plans the batches anew.
function(orvel_unity_plan)
  if(NOT ORVEL_UNITY_ITEMS)
    return()
  endif()
  find_program(ORVEL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(ORVEL_PYTHON python3)
  if(NOT ORVEL_PYTHON)
    message(WARNING "python3 not found: the libraries compile without unity batches")
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/cmake/unitybatches.py)
  set(plan ${PROJECT_BINARY_DIR}/unity-batches.cmake)
  set(replan ${PROJECT_BINARY_DIR}/unity-batches.replan)
  if(NOT EXISTS ${replan})
    file(TOUCH ${replan})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${replan} ${script})
  execute_process(COMMAND ${ORVEL_PYTHON} ${script} plan ${plan} ${ORVEL_SRC_DIR} 8 ${ORVEL_UNITY_READINGS}
                          ${ORVEL_UNITY_ITEMS}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake/unitybatches.py could not plan the unity batches")
  endif()
  include(${plan})
  set(sources "")
  foreach(target IN LISTS ORVEL_UNITY_TARGETS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # The planned order: within a batch, a file with a using-directive last.
    get_target_property(all ${target} SOURCES)
    set(rest ${all})
    list(REMOVE_ITEM rest ${ORVEL_UNITY_ORDER_${target}})
    set_property(TARGET ${target} PROPERTY SOURCES ${ORVEL_UNITY_ORDER_${target}} ${rest})
    list(APPEND sources ${all})
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ORVEL_SRC_DIR}/*.h)
  set(stamp ${PROJECT_BINARY_DIR}/unity-batches.ok)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${ORVEL_PYTHON} ${script} check ${plan} ${ORVEL_SRC_DIR} ${ORVEL_UNITY_READINGS} ${stamp} ${replan}
    DEPENDS ${script} ${plan} ${sources} ${headers}
    COMMENT "Checking the unity batches" VERBATIM)
  add_custom_target(orvel_unity_check DEPENDS ${stamp})
  foreach(target IN LISTS ORVEL_UNITY_TARGETS)
    add_dependencies(${target} orvel_unity_check)
  endforeach()
endfunction()

# orvel_gui_library_options(<target>)
# The compile options of the libraries flagged GUI (windows, docks, the
# modules' forms) in the sanitizer builds. Only the libraries without widgets
# are fuzzed: the widget libraries leave out the coverage counters, which slow
# their tests several times. Under the address sanitizer they compile
# unoptimised: their code arranges widgets and answers events, and the tests
# spend their time in the libraries below them and in Qt and Mesa, while at
# -O1 these libraries took a quarter of the build's CPU time, three times
# what they take at -O0 (docs/building.md). The few sources whose loops the
# tests run millions of times (the cell searches) stay at -O1: orvel_library's
# OPTIMISED.
function(orvel_gui_library_options target)
  if(ORVEL_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  if(ORVEL_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# orvel_library_pch(<target> <gui> <deps...>)
# The precompiled header of the Qt and standard headers the library sources
# share (cmake/librarypch.h): parsing them is most of the compile time of a
# library source at -O2, and more still of its moc output. It is built once,
# in the target orvel_library_pch, and reused by every library that links
# Qt's widgets (directly or through a library below): their compile options
# are the same, and the definitions they add name nothing the header reads.
# A library without the widgets parses its few headers itself.
function(orvel_library_pch target gui)
  if(NOT ORVEL_LIBRARY_PCH)
    return()
  endif()
  set(widgets FALSE)
  foreach(d IN LISTS ARGN)
    if(d STREQUAL "Qt5::Widgets" OR "${d}_objects" IN_LIST ORVEL_PCH_LIBS)
      set(widgets TRUE)
    endif()
  endforeach()
  if(NOT widgets)
    return()
  endif()
  # The libraries flagged GUI compile with options of their own in the
  # sanitizer builds (orvel_gui_library_options), and a header must be
  # compiled with the options of the sources that use it: they get a host of
  # their own there.
  set(host orvel_library_pch)
  if(gui AND (ORVEL_FUZZ OR ORVEL_SANITIZE))
    set(host orvel_gui_library_pch)
  endif()
  if(NOT TARGET ${host})
    set(source ${PROJECT_BINARY_DIR}/${host}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// The host of the libraries' shared precompiled header.\n")
    endif()
    add_library(${host} OBJECT ${source})
    set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
      POSITION_INDEPENDENT_CODE ${ORVEL_SHARED_LIBS})
    target_link_libraries(${host} PRIVATE Qt5::Core Qt5::Gui Qt5::Widgets)
    target_compile_options(${host} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(host STREQUAL "orvel_gui_library_pch")
      orvel_gui_library_options(${host})
    endif()
    target_precompile_headers(${host} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/librarypch.h)
    # clang's header records the time of each file it read and refuses to be
    # used once a fresh clone gave them new times: a ccache hit from an
    # earlier clone at the same path would fail the build.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${host} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  set(ORVEL_PCH_LIBS ${ORVEL_PCH_LIBS} ${target} CACHE INTERNAL "")
endfunction()

# orvel_library(<name> <folder> [GUI] [EXCLUDE subfolders...] [OPTIMISED sources...]
#               [DEPS targets...])
# Compiles src/<folder>/*.cpp (and *.qrc) once, into the object library
# orvel_<name>_objects, leaving out the named subfolders (libraries of their
# own), and makes the library orvel_<name> of those objects: shared when
# ORVEL_SHARED_LIBS is on, so the test executables link it once instead of
# each taking a static copy of everything below it. The program users start
# links the same objects statically (orvel_link_program), so that its start
# loads none of the project's libraries. The objects carry the usage
# requirements of the outside libraries below them, never the project's
# own libraries, which would link them twice into the program.
# A folder without sources yet makes an empty interface target so that
# dependants can name it already. OPTIMISED names sources of a GUI library
# (relative to its folder) that the address sanitizer's build still compiles
# at -O1, each alone (orvel_gui_library_options).
function(orvel_library name folder)
  cmake_parse_arguments(ARG "GUI" "" "EXCLUDE;OPTIMISED;DEPS" ${ARGN})
  if(ARG_GUI AND ORVEL_NONGUI_ONLY)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${ORVEL_SRC_DIR}/${folder}/*.cpp ${ORVEL_SRC_DIR}/${folder}/*.c
    ${ORVEL_SRC_DIR}/${folder}/*.h ${ORVEL_SRC_DIR}/${folder}/*.qrc
    ${ORVEL_SRC_DIR}/${folder}/*.ui)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${ORVEL_SRC_DIR}/${folder}/${sub}/")
  endforeach()
  set(target orvel_${name})
  set(deps "")
  # The outside libraries of this library and of every project library
  # below it.
  set(external "")
  foreach(d IN LISTS ARG_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
      if(d IN_LIST ORVEL_ALL_LIBS)
        list(APPEND external ${ORVEL_EXTERNAL_DEPS_${d}})
      else()
        list(APPEND external ${d})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES external)
  set(ORVEL_EXTERNAL_DEPS_${target} ${external} CACHE INTERNAL "")
  set(have_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.(cpp|c)$")
      set(have_cpp TRUE)
    endif()
  endforeach()
  if(have_cpp)
    set(objects ${target}_objects)
    add_library(${objects} OBJECT ${srcs})
    set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ${ORVEL_SHARED_LIBS})
    target_include_directories(${objects} PUBLIC ${ORVEL_SRC_DIR})
    target_link_libraries(${objects} PUBLIC ${external})
    orvel_automoc(${objects})
    target_compile_options(${objects} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    if(ARG_GUI)
      orvel_gui_library_options(${objects})
    endif()
    orvel_library_pch(${objects} "${ARG_GUI}" ${deps})
    set(unity_srcs ${srcs})
    if(ARG_GUI AND ORVEL_SANITIZE)
      foreach(s IN LISTS ARG_OPTIMISED)
        set(s ${ORVEL_SRC_DIR}/${folder}/${s})
        if(NOT s IN_LIST srcs)
          message(FATAL_ERROR "orvel_library(${name}): OPTIMISED names ${s}, which is not one of its sources")
        endif()
        set_source_files_properties(${s} TARGET_DIRECTORY ${objects} PROPERTIES
          COMPILE_OPTIONS -O1 SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
        list(REMOVE_ITEM unity_srcs ${s})
      endforeach()
    endif()
    if(ORVEL_UNITY)
      orvel_unity_sources(${objects} ${unity_srcs})
    endif()
    if(ORVEL_SHARED_LIBS)
      add_library(${target} SHARED)
    else()
      add_library(${target} STATIC)
    endif()
    target_link_libraries(${target} PRIVATE ${objects})
    target_include_directories(${target} PUBLIC ${ORVEL_SRC_DIR})
    target_link_libraries(${target} PUBLIC ${deps})
    set(ORVEL_ALL_OBJECTS ${ORVEL_ALL_OBJECTS} ${objects} CACHE INTERNAL "")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${ORVEL_SRC_DIR})
    target_link_libraries(${target} INTERFACE ${deps})
  endif()
  set(ORVEL_ALL_LIBS ${ORVEL_ALL_LIBS} ${target} CACHE INTERNAL "")
  if(NOT ARG_GUI)
    set(ORVEL_NONGUI_LIBS ${ORVEL_NONGUI_LIBS} ${target} CACHE INTERNAL "")
  endif()
endfunction()

# orvel_check_without_widgets(<libraries...> [DRAWING <libraries...>])
# The libraries that show nothing (data, files, models, variables, remote
# runs): neither they nor any library they link, however far down, may link
# Qt's widgets, charts or OpenGL. The DRAWING ones (the drawing layers) may
# link OpenGL itself, but none of Qt's widgets, charts or its OpenGL module
# (whose widget is the views'). One that does stops the configuration and
# names the way it comes in; the windows reach such code only through the
# interfaces it declares.
function(orvel_check_without_widgets)
  cmake_parse_arguments(ARG "" "" "DRAWING" ${ARGN})
  foreach(lib IN LISTS ARG_UNPARSED_ARGUMENTS ARG_DRAWING)
    if(NOT TARGET ${lib})
      continue()
    endif()
    set(forbidden Qt5::Widgets Qt5::Charts Qt5::OpenGL)
    set(what "widgets, charts and Qt's OpenGL module")
    if(NOT lib IN_LIST ARG_DRAWING)
      list(APPEND forbidden OpenGL::GL)
      set(what "widgets, charts and OpenGL")
    endif()
    set(queue ${lib})
    set(seen "")
    set(via_${lib} ${lib})
    while(queue)
      list(POP_FRONT queue current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      get_target_property(type ${current} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
      else()
        get_target_property(links ${current} LINK_LIBRARIES)
      endif()
      if(NOT links)
        continue()
      endif()
      foreach(l IN LISTS links)
        if(l IN_LIST forbidden)
          message(FATAL_ERROR "${lib} must build without ${what}, but links ${l} "
                              "through ${via_${current}}")
        endif()
        if(TARGET ${l} AND l MATCHES "^orvel_" AND NOT l IN_LIST seen)
          set(via_${l} "${via_${current}} -> ${l}")
          list(APPEND queue ${l})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# orvel_link_program(<target>)
# Links the objects of every project library into the program, with the
# outside libraries they need: none of the project's shared libraries is
# loaded when it starts.
function(orvel_link_program target)
  target_link_libraries(${target} PRIVATE ${ORVEL_ALL_OBJECTS})
  # CGNS, HDF5 and Botan linked in as well where their archives are there
  # (cgns_and_hdf5 and botan_linked in src/CMakeLists.txt).
  set_property(TARGET ${target} PROPERTY ORVEL_LINK_ARCHIVES ON)
endfunction()

# orvel_test_code_flags(<target>)
# The compile options and definitions of all test code: the shared
# precompiled header fits only code compiled with the ones it was built with.
function(orvel_test_code_flags target)
  # Test code runs once per build: unoptimised it compiles in about half the
  # time of -O1 (the sanitizer builds included), and the libraries under
  # test keep the build's optimisation.
  target_compile_options(${target} PRIVATE -O0)
  # Only the fuzz targets read the libFuzzer coverage counters; the tests of
  # the fuzzing build leave them out of their own code.
  if(ORVEL_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  target_compile_definitions(${target} PRIVATE
    ORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVEL_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ORVEL_TESTDATA_DIR="${ORVEL_TESTDATA_DIR}")
endfunction()

# orvel_test_pch()
# One precompiled header (tests/support/testpch.h: QtTest with QtCore and
# the widgets QtTest pulls in, a few common headers) built once and reused
# by every test file, instead of each parsing the Qt headers anew. A
# precompiled header fits only code compiled with the same macros, so all
# test files link the same Qt modules (orvel_test_qt), whose QT_*_LIB
# definitions come first on every test command line.
function(orvel_test_pch)
  add_library(orvel_test_qt INTERFACE)
  set(qt Qt5::Test Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Concurrent Qt5::Network Qt5::OpenGL Qt5::Charts)
  if(TARGET Qt5::DBus)
    list(APPEND qt Qt5::DBus)
  endif()
  target_link_libraries(orvel_test_qt INTERFACE ${qt})
  add_library(orvel_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/support/testpch.cpp)
  set_target_properties(orvel_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(orvel_test_pch PRIVATE orvel_test_qt)
  orvel_test_code_flags(orvel_test_pch)
  target_precompile_headers(orvel_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/testpch.h)
  # clang's header records the time of each file it read and refuses to be
  # used once a fresh clone gave them new times: a ccache hit from an earlier
  # clone at the same path would fail the build.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(orvel_test_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# orvel_test_moc(<target> <source> <output>)
# The moc output of a test file, made by cmake/testmoc.sh: moc reads the
# project's headers but not Qt's, unless its output shows that the Qt
# headers would change it; then it runs with the target's include folders
# and definitions, as qt5_generate_moc would.
function(orvel_test_moc target source output)
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(defines "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  set(includes "$<$<BOOL:${includes}>:-I$<JOIN:${includes},\n-I>\n>")
  set(defines "$<$<BOOL:${defines}>:-D$<JOIN:${defines},\n-D>\n>")
  get_filename_component(folder ${source} DIRECTORY)
  set(project "-I${ORVEL_SRC_DIR}\n-I${PROJECT_SOURCE_DIR}/tests\n-I${folder}\n${source}\n")
  set(full "${defines}${includes}${source}\n")
  # A file that tests a Qt macro in a condition needs the Qt headers that
  # define it.
  file(STRINGS ${source} qt_conditions REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)[^A-Za-z_].*Q[A-Z_]*_")
  if(qt_conditions)
    set(project "${full}")
  endif()
  file(GENERATE OUTPUT ${output}.project CONTENT "${project}")
  file(GENERATE OUTPUT ${output}.full CONTENT "${full}")
  add_custom_command(OUTPUT ${output}
    COMMAND /bin/sh ${PROJECT_SOURCE_DIR}/cmake/testmoc.sh $<TARGET_FILE:Qt5::moc> ${output}
            ${output}.project ${output}.full
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/testmoc.sh Qt5::moc
    COMMENT "Generating ${output}" VERBATIM)
  set_source_files_properties(${source} ${output} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
  target_sources(${target} PRIVATE ${output})
endfunction()

# orvel_test_groups_plan(<folder> <name> <files...>)
# Packs a folder's test files into executables of up to
# ORVEL_TEST_FILES_PER_EXECUTABLE files, made of sources that each compile up
# to ORVEL_TEST_GROUP_SIZE test files together (cmake/unitybatches.py, as for
# the libraries' unity batches: two files share a source only when neither
# declares a name the other reads, and an executable only when they define
# no name with external linkage twice). Sets <name>_COUNT and, for each
# executable e, <name>_<e>_UNITS and its sources' files <name>_<e>_<u>.
function(orvel_test_groups_plan folder name)
  find_program(ORVEL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(ORVEL_PYTHON python3)
  set(${name}_COUNT 0 PARENT_SCOPE)
  if(NOT ORVEL_PYTHON OR NOT ARGN)
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/cmake/unitybatches.py)
  set(plan ${CMAKE_CURRENT_BINARY_DIR}/${name}.cmake)
  set(replan ${CMAKE_CURRENT_BINARY_DIR}/${name}.replan)
  if(NOT EXISTS ${replan})
    file(TOUCH ${replan})
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${replan} ${script})
  set(roots "${ORVEL_SRC_DIR}:${PROJECT_SOURCE_DIR}/tests:${PROJECT_SOURCE_DIR}/tests/${folder}")
  execute_process(COMMAND ${ORVEL_PYTHON} ${script} groups ${plan} ${roots}
                          ${ORVEL_TEST_GROUP_SIZE}:${ORVEL_TEST_FILES_PER_EXECUTABLE} ${ORVEL_UNITY_READINGS} ${name} ${ARGN}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake/unitybatches.py could not group the tests of ${folder}")
  endif()
  include(${plan})
  set(${name}_COUNT ${${name}_COUNT} PARENT_SCOPE)
  if(${name}_COUNT GREATER 0)
    math(EXPR last "${${name}_COUNT} - 1")
    foreach(e RANGE ${last})
      set(${name}_${e}_UNITS ${${name}_${e}_UNITS} PARENT_SCOPE)
      math(EXPR last_unit "${${name}_${e}_UNITS} - 1")
      foreach(u RANGE ${last_unit})
        set(${name}_${e}_${u} "${${name}_${e}_${u}}" PARENT_SCOPE)
      endforeach()
    endforeach()
  endif()
  # An edit that makes a group unsafe stops the build before it compiles,
  # naming the clash, and the next build groups anew.
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.ok)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.h)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${ORVEL_PYTHON} ${script} check ${plan} ${roots} ${ORVEL_UNITY_READINGS} ${stamp} ${replan}
    DEPENDS ${script} ${plan} ${ARGN} ${headers}
    COMMENT "Checking the test groups of ${folder}" VERBATIM)
  add_custom_target(${name}_check DEPENDS ${stamp})
endfunction()

# orvel_test_target(<test> <variable>)
# The target that builds the named test's executable: its own, or the
# group executable that holds it (empty when this configuration has none).
function(orvel_test_target test var)
  get_property(t GLOBAL PROPERTY ORVEL_TEST_TARGET_${test})
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

# orvel_test_executable(<target> <folder> SOURCES sources... FILES test files...
#                       [LIBS targets...] [SUPPORT library] [PCH])
# One test executable of a folder: the moc output of each test file, the
# include folders, links and the test code's compile flags.
function(orvel_test_executable target folder)
  cmake_parse_arguments(ARG "PCH" "SUPPORT" "FILES;SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  # A test file holds its own QObject classes and includes their moc output
  # (tst_x.moc): one moc call makes it, instead of the automatic scan per
  # target (a CMake process that asks the compiler for its macros and looks
  # through every file), which costs more than the moc itself.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  set(mocdir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  foreach(f IN LISTS ARG_FILES)
    get_filename_component(base ${f} NAME_WE)
    orvel_test_moc(${target} ${f} ${mocdir}/${base}.moc)
  endforeach()
  target_include_directories(${target} PRIVATE ${mocdir})
  set(pch_qt "")
  if(ARG_PCH)
    set(pch_qt orvel_test_qt)
  endif()
  target_link_libraries(${target} PRIVATE ${pch_qt} ${ARG_SUPPORT} ${ARG_LIBS} Qt5::Test)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/${folder})
  orvel_test_code_flags(${target})
  if(ARG_PCH)
    target_precompile_headers(${target} REUSE_FROM orvel_test_pch)
  endif()
endfunction()

# orvel_test_name(<test file> <variable>)
# The CTest name of a test file: its folder under tests/ with "_" for "/",
# then its base name (tests/modules/nubra/docks/tst_x.cpp:
# modules_nubra_docks_tst_x).
function(orvel_test_name file var)
  get_filename_component(base ${file} NAME_WE)
  get_filename_component(dir ${file} DIRECTORY)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" flat ${rel})
  set(${var} ${flat}_${base} PARENT_SCOPE)
endfunction()

# orvel_tests(<folder> [GUI] [NO_PCH] [RECURSE] [EXCLUDE subfolders...] [LIBS targets...])
# Every tests/<folder>/tst_*.cpp is a QtTest program registered with CTest
# under the name <folder>_tst_x and the label <folder>. With RECURSE the
# tests of the folder's subfolders (but those named by EXCLUDE, which have
# calls of their own) belong to it as well: a test in tests/<folder>/<sub>
# is named <folder>_<sub>_tst_x and labelled <folder>/<sub>, and sees the
# support headers of tests/<folder> like those beside it. Test files whose name
# starts with tst_gl_ need an X display (scripts/test provides Xvfb), and so
# do the tests ORVEL_GL_TESTS names (<folder>_tst_x): both are left out of
# the thread sanitizer's build; the others run on the offscreen platform;
# those listed in ORVEL_PRIVATE_DISPLAY_TESTS get an X server of their own;
# under the address sanitizer a test <exe> with a list ORVEL_SLOW_UNWINDER_<exe>
# of its functions runs those with the slow unwinder, the rest with the fast
# one (tests/support/split_unwinder.sh). The test files
# use the shared precompiled header (orvel_test_pch) unless NO_PCH keeps the
# folder to its own Qt modules.
#
# With ORVEL_TEST_GROUPS, the files that end in QTEST_MAIN (or its GUILESS
# and APPLESS forms) compile in groups of up to ORVEL_TEST_GROUP_SIZE as one
# source, and such sources link into executables <folder>_tests_<n> of up to
# ORVEL_TEST_FILES_PER_EXECUTABLE files (orvel_test_groups_plan,
# tests/support/testgroup.h): unoptimised test code spends most of its
# compile time on the Qt templates every file instantiates anew, and each
# link reads all the libraries below. Each test keeps its name as a hard
# link to its group's executable and still runs as a process of its own.
# A file with its own main() compiles and links alone.
function(orvel_tests folder)
  cmake_parse_arguments(ARG "GUI;NO_PCH;RECURSE" "" "LIBS;EXCLUDE" ${ARGN})
  if(ARG_GUI AND ORVEL_NONGUI_ONLY)
    return()
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/tst_*.cpp)
    foreach(sub IN LISTS ARG_EXCLUDE)
      list(FILTER tests EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${folder}/${sub}/")
    endforeach()
  else()
    file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/tst_*.cpp)
  endif()
  file(GLOB helpers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/support/*.cpp
                                      ${PROJECT_SOURCE_DIR}/tests/${folder}/support/*.h)
  string(REPLACE "/" "_" flat ${folder})
  set(pch "")
  if(NOT ARG_NO_PCH AND TARGET orvel_test_pch)
    set(pch PCH)
  endif()
  # The folder's shared helpers are compiled once and their objects linked
  # into each of its test executables.
  set(support "")
  if(helpers)
    set(support ${flat}_support)
    add_library(${support} OBJECT ${helpers})
    orvel_automoc(${support})
    target_link_libraries(${support} PUBLIC ${ARG_LIBS} Qt5::Test)
    target_include_directories(${support} PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/${folder})
    # Compiled like the test files, with their precompiled header.
    orvel_test_code_flags(${support})
    if(pch)
      target_link_libraries(${support} PRIVATE orvel_test_qt)
      target_precompile_headers(${support} REUSE_FROM orvel_test_pch)
    endif()
    target_compile_definitions(${support} PUBLIC
      ORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      ORVEL_BINARY_DIR="${PROJECT_BINARY_DIR}"
      ORVEL_TESTDATA_DIR="${ORVEL_TESTDATA_DIR}")
  endif()
  set(run "")
  set(grouped "")
  foreach(t IN LISTS tests)
    get_filename_component(base ${t} NAME_WE)
    # The thread sanitizer covers the code without OpenGL: X and Mesa are
    # not instrumented, and their threads' hand-overs read as races. The
    # address sanitizer runs the OpenGL tests too (tests/lsan.supp names
    # what X and Mesa keep). Nor does it run the tests of Qt's own thread
    # pool hand-overs (ORVEL_QT_POOL_TESTS), which it cannot see either.
    orvel_test_name(${t} exe)
    if((base MATCHES "^tst_gl_" OR exe IN_LIST ORVEL_GL_TESTS OR exe IN_LIST ORVEL_QT_POOL_TESTS) AND ORVEL_TSAN)
      continue()
    endif()
    list(APPEND run ${t})
    if(ORVEL_TEST_GROUPS)
      file(STRINGS ${t} own_main REGEX "^[ \t]*int[ \t]+main[ \t]*\\(")
      file(STRINGS ${t} qtest_main REGEX "^[ \t]*QTEST_(GUILESS_|APPLESS_)?MAIN[ \t]*\\(")
      if(qtest_main AND NOT own_main)
        list(APPEND grouped ${t})
      endif()
    endif()
  endforeach()
  set(group_name ${flat}_tests)
  orvel_test_groups_plan(${folder} ${group_name} ${grouped})
  set(alone ${run})
  if(${group_name}_COUNT GREATER 0)
    math(EXPR last "${${group_name}_COUNT} - 1")
    foreach(e RANGE ${last})
      set(target ${group_name}_${e})
      set(sources "")
      set(files "")
      set(links "")
      math(EXPR last_unit "${${group_name}_${e}_UNITS} - 1")
      foreach(u RANGE ${last_unit})
        set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_${u}.cpp)
        set(text "// Generated by orvel_tests (cmake/OrvelTargets.cmake): test files of ${target}.\n")
        string(APPEND text "#include \"support/testgroup.h\"\n")
        foreach(f IN LISTS ${group_name}_${e}_${u})
          orvel_test_name(${f} exe)
          # Named from tests/, an include folder of every test target: the
          # source reads the same in every checkout, for ccache.
          file(RELATIVE_PATH include ${PROJECT_SOURCE_DIR}/tests ${f})
          string(APPEND text "#define ORVEL_TEST_NAME \"${exe}\"\n#include \"${include}\"\n#undef ORVEL_TEST_NAME\n")
          set_property(GLOBAL PROPERTY ORVEL_TEST_TARGET_${exe} ${target})
          list(APPEND links COMMAND ln -f $<TARGET_FILE:${target}> ${CMAKE_CURRENT_BINARY_DIR}/${exe})
          list(APPEND files ${f})
          list(REMOVE_ITEM alone ${f})
        endforeach()
        if(u EQUAL 0)
          string(APPEND text "int main(int argc, char* argv[])\n{\n    return OrvelTestGroup::run(argc, argv);\n}\n")
        endif()
        set(old "")
        if(EXISTS ${source})
          file(READ ${source} old)
        endif()
        if(NOT old STREQUAL text)
          file(WRITE ${source} "${text}")
        endif()
        list(APPEND sources ${source})
      endforeach()
      orvel_test_executable(${target} ${folder} SOURCES ${sources} FILES ${files} LIBS ${ARG_LIBS}
                            SUPPORT ${support} ${pch})
      add_dependencies(${target} ${group_name}_check)
      add_custom_command(TARGET ${target} POST_BUILD ${links} VERBATIM)
    endforeach()
  endif()
  foreach(t IN LISTS alone)
    orvel_test_name(${t} exe)
    orvel_test_executable(${exe} ${folder} SOURCES ${t} FILES ${t} LIBS ${ARG_LIBS} SUPPORT ${support} ${pch})
    set_property(GLOBAL PROPERTY ORVEL_TEST_TARGET_${exe} ${exe})
  endforeach()
  foreach(t IN LISTS run)
    get_filename_component(base ${t} NAME_WE)
    orvel_test_name(${t} exe)
    if(exe IN_LIST ORVEL_PRIVATE_DISPLAY_TESTS)
      # Drives the real X pointer and keyboard: on the shared display another
      # test's window or pointer move would take its events.
      # -noreset as on the shared display (scripts/lib/services.sh).
      add_test(NAME ${exe} COMMAND xvfb-run -a -s "-noreset -screen 0 1280x1024x24" ${CMAKE_CURRENT_BINARY_DIR}/${exe})
      set_tests_properties(${exe} PROPERTIES RESOURCE_LOCK orvel_private_display)
    elseif(ORVEL_SANITIZE AND DEFINED ORVEL_SLOW_UNWINDER_${exe})
      # Only the functions listed record their allocations' stacks with the
      # slow unwinder (tests/support/split_unwinder.sh).
      add_test(NAME ${exe} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/split_unwinder.sh
               ${CMAKE_CURRENT_BINARY_DIR}/${exe} ${ORVEL_SLOW_UNWINDER_${exe}})
    else()
      add_test(NAME ${exe} COMMAND ${CMAKE_CURRENT_BINARY_DIR}/${exe})
    endif()
    get_filename_component(dir ${t} DIRECTORY)
    file(RELATIVE_PATH labels ${PROJECT_SOURCE_DIR}/tests ${dir})
    if(ARG_GUI)
      list(APPEND labels gui)
    endif()
    set(gl FALSE)
    if(base MATCHES "^tst_gl_" OR exe IN_LIST ORVEL_GL_TESTS)
      set(gl TRUE)
      list(APPEND labels gl)
    endif()
    set_tests_properties(${exe} PROPERTIES LABELS "${labels}" TIMEOUT 600)
    # The CGNS check program of the build (io/cgnscheck.h): the tests do not
    # run beside it.
    if(TARGET orvel_cgnscheck)
      set_property(TEST ${exe} APPEND PROPERTY ENVIRONMENT "ORVEL_CGNS_CHECK_PROGRAM=$<TARGET_FILE:orvel_cgnscheck>")
    endif()
    if(NOT gl)
      set_property(TEST ${exe} APPEND PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    elseif(ORVEL_SANITIZE AND ORVEL_MESA_DRIVER)
      # Mesa unloads its driver when the X display closes, before the leak
      # check at exit: what the driver keeps for the life of the process
      # would show as leaks from a module without a name. Loaded from the
      # start, the driver stays to the end and its memory stays reachable.
      set_property(TEST ${exe} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${ORVEL_MESA_DRIVER}")
    endif()
    if(ORVEL_TSAN)
      set_property(TEST ${exe} APPEND PROPERTY ENVIRONMENT
        "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp halt_on_error=0 exitcode=66 second_deadlock_stack=1"
        # Qt's own event dispatcher instead of GLib's: GLib is not
        # instrumented and its allocator's thread caches read as races.
        "QT_NO_GLIB=1")
    endif()
  endforeach()
endfunction()

# orvel_test_shared_source(<name> <source> [NO_PCH] [PART_OF support] [INCLUDE dirs...]
#                           [LIBS targets...] TESTS tests...)
# A helper file of one test folder that tests of other folders use as well:
# compiled once, as the object library <name>, and linked into those of the
# executables of the named tests this configuration builds, except those
# that already have the objects of its folder's support library (PART_OF,
# noted in their property ORVEL_TEST_SUPPORT). NO_PCH compiles it without
# the tests' precompiled header and the widgets that header links, for the
# tests of the layers without widgets.
function(orvel_test_shared_source name source)
  cmake_parse_arguments(ARG "NO_PCH" "PART_OF" "INCLUDE;LIBS;TESTS" ${ARGN})
  set(users "")
  foreach(t IN LISTS ARG_TESTS)
    orvel_test_target(${t} target)
    if(target)
      get_property(carried TARGET ${target} PROPERTY ORVEL_TEST_SUPPORT)
      if(NOT (ARG_PART_OF AND ARG_PART_OF IN_LIST carried))
        list(APPEND users ${target})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES users)
  if(NOT users)
    return()
  endif()
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  orvel_test_code_flags(${name})
  if(TARGET orvel_test_pch AND NOT ARG_NO_PCH)
    target_link_libraries(${name} PRIVATE orvel_test_qt)
    target_precompile_headers(${name} REUSE_FROM orvel_test_pch)
  endif()
  foreach(t IN LISTS users)
    target_link_libraries(${t} PRIVATE ${name})
  endforeach()
endfunction()
