# The suite's check of the layers: every file of a folder of src/, header or
# source, includes only its own folder and the folders its layer uses,
# directly or through the layers it uses. The build stops an include across
# the wrong way in the sources it compiles; this check also reaches the
# headers, which a higher layer may include where the wrong folder is in
# sight.
#
#   cmake -DSOURCE_DIR=<src> -DLAYERS=<name:uses,...;...> -P check_layers.cmake

cmake_minimum_required(VERSION 3.25)

foreach(layer ${LAYERS})
  string(REPLACE ":" ";" fields "${layer}")
  list(GET fields 0 name)
  list(LENGTH fields count)
  set(direct_${name})
  if(count GREATER 1)
    list(GET fields 1 uses)
    string(REPLACE "," ";" direct_${name} "${uses}")
  endif()
  list(APPEND names ${name})
endforeach()

# What each layer may include: its uses, and theirs.
foreach(name ${names})
  set(reach ${direct_${name}})
  set(pending ${direct_${name}})
  while(pending)
    list(POP_FRONT pending next)
    foreach(further ${direct_${next}})
      if(NOT further IN_LIST reach)
        list(APPEND reach ${further})
        list(APPEND pending ${further})
      endif()
    endforeach()
  endwhile()
  set(reach_${name} ${reach})
endforeach()

set(violations 0)
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/*)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(name ${folder} NAME)
  if(NOT name IN_LIST names)
    message(SEND_ERROR "src/${name} is no layer: give it a row in src/CMakeLists.txt")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  file(GLOB files ${folder}/*.hpp ${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" included "${line}")
      if(included STREQUAL name OR included IN_LIST reach_${name})
        continue()
      endif()
      file(RELATIVE_PATH shown ${SOURCE_DIR}/.. ${file})
      message(SEND_ERROR "${shown} includes ${included}/, which the ${name} layer does not use")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endforeach()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) across the layers")
endif()
message(STATUS "every include of src/ keeps to its layer")
