# Saves the question documents of the sample installation's mathematics again as LibreOffice does once a teacher
# has opened them: OUT/once/<QUES_NO>.docx, and OUT/twice/<QUES_NO>.docx from those, each save one conversion.
# Usage: cmake -DPROFILE=<office profile> -DSAMPLE=<installation> -DOUT=<folder> -P ResaveSampleQuestions.cmake
# It converts on a copy of the profile in OUT/profile, as the tests that run beside it convert on theirs.
find_program(SOFFICE soffice)
file(REMOVE_RECURSE "${OUT}")
if(NOT SOFFICE)
    message(STATUS "LibreOffice is not installed: the tests that need it skip")
    return()
endif()
file(GLOB_RECURSE documents "${SAMPLE}/quesdoc1MA/Single/*.docx")
if(NOT documents)
    message(FATAL_ERROR "No question documents in ${SAMPLE}: the build lays the sample installation out")
endif()
file(COPY "${PROFILE}/" DESTINATION "${OUT}/profile")
string(REPLACE " " "%20" profile_url "file://${OUT}/profile")
set(from ${documents})
foreach(save once twice)
    execute_process(COMMAND "${SOFFICE}" "-env:UserInstallation=${profile_url}" --headless --norestore
            --convert-to "docx:MS Word 2007 XML" --outdir "${OUT}/${save}" ${from}
        RESULT_VARIABLE result OUTPUT_QUIET TIMEOUT 900)
    set(saved "")
    foreach(document ${documents})
        get_filename_component(name "${document}" NAME)
        list(APPEND saved "${OUT}/${save}/${name}")
        if(NOT EXISTS "${OUT}/${save}/${name}")
            message(FATAL_ERROR "LibreOffice did not save ${name} (${save}): ${result}")
        endif()
    endforeach()
    set(from ${saved})
endforeach()
