# Writes OUT, a source file that says which commit the program was built from, at every build,
# touching it only when the commit changes (so nothing rebuilds otherwise).
#   cmake -DSOURCE_DIR=... -DOUT=... [-DCOMMIT=...] -P build_commit.cmake
if(NOT COMMIT)
    set(COMMIT "unknown")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                        OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND head)
            set(COMMIT "${head}")
            execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" status --porcelain
                                    --untracked-files=no
                            OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(changes)
                string(APPEND COMMIT "-modified")
            endif()
        endif()
    endif()
endif()
set(text "// Written by cmake/build_commit.cmake at build time.\n#include \"app/build_info.hpp\"\n\nconst char* lsapp::BuildCommit() {\n    return \"${COMMIT}\";\n}\n")
include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)
ls_write_if_changed("${OUT}" "${text}")
