# Cross-compiling for 64-bit Windows with mingw-w64 (the posix thread model, which has std::thread), against
# the static dependencies that scripts/build-windows-deps puts into one prefix. Test programs run under
# Wine: its loader is given by its full path, which test discovery needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

# The dependency prefix: INSTALLER_WINDOWS_DEPS from the environment, else build/windows-deps of this tree
# (read from the environment too, so that CMake's compiler checks see the same one).
if(DEFINED ENV{INSTALLER_WINDOWS_DEPS})
  set(INSTALLER_WINDOWS_DEPS $ENV{INSTALLER_WINDOWS_DEPS})
else()
  get_filename_component(INSTALLER_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps ABSOLUTE)
endif()

set(CMAKE_FIND_ROOT_PATH ${INSTALLER_WINDOWS_DEPS} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: one self-contained executable, which Wine runs without the compiler's DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# libz-mingw-w64-dev ships an import library beside the archive; the archive is the one to link.
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "")
set(ENV{PKG_CONFIG_LIBDIR} "${INSTALLER_WINDOWS_DEPS}/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
