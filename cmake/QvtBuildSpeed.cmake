# How the tree builds fast on few cores. qvt_set_build_speed, called by the
# top-level CMakeLists.txt after every folder, sets the properties of the
# targets the folders made, so the folders' own files need not know;
# qvt_choose_linker is called before them.
#
# Unity builds: most source files are short and each pays for its headers, so
# the files of a library or test program are compiled in batches of
# QVT_UNITY_BATCH, one translation unit each. A file that cannot share its
# unit with others (a name of its own at file scope that another file of the
# target uses too, a macro it leaves defined) is listed in
# cmake/UnitySkip.txt and compiled alone. Files with compile options of their
# own are left out by CMake itself.

option(QVT_UNITY "Compile the files of each target in batches (unity build)" ON)
set(QVT_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")
# The test programs' own files are mostly the expansions of test macros: at a
# lower optimisation they compile several times faster, while the libraries
# under test keep the optimisation of the build type. Empty: as the build type.
set(QVT_TEST_PROGRAM_OPTIMIZATION "" CACHE STRING "Optimisation of the test programs' own files (-O0, -O1, ...)")

# Every target made in dir and the folders below it, into out.
function(qvt_targets_below dir out)
  get_property(_targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    qvt_targets_below("${_sub}" _below)
    list(APPEND _targets ${_below})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

function(qvt_set_build_speed)
  get_property(_libraries GLOBAL PROPERTY QVT_STATIC_LIBRARIES)
  qvt_targets_below("${PROJECT_SOURCE_DIR}" _all)
  set(_programs)
  set(_tests)
  foreach(_target IN LISTS _all)
    get_target_property(_type ${_target} TYPE)
    get_target_property(_imported ${_target} IMPORTED)
    if(_type STREQUAL "EXECUTABLE" AND NOT _imported)
      list(APPEND _programs ${_target})
      get_target_property(_links ${_target} LINK_LIBRARIES)
      if("GTest::gtest" IN_LIST _links OR "GTest::gtest_main" IN_LIST _links)
        list(APPEND _tests ${_target})
      endif()
    endif()
  endforeach()
  if(QVT_TEST_PROGRAM_OPTIMIZATION)
    # With the test main, whose precompiled header the Qt test programs share:
    # it must be made with their options.
    if(TARGET qvt_testsupport_qt)
      list(APPEND _tests qvt_testsupport_qt)
    endif()
    foreach(_target IN LISTS _tests)
      target_compile_options(${_target} PRIVATE ${QVT_TEST_PROGRAM_OPTIMIZATION})
    endforeach()
  endif()
  if(NOT QVT_UNITY)
    return()
  endif()
  file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/UnitySkip.txt" _skips REGEX "^[^#]")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               "${PROJECT_SOURCE_DIR}/cmake/UnitySkip.txt")
  set(_unused ${_skips})
  foreach(_target IN LISTS _libraries _programs)
    # The moc of a target waits for its own sources only, not for the
    # libraries it links: their generated headers come first all the same,
    # and the compiles of every floor can start at once.
    set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QVT_UNITY_BATCH}
                          AUTOGEN_ORIGIN_DEPENDS OFF)
    # A type of an unnamed namespace in a file the batch includes is no
    # sign of a header shared between units, which is what this warns of.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${_target} PRIVATE -Wno-subobject-linkage)
    endif()
    get_target_property(_dir ${_target} SOURCE_DIR)
    get_target_property(_sources ${_target} SOURCES)
    foreach(_source IN LISTS _sources)
      cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_dir}" NORMALIZE OUTPUT_VARIABLE _path)
      cmake_path(RELATIVE_PATH _path BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE _relative)
      if(_relative IN_LIST _skips)
        set_property(SOURCE "${_path}" TARGET_DIRECTORY ${_target} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
        list(REMOVE_ITEM _unused "${_relative}")
      endif()
    endforeach()
  endforeach()
  foreach(_gone IN LISTS _unused)
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${_gone}")
      message(WARNING "cmake/UnitySkip.txt names ${_gone}, which is gone")
    endif()
  endforeach()
endfunction()

# The linker: mold or lld when present, for the many test programs that each
# link much of Qt; the system's linker otherwise. Objects that carry GCC's
# intermediate code beside their machine code (QVT_ODR_CHECK) are not for
# lld, which reports each of their functions defined twice.
function(qvt_choose_linker)
  set(_linkers mold lld)
  if(QVT_ODR_CHECK)
    set(_linkers mold)
    # The programs link the machine code: the intermediate code is for the
    # link check's comparison of types alone (linkcheck/).
    add_link_options(-fno-lto)
  endif()
  foreach(_linker IN LISTS _linkers)
    find_program(_found NAMES ld.${_linker} NO_CACHE)
    if(_found)
      include(CheckLinkerFlag)
      check_linker_flag(CXX "-fuse-ld=${_linker}" QVT_HAVE_LD_${_linker})
      if(QVT_HAVE_LD_${_linker})
        add_link_options("-fuse-ld=${_linker}")
        message(STATUS "Linker: ${_linker}")
        return()
      endif()
    endif()
    unset(_found)
  endforeach()
endfunction()
