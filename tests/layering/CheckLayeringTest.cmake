# The layering check on two small trees: one whose includes all point down passes; one with includes that point
# up (an area to one above it, common/ to an area, platform/ to common/ and to app/, a form's custom widget, an
# indented include and one with a space after its #) fails and names each of them and nothing else.
# Run as: cmake -DCHECK=<repo>/tools/CheckLayering.cmake -DFIXTURES=<repo>/tests/layering -P CheckLayeringTest.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURES}/down -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The check refused a tree whose includes point down:\n${output}${errors}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURES}/up -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(result EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with includes that point up:\n${output}${errors}")
endif()
string(REGEX MATCHALL "[^ \n]+: #include \"[^\"]+\"" reported "${errors}")
set(expected
    "common/Database.cpp: #include \"review/ReviewLists.h\""
    "compose/TypeScoreNext.cpp: #include \"range/RangeModel.h\""
    "compose/TypeScoreNext.cpp: #include \"records/WorkPages.h\""
    "paper/TFormQUES4.ui: #include \"range/LessonTree.h\""
    "platform/ui/PageWindow.cpp: #include \"common/TreeGridHelpers.h\""
    "platform/ui/PageWindow.cpp: #include \"app/main.h\""
    "range/PracticeRange.cpp: #include \"browsers/IntensifyTarget.h\""
    "records/WorkPages.cpp: #include \"shell/FormRegistry.h\""
    "review/TForm32.h: #include \"compose/TFormQUES2.h\"")
if(NOT reported STREQUAL expected)
    list(JOIN expected "\n  " expectedText)
    message(FATAL_ERROR "The check named other includes than those that point up.\nExpected:\n  ${expectedText}\n"
        "Reported:\n${output}${errors}")
endif()
