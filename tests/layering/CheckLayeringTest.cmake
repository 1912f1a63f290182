# Runs the layering check over small trees made for each case and compares its verdict and its message.
# Run as: cmake -DCHECK=<CheckLayering.cmake> -DWORK_DIR=<scratch folder> -P CheckLayeringTest.cmake

cmake_minimum_required(VERSION 3.25)

# case name | files as path:include,include,... (an include in <> is a system header) | expected message or "holds"
set(cases
  "sound tree|core/Text.h: app/Run.cpp:core/Text.h wizard/Page.cpp:app/Run.h,controls/Field.h controls/Field.h:gui/Font.h gui/Font.h:document/Rtf.h document/Rtf.h:core/Text.h tests/app/RunTest.cpp:app/Run.h,tests/support/Machine.h tests/support/Machine.h:platform/Machine.h platform/Machine.h: platform/posix/Host.cpp:<unistd.h>|layering holds"
  "unknown folder|core/Text.h: extras/Thing.cpp:core/Text.h|extras: a source folder the layering does not know"
  "unknown test folder|core/Text.h: tests/extras/ThingTest.cpp:core/Text.h|tests/extras: a source folder the layering does not know"
  "include upwards|core/Text.h:app/Run.h app/Run.h:|core/Text.h: includes app, which is not below core"
  "gui above controls|gui/Font.h:controls/Field.h controls/Field.h:|gui/Font.h: includes controls, which is not below gui"
  "console and wizard side by side|console/Ask.cpp:wizard/Page.h wizard/Page.h:|console/Ask.cpp: includes wizard, which is not below console"
  "system header above the platform|core/Text.cpp:<unistd.h>|core/Text.cpp: includes the system header <unistd.h>"
  "platform implementation from above|core/Text.cpp:platform/posix/Host.h platform/posix/Host.h:|core/Text.cpp: includes platform/posix, the implementation")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 files)
  list(GET parts 2 expected)
  string(MAKE_C_IDENTIFIER "${name}" folder_name)
  set(tree "${WORK_DIR}/${folder_name}")
  file(REMOVE_RECURSE "${tree}")
  string(REPLACE " " ";" files "${files}")
  foreach(file_entry IN LISTS files)
    string(FIND "${file_entry}" ":" colon)
    string(SUBSTRING "${file_entry}" 0 ${colon} path)
    math(EXPR after "${colon} + 1")
    string(SUBSTRING "${file_entry}" ${after} -1 included)
    set(text "")
    string(REPLACE "," ";" included "${included}")
    foreach(header IN LISTS included)
      if(header MATCHES "^<")
        string(APPEND text "#include ${header}\n")
      else()
        string(APPEND text "#include \"${header}\"\n")
      endif()
    endforeach()
    file(WRITE "${tree}/${path}" "${text}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "${expected}" position)
  if(expected STREQUAL "layering holds")
    set(verdict_right FALSE)
    if(result EQUAL 0)
      set(verdict_right TRUE)
    endif()
  else()
    set(verdict_right FALSE)
    if(NOT result EQUAL 0)
      set(verdict_right TRUE)
    endif()
  endif()
  if(NOT verdict_right OR position EQUAL -1)
    message("${name}: expected \"${expected}\" (exit ${result}), the check said:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} cases of the layering check went wrong")
endif()
