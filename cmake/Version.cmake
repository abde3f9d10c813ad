# The version is the one in project(); the program, the Windows resources and the packages
# all read it from the header made here, which every target below can include.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/kelvadrin_version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
