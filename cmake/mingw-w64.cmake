# Toolchain for 64-bit Windows with Debian's mingw-w64 cross compiler.
#
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DKAVRO_WIN_RUBY=$(tools/windows/build-ruby.sh | tail -n1)
#
# The "-posix" compiler is used: the default mingw g++ uses win32 threads and
# has no std::thread / std::mutex. Its C++ runtime, libgcc and winpthread are
# linked statically, so the DLLs we build need nothing but system DLLs and
# the Ruby DLL at run time (Wine finds no mingw runtime DLLs on its own).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KAVRO_MINGW_TRIPLE x86_64-w64-mingw32)

find_program(KAVRO_MINGW_CC  ${KAVRO_MINGW_TRIPLE}-gcc-posix)
find_program(KAVRO_MINGW_CXX ${KAVRO_MINGW_TRIPLE}-g++-posix)
find_program(KAVRO_MINGW_RC  ${KAVRO_MINGW_TRIPLE}-windres)
if(NOT KAVRO_MINGW_CC OR NOT KAVRO_MINGW_CXX)
  message(FATAL_ERROR
    "${KAVRO_MINGW_TRIPLE}-gcc-posix / g++-posix not found; run tools/windows/deps.sh")
endif()

set(CMAKE_C_COMPILER   ${KAVRO_MINGW_CC})
set(CMAKE_CXX_COMPILER ${KAVRO_MINGW_CXX})
if(KAVRO_MINGW_RC)
  set(CMAKE_RC_COMPILER ${KAVRO_MINGW_RC})
endif()

# Libraries and headers come from the mingw sysroot only; build tools from
# the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KAVRO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows headers: no min/max macros, the lean windows.h, and the psapi
# names (K32GetModuleFileNameExW and friends) declared even though Ruby's
# flags pin _WIN32_WINNT to Vista.
set(KAVRO_MINGW_DEFINES "-DNOMINMAX -DWIN32_LEAN_AND_MEAN -DPSAPI_VERSION=2")
set(CMAKE_C_FLAGS_INIT   "${KAVRO_MINGW_DEFINES}")
set(CMAKE_CXX_FLAGS_INIT "${KAVRO_MINGW_DEFINES}")

# -static pulls in libwinpthread (needed by the posix runtime) as well as
# libgcc and libstdc++; system libraries stay import libraries.
set(KAVRO_MINGW_LINK "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${KAVRO_MINGW_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${KAVRO_MINGW_LINK}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${KAVRO_MINGW_LINK}")
