# The layers of the source: each folder of src/ is one library, which links
# the folders it may use and sees their headers alone.
#
#   velmora_layer(NAME [USES folder...] [SOURCES file...] [LINKS target...])
#
# makes the library velmora_NAME (an interface library when it has no
# sources) from the files listed, linked to velmora_<folder> for each folder
# it uses and to LINKS. Its headers are offered to whoever links it through
# an include folder that holds src/NAME alone, so that an include of a folder
# a layer may not use fails to build: "text/layout.hpp" is found only where
# the text layer is linked. Installed, the headers of every layer share one
# folder (VELMORA_DETAIL_INCLUDE_DIR), below the public ones. The library is
# exported as velmora::NAME. VELMORA_LAYERS collects "NAME:USES..." for the
# suite's check of the headers.

set(VELMORA_LAYERS "" CACHE INTERNAL "")
set(VELMORA_DETAIL_INCLUDE_DIR include/velmora/detail)

function(velmora_layer name)
  cmake_parse_arguments(LAYER "" "" "USES;SOURCES;LINKS" ${ARGN})
  set(target velmora_${name})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
  endif()
  list(TRANSFORM LAYER_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/)
  list(TRANSFORM LAYER_USES PREPEND velmora_ OUTPUT_VARIABLE used)
  if(LAYER_SOURCES)
    add_library(${target} STATIC ${LAYER_SOURCES})
    # Position-independent, so that the installed archives go into a shared
    # library of the caller's as well as into a program.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>
                                                $<INSTALL_INTERFACE:${VELMORA_DETAIL_INCLUDE_DIR}>)
    target_link_libraries(${target} PUBLIC ${used} ${LAYER_LINKS})
    target_compile_options(${target} PRIVATE ${VELMORA_WARNING_FLAGS} PUBLIC ${VELMORA_NUMERIC_FLAGS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>
                                                   $<INSTALL_INTERFACE:${VELMORA_DETAIL_INCLUDE_DIR}>)
    target_link_libraries(${target} INTERFACE ${used} ${LAYER_LINKS})
    target_compile_options(${target} INTERFACE ${VELMORA_NUMERIC_FLAGS})
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  string(JOIN "," uses ${LAYER_USES})
  set(VELMORA_LAYERS ${VELMORA_LAYERS} "${name}:${uses}" CACHE INTERNAL "")
endfunction()
