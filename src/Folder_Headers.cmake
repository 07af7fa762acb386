# uxmar_folder_headers(<target> PUBLIC|PRIVATE|INTERFACE <folder>)
# Each folder of src/ is one layer; a library reaches another folder's headers, as
# "<folder>/Name.h", only by linking a library of that folder. For that every folder gets an
# include root of its own in the build tree, holding nothing but a link to the folder, and a
# library exports just its own folder's root. <folder> is relative to src/ ("catalogue",
# "platform/raster").
set(UXMAR_SRC_DIR ${CMAKE_CURRENT_LIST_DIR})

function(uxmar_folder_headers target scope folder)
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${CMAKE_BINARY_DIR}/include_roots/${root_name})
  set(link ${root}/${folder})
  get_filename_component(link_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${UXMAR_SRC_DIR}/${folder} ${link} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
