cmake_minimum_required(VERSION 3.25)
# Fails when a file under one of SOURCE_DIRS hands Qt a callable that is not wrapped
# by guarded() (gui/guarded.h): every connect(), QTimer::singleShot() and
# QMetaObject::invokeMethod() call must name guarded( before its first ';'.
# A lambda's body holds the first ';' of such a call, so the wrapper must come
# before the lambda. Run as: cmake "-DSOURCE_DIRS=a;b" -P callback_check.cmake

if(NOT SOURCE_DIRS)
  message(FATAL_ERROR "callback_check: SOURCE_DIRS is required")
endif()

set(violations "")
set(checked 0)
set(files "")
foreach(dir IN LISTS SOURCE_DIRS)
  get_filename_component(dir ${dir} ABSOLUTE)
  file(GLOB_RECURSE found ${dir}/*.h ${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
foreach(file IN LISTS files)
  file(READ ${file} text)
  # Brackets would group a CMake list's items; comments may name a call.
  string(REPLACE "[" "<" text "${text}")
  string(REPLACE "]" ">" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "[^A-Za-z0-9_](connect|singleShot|invokeMethod)[ \t\r\n]*[(][^;]*" calls
         "${text}")
  foreach(call IN LISTS calls)
    math(EXPR checked "${checked} + 1")
    if(NOT call MATCHES "guarded[ \t\r\n]*[(]")
      string(REGEX REPLACE "^[^A-Za-z]+" "" call "${call}")
      string(REGEX REPLACE "\n.*$" "" call "${call}")
      list(APPEND violations "${file}: ${call}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "callback check failed, ${count} unwrapped:\n  ${text}")
endif()
message(STATUS "callback check: ${checked} calls wrapped")
