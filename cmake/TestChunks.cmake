# Run after a test program is linked: lists its GoogleTest cases and writes one ctest entry per
# suite, a long suite split into parts of at most CHUNK cases. A process per case cost about
# 0.3 s of start-up each under the sanitizers, more than most cases take. A value-parameterized
# case ("Levels/MissionBot.Plays/7") keeps a process of its own: such a case is often a whole
# level or course, and a part of them would run for minutes on one core.
# Inputs: EXE, OUT (the ctest file written), CHUNK, WORKDIR, ENV (a ;-list, passed as "|"-list).
execute_process(COMMAND "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()
string(REPLACE "|" ";" env "${ENV}")
get_filename_component(program "${EXE}" NAME)
set(script "# Made by the build from ${program} --gtest_list_tests.\n")

set(suite "")
set(cases "")
macro(flush_suite)
  list(LENGTH cases total)
  set(limit ${CHUNK})
  if(suite MATCHES "/")
    set(limit 1)
  endif()
  if(total GREATER 0)
    math(EXPR parts "(${total} + ${limit} - 1) / ${limit}")
    # Parts of even size, so a long suite does not leave a short tail.
    math(EXPR size "(${total} + ${parts} - 1) / ${parts}")
    set(part 1)
    set(filter "")
    set(count 0)
    foreach(case IN LISTS cases)
      list(APPEND filter "${suite}.${case}")
      math(EXPR count "${count} + 1")
      if(count EQUAL size)
        _chunk_entry()
      endif()
    endforeach()
    if(count GREATER 0)
      _chunk_entry()
    endif()
  endif()
  set(cases "")
endmacro()
macro(_chunk_entry)
  set(name "${suite}")
  if(size EQUAL 1)
    set(name "${filter}")
  elseif(parts GREATER 1)
    set(name "${suite}.part${part}")
  endif()
  string(REPLACE ";" ":" joined "${filter}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${joined}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==]"
    " ENVIRONMENT [==[${env};GAME_TEST_CASES=${count}]==])\n")
  math(EXPR part "${part} + 1")
  set(filter "")
  set(count 0)
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # "Suite." or "Prefix/Suite.  # TypeParam = ..." opens a suite; "  Case" (with an optional
  # "  # GetParam() = ..." note) is one of its cases.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(opened "${CMAKE_MATCH_1}")
    flush_suite()
    set(suite "${opened}")
  elseif(line MATCHES "^  +([^ ]+)$")
    list(APPEND cases "${CMAKE_MATCH_1}")
  endif()
endforeach()
flush_suite()
file(WRITE "${OUT}" "${script}")
