cmake_minimum_required(VERSION 3.25)
# Build step: writes OUT, the RegisterTypes() of one library (NAMESPACE), from the lines of its
# sources (listed in UNITS) that start with a registration macro (components, startup blocks, graph
# tasks, states and enums).
# Each such line defines engine_unit_<source>_<line>() (engine/core/Registration.h).
file(STRINGS ${UNITS} sources)
set(decls "")
set(calls "")
foreach(src IN LISTS sources)
  file(READ ${src} content)
  string(FIND "${content}" "ENGINE_" any)
  if(any EQUAL -1)
    continue()
  endif()
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${src})
  string(MAKE_C_IDENTIFIER "${rel}" id)
  set(content "\n${content}")
  set(line 0)
  while(TRUE)
    string(FIND "${content}" "\nENGINE_" pos)
    if(pos EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${content}" 0 ${pos} before)
    string(REGEX REPLACE "[^\n]" "" breaks "${before}")
    string(LENGTH "${breaks}" n)
    math(EXPR line "${line} + ${n} + 1")
    math(EXPR start "${pos} + 1")
    string(SUBSTRING "${content}" ${start} -1 content)
    string(SUBSTRING "${content}" 0 32 head)
    if(head MATCHES "^ENGINE_(COMPONENT|COMPONENT_AS|STARTUP|TASK|TASK_AS|GRAPH_STATE|GRAPH_STATE_AS|GRAPH_ENUM)[ \t(]")
      string(APPEND decls "void engine_unit_${id}_${line}();\n")
      string(APPEND calls "    engine_unit_${id}_${line}();\n")
    endif()
  endwhile()
endforeach()
set(text "// Made by the build from the registration lines of this library's sources.
extern \"C\" {
${decls}}

namespace ${NAMESPACE} {
void RegisterTypes() {
    static bool done = false;
    if (done) return;
    done = true;
${calls}}
}  // namespace ${NAMESPACE}
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
