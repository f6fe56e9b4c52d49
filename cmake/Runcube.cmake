# runcube_module(NAME SOURCES... [DEPS mod...] [LIBS lib...])
# Declares the engine module library platform_NAME from the .cpp files of its folder and adds it to
# `platform`. Its tests are the .cpp files in tests/platform/NAME/, built into test_platform_NAME.
function(runcube_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  add_library(platform_${name} STATIC ${srcs})
  target_include_directories(platform_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep ${M_DEPS})
    target_link_libraries(platform_${name} PUBLIC platform_${dep})
  endforeach()
  target_link_libraries(platform_${name} PUBLIC ${M_LIBS})
  target_link_libraries(platform PUBLIC platform_${name})
  set_property(GLOBAL APPEND PROPERTY RUNCUBE_MODULES ${name})
  set_property(GLOBAL PROPERTY RUNCUBE_TEST_LIBS_${name} ${M_TEST_LIBS})
endfunction()

# runcube_test(NAME SOURCES... LIBS...): a GoogleTest executable registered with CTest.
function(runcube_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE RUNCUBE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RUNCUBE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}")
endfunction()

# Links engine modules to a target.
function(runcube_link_modules target)
  foreach(mod ${ARGN})
    target_link_libraries(${target} PUBLIC platform_${mod})
  endforeach()
endfunction()
