# Fails when an #include (or a form's custom-widget header) does not point down. The system's folders stand on
# floors, from the top: shell, records, browsers, range, compose, review, paper, then common and platform below
# them all. A folder includes only folders on the floors below its own: platform/ knows nothing of the system,
# common/ nothing of the areas, an area nothing of the areas above it or beside it; nothing includes app/.
# Within a floor, some folders are rooms with a direction of their own (see `rooms` below).
# Run as: cmake -DSOURCE_DIR=<repo>/src -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)
set(floors shell records browsers range compose review paper common platform)

# Rooms, as three lists read side by side: a source under the room may not include what the second pattern matches,
# unless the third matches it too.
# - paper/fit/ fits a question's content into the paper's columns and pages: of paper/ it uses only its own room
#   and the page's set-up (sheet sizes and layout codes), never the layout page, the output run, a builder, the
#   answer papers or the reports.
# - paper/answers/ and paper/reports/ are made for the layout page and its run, which call them: they include
#   neither the page (TForm*) nor the run's hand-overs (OutputBuilders.h, OutputRunRules.h), nor each other; the
#   reports need no fitting.
# - platform/word/model/ is the document model with its reader and writer: it stands on nothing of the Word
#   stand-in but itself. platform/word/charts/ writes chart parts on the model alone, never through the object
#   model, formats or drawing. platform/word/format/ knows nothing of drawing or charts. platform/word/math/ reads and
#   writes equations' XML alone, as charts/ does charts'.
set(room_paths paper/fit/ paper/answers/ paper/reports/
    platform/word/model/ platform/word/charts/ platform/word/format/ platform/word/math/)
set(room_forbidden
    "^paper/"
    "^paper/(TForm|OutputBuilders\\.h|OutputRunRules\\.h|reports/)"
    "^paper/(TForm|OutputBuilders\\.h|OutputRunRules\\.h|answers/|fit/)"
    "^platform/word/"
    "^platform/word/"
    "^platform/word/(drawing|charts)/"
    "^platform/word/")
set(room_allowed
    "^paper/(fit/|PaperPreamble\\.h$)"
    "^$"
    "^$"
    "^platform/word/model/"
    "^platform/word/(charts|model)/"
    "^$"
    "^platform/word/(math|model)/")

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.ui)
list(SORT sources)
list(LENGTH room_paths room_count)
math(EXPR last_room "${room_count} - 1")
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
    # The room the source lies in, if any.
    set(room -1)
    foreach(i RANGE ${last_room})
        list(GET room_paths ${i} path)
        string(FIND "${source}" "${path}" at)
        if(at EQUAL 0)
            set(room ${i})
        endif()
    endforeach()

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
        elseif(NOT room EQUAL -1)
            list(GET room_forbidden ${room} pattern)
            list(GET room_allowed ${room} allowed)
            if(target MATCHES "${pattern}" AND NOT target MATCHES "${allowed}")
                string(APPEND violations "  ${source}: #include \"${target}\"\n")
            endif()
        endif()
    endforeach()
endforeach()

if(violations)
    message(FATAL_ERROR "Includes that do not point down:\n${violations}")
endif()
message(STATUS "layering: every include in ${SOURCE_DIR} points down")
