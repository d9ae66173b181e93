# Fails when an #include (or a form's custom-widget header) does not point down. The system's folders stand on
# floors, from the top: shell, records, browsers, range, compose, review, paper, then common and platform below
# them all. A folder includes only folders on the floors below its own: platform/ knows nothing of the system,
# common/ nothing of the areas, an area nothing of the areas above it or beside it; nothing includes app/.
# Run as: cmake -DSOURCE_DIR=<repo>/src -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)
set(floors shell records browsers range compose review paper common platform)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.ui)
list(SORT sources)
set(violations "")
foreach(source ${sources})
    string(REGEX MATCH "^[^/]+" top ${source})
    list(FIND floors ${top} floor)
    if(floor EQUAL -1)
        continue()
    endif()
    # Every floor above its own, and app/.
    list(SUBLIST floors 0 ${floor} above)
    set(forbidden app ${above})

    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"|<header>[^<]+</header>")
    foreach(line ${lines})
        if(line MATCHES "<header>([^<]+)</header>")
            set(target "${CMAKE_MATCH_1}")
        else()
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
        endif()
        string(REGEX MATCH "^[^/]+" target_top "${target}")
        if(target_top IN_LIST forbidden)
            string(APPEND violations "  ${source}: #include \"${target}\"\n")
        endif()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes that do not point down:\n${violations}")
endif()
message(STATUS "layering: every include in ${SOURCE_DIR} points down")
