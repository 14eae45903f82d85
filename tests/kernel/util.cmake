# Drivers and checks of the utility layer (code pages, files, signals,
# environment report).
add_executable(util_envchecks ${CMAKE_CURRENT_SOURCE_DIR}/util_envchecks.cpp)
target_link_libraries(util_envchecks PRIVATE zyrtrace)
set_target_properties(util_envchecks PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

find_program(ZYR_STRACE strace)
if(ZYR_STRACE)
    zyr_add_test(kernel_util_envchecks_no_child_no_secret
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/util_envchecks_check.sh
            $<TARGET_FILE:util_envchecks> ${CMAKE_CURRENT_BINARY_DIR}/util_envchecks
        LABELS kernel-core)
endif()

find_program(ZYR_CLANG_FORMAT clang-format)
if(ZYR_CLANG_FORMAT)
    set(util_sources)
    foreach(name ZYRUNLS ZYRStringUtil ZYRUFile ZYRUProcess ZYRUError ZYREnvChecks)
        list(APPEND util_sources ${CMAKE_SOURCE_DIR}/kernel/base/${name}.h
            ${CMAKE_SOURCE_DIR}/kernel/base/${name}.cpp)
        if(EXISTS ${CMAKE_SOURCE_DIR}/kernel/base/${name}_test.cpp)
            list(APPEND util_sources ${CMAKE_SOURCE_DIR}/kernel/base/${name}_test.cpp)
        endif()
    endforeach()
    zyr_add_test(kernel_util_format
        COMMAND ${ZYR_CLANG_FORMAT} --dry-run --Werror ${util_sources}
            ${CMAKE_CURRENT_SOURCE_DIR}/util_envchecks.cpp
        LABELS kernel-core)
endif()
