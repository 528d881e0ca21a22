# tovik_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds one GoogleTest binary and registers each of its tests with ctest. Every test may play
# the user through the headless driver (drivers); one that links rt_qt also gets the driver
# of the real widgets (drivers_qt).
# Tests run headless: Qt uses the offscreen platform. TOVIK_SOURCE_DIR (a compile definition)
# names the source tree, for tests that read files kept beside them.
# Scratch folders (TMPDIR) live in memory where the machine has /dev/shm: the record files
# stay real SQLite files, and the syncs of their commits cost no disk waits.
if(IS_DIRECTORY /dev/shm)
  set(TOVIK_TEST_TMPDIR "TMPDIR=set:/dev/shm")
else()
  set(TOVIK_TEST_TMPDIR "TMPDIR=reset:")
endif()
# Every test's time limit, in seconds. The longest tests play what fits a time budget well
# within it, or are split; the rest are fixed work, which the sanitizers make some three
# times slower.
if(TOVIK_SANITIZE)
  set(TOVIK_TEST_TIMEOUT 900)
else()
  set(TOVIK_TEST_TIMEOUT 300)
endif()
function(tovik_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  # No test reaches the machine's print service (tests/support/no_print_service.cpp).
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/no_print_service.cpp)
  set(drivers drivers)
  if("rt_qt" IN_LIST T_LIBS)
    list(PREPEND drivers drivers_qt)
  endif()
  if(TOVIK_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/fontconfig_loaded_unwatched.cpp)
  endif()
  # The sources every test gets stay out of the batches below: a source added to one build alone
  # would shift the others between batches, and a name two sources share could then clash in
  # that build only.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/no_print_service.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/fontconfig_loaded_unwatched.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_link_libraries(${name} PRIVATE ${drivers} ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE TOVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A test's own sources need no optimised code and only line tables for their stack traces:
  # built so, they take a third less time (the code under test keeps the build type's flags).
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_compile_options(${name} PRIVATE -g1)
  # Test sources are compiled in batches of several to a file: each parses the test framework's
  # and Qt's headers once for the batch, not once a source, which makes most of their time.
  # A fixture kept in one source's anonymous namespace is then in a file that is not the main
  # one: GCC's warning about that does not apply to a test.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "${TOVIK_TEST_TMPDIR}"
               TIMEOUT ${TOVIK_TEST_TIMEOUT})
  # Once ctest has listed the tests, the longest take their cost (tests/long_tests.cmake).
  set(costs "${CMAKE_CURRENT_BINARY_DIR}/${name}_costs.cmake")
  file(WRITE "${costs}" "set(tovik_tests \"\${${name}_TESTS}\")\n"
                        "include(\"${PROJECT_SOURCE_DIR}/tests/long_tests.cmake\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${costs}")
endfunction()
