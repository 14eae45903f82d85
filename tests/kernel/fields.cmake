# The field statistics driver and its cases: each case is a field definition
# and a values file under fields/, compared with its golden output.
add_executable(zyrk_fields ${CMAKE_CURRENT_SOURCE_DIR}/fields_main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/fields_driver.cpp)
target_link_libraries(zyrk_fields PRIVATE zyrkern)
set_target_properties(zyrk_fields PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

file(GLOB field_cases CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fields/*.def)
foreach(def ${field_cases})
    get_filename_component(case ${def} NAME_WE)
    zyr_add_test(kernel_fields_driver_${case}
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/fields_check.sh $<TARGET_FILE:zyrk_fields>
            ${CMAKE_CURRENT_SOURCE_DIR}/fields ${case} ${CMAKE_CURRENT_BINARY_DIR}/fields
        LABELS kernel-fields)
endforeach()
