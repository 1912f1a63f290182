# The graphical tests: tests/gui/*.cpp, tests/wizard/*.cpp and tests/controls/*.cpp as one program with its
# own main (GuiTestMain.cpp starts the toolkit), run as one ctest entry on a virtual screen of 1920 x 1200 at
# 24 bits and 96 dpi, the X11 backend and the Adwaita theme, so that what it draws is the same on every machine.
# It writes its contact sheet of every control to gui-contact-sheet.png in this build folder.
file(GLOB gui_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gui/*.cpp ${CMAKE_SOURCE_DIR}/tests/wizard/*.cpp
     ${CMAKE_SOURCE_DIR}/tests/controls/*.cpp)
if(NOT gui_test_sources OR NOT TARGET controls)
  return()
endif()
# The picture fixtures of the decoder tests serve here too.
add_executable(gui_tests ${gui_test_sources} ${CMAKE_SOURCE_DIR}/tests/gui/image/ImageFixtures.cpp)
target_compile_options(gui_tests PRIVATE ${INSTALLER_WARNINGS})
target_compile_definitions(gui_tests PRIVATE GUI_CONTACT_SHEET="${CMAKE_BINARY_DIR}/gui-contact-sheet.png"
                          WIZARD_SCREENSHOTS="${CMAKE_BINARY_DIR}")
# The tests read the virtual screen back from the X server (test tooling only; the code itself speaks
# only wxWidgets).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(gui_tests PRIVATE wizard pack controls gui GTest::gtest GTest::gmock PkgConfig::X11)
if(TARGET testsupport)
  target_link_libraries(gui_tests PRIVATE testsupport)
endif()
find_program(XVFB_RUN xvfb-run REQUIRED)
add_test(NAME gui_tests
         COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1200x24 -dpi 96"
                 env GDK_BACKEND=x11 GTK_THEME=Adwaita NO_AT_BRIDGE=1 $<TARGET_FILE:gui_tests>)
# GTK, fontconfig and the toolkit keep process-long allocations that the leak checker would report; the
# project's suppression file names those libraries (our own code is still checked).
set_tests_properties(gui_tests PROPERTIES LABELS gui TIMEOUT 300
                     ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/gui/lsan.supp:print_suppressions=0")
