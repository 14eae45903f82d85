# The installed development kit of the object model: its headers and the
# headers they include, under include/zyr as the source tree lays them out;
# the libraries a client links; a CMake package (find_package(zyr)) with
# imported targets, and a pkg-config file.
#
# A client links libzyrapi, then the remote-file and remote-job classes
# that libzyrapi expects from the program that loads it (libzyrremote.a,
# libzyrjobnt.a), then libzyrtrace and libtirpc. The installed zyr::zyrapi
# carries that order in its link interface, so that a client names only it.
include(CMakePackageConfigHelpers)

set(ZYR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/zyr)
set(ZYR_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/zyr)

target_include_directories(zyrapi INTERFACE $<INSTALL_INTERFACE:${ZYR_INSTALL_INCLUDEDIR}>)
target_include_directories(zyrtrace INTERFACE $<INSTALL_INTERFACE:${ZYR_INSTALL_INCLUDEDIR}>)
target_compile_features(zyrapi INTERFACE cxx_std_20)
target_link_libraries(zyrapi INTERFACE
    "$<INSTALL_INTERFACE:zyr::zyrremote;zyr::zyrjobnt;zyr::zyrtrace>")

install(TARGETS zyrapi zyrtrace EXPORT zyrTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS zyrremote zyrjobnt EXPORT zyrTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT zyrTargets NAMESPACE zyr:: DESTINATION ${ZYR_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/package/zyrConfig.cmake.in
    ${CMAKE_BINARY_DIR}/package/zyrConfig.cmake INSTALL_DESTINATION ${ZYR_INSTALL_CMAKEDIR}
    PATH_VARS ZYR_INSTALL_INCLUDEDIR CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/package/zyrConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/package/zyrConfig.cmake
    ${CMAKE_BINARY_DIR}/package/zyrConfigVersion.cmake DESTINATION ${ZYR_INSTALL_CMAKEDIR})

configure_file(${CMAKE_SOURCE_DIR}/cmake/package/zyr.pc.in ${CMAKE_BINARY_DIR}/package/zyr.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/zyr.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The headers: the header beside each source of libzyrapi and, at install
# time, what they include from the rest of the tree (and the generated
# protocol header), so the kit follows the includes as they stand.
get_target_property(api_sources zyrapi SOURCES)
set(kit_roots "")
string(LENGTH "${CMAKE_SOURCE_DIR}/" source_prefix_length)
foreach(source IN LISTS api_sources)
    string(REGEX REPLACE "\\.(cpp|c)$" ".h" header "${source}")
    string(FIND "${header}" "${CMAKE_SOURCE_DIR}/" at)
    if(at EQUAL 0 AND EXISTS "${header}")
        string(SUBSTRING "${header}" ${source_prefix_length} -1 relative)
        list(APPEND kit_roots ${relative})
    endif()
endforeach()
list(REMOVE_DUPLICATES kit_roots)
install(CODE "
    set(ZYR_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
    set(ZYR_BUILD_DIR \"${CMAKE_BINARY_DIR}\")
    set(ZYR_KIT_ROOTS \"${kit_roots}\")
    set(ZYR_HEADER_DEST \"\${CMAKE_INSTALL_PREFIX}/${ZYR_INSTALL_INCLUDEDIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/package/ZyrInstallHeaders.cmake\")
")
