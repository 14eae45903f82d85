# The fuzz build (ZYR_FUZZ=ON): clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer on every source, so that the libraries the fuzz
# targets link are instrumented too. The other targets stay out of "all":
# the gcc build is the one that builds and tests them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZYR_FUZZ needs clang: -DCMAKE_C_COMPILER=clang-15 -DCMAKE_CXX_COMPILER=clang++-15")
endif()
# -O1 -g whatever the build type: fast enough to try many inputs, and
# reports that point at source lines.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -O1 -g)
add_link_options(-fsanitize=address,undefined)

# Runs per target in the ctest entries (labels fuzz and fuzz-inputs), and the
# limits every run keeps.
set(ZYR_FUZZ_RUNS 2000 CACHE STRING "New inputs each fuzz target tries in a ctest run")
set(ZYR_FUZZ_RSS_MB 2048 CACHE STRING "Peak memory of a fuzz run (-rss_limit_mb)")
set(ZYR_FUZZ_MALLOC_MB 256 CACHE STRING "Largest single allocation of a fuzz run (-malloc_limit_mb)")

# zyr_fuzz_subdirectory(<dir>): a top folder in the fuzz build. Its targets
# are defined (the fuzz targets link them) but built only on demand; of the
# tests, only tests/fuzz takes part.
function(zyr_fuzz_subdirectory dir)
    if(dir STREQUAL "tests")
        add_subdirectory(tests/fuzz)
    else()
        add_subdirectory(${dir} EXCLUDE_FROM_ALL)
    endif()
endfunction()
