# The layering check on two small trees: one whose includes all point down passes; one with includes that point
# up (an area to one above it, common/ to an area, platform/ to common/ and to app/, a form's custom widget, an
# indented include and one with a space after its #) or out of a room (a fitting pass to the layout page or a
# builder, an answer paper to the page or a report, a report to the run or an answer paper, a chart to the Word
# object model or a format, a format to drawing, the document model to drawing) fails and names each of them and
# nothing else.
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
    "paper/answers/BriefAnswerPaper.cpp: #include \"paper/TFormQUES4.h\""
    "paper/answers/BriefAnswerPaper.cpp: #include \"paper/reports/ReportError.h\""
    "paper/fit/VerticalPages.cpp: #include \"paper/QuestionPaperBuilder.h\""
    "paper/fit/VerticalPages.cpp: #include \"paper/TFormQUES4.h\""
    "paper/reports/QuizCsvExport.cpp: #include \"paper/OutputBuilders.h\""
    "paper/reports/QuizCsvExport.cpp: #include \"paper/answers/RemedialList.h\""
    "platform/ui/PageWindow.cpp: #include \"common/TreeGridHelpers.h\""
    "platform/ui/PageWindow.cpp: #include \"app/main.h\""
    "platform/word/charts/ChartText.cpp: #include \"platform/word/WordDocument.h\""
    "platform/word/charts/ChartText.cpp: #include \"platform/word/format/WordFormat.h\""
    "platform/word/format/WordTables.cpp: #include \"platform/word/drawing/WordShapes.h\""
    "platform/word/model/DocxReader.cpp: #include \"platform/word/drawing/DrawingSizes.h\""
    "range/PracticeRange.cpp: #include \"browsers/IntensifyTarget.h\""
    "records/WorkPages.cpp: #include \"shell/FormRegistry.h\""
    "review/TForm32.h: #include \"compose/TFormQUES2.h\"")
if(NOT reported STREQUAL expected)
    list(JOIN expected "\n  " expectedText)
    message(FATAL_ERROR "The check named other includes than those that point up.\nExpected:\n  ${expectedText}\n"
        "Reported:\n${output}${errors}")
endif()
