# The unit tests compile a folder at a time: the files of a folder share their fixtures and most
# of their headers, so one compile of them all takes half the time of one compile each. A file's
# own helpers therefore need names of their own within its folder (or a namespace named after
# the file). Off, each file compiles on its own.
option(KELVADRIN_UNITY_TESTS "Compile the unit tests a folder at a time" ON)

if(KELVADRIN_UNITY_TESTS AND TARGET kelvadrin_tests)
  set(tests_dir ${PROJECT_SOURCE_DIR}/tests)
  get_target_property(test_sources kelvadrin_tests SOURCES)
  foreach(source IN LISTS test_sources)
    cmake_path(IS_PREFIX tests_dir "${source}" NORMALIZE in_tests)
    if(NOT in_tests OR NOT source MATCHES "_test\\.cpp$")
      continue()
    endif()
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${tests_dir} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH folder)
    set_source_files_properties(${source} TARGET_DIRECTORY kelvadrin_tests
                                PROPERTIES UNITY_GROUP "${folder}")
  endforeach()
  set_target_properties(kelvadrin_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endif()
