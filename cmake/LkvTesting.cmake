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
  set(properties TIMEOUT ${T_TIMEOUT})
  if(labels)
    list(APPEND properties LABELS "${labels}")
  endif()
  if(T_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ${properties})
endfunction()
