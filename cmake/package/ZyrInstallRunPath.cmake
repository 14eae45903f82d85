# Run at install time, after the programs and libraries are installed: each
# one installed from the build tree carries the build's run path
# (ZYR_BUILD_RPATH), which becomes ZYR_INSTALLED_RPATH ($ORIGIN/../lib), so
# that an install finds its own libraries and never the build tree's.
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    if(IS_SYMLINK "${file}" OR NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    file(READ_ELF "${file}" RUNPATH runpath RPATH rpath)
    if(runpath STREQUAL ZYR_BUILD_RPATH OR rpath STREQUAL ZYR_BUILD_RPATH)
        file(RPATH_CHANGE FILE "${file}" OLD_RPATH "${ZYR_BUILD_RPATH}"
            NEW_RPATH "${ZYR_INSTALLED_RPATH}")
    endif()
endforeach()
