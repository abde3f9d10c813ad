# The layers' include rules, checked before the portable code builds, so a forbidden include
# fails the build:
#  - portable code (the forms runtime, the logic, the headless port, the seam's headers)
#    includes no operating-system header: of the <...> headers only the standard library's and
#    the image decoder's;
#  - the forms runtime includes nothing of the logic and no port;
#  - the logic includes no port; only the recorded run (app/record.*) runs on the headless one.
set(KELVADRIN_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

function(kelvadrin_check_layers target)
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/forms/*.h ${PROJECT_SOURCE_DIR}/forms/*.cpp
       ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp
       ${PROJECT_SOURCE_DIR}/settings/*.h ${PROJECT_SOURCE_DIR}/settings/*.cpp
       ${PROJECT_SOURCE_DIR}/display/*.h ${PROJECT_SOURCE_DIR}/display/*.cpp
       ${PROJECT_SOURCE_DIR}/music/*.h ${PROJECT_SOURCE_DIR}/music/*.cpp
       ${PROJECT_SOURCE_DIR}/dialog/*.h ${PROJECT_SOURCE_DIR}/dialog/*.cpp
       ${PROJECT_SOURCE_DIR}/controls/*.h ${PROJECT_SOURCE_DIR}/controls/*.cpp
       ${PROJECT_SOURCE_DIR}/untrusted_pictures/*.h ${PROJECT_SOURCE_DIR}/untrusted_pictures/*.cpp
       ${PROJECT_SOURCE_DIR}/platform/headless/*.h ${PROJECT_SOURCE_DIR}/platform/headless/*.cpp
       ${PROJECT_SOURCE_DIR}/platform/*.h)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${KELVADRIN_LAYER_CHECK}
    DEPENDS ${checked} ${KELVADRIN_LAYER_CHECK}
    COMMENT "Checking the layers' includes")
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()
