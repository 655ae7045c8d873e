# Runs the node build's `lastseat check --ship` for the page's content and keeps only the stamp
# (the node build bakes no font). A failed check leaves an empty stamp, which names nothing, and
# a warning: the build goes on, and the page checks the content and says what is wrong with it.
#   cmake -DNODE=... -DPROGRAM=lastseat.js -DCONTENT=... -DOUT=.../content_check -P page_stamp.cmake
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
execute_process(COMMAND "${NODE}" --no-experimental-fetch "${PROGRAM}" check --content "${CONTENT}"
                        --ship "${dir}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${OUT}")
    message(WARNING "no content stamp is shipped with the page: `lastseat check` said:\n${output}")
    file(WRITE "${OUT}" "")
endif()
