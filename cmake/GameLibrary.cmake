# Libraries, test programs and the checks that keep the layers apart.
#
# game_library(NAME DIR DEPS...)  one static library from every source below DIR
# game_group(NAME UNIT MEMBERS...) one name for several libraries (engine = every engine library)
# game_tests(NAME DIR LIBS...)    one GoogleTest program from every test source below DIR
# game_program(TARGET)            registers the types of what TARGET links (any executable)
#
# Who may use whom is written once, in cmake/Layers.txt. A library may link only what that file
# lets its folder use, each library gets a link check (it must link on its own), and the include
# check (cmake/check-includes, run by ctest) holds every include to the same file.
#
# Each library has a RegisterTypes() made by the build from the ENGINE_COMPONENT,
# ENGINE_COMPONENT_AS and ENGINE_STARTUP lines of its sources; every program calls
# engine::RegisterLinkedTypes() once, which runs those of what it links in layer order.
set(GAME_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
if(NOT DEFINED GAME_LAYERS_FILE)
  set(GAME_LAYERS_FILE ${GAME_CMAKE_DIR}/Layers.txt)
endif()

# ---- the layer graph ----

function(_game_read_layers)
  get_property(done GLOBAL PROPERTY GAME_LAYERS_READ)
  if(done)
    return()
  endif()
  set_property(GLOBAL PROPERTY GAME_LAYERS_READ TRUE)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GAME_LAYERS_FILE})
  file(STRINGS ${GAME_LAYERS_FILE} lines)
  set(units "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([^: \t]+)[ \t]*:(.*)$")
      message(FATAL_ERROR "${GAME_LAYERS_FILE}: cannot read '${line}' (want 'folder: folders it may use')")
    endif()
    set(unit ${CMAKE_MATCH_1})
    separate_arguments(uses UNIX_COMMAND "${CMAKE_MATCH_2}")
    list(APPEND units ${unit})
    set_property(GLOBAL PROPERTY "GAME_LAYER_USES:${unit}" "${uses}")
  endforeach()
  set_property(GLOBAL PROPERTY GAME_LAYER_UNITS "${units}")
endfunction()

# The layer unit a source folder belongs to: the longest unit that is the folder or above it.
function(_game_unit_of dir out)
  _game_read_layers()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  get_property(units GLOBAL PROPERTY GAME_LAYER_UNITS)
  set(path ${rel})
  while(NOT path STREQUAL "" AND NOT path STREQUAL ".")
    if(path IN_LIST units)
      get_property(uses GLOBAL PROPERTY "GAME_LAYER_USES:${path}")
      if(uses MATCHES "/\\*")
        break()  # a group of folders owns no sources itself
      endif()
      set(${out} ${path} PARENT_SCOPE)
      return()
    endif()
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
  message(FATAL_ERROR "${rel} has no line in ${GAME_LAYERS_FILE}: add it where it belongs in the layers")
endfunction()

# Every unit UNIT may use, directly or through what it uses ("engine/*" = every unit below engine/).
function(_game_reach unit out)
  get_property(cached GLOBAL PROPERTY "GAME_LAYER_REACH:${unit}" SET)
  if(cached)
    get_property(r GLOBAL PROPERTY "GAME_LAYER_REACH:${unit}")
    set(${out} "${r}" PARENT_SCOPE)
    return()
  endif()
  get_property(units GLOBAL PROPERTY GAME_LAYER_UNITS)
  get_property(uses GLOBAL PROPERTY "GAME_LAYER_USES:${unit}")
  set(r "")
  foreach(u IN LISTS uses)
    set(direct "")
    if(u MATCHES "^(.*)/\\*$")
      foreach(c IN LISTS units)
        if(c MATCHES "^${CMAKE_MATCH_1}/")
          list(APPEND direct ${c})
        endif()
      endforeach()
    else()
      set(direct ${u})
    endif()
    foreach(d IN LISTS direct)
      list(APPEND r ${d})
      _game_reach(${d} sub)
      list(APPEND r ${sub})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES r)
  set_property(GLOBAL PROPERTY "GAME_LAYER_REACH:${unit}" "${r}")
  set(${out} "${r}" PARENT_SCOPE)
endfunction()

# Fails the configure when NAME (in UNIT) links a library of a unit it may not use.
function(_game_check_links name unit)
  _game_reach(${unit} reach)
  foreach(dep IN LISTS ARGN)
    get_property(depunit GLOBAL PROPERTY "GAME_UNIT_OF:${dep}")
    if(depunit AND NOT depunit STREQUAL unit AND NOT depunit IN_LIST reach)
      get_property(uses GLOBAL PROPERTY "GAME_LAYER_USES:${unit}")
      message(FATAL_ERROR "layer rule broken: ${name} (${unit}) links ${dep} (${depunit}), "
        "but ${GAME_LAYERS_FILE} lets ${unit} use only: ${uses}")
    endif()
  endforeach()
