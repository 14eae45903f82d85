# Run first at install time: refuses an installation prefix that the kit's
# pkg-config file cannot carry, before anything is installed. pkg-config
# reads quotes and backslashes in the file's own directory as quoting, and
# hands on the other characters below unescaped to the shell command lines
# of a make file, where they change the command; a blank it escapes.
# ZYR_SOURCE_DIR names the source tree, whose catalogue holds the text.
set(prefix "${CMAKE_INSTALL_PREFIX}")
foreach(character IN ITEMS [=[']=] [=["]=] [=[\]=] [=[$]=] [=[`]=] [=[(]=] [=[)]=] [=[;]=]
        [=[&]=] [=[|]=] [=[<]=] [=[>]=])
    string(FIND "${prefix}" "${character}" at)
    if(at GREATER -1)
        file(STRINGS "${ZYR_SOURCE_DIR}/api/core/zyrapi.msg" text REGEX "^1052 ")
        string(REPLACE "%1" "${prefix}" text "${text}")
        string(REPLACE "%2" "${character}" text "${text}")
        message(FATAL_ERROR "${text}")
    endif()
endforeach()
