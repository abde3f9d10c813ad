# The include check: before anything of the program compiles, every file of every folder named
# in LayerOrder.cmake is read, and an include against the order fails the build.
set(KELVADRIN_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

file(GLOB_RECURSE kelvadrin_layer_files CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/app/*.[ch]* ${PROJECT_SOURCE_DIR}/dialog/*.[ch]*
     ${PROJECT_SOURCE_DIR}/march/*.[ch]* ${PROJECT_SOURCE_DIR}/controls/*.[ch]*
     ${PROJECT_SOURCE_DIR}/music/*.[ch]* ${PROJECT_SOURCE_DIR}/settings/*.[ch]*
     ${PROJECT_SOURCE_DIR}/forms/*.[ch]* ${PROJECT_SOURCE_DIR}/classic_rules/*.[ch]*
     ${PROJECT_SOURCE_DIR}/assets/*.[ch]* ${PROJECT_SOURCE_DIR}/platform/*.[ch]*
     ${PROJECT_SOURCE_DIR}/untrusted_pictures/*.[ch]* ${PROJECT_SOURCE_DIR}/programs/*.[ch]*)
set(kelvadrin_layer_stamp ${PROJECT_BINARY_DIR}/layers.checked)
add_custom_command(
  OUTPUT ${kelvadrin_layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${kelvadrin_layer_stamp}
          -P ${KELVADRIN_LAYER_CHECK}
  DEPENDS ${kelvadrin_layer_files} ${KELVADRIN_LAYER_CHECK}
          ${CMAKE_CURRENT_LIST_DIR}/LayerOrder.cmake
  COMMENT "Checking the layers' includes")
add_custom_target(kelvadrin_layers DEPENDS ${kelvadrin_layer_stamp})