endfunction()

# ---- registration ----

# Gives each source its unit name and has the build collect its registration lines.
function(_game_register_units target namespace)
  set(units "")
  foreach(src IN LISTS ARGN)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS ENGINE_UNIT=engine_unit_${id})
    string(APPEND units "${src}\n")
  endforeach()
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}_units.txt)
  file(CONFIGURE OUTPUT ${list} CONTENT "${units}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_types.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DNAMESPACE=${namespace} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DUNITS=${list} -DOUT=${out} -P ${GAME_CMAKE_DIR}/RegisterTypes.cmake
    DEPENDS ${ARGN} ${list} ${GAME_CMAKE_DIR}/RegisterTypes.cmake
    COMMENT "Collecting the registered types of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
  set_property(TARGET ${target} PROPERTY GAME_TYPES_NAMESPACE ${namespace})
endfunction()

# The libraries TARGET links, deepest first (the order their types register in).
function(_game_link_order target out)
  set(order "")
  set(seen "")
  _game_visit(${target})
  set(${out} "${order}" PARENT_SCOPE)
endfunction()

macro(_game_visit t)
  if(NOT "${t}" IN_LIST seen)
    list(APPEND seen ${t})
    get_target_property(_type_${t} ${t} TYPE)
    if(_type_${t} STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_deps_${t} ${t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_deps_${t} ${t} LINK_LIBRARIES)
    endif()
    if(_deps_${t})
      foreach(_d_${t} IN LISTS _deps_${t})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _d_${t} "${_d_${t}}")
        if(TARGET "${_d_${t}}")
          get_target_property(_imported ${_d_${t}} IMPORTED)
          if(NOT _imported)
            _game_visit(${_d_${t}})
          endif()
        endif()
      endforeach()
    endif()
    get_target_property(_ns ${t} GAME_TYPES_NAMESPACE)
    if(_ns)
      list(APPEND order ${_ns})
    endif()
  endif()
endmacro()

function(_game_write_linked_types)
  get_property(programs GLOBAL PROPERTY GAME_PROGRAMS)
  foreach(p IN LISTS programs)
    _game_link_order(${p} order)
    set(decls "")
    set(calls "")
    foreach(ns IN LISTS order)
      string(APPEND decls "namespace ${ns} { void RegisterTypes(); }\n")
      string(APPEND calls "    ${ns}::RegisterTypes();\n")
    endforeach()
    get_target_property(file ${p} GAME_LINKED_TYPES_FILE)
    file(CONFIGURE OUTPUT ${file} CONTENT
"// Made by the build: the types of everything ${p} links, registered in layer order.
${decls}
namespace engine {
void RegisterLinkedTypes() {
    static bool done = false;
    if (done) return;
    done = true;
${calls}}
}  // namespace engine
")
  endforeach()
endfunction()

# Any executable that links game libraries: its own sources register too, and it gets
# engine::RegisterLinkedTypes() for its main to call.
function(game_program target)
  game_use_pch(${target} game_pch)
  get_target_property(srcs ${target} SOURCES)
  set(own "")
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      get_filename_component(abs ${s} ABSOLUTE)
      list(APPEND own ${abs})
    endif()
  endforeach()
  string(MAKE_C_IDENTIFIER "${target}_program" ns)
  _game_register_units(${target} ${ns} ${own})
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_linked_types.cpp)
  set_source_files_properties(${file} PROPERTIES GENERATED TRUE)
  target_sources(${target} PRIVATE ${file})
  set_property(TARGET ${target} PROPERTY GAME_LINKED_TYPES_FILE ${file})
  set_property(GLOBAL APPEND PROPERTY GAME_PROGRAMS ${target})
  get_property(deferred GLOBAL PROPERTY GAME_LINKED_TYPES_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY GAME_LINKED_TYPES_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _game_write_linked_types)
  endif()
endfunction()

# ---- libraries and tests ----

function(game_library name dir)
  get_filename_component(dir ${dir} ABSOLUTE)
  _game_unit_of(${dir} unit)
  _game_check_links(${name} ${unit} ${ARGN})
  set_property(GLOBAL PROPERTY "GAME_UNIT_OF:${name}" ${unit})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
    game_use_pch(${name} game_pch)
    string(MAKE_C_IDENTIFIER "${name}" ns)
    _game_register_units(${name} ${ns} ${srcs})
    # A service's own State and S() (docs/engine.md) would meet another's in a batch.
    set(batchable "")
    foreach(src IN LISTS srcs)
      file(STRINGS ${src} own_state REGEX "^(struct State|[A-Za-z]*State& S\\(\\))")
      if(NOT own_state)
        list(APPEND batchable ${src})
      endif()
    endforeach()
    _game_batch_sources(${name} ${GAME_LIB_BATCH} ${batchable})
    # The link check: the whole library, with only what it declares, must link.
    file(RELATIVE_PATH reldir ${CMAKE_SOURCE_DIR} ${dir})
    get_property(uses GLOBAL PROPERTY "GAME_LAYER_USES:${unit}")
    string(REPLACE ";" "," links "${ARGN}")
    string(REPLACE ";" "," uses "${uses}")
    add_executable(${name}_links ${GAME_CMAKE_DIR}/LinkCheckMain.cpp)
    target_link_libraries(${name}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    file(RELATIVE_PATH layers ${CMAKE_SOURCE_DIR} ${GAME_LAYERS_FILE})
    set_property(TARGET ${name}_links PROPERTY RULE_LAUNCH_LINK
      "${GAME_CMAKE_DIR}/link-check ${CMAKE_SOURCE_DIR} ${layers} ${name} ${reldir} ${unit} '${links}' '${uses}' --")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

function(game_group name unit)
  set_property(GLOBAL PROPERTY "GAME_UNIT_OF:${name}" ${unit})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()

# Every source includes the standard library and JSON through the engine's headers, and the
# templates they bring cost more to compile than most sources themselves: sources are compiled in
# batches (GAME_LIB_BATCH for libraries, GAME_TEST_BATCH for tests), each batch one file that
# includes its sources (with each source's unit name, as if compiled alone).
set(GAME_LIB_BATCH 12 CACHE STRING "Library sources compiled together in one batch (1: one by one)")
set(GAME_TEST_BATCH 12 CACHE STRING "Test sources compiled together in one batch (1: one by one)")
set(GAME_TEST_CHUNK 8 CACHE STRING "Test cases ctest runs in one process, at most (1: one by one)")
function(_game_batch_sources target size)
  if(size LESS_EQUAL 1)
    return()
  endif()
  set(batch "")
  set(members "")
  set(count 0)
  set(index 0)
  set(all ${ARGN} "")  # the empty last item flushes the last batch
  foreach(src IN LISTS all)
    if(NOT src STREQUAL "")
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
      string(MAKE_C_IDENTIFIER "${rel}" id)
      string(APPEND batch "#define ENGINE_UNIT engine_unit_${id}\n#include \"${rel}\"\n#undef ENGINE_UNIT\n")
      list(APPEND members ${src})
      math(EXPR count "${count} + 1")
    endif()
    # A last source on its own stays as it is.
    if(count GREATER 1 AND (count EQUAL size OR src STREQUAL ""))
      set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch_${index}.cpp)
      file(CONFIGURE OUTPUT ${out} CONTENT "// Made by the build: one batch of ${target}'s sources.\n${batch}")
      target_sources(${target} PRIVATE ${out})
      set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
      # A source's types in an anonymous namespace are its own; gcc warns only because the
      # batch includes the file.
      set_source_files_properties(${out} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
      math(EXPR index "${index} + 1")
    endif()
    if(count EQUAL size OR src STREQUAL "")
      set(batch "")
      set(members "")
      set(count 0)
    endif()
  endforeach()
endfunction()

function(game_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  game_use_pch(${name} game_test_pch)
  target_compile_definitions(${name} PRIVATE
    GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GAME_BINARY_DIR="${CMAKE_BINARY_DIR}")
  game_program(${name})
  _game_batch_sources(${name} ${GAME_TEST_BATCH} ${srcs})
  # ctest runs the cases a suite (or a part of a long one) to a process.
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D OUT=${listed} -D CHUNK=${GAME_TEST_CHUNK}
      -D WORKDIR=${CMAKE_SOURCE_DIR} "-D ENV=ASAN_OPTIONS=detect_leaks=1|UBSAN_OPTIONS=print_stacktrace=1"
      -P ${GAME_CMAKE_DIR}/TestChunks.cmake
    BYPRODUCTS ${listed}
    VERBATIM)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(CONFIGURE OUTPUT ${include} CONTENT
    "if(EXISTS [==[${listed}]==])\n  include([==[${listed}]==])\nelse()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
include(${GAME_CMAKE_DIR}/Pch.cmake)
