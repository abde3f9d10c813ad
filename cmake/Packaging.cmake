# The Debian package, made by CPack from the install rules: `cpack -G DEB` in a build
# configured with CMAKE_INSTALL_PREFIX=/usr. Whatever another folder installs beside the
# program comes along without being named here.
include(GNUInstallDirs)

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# For people who start it by hand: a relative link, so the package works wherever the
# prefix puts bin/. Made at install time, when DESTDIR and the prefix are known.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
       \"${KELVADRIN_HACK_DIR}/kelvadrin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  message(STATUS \"Installing: \${bin}/kelvadrin -> \${target}\")
  file(CREATE_LINK \"\${target}\" \"\${bin}/kelvadrin\" SYMBOLIC)
")

# The settings dialog in the desktop's menus, with the art generator's icon.
install(FILES ${packaging_dir}/kelvadrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 256)
  install(FILES ${KELVADRIN_ASSETS_DIR}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kelvadrin.png)
endforeach()

# The theme entry read by the hosts that list /usr/share/applications/screensavers.
configure_file(${packaging_dir}/kelvadrin-screensaver.desktop
               ${packaging_out}/screensavers/kelvadrin.desktop @ONLY)
install(FILES ${packaging_out}/screensavers/kelvadrin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)

# A date YYYY-MM-DD as a Debian change log's trailer gives it, at noon UTC:
# "Sun, 13 Dec 2026 12:00:00 +0000".
function(kelvadrin_changelog_date iso out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" matched "${iso}")
  set(year ${CMAKE_MATCH_1})
  set(day ${CMAKE_MATCH_3})
  string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" day_number "${day}")
  math(EXPR month_index "${month} - 1")
  # The day of the week by Sakamoto's rule: January and February count in the year before.
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  list(GET month_offsets ${month_index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day_number}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${month_index} month_name)
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# The manual page and the change log, compressed as Debian wants them; both are dated by the
# release (cmake/Version.cmake).
set(KELVADRIN_VERSION ${PROJECT_VERSION})
kelvadrin_changelog_date(${KELVADRIN_RELEASE_DATE} KELVADRIN_CHANGELOG_DATE)
# The package's maintainer, here and in the change log. The project has no public mail address
# yet and Debian's tools insist on one, so it is in the top-level domain kept for names that
# never resolve: plainly no one's, where a made-up one might reach a stranger.
set(KELVADRIN_MAINTAINER "The Kelvadrin developers <developers@kelvadrin.invalid>")
find_program(KELVADRIN_GZIP gzip REQUIRED)
set(compressed "")
foreach(file kelvadrin.6 changelog)
  configure_file(${packaging_dir}/${file} ${packaging_out}/${file} @ONLY)
  add_custom_command(
    OUTPUT ${packaging_out}/${file}.gz
    COMMAND ${KELVADRIN_GZIP} -9 -n -c ${packaging_out}/${file} > ${packaging_out}/${file}.gz
    DEPENDS ${packaging_out}/${file}
    COMMENT "Compressing ${file}")
  list(APPEND compressed ${packaging_out}/${file}.gz)
endforeach()
add_custom_target(kelvadrin_package_docs ALL DEPENDS ${compressed})
install(FILES ${packaging_out}/kelvadrin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_dir}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvadrin)

# The help page the settings dialog's link opens: with the documentation when installed, and
# beside the program in the build tree, where the program looks first.
install(FILES ${PROJECT_SOURCE_DIR}/docs/help.html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvadrin)
add_custom_command(
  OUTPUT ${KELVADRIN_PROGRAM_DIR}/help.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/help.html
          ${KELVADRIN_PROGRAM_DIR}/help.html
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/help.html)
add_custom_target(kelvadrin_help_page ALL DEPENDS ${KELVADRIN_PROGRAM_DIR}/help.html)
add_dependencies(kelvadrin kelvadrin_help_page)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvadrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kelvadrin developers")
set(CPACK_PACKAGE_CONTACT "${KELVADRIN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: four skeletons march across the desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "A column of four skeletons marches across a frozen copy of the desktop,
or across a plain colour, optionally to music from an audio CD, an MP3 file
or a WAV file. It runs in XScreenSaver and in MATE's screen saver, and on its
own full screen.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from the shared libraries the installed programs link; a folder whose
# program needs a package no library names (a font, say) appends it to this property.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A port that draws text through fontconfig asks for the dialog's font, IPAPGothic, by name.
if(TARGET kelvadrin_x11)
  get_target_property(port_links kelvadrin_x11 LINK_LIBRARIES)
  if("${port_links}" MATCHES "Fontconfig")
    set_property(GLOBAL APPEND PROPERTY KELVADRIN_DEBIAN_DEPENDS fonts-ipafont-gothic)
  endif()
endif()
get_property(extra_depends GLOBAL PROPERTY KELVADRIN_DEBIAN_DEPENDS)
if(extra_depends)
  list(REMOVE_DUPLICATES extra_depends)
  list(JOIN extra_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The settings dialog's help link opens the help page with xdg-open. Without it the link does
# nothing and everything else works, so it is recommended (installed by default), not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The hosts are what most people run it in, but it runs on its own too.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
