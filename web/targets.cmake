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
add_custom_target(web_music DEPENDS ${ls_music_ogg})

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
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file ${ls_music_wav}"
    "SHELL:--preload-file ${ls_music_ogg}@/content/sounds/music.ogg")
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${ls_music_ogg})
add_dependencies(game web_music)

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
