# Result files of the kernel-based mining functions: clustering,
# classification, prediction, descriptive statistics with quantiles, and
# loading any of them by the type in its header. Sources join the kernel
# libraries; the unit tests carry the label results-models.
set(results_models_sources
    ZYRDCluster.cpp
    ZYRDClusteringResult.cpp
    ZYRDRegion.cpp
    ZYRDPredictionResult.cpp
    ZYRDPartition.cpp
    ZYRDQuantileResult.cpp
    ZYRDDescrStatsQuantResult.cpp
    ZYRDClassificationResult.cpp
)
zyr_kernel_sources(${results_models_sources})

zyr_add_catalogue_source(${CMAKE_CURRENT_SOURCE_DIR}/zyrresmodels.msg)

set(results_models_tests
    ZYRDClusteringResult_test.cpp
    ZYRDClassificationResult_test.cpp
    ZYRDPredictionResult_test.cpp
    ZYRDDescrStatsQuantResult_test.cpp
)
foreach(t ${results_models_tests})
    get_filename_component(name ${t} NAME_WE)
    zyr_add_unit_test(kernel_results_${name} SOURCES ${t} LIBS zyrkern LABELS results-models)
endforeach()

# Loading a result by the type in its header.
zyr_kernel_sources(ZYRDBasicDescrStatsResultLoad.cpp)
zyr_add_unit_test(kernel_results_ZYRDBasicDescrStatsResultLoad_test
    SOURCES ZYRDBasicDescrStatsResultLoad_test.cpp LIBS zyrkern LABELS results-models)

# Damaged counts and codes of every result class.
zyr_add_unit_test(kernel_results_ZYRDResultCounts_test SOURCES ZYRDResultCounts_test.cpp
    LIBS zyrkern LABELS numbers-2)
