# Checks the layering of the code folders: only platform/posix includes operating-system headers, and a
# folder includes headers only of its own library and of the libraries below it, in the order
# platform, core, package, description, actions, app, document, gui, controls, console / wizard, installer
# (tools/pack sits on package; the console and the wizard share the document readers).
# Run as: cmake -DSOURCE_DIR=<tree> -P CheckLayering.cmake; fails with one line per breach.

set(ranks
  "platform=0" "platform/posix=0" "core=10" "package=20" "tools/pack=25" "description=30" "actions=40"
  "actions/windows=40" "app=50" "document=55" "gui=60" "gui/image=60" "gui/scale=60" "controls=70"
  "controls/pixels=70" "console=80" "wizard=80" "installer=90")
set(system_headers
  "unistd\\.h" "strings\\.h" "fcntl\\.h" "sys/[a-z_/]+\\.h" "dirent\\.h" "pthread\\.h" "dlfcn\\.h" "termios\\.h"
  "spawn\\.h" "semaphore\\.h" "poll\\.h" "pwd\\.h" "grp\\.h" "glob\\.h" "fnmatch\\.h" "libgen\\.h" "sched\\.h"
  "syslog\\.h" "netdb\\.h" "netinet/[a-z_]+\\.h" "arpa/[a-z_]+\\.h" "linux/[a-z_/]+\\.h" "cpuid\\.h" "windows\\.h")
list(JOIN system_headers "|" system_pattern)

function(rank_of folder out)
  set(${out} "" PARENT_SCOPE)
  foreach(entry IN LISTS ranks)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 rank)
    if(folder STREQUAL name)
      set(${out} ${rank} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

set(breaches 0)
foreach(entry IN LISTS ranks)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 folder)
  list(GET pair 1 own_rank)
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    foreach(line IN LISTS includes)
      if(NOT folder STREQUAL "platform/posix" AND line MATCHES "<(${system_pattern})>")
        message("${shown}: includes the system header <${CMAKE_MATCH_1}>, which only platform/posix may")
        math(EXPR breaches "${breaches} + 1")
      endif()
      if(line MATCHES "\"(([a-z]+/)+)[A-Za-z0-9_]+\\.h\"")
        string(REGEX REPLACE "/$" "" included_folder "${CMAKE_MATCH_1}")
        rank_of("${included_folder}" included_rank)
        if(included_rank STREQUAL "")
          continue()
        endif()
        # A folder's main.cpp is its program, which links every library it needs (the installer's picks
        # the console and graphical interfaces).
        if(source MATCHES "/main\\.cpp$" AND NOT included_folder STREQUAL "platform/posix")
          continue()
        endif()
        if(included_folder STREQUAL "platform/posix" AND NOT folder STREQUAL "platform/posix")
          message("${shown}: includes ${included_folder}, the implementation behind the platform headers")
          math(EXPR breaches "${breaches} + 1")
        elseif(included_rank GREATER own_rank OR
               (included_rank EQUAL own_rank AND NOT included_folder MATCHES "^${folder}" AND
                NOT folder MATCHES "^${included_folder}"))
          message("${shown}: includes ${included_folder}, which is not below ${folder}")
          math(EXPR breaches "${breaches} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} layering breaches")
endif()
message("layering holds")
