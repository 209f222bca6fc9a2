# The kinds of target that the project has.

# Adds every folder at or below the given ones that has a CMakeLists.txt.
function(velmora_add_folders)
  foreach(root ${ARGN})
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
    foreach(list ${lists})
      cmake_path(GET list PARENT_PATH folder)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()

# velmora_layer(name [EXCEPTIONS] [DEPENDS targets...] [EXCLUDE files...])
#
# One layer, from every source at or below the current folder but for those of a folder below that is a layer
# of its own: a namespace's code that needs a higher layer stays in its namespace's folder that way. Its test
# links nothing but the layer and what that depends on, so a call into a higher layer fails to link. Only a
# layer outside the library may ask for C++ EXCEPTIONS.
function(velmora_layer name)
  cmake_parse_arguments(arg "EXCEPTIONS" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
  foreach(list ${nested})
    cmake_path(GET list PARENT_PATH folder)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  list(REMOVE_ITEM sources "" ${arg_EXCLUDE})
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX EXCLUDE_FROM_ALL ${VELMORA_FUZZ})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
  if(NOT arg_EXCEPTIONS)
    target_compile_options(${name} PRIVATE -fno-exceptions)
  endif()
endfunction()

# velmora_test(name DEPENDS targets...)
#
# One test program, from every source of the current folder.
function(velmora_test name)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE -O1)
  target_compile_definitions(${name} PRIVATE VELMORA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  target_link_libraries(${name} PRIVATE test_support ${arg_DEPENDS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# velmora_benchmark(name DEPENDS targets...)
#
# One benchmark program, from name.cpp.
function(velmora_benchmark name)
  cmake_parse_arguments(arg "" "" "DEPENDS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${arg_DEPENDS} benchmark::benchmark_main)
endfunction()

# velmora_fuzzer(name DEPENDS targets... SEEDS files...)
#
# One libFuzzer program, from name.cpp, and a test that runs it over its seeds.
function(velmora_fuzzer name)
  cmake_parse_arguments(arg "" "" "DEPENDS;SEEDS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE ${arg_DEPENDS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}.seeds COMMAND ${name} ${arg_SEEDS})
endfunction()
