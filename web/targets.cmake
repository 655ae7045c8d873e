# The browser build's programs, into ${CMAKE_BINARY_DIR}/site (what scripts/web serves):
#   game.js + game.wasm + game.data  the game, its content packaged for the page
#   index.html, manifest, service worker, icons  copied from web/
# and ${CMAKE_BINARY_DIR}/lastseat.js: the headless program for node, with the host's files.
set(ls_site ${CMAKE_BINARY_DIR}/site)

ls_module(ls_gl DIRS src/gl DEPS ls_platform ls_stb_headers)
ls_module(ls_web DIRS src/web DEPS ls_gl ls_platform ls_stb_headers)

add_executable(game src/app/web_main.cpp)
target_link_libraries(game PRIVATE ls_app ls_web)
set_target_properties(game PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ls_site})
target_link_options(game PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_main,_lastseat_probe,_lastseat_element_point
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    -lopenal -lidbfs.js --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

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
