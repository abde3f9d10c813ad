# Embeds every file under assets/ into the program, so it runs as one file with no install step.
# The generated source defines kel::assets::Find(name), name being the path below assets/.
set(KELVADRIN_ASSETS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets)

function(kelvadrin_embed_assets target)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${KELVADRIN_ASSETS_DIR}/*.png)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded_assets.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DASSETS_DIR=${KELVADRIN_ASSETS_DIR} -DOUTPUT=${output}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateAssets.cmake
    DEPENDS ${asset_files} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateAssets.cmake
    COMMENT "Embedding assets")
  target_sources(${target} PRIVATE ${output})
endfunction()
