# Lays out the LibreOffice user folder that the tests named for LibreOffice share during one CTest run.
# Usage: cmake -DPROFILE=<folder> -P PrepareOfficeProfile.cmake
find_program(SOFFICE soffice)
if(NOT SOFFICE)
    message(STATUS "LibreOffice is not installed: the tests that need it skip")
    return()
endif()
file(REMOVE_RECURSE "${PROFILE}")
string(REPLACE " " "%20" profile_url "file://${PROFILE}")
execute_process(COMMAND "${SOFFICE}" "-env:UserInstallation=${profile_url}" --headless --terminate_after_init
    RESULT_VARIABLE result TIMEOUT 600)
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY "${PROFILE}/user")
    message(FATAL_ERROR "LibreOffice could not lay out its profile in ${PROFILE}: ${result}")
endif()
