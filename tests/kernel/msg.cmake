# Drivers and checks of the message, trace and status service.
add_executable(msg_oom_driver ${CMAKE_CURRENT_SOURCE_DIR}/msg_oom_driver.cpp)
target_link_libraries(msg_oom_driver PRIVATE zyrtrace)
set_target_properties(msg_oom_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

zyr_add_test(kernel_msg_out_of_memory
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/msg_oom_check.sh $<TARGET_FILE:msg_oom_driver>
        ${CMAKE_CURRENT_BINARY_DIR}/msg_oom
    LABELS kernel-core)

zyr_add_test(kernel_msg_catalogue_duplicate_number
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/msg_gencat_check.sh ${CMAKE_SOURCE_DIR}/cmake/zyr_gencat.sh
        ${CMAKE_CURRENT_BINARY_DIR}/msg_gencat
    LABELS kernel-core)

find_program(ZYR_CLANG_FORMAT clang-format)
if(ZYR_CLANG_FORMAT)
    zyr_add_test(kernel_msg_format
        COMMAND ${ZYR_CLANG_FORMAT} --dry-run --Werror
            ${CMAKE_SOURCE_DIR}/kernel/base/ZYRMsg.h
            ${CMAKE_SOURCE_DIR}/kernel/base/ZYRMsg.cpp
            ${CMAKE_SOURCE_DIR}/kernel/base/ZYRMsg_test.cpp
            ${CMAKE_SOURCE_DIR}/kernel/base/ZYRDTrace.h
            ${CMAKE_SOURCE_DIR}/kernel/base/ZYRDTrace.cpp
            ${CMAKE_SOURCE_DIR}/platform/msgcat/ZYRCatText.h
            ${CMAKE_SOURCE_DIR}/platform/msgcat/ZYRCatText.cpp
            ${CMAKE_SOURCE_DIR}/platform/msgcat/ZYRCatText_test.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/msg_oom_driver.cpp
        LABELS kernel-core)
endif()
