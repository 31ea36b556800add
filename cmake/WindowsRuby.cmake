# The cross-built Windows Ruby (x64-mingw32) that extensions link against
# when building with cmake/mingw-w64.cmake.
#
# Input:
#   KAVRO_WIN_RUBY        install prefix of that Ruby (cache variable, or the
#                         environment variable of the same name); the last
#                         line printed by tools/windows/build-ruby.sh.
# Defines:
#   KavroWinRuby::Ruby    imported target: Ruby's headers, its compile
#                         definitions and the import library of its DLL
#   KAVRO_WIN_RUBY_EXE    <prefix>/bin/ruby.exe (run it under Wine)
#   KAVRO_WIN_RUBY_INCLUDE_DIRS, KAVRO_WIN_RUBY_IMPLIB,
#   KAVRO_WIN_RUBY_API_VERSION (3.1.0, 2.7.0), KAVRO_WIN_RUBY_DLL_NAME
#   KAVRO_WIN_SYSTEM_LIBS the Win32 libraries the extension uses
#   kavro_win_ruby_extension(<target>)
#                         makes a MODULE library target load as a Ruby
#                         extension: "<target>.so", no "lib" prefix, linked
#                         with Ruby and the system libraries. Name the target
#                         after its Init_ function, as on Linux.

include_guard(GLOBAL)

if(NOT KAVRO_WIN_RUBY AND DEFINED ENV{KAVRO_WIN_RUBY})
  set(KAVRO_WIN_RUBY "$ENV{KAVRO_WIN_RUBY}")
endif()
set(KAVRO_WIN_RUBY "${KAVRO_WIN_RUBY}" CACHE PATH
  "Install prefix of the cross-built Windows Ruby (tools/windows/build-ruby.sh)")
if(NOT KAVRO_WIN_RUBY)
  message(FATAL_ERROR
    "KAVRO_WIN_RUBY is not set; pass -DKAVRO_WIN_RUBY=$(tools/windows/build-ruby.sh | tail -n1)")
endif()

# The Ruby's API version and DLL name, read off the install: Debian's 3.1
# gives include/ruby-3.1.0 and bin/x64-msvcrt-ruby310.dll, its 2.7 gives
# include/ruby-2.7.0 and bin/x64-msvcrt-ruby270.dll (the host's own name).
file(GLOB _kwr_include_candidates LIST_DIRECTORIES true "${KAVRO_WIN_RUBY}/include/ruby-*")
file(GLOB _kwr_dll_candidates "${KAVRO_WIN_RUBY}/bin/x64-msvcrt-ruby*.dll")
list(LENGTH _kwr_include_candidates _kwr_includes)
list(LENGTH _kwr_dll_candidates _kwr_dlls)
if(NOT _kwr_includes EQUAL 1 OR NOT _kwr_dlls EQUAL 1)
  message(FATAL_ERROR
    "KAVRO_WIN_RUBY=${KAVRO_WIN_RUBY} is not one Windows Ruby install (x64-mingw32): "
    "expected one include/ruby-X.Y.0 and one bin/x64-msvcrt-rubyXY0.dll")
endif()
get_filename_component(_kwr_include_name "${_kwr_include_candidates}" NAME)
string(REGEX REPLACE "^ruby-" "" _kwr_api "${_kwr_include_name}")
get_filename_component(KAVRO_WIN_RUBY_DLL_NAME "${_kwr_dll_candidates}" NAME)
get_filename_component(_kwr_dll_base "${_kwr_dll_candidates}" NAME_WE)
set(KAVRO_WIN_RUBY_API_VERSION "${_kwr_api}")
set(_kwr_arch x64-mingw32)
set(KAVRO_WIN_RUBY_INCLUDE_DIRS
  "${KAVRO_WIN_RUBY}/include/ruby-${_kwr_api}"
  "${KAVRO_WIN_RUBY}/include/ruby-${_kwr_api}/${_kwr_arch}")
set(KAVRO_WIN_RUBY_IMPLIB "${KAVRO_WIN_RUBY}/lib/lib${_kwr_dll_base}.dll.a")
set(KAVRO_WIN_RUBY_EXE "${KAVRO_WIN_RUBY}/bin/ruby.exe")
set(_kwr_rbconfig "${KAVRO_WIN_RUBY}/lib/ruby/${_kwr_api}/${_kwr_arch}/rbconfig.rb")

foreach(_kwr_file ${KAVRO_WIN_RUBY_INCLUDE_DIRS}
    "${KAVRO_WIN_RUBY_IMPLIB}" "${KAVRO_WIN_RUBY_EXE}" "${_kwr_rbconfig}")
  if(NOT EXISTS "${_kwr_file}")
    message(FATAL_ERROR
      "KAVRO_WIN_RUBY=${KAVRO_WIN_RUBY} is not a Windows Ruby ${_kwr_api} (${_kwr_arch}) "
      "install: ${_kwr_file} is missing")
  endif()
endforeach()

# The definitions this Ruby compiles its own extensions with (CPPFLAGS and
# DEFS in its rbconfig.rb): the Windows version the headers expose and the
# sizes of time_t and off_t, which must agree with the Ruby DLL.
set(KAVRO_WIN_RUBY_DEFINES
  _WIN32_WINNT=0x0600
  __MINGW_USE_VC2005_COMPAT
  _FILE_OFFSET_BITS=64)

set(KAVRO_WIN_SYSTEM_LIBS
  user32 gdi32 gdiplus advapi32 shlwapi imm32 iphlpapi winmm)

if(NOT TARGET KavroWinRuby::Ruby)
  add_library(KavroWinRuby::Ruby SHARED IMPORTED)
  set_target_properties(KavroWinRuby::Ruby PROPERTIES
    IMPORTED_IMPLIB "${KAVRO_WIN_RUBY_IMPLIB}"
    # The DLL itself is only needed at run time, next to ruby.exe.
    IMPORTED_LOCATION "${KAVRO_WIN_RUBY}/bin/${KAVRO_WIN_RUBY_DLL_NAME}"
    INTERFACE_INCLUDE_DIRECTORIES "${KAVRO_WIN_RUBY_INCLUDE_DIRS}"
    INTERFACE_COMPILE_DEFINITIONS "${KAVRO_WIN_RUBY_DEFINES}")
endif()

function(kavro_win_ruby_extension target)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so")
  target_link_libraries(${target} PRIVATE KavroWinRuby::Ruby ${KAVRO_WIN_SYSTEM_LIBS})
endfunction()
