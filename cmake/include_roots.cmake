# Each library sees headers through an include folder of its own in the build tree, holding
# only a link to its own sources; the folders of the libraries it links come with them. So a
# header of a library it does not link (a higher engine module, the game) is not found, and
# the include fails to compile instead of slipping through. Includes keep reading
# "engine/core/variant.h", "game/...", "tools/...".
set(TARVIK_INCLUDE_FARM "${CMAKE_BINARY_DIR}/include")

# tarvik_include_root(<name> <path> <source>): <farm>/<name>/<path> links to <source>; a target
# given <farm>/<name> as its include folder sees it as "<path>".
function(tarvik_include_root name path source)
  set(link "${TARVIK_INCLUDE_FARM}/${name}/${path}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
endfunction()
