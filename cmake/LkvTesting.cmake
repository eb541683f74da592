# SPDX-License-Identifier: GPL-3.0-or-later
# Test suites register through lkv_add_gtest so that sanitizer builds pick
# exactly the suites that opted into them.
add_custom_target(lkv_suites)

# lkv_add_gtest(target SOURCES ... [LIBS ...] [SANITIZERS address|thread ...]
#               [LABELS ...] [TIMEOUT seconds] [ENVIRONMENT VAR=value ...])
function(lkv_add_gtest target)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;SANITIZERS;LABELS;ENVIRONMENT" ${ARGN})
  if(LKV_SANITIZE AND NOT LKV_SANITIZE IN_LIST T_SANITIZERS)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main lkv_warnings)
  add_dependencies(lkv_suites ${target})
  set(labels ${T_LABELS})
  if(LKV_SANITIZE)
    list(APPEND labels ${LKV_SANITIZE})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES)
  # The discovered tests get their properties from a script that CTest runs
  # after discovery: passed through gtest_discover_tests, list values such as
  # several labels or environment variables would be split apart.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${script}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES TIMEOUT ${T_TIMEOUT}\n"
    "    LABELS [==[${labels}]==] ENVIRONMENT [==[${T_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A suite that reads the built resource module: it is built first, and the
# suite learns where it is and where its screenshots go.
function(lkv_test_uses_resource_module target)
  if(TARGET ${target})
    add_dependencies(${target} lkv_resource_module)
    target_compile_definitions(${target} PRIVATE
      LKV_RESOURCE_MODULE="${LKV_RESOURCE_MODULE}"
      LKV_TEST_ARTEFACTS="${CMAKE_CURRENT_BINARY_DIR}/artefacts")
  endif()
endfunction()
