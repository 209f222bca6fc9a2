# Built-in data is made at build time by the generators under resources/ and linked into the program.

# Debian's Python modules are seen by Debian's interpreter, which need not be the first on PATH.
set(VELMORA_PYTHON /usr/bin/python3 CACHE FILEPATH "The interpreter that runs the generators")

# velmora_generate(script OUTPUTS files... [ARGS words...] [DEPENDS files...])
#
# Runs `script ARGS` in the current build folder, where it must write OUTPUTS. It runs again when a Python
# file beside it changes.
function(velmora_generate script)
  cmake_parse_arguments(arg "" "" "OUTPUTS;ARGS;DEPENDS" ${ARGN})
  cmake_path(ABSOLUTE_PATH script)
  cmake_path(GET script PARENT_PATH folder)
  file(GLOB modules CONFIGURE_DEPENDS ${folder}/*.py)
  add_custom_command(
    OUTPUT ${arg_OUTPUTS}
    COMMAND ${VELMORA_PYTHON} -B ${script} ${arg_ARGS}
    DEPENDS ${modules} ${arg_DEPENDS}
    VERBATIM)
endfunction()

# velmora_embed(target function file)
#
# Defines `std::span<const uint8_t> function()` in the target, giving the bytes of a file of the current build
# folder (or at an absolute path). The function's name is qualified: qv::resources::SymbolFont.
function(velmora_embed target function file)
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  string(REGEX MATCH "^(.*)::([^:]+)$" _ ${function})
  set(namespace ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  string(MAKE_C_IDENTIFIER ${function} symbol)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/embedded_file.cpp.in ${source} @ONLY)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${file})
  target_sources(${target} PRIVATE ${source})
endfunction()
