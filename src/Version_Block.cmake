# The program's version block: described in window/version_info.json, written at build time by
# make_version_block into a generated source that puts it into the version_resource section.
# Linking the object library uxmar_version_block into a program gives it that block.

# uxmar_version_block_writer is the system folder's (platform/system/CMakeLists.txt).
add_executable(make_version_block ${PROJECT_SOURCE_DIR}/tools/version_block/Make_Version_Block.cpp)
target_link_libraries(make_version_block PRIVATE uxmar_version_block_writer Qt6::Core)

set(UXMAR_VERSION_DESCRIPTION ${CMAKE_CURRENT_SOURCE_DIR}/window/version_info.json)
set(UXMAR_VERSION_BLOCK ${CMAKE_CURRENT_BINARY_DIR}/version_block.bin)
set(UXMAR_VERSION_SECTION_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/version_block_section.cpp)
add_custom_command(
  OUTPUT ${UXMAR_VERSION_BLOCK} ${UXMAR_VERSION_SECTION_SOURCE}
  COMMAND make_version_block ${UXMAR_VERSION_DESCRIPTION} ${UXMAR_VERSION_BLOCK}
          ${UXMAR_VERSION_SECTION_SOURCE}
  DEPENDS make_version_block ${UXMAR_VERSION_DESCRIPTION}
  COMMENT "Writing the version block from version_info.json"
  VERBATIM)
add_library(uxmar_version_block OBJECT ${UXMAR_VERSION_SECTION_SOURCE})
set_target_properties(uxmar_version_block_writer make_version_block uxmar_version_block
  PROPERTIES AUTOMOC OFF)
