# The message catalogue zyr.cat: every folder that reports messages adds its
# gencat source; the build joins them into one catalogue in ZYR_BIN_DIR and
# fails when a message number is defined twice within one set.

function(zyr_add_catalogue_source)
    foreach(src ${ARGN})
        get_filename_component(abs ${src} ABSOLUTE)
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY ZYR_CATALOGUE_SOURCES ${abs})
    endforeach()
endfunction()

function(zyr_finish_catalogue)
    get_property(sources DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY ZYR_CATALOGUE_SOURCES)
    set(out ${ZYR_BIN_DIR}/zyr.cat)
    add_custom_command(
        OUTPUT ${out}
        COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/zyr_gencat.sh ${out} ${CMAKE_BINARY_DIR}/zyr.cat.src ${sources}
        DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/zyr_gencat.sh
        COMMENT "Building message catalogue zyr.cat"
        VERBATIM)
    add_custom_target(zyrcat ALL DEPENDS ${out})
    install(FILES ${out} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
