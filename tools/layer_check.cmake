cmake_minimum_required(VERSION 3.25)
# Fails when a file of quorvel_app/ includes a folder that stands after its
# own folder in LAYERS. Run as: cmake -DSOURCE_DIR=... -DLAYERS=a;b;... -P layer_check.cmake
#
# The one sanctioned upward reach: the finding record's HIGH/REVIEW rule reads
# the name anti-context and the trusted-given-name proof.
set(ALLOWED
  "records/detector.cpp -> lexicons/context_lexicon.h"
  "records/detector.cpp -> names/person_context.h")

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "layer_check: SOURCE_DIR and LAYERS are required")
endif()

set(violations "")
set(checked 0)
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" own ${file})
  list(FIND LAYERS ${own} own_rank)
  if(own_rank EQUAL -1 OR NOT file MATCHES "/")
    list(APPEND violations "${file}: not in a layer folder")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
    math(EXPR checked "${checked} + 1")
    if(NOT target MATCHES "/")
      list(APPEND violations "${file} -> ${target}: an include names its folder")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" folder ${target})
    list(FIND LAYERS ${folder} rank)
    if(rank EQUAL -1)
      list(APPEND violations "${file} -> ${target}: no such layer")
    elseif(rank GREATER own_rank AND NOT "${file} -> ${target}" IN_LIST ALLOWED)
      list(APPEND violations "${file} -> ${target}: ${folder}/ sits above ${own}/")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "layer check failed:\n  ${text}")
endif()
message(STATUS "layer check: ${checked} includes in order")
