# How programs are linked; the layer fixtures include it too, so their checks see the same linker.
# lld links the big static test programs several times faster than the default linker.
find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()
# Compiles use every job they are given, but links are held to about 3 GB of memory each:
# a sanitizer test program takes that much to link, and too many at once get killed.
cmake_host_system_information(RESULT host_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR game_link_jobs "${host_memory_mb} / 3072")
if(game_link_jobs LESS 1)
  set(game_link_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS game_link=${game_link_jobs})
set(CMAKE_JOB_POOL_LINK game_link)
