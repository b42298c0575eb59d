# The sample game's template data: each text source here becomes "Data/<kind>.data" in the staged
# copy of res_base that the packing step packs, and the same file under "Data/TW/", where a player
# without a stored language choice (who counts as "TW") reads it. Sets SAMPLE_RES_BASE_STAGE (the staged folder) and
# SAMPLE_TEMPLATE_DATA (the built data files).
set(SAMPLE_RES_BASE_STAGE ${CMAKE_BINARY_DIR}/sample/res_base_stage)
set(sample_stage_stamp ${CMAKE_BINARY_DIR}/sample/res_base_stage.stamp)
add_custom_command(
  OUTPUT ${sample_stage_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/res_base ${SAMPLE_RES_BASE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E touch ${sample_stage_stamp}
  DEPENDS ${SAMPLE_RES_BASE_FILES}
  COMMENT "Staging the sample game's base resources")

file(GLOB sample_template_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/templates/*.txt)
set(SAMPLE_TEMPLATE_DATA ${sample_stage_stamp})
foreach(source IN LISTS sample_template_sources)
  get_filename_component(kind ${source} NAME_WE)
  set(data_file ${SAMPLE_RES_BASE_STAGE}/Data/${kind}.data)
  set(tw_data_file ${SAMPLE_RES_BASE_STAGE}/Data/TW/${kind}.data)
  add_custom_command(
    OUTPUT ${data_file} ${tw_data_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SAMPLE_RES_BASE_STAGE}/Data/TW
    COMMAND $<TARGET_FILE:templatedata> ${source} ${data_file}
    COMMAND ${CMAKE_COMMAND} -E copy ${data_file} ${tw_data_file}
    DEPENDS templatedata ${source} ${sample_stage_stamp}
    COMMENT "Building the sample's Data/${kind}.data"
    VERBATIM)
  list(APPEND SAMPLE_TEMPLATE_DATA ${data_file} ${tw_data_file})
endforeach()
