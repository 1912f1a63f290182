# The tests of the Windows build, run as Windows programs under Wine: the platform layer's own tests
# against the real services (tests/platform/win32), and the portable unit tests of the folders above it,
# which are every test file that needs no emulated machine (the files that name the machine, its settings,
# the test helpers built for Linux or the programs of the Linux build stay on Linux). The graphical tests
# need X11 and stay on Linux.
#
# Each test program runs in a Wine prefix of its own under build/windows/wine, copied from a template prefix
# on its first use (scripts/wine-test); the test `wine_prefixes` removes the copies at the start of a run,
# so that every run starts from fresh prefixes.
set(WINE_TEST ${CMAKE_SOURCE_DIR}/scripts/wine-test)
set(WINE_PREFIXES ${CMAKE_BINARY_DIR}/wine)
set(emulated_machine_pattern
    "TemporaryMachine|platform/Machine\\.h|MachineSettings|MachineSetting::|tests/support/|TEST_TOOL_PROGRAM|INSTALLER_PACK_PROGRAM|installer-pack|TARVO_INSTALLER_MACHINE|machine\\.db")

add_test(NAME wine_prefixes COMMAND ${CMAKE_COMMAND} -E rm -rf ${WINE_PREFIXES}/groups)
set_tests_properties(wine_prefixes PROPERTIES FIXTURES_SETUP wine LABELS windows)

# windows_tests(name FOLDERS folder... DEPS lib...): the portable test files of the folders as one program.
function(windows_tests name)
  cmake_parse_arguments(ARG "ALL" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    foreach(source IN LISTS found)
      file(READ ${source} text)
      if(ARG_ALL OR NOT text MATCHES "${emulated_machine_pattern}")
        list(APPEND sources ${source})
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${INSTALLER_WARNINGS})
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      target_link_libraries(${name} PRIVATE ${dep})
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${WINE_TEST};${WINE_PREFIXES}/groups/${name}")
  gtest_discover_tests(${name} PROPERTIES LABELS windows FIXTURES_REQUIRED wine DISCOVERY_TIMEOUT 120)
endfunction()

windows_tests(platform_win32_tests FOLDERS platform/win32 DEPS platform ALL)
windows_tests(core_tests FOLDERS core DEPS core)
windows_tests(package_tests FOLDERS package DEPS package pack packfaults)
windows_tests(description_tests FOLDERS description DEPS description pack)
windows_tests(actions_tests FOLDERS actions DEPS actions pack)
windows_tests(app_tests FOLDERS app DEPS app pack)
windows_tests(document_tests FOLDERS document DEPS document)
windows_tests(console_tests FOLDERS console DEPS console pack)
windows_tests(tools_pack_tests FOLDERS tools/pack DEPS pack packfaults)
windows_tests(image_tests FOLDERS gui/image gui/scale controls/pixels DEPS controlpixels guiimage)
