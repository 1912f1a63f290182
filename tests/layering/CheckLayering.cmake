# Checks the layering of the source folders: only platform/posix and platform/win32 include operating-system
# headers, and a folder includes headers only of its own library and of the folders below it, in the order
# platform, core, package, description, actions, app, document, gui, controls, console / wizard, installer.
# The side programs stand where what they use puts them: tools/demo on the platform layer, tools/downloader
# and the test helpers on core, tools/pack on description (its check reads descriptions with the
# installer's own model). Test programs (tests/<code folder>, tests/e2e, the
# fuzzers, bench) sit above everything and may include each other's support headers.
# Every folder holding sources must be known here: a new one fails the check until it is given its rank.
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayering.cmake; fails with one line per breach.

cmake_minimum_required(VERSION 3.25)

set(ranks
  "platform=0" "platform/posix=0" "platform/win32=0" "tools/demo=5" "core=10" "tools/downloader=15"
  "tests/helpers=15" "tests/support=15" "tests/fuzz/support=15" "package=20" "description=30" "tools/pack=35"
  "actions=40" "actions/windows=40" "app=50" "document=55" "gui=60" "gui/image=60" "gui/scale=60" "controls=70"
  "controls/pixels=70" "console=80" "wizard=80" "installer=90")
# Test programs besides tests/<code folder>, which mirrors a code folder.
set(test_programs "tests/e2e" "tests/e2e/wizard" "tests/fuzz" "tests/fuzz/seeds" "tests/tools/pack/faults" "tests/installer/win32"
                  "bench")
set(test_rank 100)
set(implementations "platform/posix" "platform/win32")
set(system_headers
  "unistd\\.h" "strings\\.h" "fcntl\\.h" "sys/[a-z_/]+\\.h" "dirent\\.h" "pthread\\.h" "dlfcn\\.h" "termios\\.h"
  "spawn\\.h" "semaphore\\.h" "poll\\.h" "pwd\\.h" "grp\\.h" "glob\\.h" "fnmatch\\.h" "libgen\\.h" "sched\\.h"
  "syslog\\.h" "netdb\\.h" "netinet/[a-z_]+\\.h" "arpa/[a-z_]+\\.h" "linux/[a-z_/]+\\.h" "cpuid\\.h" "windows\\.h")
list(JOIN system_headers "|" system_pattern)

function(rank_of folder out)
  set(found "")
  foreach(entry IN LISTS ranks)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 rank)
    if(folder STREQUAL name)
      set(found ${rank})
    endif()
  endforeach()
  if(found STREQUAL "" AND folder IN_LIST test_programs)
    set(found ${test_rank})
  endif()
  if(found STREQUAL "" AND folder MATCHES "^tests/(.+)$")
    set(mirrored "${CMAKE_MATCH_1}")
    foreach(entry IN LISTS ranks)
      if(entry MATCHES "^${mirrored}=" AND NOT mirrored MATCHES "^tests/")
        set(found ${test_rank})
      endif()
    endforeach()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# True when one folder is the other or lies inside it (gui and gui/image are one part of the tree).
function(related first second out)
  if(first STREQUAL second OR first MATCHES "^${second}/" OR second MATCHES "^${first}/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Every folder of the tree that holds sources; build trees (a CMakeCache.txt at their top) and hidden folders
# are not sources.
set(folders)
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(entry IN LISTS entries)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}" OR entry MATCHES "^\\." OR entry STREQUAL "build" OR
     EXISTS "${SOURCE_DIR}/${entry}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${entry}/*.cpp" "${SOURCE_DIR}/${entry}/*.h")
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders)

set(breaches 0)
foreach(folder IN LISTS folders)
  rank_of("${folder}" own_rank)
  if(own_rank STREQUAL "")
    message("${folder}: a source folder the layering does not know; give it its rank in tests/layering/CheckLayering.cmake")
    math(EXPR breaches "${breaches} + 1")
    continue()
  endif()
  set(in_tests FALSE)
  if(folder MATCHES "^(tests|bench)(/|$)")
    set(in_tests TRUE)
  endif()
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    foreach(line IN LISTS includes)
      # The processor's own instruction (CPUID) is the same under both implementations: platform/ asks it.
      if(folder STREQUAL "platform" AND line MATCHES "<cpuid\\.h>")
        continue()
      endif()
      if(NOT in_tests AND NOT folder IN_LIST implementations AND line MATCHES "<(${system_pattern})>")
        message("${shown}: includes the system header <${CMAKE_MATCH_1}>, which only the platform implementations may")
        math(EXPR breaches "${breaches} + 1")
      endif()
      if(NOT line MATCHES "\"(([a-z]+/)+)[A-Za-z0-9_]+\\.h\"")
        continue()
      endif()
      string(REGEX REPLACE "/$" "" included_folder "${CMAKE_MATCH_1}")
      rank_of("${included_folder}" included_rank)
      if(included_rank STREQUAL "")
        continue()
      endif()
      related("${folder}" "${included_folder}" same_part)
      if(included_folder IN_LIST implementations AND NOT same_part AND NOT in_tests)
        message("${shown}: includes ${included_folder}, the implementation behind the platform headers")
        math(EXPR breaches "${breaches} + 1")
      elseif(included_rank GREATER own_rank OR
             (included_rank EQUAL own_rank AND NOT same_part AND NOT in_tests))
        message("${shown}: includes ${included_folder}, which is not below ${folder}")
        math(EXPR breaches "${breaches} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} layering breaches")
endif()
message("layering holds")
