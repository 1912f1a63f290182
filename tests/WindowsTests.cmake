# The tests of the Windows build, run as Windows programs under Wine: the platform layer's own tests
# against the real services (tests/platform/win32), and the portable unit tests of the folders above it,
# which are every test file that needs no emulated machine (the files that name the machine, its settings,
# the test helpers built for Linux or the programs of the Linux build stay on Linux). The graphical tests
# need X11 and stay on Linux.
#
# Each test program runs in a Wine prefix of its own under build/windows/wine, copied from a template prefix
# on its first use (scripts/wine-test); the test `wine_prefixes` removes the copies at the start of a run,
# so that every run starts from fresh prefixes. The tests of one program share its prefix and one Wine
# server that stays up between them (WINE_TEST_SERVER_SECONDS, a bound for a run that is stopped halfway):
# the test `wine_servers` ends the servers after the run, and `wine_prefixes` ends what is left of them
# (a test discovery's, an earlier run's) before it removes their prefixes.
set(WINE_TEST ${CMAKE_SOURCE_DIR}/scripts/wine-test)
set(WINE_PREFIXES ${CMAKE_BINARY_DIR}/wine)
set(WINE_SERVER_ENVIRONMENT WINE_TEST_SERVER_SECONDS=300)
set(emulated_machine_pattern
    "TemporaryMachine|ScopedCurrentMachine|Machine::|platform/Machine\\.h|MachineSettings|MachineSetting::|tests/support/|tests/helpers/|TEST_TOOL_PROGRAM|INSTALLER_PACK_PROGRAM|DOWNLOADER_LIBRARY|installer-pack|TARVO_INSTALLER_MACHINE|machine\\.db|setenv|mkdtemp")

add_test(NAME wine_prefixes COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefixes clear ${WINE_PREFIXES}/groups)
set_tests_properties(wine_prefixes PROPERTIES FIXTURES_SETUP wine LABELS windows)
add_test(NAME wine_servers COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefixes end ${WINE_PREFIXES}/groups)
set_tests_properties(wine_servers PROPERTIES FIXTURES_CLEANUP wine LABELS windows)

# The text of a test file with the test headers it includes, and theirs in turn.
function(test_text source out)
  file(READ ${source} text)
  set(all "${text}")
  string(REGEX MATCHALL "#include \"tests/[^\"]+\"" includes "${text}")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "#include \"(tests/[^\"]+)\"" "\\1" header "${line}")
    if(EXISTS ${CMAKE_SOURCE_DIR}/${header})
      test_text(${CMAKE_SOURCE_DIR}/${header} included)
      string(APPEND all "${included}")
    endif()
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

