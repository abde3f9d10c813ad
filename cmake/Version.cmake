# The version is the one in project(); the program, the Windows resources and the packages
# all read it from the header made here, which every target below can include.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/kelvadrin_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)

# The day this version was released, as YYYY-MM-DD: the manual page's date and the Debian
# change log's entry are made from it. Set it again with each new version.
set(KELVADRIN_RELEASE_DATE 2026-12-13)
if(NOT KELVADRIN_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([01][0-9])-([0-3][0-9])$")
  message(FATAL_ERROR "KELVADRIN_RELEASE_DATE '${KELVADRIN_RELEASE_DATE}' is not YYYY-MM-DD")
endif()
