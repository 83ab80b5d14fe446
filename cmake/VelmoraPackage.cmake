# The library face of velmora. velmora_library (velmora::velmora) links the
# layers a caller needs, from the model up to the studies and the case-file
# readers, and offers the public headers of include/velmora; installed, the
# layers' archives (position-independent, cmake/VelmoraLayers.cmake) and
# headers (under include/velmora/detail) go with it, exported as velmora::NAME
# with a package configuration and its version.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

add_library(velmora_library INTERFACE)
add_library(velmora::velmora ALIAS velmora_library)
set_target_properties(velmora_library PROPERTIES EXPORT_NAME velmora)
target_include_directories(velmora_library INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                                     $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(velmora_library INTERFACE velmora_study velmora_cases)

# The layers below the library face, bottom up.
set(VELMORA_LIBRARY_LAYERS model unicode files parallel text mechanics criteria failure study cases)
set(library_targets velmora_library)
foreach(layer ${VELMORA_LIBRARY_LAYERS})
  list(APPEND library_targets velmora_${layer})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/${layer}/ DESTINATION ${VELMORA_DETAIL_INCLUDE_DIR}/${layer}
          FILES_MATCHING PATTERN "*.hpp")
endforeach()
install(TARGETS ${library_targets} EXPORT velmoraTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/velmora/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmora
        FILES_MATCHING PATTERN "*.hpp")

set(VELMORA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velmora)
install(EXPORT velmoraTargets NAMESPACE velmora:: DESTINATION ${VELMORA_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/velmoraConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/velmoraConfig.cmake INSTALL_DESTINATION ${VELMORA_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/velmoraConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/velmoraConfig.cmake ${PROJECT_BINARY_DIR}/velmoraConfigVersion.cmake
        DESTINATION ${VELMORA_PACKAGE_DIR})
