# Run first at install time: refuses an installation prefix that the kit's
# pkg-config file, its CMake files or a run path cannot carry, before
# anything is installed. pkg-config reads quotes and backslashes in the
# file's own directory as quoting, and hands on the other characters below
# unescaped to the shell command lines of a make file, where they change the
# command; a blank it escapes. The compiler driver splits its -Wl, options
# at a comma, a run path is a list split at colons, the kit's CMake files
# find their parts through a file pattern, in which * ? [ and ] are
# wildcards, and the kit's files are line-based.
# ZYR_SOURCE_DIR names the source tree, whose catalogue holds the text.
set(prefix "${CMAKE_INSTALL_PREFIX}")
string(ASCII 9 zyr_tab)
string(ASCII 10 zyr_newline)
foreach(character IN ITEMS [=[']=] [=["]=] [=[\]=] [=[$]=] [=[`]=] [=[(]=] [=[)]=] [=[;]=]
        [=[&]=] [=[|]=] [=[<]=] [=[>]=] [=[,]=] [=[:]=] [=[*]=] [=[?]=] [=[[]=] [=[]]=]
        "${zyr_tab}" "${zyr_newline}")
    # The characters that show nothing are named.
    string(COMPARE EQUAL "${character}" "${zyr_tab}" is_tab)
    string(COMPARE EQUAL "${character}" "${zyr_newline}" is_newline)
    set(shown "${character}")
    if(is_tab)
        set(shown "<tab>")
    elseif(is_newline)
        set(shown "<line break>")
    endif()
    string(FIND "${prefix}" "${character}" at)
    if(at GREATER -1)
        file(STRINGS "${ZYR_SOURCE_DIR}/api/core/zyrapi.msg" text REGEX "^1052 ")
        # A list element keeps its semicolons escaped.
        string(REPLACE "\\;" ";" text "${text}")
        string(REPLACE "%1" "${prefix}" text "${text}")
        string(REPLACE "%2" "${shown}" text "${text}")
        message(FATAL_ERROR "${text}")
    endif()
endforeach()
