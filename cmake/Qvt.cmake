# One static library per subsystem folder. Sources are picked up from the
# folder itself (not from tests/), so adding a file needs no CMake edit.
#
#   qvt_library(NAME qvt_x [CORE|WIDGETS] [UI] DEPS ...)   UI: forms laid out in .ui files
#   qvt_tests(NAME qvt_x_tests [QT] DEPS ...)
#
# Neither: plain C++, no Qt (the storage core and the cursor).
# CORE: Qt Core, Gui (images, colours, text documents) and Network; never
# Qt Widgets. The libraries of every floor below gui/ are core.
# WIDGETS: Qt Widgets as well; the libraries of gui/ and mainwindow/.
# scripts/layercheck.py checks both against the targets' link interfaces.

set(QVT_CORE_QT Qt6::Core Qt6::Gui Qt6::Network)
set(QVT_WIDGETS_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)

# The libraries of each kind share one precompiled header: one per library
# would cost a hundred megabytes of disk each for the same four headers.
# The core one is made without Qt Widgets, as its users are.
foreach(_kind IN ITEMS core widgets)
  string(TOUPPER "${_kind}" _upper)
  add_library(qvt_qt_pch_${_kind} STATIC ${CMAKE_CURRENT_LIST_DIR}/QtPch.cpp)
  target_link_libraries(qvt_qt_pch_${_kind} PUBLIC ${QVT_${_upper}_QT})
  target_precompile_headers(qvt_qt_pch_${_kind} PRIVATE <QString> <QStringList> <QByteArray> <QList>)
  if(QVT_ODR_CHECK)
    target_compile_options(qvt_qt_pch_${_kind} PRIVATE -flto -ffat-lto-objects)
  endif()
endforeach()

# The check reads each target's link interface from CMake's file API and
# each library's kind from qvt_library_kinds.txt, written once every
# folder is read.
file(WRITE "${CMAKE_BINARY_DIR}/.cmake/api/v1/query/codemodel-v2" "")
function(qvt_write_library_kinds)
  get_property(_kinds GLOBAL PROPERTY QVT_LIBRARY_KINDS)
  list(JOIN _kinds "\n" _text)
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/qvt_library_kinds.txt" CONTENT "${_text}\n" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qvt_write_library_kinds)

function(qvt_library)
  cmake_parse_arguments(A "CORE;WIDGETS;QT;UI" "NAME" "DEPS" ${ARGN})
  if(A_QT)
    # The former word for a widget library, until every caller says which kind.
    message(AUTHOR_WARNING "qvt_library(${A_NAME} QT): say CORE or WIDGETS")
    set(A_WIDGETS TRUE)
  endif()
  if(A_CORE AND A_WIDGETS)
    message(FATAL_ERROR "qvt_library(${A_NAME}): CORE or WIDGETS, not both")
  endif()
  if(A_WIDGETS)
    set(_kind WIDGETS)
    set(_pch qvt_qt_pch_widgets)
  elseif(A_CORE)
    set(_kind CORE)
    set(_pch qvt_qt_pch_core)
  else()
    set(_kind PLAIN)
  endif()
  set_property(GLOBAL APPEND PROPERTY QVT_LIBRARY_KINDS "${A_NAME} ${_kind}")
  set(_patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(A_UI)
    list(APPEND _patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.ui")
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${_patterns})
  list(FILTER _src EXCLUDE REGEX "/tests/")
  # A program's main.cpp belongs to the program target, not to the library.
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  # A subfolder with its own CMakeLists.txt is a library of its own.
  file(GLOB_RECURSE _subs CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  foreach(_sub IN LISTS _subs)
    get_filename_component(_subdir "${_sub}" DIRECTORY)
    list(FILTER _src EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${_subdir}/")
  endforeach()
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${A_NAME} STATIC ${_src})
    set_property(GLOBAL APPEND PROPERTY QVT_STATIC_LIBRARIES ${A_NAME})
    target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
    if(QVT_ODR_CHECK)
      # The objects carry their intermediate code beside the machine code,
      # for the link check's comparison of types (linkcheck/).
      target_compile_options(${A_NAME} PRIVATE -flto -ffat-lto-objects)
    endif()
    if(NOT _kind STREQUAL "PLAIN")
      target_link_libraries(${A_NAME} PUBLIC ${QVT_${_kind}_QT})
      target_precompile_headers(${A_NAME} REUSE_FROM ${_pch})
    endif()
    if(A_UI)
      set_target_properties(${A_NAME} PROPERTIES AUTOUIC ON)
    endif()
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS} ${QVT_${_kind}_QT})
  endif()
endfunction()

function(qvt_tests)
  if(NOT QVT_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "QT" "NAME" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${A_NAME} ${_src})
  if(A_QT)
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} qvt_testsupport_qt GTest::gtest GTest::gmock)
    # Every test file of the program must see the same printers for Qt values:
    # they come with the precompiled header shared by the Qt test programs.
    target_precompile_headers(${A_NAME} REUSE_FROM qvt_testsupport_qt)
    # The Qt test programs' main starts them on the offscreen platform.
  else()
    target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} qvt_testsupport GTest::gtest_main GTest::gmock)
  endif()
  # Test programs find the data files the build writes beside the program.
  set(_env "QVT_DATA_DIR=${PROJECT_BINARY_DIR}/mainwindow")
  # One CTest test per test suite (cmake/QvtSuiteTests.cmake), found when
  # CTest runs, as the suites change with the program.
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_suites.cmake")
  file(GENERATE OUTPUT "${_include}" CONTENT
"set(QVT_SUITE_PROGRAM [==[$<TARGET_FILE:${A_NAME}>]==])
set(QVT_SUITE_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(QVT_SUITE_ENV [==[${_env}]==])
set(QVT_SUITE_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_suites.txt]==])
set(QVT_SUITE_TIMEOUT 900)
include([==[${PROJECT_SOURCE_DIR}/cmake/QvtSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()

# qvt_use_charts(TARGET t SOURCES files...): the Qt Charts (and print) headers for those
# source files of the target only, and the library at link time. The other
# files keep their compile flags, so a change here rebuilds only these.
function(qvt_use_charts)
  cmake_parse_arguments(A "" "TARGET" "SOURCES" ${ARGN})
  # As system folders, like the target's other Qt folders (a plain -I of
  # /usr/include would break the C++ library's include_next).
  get_target_property(_dirs Qt6::Charts INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(_print Qt6::PrintSupport INTERFACE_INCLUDE_DIRECTORIES)
  list(APPEND _dirs ${_print})
  set(_options)
  foreach(_dir IN LISTS _dirs)
    if(NOT _dir STREQUAL "/usr/include")
      list(APPEND _options "-isystem${_dir}")
    endif()
  endforeach()
  set_property(SOURCE ${A_SOURCES} TARGET_DIRECTORY ${A_TARGET} APPEND PROPERTY COMPILE_OPTIONS ${_options})
  target_link_libraries(${A_TARGET} PRIVATE $<LINK_ONLY:Qt6::Charts> $<LINK_ONLY:Qt6::PrintSupport>)
endfunction()
