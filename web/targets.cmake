# The browser build's programs, into ${CMAKE_BINARY_DIR}/site (what scripts/web serves):
#   game.js + game.wasm + game.data  the game, its content packaged for the page (the music as
#                                    Ogg Vorbis: a tenth of its PCM's download)
#   index.html, manifest, service worker, icons  copied from web/
# and ${CMAKE_BINARY_DIR}/lastseat.js: the headless program for node, with the host's files.
set(ls_site ${CMAKE_BINARY_DIR}/site)

ls_module(ls_gl DIRS src/gl DEPS ls_platform ls_stb_headers)
ls_module(ls_web DIRS src/web DEPS ls_gl ls_platform ls_stb_headers)
target_link_libraries(ls_audio PRIVATE ls_stb_headers) # the Ogg Vorbis decoder

find_program(LASTSEAT_OGGENC oggenc)
if(NOT LASTSEAT_OGGENC)
    message(FATAL_ERROR "web build: oggenc is missing (scripts/setup installs vorbis-tools)")
endif()
set(ls_music_wav ${CMAKE_SOURCE_DIR}/content/sounds/music.wav)
set(ls_music_ogg ${CMAKE_BINARY_DIR}/music.ogg)
add_custom_command(OUTPUT ${ls_music_ogg}
    COMMAND ${LASTSEAT_OGGENC} -Q -q 3 -o ${ls_music_ogg} ${ls_music_wav}
    DEPENDS ${ls_music_wav} COMMENT "Encoding the music as Ogg Vorbis")

# The content as the page holds it (the music as Ogg Vorbis instead of its WAV), laid out once
# here: it is what the package carries and what the stamp below is made for.
set(ls_page_content ${CMAKE_BINARY_DIR}/page_content)
file(GLOB_RECURSE ls_content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${ls_page_content}.laid
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ls_page_content}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${ls_page_content}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ls_page_content}/sounds/music.wav
    COMMAND ${CMAKE_COMMAND} -E copy ${ls_music_ogg} ${ls_page_content}/sounds/music.ogg
    COMMAND ${CMAKE_COMMAND} -E touch ${ls_page_content}.laid
    DEPENDS ${ls_content_files} ${ls_music_ogg} COMMENT "Laying out the page's content")

# The content's check stamp, made by the node build of this program (named by the same sources
# as the page's) for that content, so even a first visit skips the check. Content that does not
# pass ships an empty stamp, which names nothing: the page checks it and says why.
find_program(LASTSEAT_NODE node)
if(NOT LASTSEAT_NODE)
    message(FATAL_ERROR "web build: node is missing (scripts/setup installs nodejs)")
endif()
set(ls_page_stamp ${CMAKE_BINARY_DIR}/page_cache/content_check)
add_custom_command(OUTPUT ${ls_page_stamp}
    COMMAND ${CMAKE_COMMAND} -DNODE=${LASTSEAT_NODE} -DPROGRAM=$<TARGET_FILE:lastseat>
            -DCONTENT=${ls_page_content} -DOUT=${ls_page_stamp}
            -P ${CMAKE_SOURCE_DIR}/web/page_stamp.cmake
    DEPENDS lastseat ${ls_page_content}.laid ${CMAKE_SOURCE_DIR}/web/page_stamp.cmake
    COMMENT "Checking the page's content for a first visit")
add_custom_target(web_content DEPENDS ${ls_page_content}.laid ${ls_page_stamp})

# The browser build has no linker's build id to name itself by, so it is named by its sources:
# the content's check stamp kept in the page's storage then holds for this build only.
set(ls_fingerprint_cpp ${CMAKE_BINARY_DIR}/generated/source_fingerprint.cpp)
add_custom_target(ls_source_fingerprint
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT=${ls_fingerprint_cpp}
            -P ${CMAKE_SOURCE_DIR}/cmake/source_fingerprint.cmake
    BYPRODUCTS ${ls_fingerprint_cpp}
    COMMENT "Hashing the sources built")
target_sources(ls_app PRIVATE ${ls_fingerprint_cpp})
add_dependencies(ls_app ls_source_fingerprint)

add_executable(game src/app/web_main.cpp)
target_link_libraries(game PRIVATE ls_app ls_web)
set_target_properties(game PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ls_site})
target_link_options(game PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_lastseat_probe,_lastseat_element_point
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    -lopenal -lidbfs.js --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
    "SHELL:--preload-file ${ls_page_content}@/content"
    "SHELL:--preload-file ${ls_page_stamp}@/cache/content_check")
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
             ${ls_page_content}.laid ${ls_page_stamp})
add_dependencies(game web_content)

# The page's own files; the icon comes from packaging/.
set(ls_page_files index.html manifest.webmanifest sw.js page.css page.js)
set(ls_page_outputs)
foreach(file IN LISTS ls_page_files)
    add_custom_command(OUTPUT ${ls_site}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${ls_site}/${file}
        DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
    list(APPEND ls_page_outputs ${ls_site}/${file})
endforeach()
foreach(px 256 512)
    set(icon ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor/${px}x${px}/apps/lastseat.png)
    add_custom_command(OUTPUT ${ls_site}/icon-${px}.png
        COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${ls_site}/icon-${px}.png DEPENDS ${icon})
    list(APPEND ls_page_outputs ${ls_site}/icon-${px}.png)
endforeach()
add_custom_target(web_page ALL DEPENDS ${ls_page_outputs})

# The headless program under node, reading and writing the host's files.
set_target_properties(lastseat PROPERTIES SUFFIX ".js")
target_link_options(lastseat PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                    -sALLOW_MEMORY_GROWTH=1)
