# Runs a paper benchmark once on a copy of the sample installation whose first drawn question document is no Word
# document: the builders leave the question out and say so, which the benchmark prints, ending with 1.
# Run as: cmake -DBENCH=<benchmark> -DTIMED=<regex of a timed build's line> -DBUILDS=<how many> -DSAMPLE=<sample
#         installation> -DWORK=<scratch folder> -P <this file>
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(COPY ${SAMPLE}/ DESTINATION ${WORK})
set(question ${WORK}/quesdoc1MA/Single/03010201/1MA0000002.docx)
if(NOT EXISTS ${question})
    message(FATAL_ERROR "The sample installation has no ${question}")
endif()
file(WRITE ${question} "not a Word document")

execute_process(COMMAND ${BENCH} --root ${WORK} --repeat 1
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${WORK})
if(NOT result STREQUAL "1")
    message(FATAL_ERROR "${BENCH} ended with \"${result}\", not 1:\n${output}${errors}")
endif()
string(REGEX MATCHALL "${TIMED}" timed "${output}")
list(LENGTH timed builds)
if(NOT builds EQUAL BUILDS OR NOT output MATCHES " said: [^\n]*1MA0000002.docx")
    message(FATAL_ERROR "${BENCH} did not time all ${BUILDS} builds and name the question document:\n${output}")
endif()
