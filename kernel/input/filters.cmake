# Input filters of the kernel: the filter base, the look-aside buffer, the
# sampling and sorting filters with the sort routines of their key entries,
# and the record buffers. Included from this folder's CMakeLists.txt; the
# sources join the kernel libraries.
zyr_kernel_sources(
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRInputFilter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRRecordBuffer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRRecordBufferFIFO.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRRecBufCursor.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRSortTI.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRSampleFilter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRInSampleFilter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRDataOutput.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRSortFilter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRInSortFilter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYROutSortFilter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ZYRLookasideBuffer.cpp
)

zyr_add_catalogue_source(${CMAKE_CURRENT_SOURCE_DIR}/zyrfilters.msg)

# Unit tests of the filters carry the label kernel-filters.
set(filters_unit_tests
    ZYRRecordBuffer_test.cpp
    ZYRSortTI_test.cpp
    ZYRInSampleFilter_test.cpp
    ZYRSortFilter_test.cpp
    ZYRLookasideBuffer_test.cpp
)
foreach(t ${filters_unit_tests})
    get_filename_component(name ${t} NAME_WE)
    zyr_add_unit_test(kernel_filters_${name} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${t}
        LIBS zyrkern LABELS kernel-filters)
endforeach()
