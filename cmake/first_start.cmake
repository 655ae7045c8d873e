# What a first start would otherwise make and keep in the data directory's cache/ (the content's
# check stamp and the font's baked atlas), made by the program itself once it is linked, for the
# content the build ships. The program finds them in share/lastseat/cache of its build directory,
# or of its prefix once installed (app/session.cpp). The stamp names the program by its build id,
# which installing, stripping and packaging keep; other content or another build is checked and
# baked at its first start as before.
#
# Included by install.cmake; run as a script (-P) by the build step below.
if(CMAKE_SCRIPT_MODE_FILE)
    # Content that does not pass is no reason to stop the build (a first start says what is
    # wrong with it): it ships no stamp, and the step runs again until it passes.
    execute_process(COMMAND ${PROGRAM} check --content ${CONTENT} --ship ${OUT}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(WARNING "no content stamp is shipped: `lastseat check` said:\n${output}")
    endif()
    return()
endif()

if(CMAKE_CROSSCOMPILING)
    return() # the program cannot run here
endif()
target_link_options(lastseat PRIVATE -Wl,--build-id=sha1)
set(LS_SHIPPED_CACHE ${CMAKE_BINARY_DIR}/share/lastseat/cache)
set(ls_first_start_files ${LS_SHIPPED_CACHE}/content_check)
if(LASTSEAT_DESKTOP) # a program without the renderer bakes no font
    list(APPEND ls_first_start_files ${LS_SHIPPED_CACHE}/font_atlas.bin)
endif()
file(GLOB_RECURSE ls_content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${ls_first_start_files}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:lastseat> -DCONTENT=${CMAKE_SOURCE_DIR}/content
            -DOUT=${LS_SHIPPED_CACHE} -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS lastseat ${ls_content_files} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Checking the content and baking the font for a first start")
add_custom_target(ls_first_start ALL DEPENDS ${ls_first_start_files})
install(FILES ${ls_first_start_files} DESTINATION ${LS_SHARE_DIR}/lastseat/cache OPTIONAL)
