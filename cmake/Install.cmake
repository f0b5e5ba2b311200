# The installed tree and its CMake package; the host's layers add themselves. The folders are fixed, because the program
# finds the library and the data folder from its own place.

include(CMakePackageConfigHelpers)

install(TARGETS costaudit core EXPORT costaudit RUNTIME DESTINATION bin LIBRARY DESTINATION lib)
install(TARGETS core_headers EXPORT costaudit INCLUDES DESTINATION include/costaudit/Core)
install(DIRECTORY Core/Include/ DESTINATION include/costaudit/Core)
install(DIRECTORY ${COSTAUDIT_DATA_DIR} DESTINATION share)

set(package_folder lib/cmake/costaudit)
install(EXPORT costaudit NAMESPACE costaudit:: FILE costauditTargets.cmake DESTINATION ${package_folder})
configure_package_config_file(cmake/costauditConfig.cmake.in costauditConfig.cmake INSTALL_DESTINATION ${package_folder})
write_basic_package_version_file(costauditConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/costauditConfig.cmake ${PROJECT_BINARY_DIR}/costauditConfigVersion.cmake
        DESTINATION ${package_folder})
