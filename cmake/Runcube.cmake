# runcube_module(NAME [DEPS mod...] [LIBS lib...] [TEST_LIBS lib...] [BACKEND file...])
# Declares the engine module library platform_NAME from the .cpp files of its folder and adds it to
# `platform`. BACKEND files are left out: they belong to a backend module (src/platform/backends).
# Its tests are the .cpp files in tests/platform/NAME/, built into test_platform_NAME.
function(runcube_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;TEST_LIBS;BACKEND" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  foreach(file ${M_BACKEND})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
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

# runcube_backend(NAME SOURCES... LIBS...): the backend module runcube-NAME.so in
# RUNCUBE_BACKEND_DIR. It links its libraries only; the engine symbols it calls come from the
# executable that loads it (executables export theirs).
function(runcube_backend name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_library(backend_${name} MODULE ${B_SOURCES})
  set_target_properties(backend_${name} PROPERTIES PREFIX "" OUTPUT_NAME runcube-${name}
    LIBRARY_OUTPUT_DIRECTORY ${RUNCUBE_BACKEND_DIR})
  target_include_directories(backend_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(backend_${name} PRIVATE ${B_LIBS} glm::glm nlohmann_json::nlohmann_json)
  set_property(GLOBAL APPEND PROPERTY RUNCUBE_BACKENDS backend_${name})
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
