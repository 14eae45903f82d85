# The split of the kernel libraries and the catalogue in the build tree.
zyr_add_test(kernel_build_library_split
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/build_check_libraries.sh ${CMAKE_BINARY_DIR}/lib
    LABELS kernel-core)
zyr_add_test(kernel_build_catalogue_exists
    COMMAND test -s ${ZYR_BIN_DIR}/zyr.cat
    LABELS kernel-core)