# windows_tests(name FOLDERS folder... DEPS lib...): the portable test files of the folders as one program.
function(windows_tests name)
  cmake_parse_arguments(ARG "ALL" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    foreach(source IN LISTS found)
      test_text(${source} text)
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
  gtest_discover_tests(${name} PROPERTIES LABELS windows FIXTURES_REQUIRED wine ENVIRONMENT ${WINE_SERVER_ENVIRONMENT}
                       DISCOVERY_TIMEOUT 120)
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

# The sample installed into a fresh prefix and uninstalled again, packed by installer-pack.exe under Wine and
# by the Linux installer-pack (the one of the Linux build named here, when it is built), a failed
# installation that reverts, and an installation through the wizard on a virtual screen, clicked through and
# photographed by the Linux build's wizard_e2e_tests (its pages beside the Linux ones on
# wizard-screens/contact-sheet.png of this build folder).
set(INSTALLER_LINUX_PACK ${CMAKE_SOURCE_DIR}/build/release/installer-pack CACHE FILEPATH
    "The Linux installer-pack that packs the sample for the Windows installer")
foreach(mode wine-pack linux-pack failed wizard)
  add_test(NAME wine_sample_${mode}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/wine-sample-install ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${mode}
                   ${INSTALLER_LINUX_PACK})
  set_tests_properties(wine_sample_${mode} PROPERTIES LABELS "windows;e2e" FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77
                       TIMEOUT 300)
endforeach()
set_property(TEST wine_sample_wizard APPEND PROPERTY LABELS gui)

# The same packages installed by the Linux build into an emulated machine and by installer.exe into a Wine
# prefix: the same files and the same action log (the Linux build is the one beside INSTALLER_LINUX_PACK).
get_filename_component(INSTALLER_LINUX_BUILD ${INSTALLER_LINUX_PACK} DIRECTORY)
add_test(NAME wine_linux_differential
         COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/wine-linux-differential ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                 ${INSTALLER_LINUX_BUILD})
set_tests_properties(wine_linux_differential PROPERTIES LABELS "windows;e2e" FIXTURES_REQUIRED wine
                     SKIP_RETURN_CODE 77 TIMEOUT 300)

# The resources of installer.exe (manifest, icon, version), read back by a Windows program.
if(TARGET installer)
  add_executable(installer_resources_tests tests/installer/win32/InstallerResourcesTest.cpp)
  target_compile_options(installer_resources_tests PRIVATE ${INSTALLER_WARNINGS})
  target_compile_definitions(installer_resources_tests PRIVATE "INSTALLER_PROGRAM=L\"Z:$<TARGET_FILE:installer>\"")
  target_link_libraries(installer_resources_tests PRIVATE GTest::gtest_main -lversion)
  add_dependencies(installer_resources_tests installer)
  set_target_properties(installer_resources_tests PROPERTIES
                        CROSSCOMPILING_EMULATOR "${WINE_TEST};${WINE_PREFIXES}/groups/installer_resources_tests")
  gtest_discover_tests(installer_resources_tests PROPERTIES LABELS windows FIXTURES_REQUIRED wine
                       ENVIRONMENT ${WINE_SERVER_ENVIRONMENT} DISCOVERY_TIMEOUT 120)
endif()

# The end-to-end scenarios of tests/e2e against installer.exe, each test in a fresh prefix of its own
# (scripts/wine-scenario): the files that need no emulated machine's switches, with the fixture's Wine
# side (tests/e2e/ScenarioMachine.h).
if(TARGET installer AND TARGET installer-pack)
  add_executable(e2e_tests tests/e2e/UnattendedInstallationTest.cpp tests/e2e/MinimalExampleTest.cpp
                 tests/e2e/BadInputsTest.cpp tests/e2e/EmbeddedInstallationTest.cpp tests/e2e/ProgramRunTest.cpp
                 tests/e2e/EarlierInstallationTest.cpp)
  target_compile_options(e2e_tests PRIVATE ${INSTALLER_WARNINGS})
  target_compile_definitions(e2e_tests PRIVATE "INSTALLER_PROGRAM=\"Z:$<TARGET_FILE:installer>\""
                             "INSTALLER_PACK_PROGRAM=\"Z:$<TARGET_FILE:installer-pack>\"")
  target_link_libraries(e2e_tests PRIVATE pack GTest::gtest_main GTest::gmock)
  add_dependencies(e2e_tests installer installer-pack)
  set_target_properties(e2e_tests PROPERTIES
                        CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/wine-scenario;${WINE_PREFIXES}/groups")
  gtest_discover_tests(e2e_tests PROPERTIES LABELS windows FIXTURES_REQUIRED wine DISCOVERY_TIMEOUT 120)
endif()

# installer.exe as a windowed program whose console modes still reach the console or the files of the
# process that started it, and its exit code the caller that waits for it. Wine's consoles need a screen:
# the program runs as one test on a virtual screen of its own (skipped where Xvfb is missing).
if(TARGET installer)
  add_executable(installer_console_tests tests/installer/win32/InstallerConsoleTest.cpp)
  target_compile_options(installer_console_tests PRIVATE ${INSTALLER_WARNINGS})
  target_compile_definitions(installer_console_tests PRIVATE "INSTALLER_PROGRAM=L\"Z:$<TARGET_FILE:installer>\"")
  target_link_libraries(installer_console_tests PRIVATE GTest::gtest)
  add_dependencies(installer_console_tests installer)
  add_test(NAME installer_console_tests
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-screen-test ${WINE_PREFIXES}/groups/installer_console_tests
                   $<TARGET_FILE:installer_console_tests>)
  set_tests_properties(installer_console_tests PROPERTIES LABELS "windows;gui" FIXTURES_REQUIRED wine
                       SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
