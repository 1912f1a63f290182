# The wizard end to end: the real installer of the packed sample on a virtual screen of its own, driven by
# xdotool, as one ctest entry (its tests share the screen one after the other). Screenshots of every page
# and their contact sheet go to wizard-screens/ in this build folder.
file(GLOB wizard_e2e_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/wizard/*.cpp)
if(NOT wizard_e2e_sources OR NOT TARGET installer OR NOT TARGET gui_tests)
  return()
endif()
find_program(XDOTOOL xdotool REQUIRED)
add_executable(wizard_e2e_tests ${wizard_e2e_sources} ${CMAKE_SOURCE_DIR}/tests/gui/GuiTestSupport.cpp)
target_compile_options(wizard_e2e_tests PRIVATE ${INSTALLER_WARNINGS})
target_compile_definitions(wizard_e2e_tests PRIVATE
                           INSTALLER_PROGRAM="$<TARGET_FILE:installer>"
                           INSTALLER_PACK_PROGRAM="$<TARGET_FILE:installer-pack>"
                           MACHINE_REPORT_PROGRAM="$<TARGET_FILE:machine-report>"
                           SAMPLE_FOLDER="${CMAKE_SOURCE_DIR}/examples/sample"
                           SAMPLE_PAYLOAD="${CMAKE_BINARY_DIR}/sample-payload"
                           WIZARD_E2E_SCREENSHOTS="${CMAKE_BINARY_DIR}/wizard-screens")
target_link_libraries(wizard_e2e_tests PRIVATE controls gui platform GTest::gtest PkgConfig::X11)
if(TARGET testsupport)
  target_link_libraries(wizard_e2e_tests PRIVATE testsupport)
endif()
add_dependencies(wizard_e2e_tests installer installer-pack machine-report sample-payload)
add_test(NAME wizard_e2e_tests
         COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1200x24 -dpi 96"
                 env GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 $<TARGET_FILE:wizard_e2e_tests>)
set_tests_properties(wizard_e2e_tests PROPERTIES LABELS "e2e;gui" TIMEOUT 300
                     ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/gui/lsan.supp:print_suppressions=0")
