# The Windows download: Kelvadrin-<version>-win64.zip beside the build, holding the program,
# a read-me for Windows users and the licence, with Windows line ends.
set(download_dir ${PROJECT_BINARY_DIR}/download)
set(KELVADRIN_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/Kelvadrin-${PROJECT_VERSION}-win64.zip)
set(KELVADRIN_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${download_dir}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${download_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

add_custom_command(
  OUTPUT ${KELVADRIN_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Kelvadrin.scr> ${download_dir}/Kelvadrin.scr
  # The help page the settings dialog's link opens, beside the program.
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/help.html ${download_dir}/help.html
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KELVADRIN_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${download_dir}
          ${CMAKE_COMMAND} -E tar cf ${KELVADRIN_WINDOWS_ZIP} --format=zip
          Kelvadrin.scr help.html README.txt LICENSE.txt
  DEPENDS Kelvadrin.scr ${download_dir}/README.txt ${download_dir}/LICENSE.txt
          ${PROJECT_SOURCE_DIR}/docs/help.html
  COMMENT "Packing the Windows download")
add_custom_target(windows_download ALL DEPENDS ${KELVADRIN_WINDOWS_ZIP})
