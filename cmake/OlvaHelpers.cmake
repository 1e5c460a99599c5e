# Shared helpers for the subsystem CMakeLists files.

# Adds every existing subdirectory of the given list that has a CMakeLists.txt.
function(olva_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# olva_add_gtest(<name> SOURCES ... LIBS ... [TIMEOUT s])
# A GoogleTest binary; every case becomes a CTest test with a timeout.
# SERVER: the tests also run against the throwaway database server (tests/CMakeLists.txt),
# whose address they are built with (OLVA_TEST_SERVER_URI; the variable OLVA_TEST_SERVER
# overrides it).
function(olva_add_gtest name)
  cmake_parse_arguments(T "SERVER" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Shared test helpers: #include "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set(fixture "")
  if(T_SERVER)
    # The server's address is built in: test discovery cannot pass a second variable.
    target_compile_definitions(${name} PRIVATE OLVA_TEST_SERVER_URI="${OLVA_TEST_SERVER_URI}")
    set(fixture FIXTURES_REQUIRED olva_server)
  endif()
  # Test discovery splits a list value into properties: ENVIRONMENT holds one variable.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${T_TIMEOUT}
               ${fixture}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# olva_add_qtest(<name> SOURCES ... LIBS ... [TIMEOUT s])
# A QtTest binary run on the offscreen platform.
function(olva_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OLVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# olva_add_fit_qtest(<name> SOURCES ... LIBS ... [TIMEOUT s])
# A QtTest binary run twice on the offscreen platform, once on a 1024 x 768 screen and once
# on a 1366 x 768 one (tests/support/screen-*.json): the windows' screen-fit tests.
function(olva_add_fit_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  foreach(screen 1024x768 1366x768)
    add_test(NAME ${name}_${screen} COMMAND ${name})
    set_tests_properties(${name}_${screen} PROPERTIES TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/screen-${screen}.json;OLVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()

# olva_add_benchmark(<name> SOURCES ... LIBS ...)
function(olva_add_benchmark name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} benchmark::benchmark benchmark::benchmark_main)
  # The tests' fakes (message window, simulator rig): #include "support/...".
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
endfunction()
