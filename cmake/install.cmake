# Installing and packaging the game like any Linux game:
#   <prefix>/bin/lastseat
#   <prefix>/share/lastseat/content/         found by the program beside itself (app/session.cpp)
#   <prefix>/share/lastseat/cache/           what a first start would make (first_start.cmake)
#   <prefix>/share/applications/lastseat.desktop, share/icons/hicolor/, share/metainfo/
#   <prefix>/share/man/man6/lastseat.6.gz    made from --help by help2man
#   <prefix>/share/doc/lastseat/             README, LICENSE, third-party notices
# The program computes its content as ../share/lastseat/content from its own place, so the two
# folder names here are fixed rather than taken from GNUInstallDirs.
set(LS_BIN_DIR bin)
set(LS_SHARE_DIR share)

install(TARGETS lastseat RUNTIME DESTINATION ${LS_BIN_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${LS_SHARE_DIR}/lastseat/content)
include(${CMAKE_CURRENT_LIST_DIR}/first_start.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lastseat.desktop
        DESTINATION ${LS_SHARE_DIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.lastseat.lastseat.metainfo.xml
        DESTINATION ${LS_SHARE_DIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION ${LS_SHARE_DIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
              ${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES.md
        DESTINATION ${LS_SHARE_DIR}/doc/lastseat)

# The manual page is the program's own --help, so it never drifts from the options.
find_program(HELP2MAN help2man)
if(HELP2MAN)
    # Compressed without a name or time stamp (-n), so the same program gives the same file.
    set(man_page ${CMAKE_BINARY_DIR}/lastseat.6.gz)
    add_custom_command(OUTPUT ${man_page}
        COMMAND ${HELP2MAN} --no-info --section=6 --source=LastSeat
                "--name=race to the last free seat of the bus"
                --output=${CMAKE_BINARY_DIR}/lastseat.6 $<TARGET_FILE:lastseat>
        COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/lastseat.6
        DEPENDS lastseat
        COMMENT "Writing the manual page from lastseat --help")
    add_custom_target(ls_man_page ALL DEPENDS ${man_page})
    install(FILES ${man_page} DESTINATION ${LS_SHARE_DIR}/man/man6)
else()
    message(WARNING "help2man not found: no manual page is built or installed (scripts/setup "
                    "installs it)")
endif()

# A Debian package of the same tree: `scripts/package` (or `cpack` in a build directory).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lastseat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Last Seat developers")
set(CPACK_PACKAGE_CONTACT "The Last Seat developers <developers@lastseat.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race rival runners and the traffic to the last bus seat")
set(CPACK_PACKAGE_DESCRIPTION
    "One bus, one free seat, and everybody wants it. Hold to run along the street, let go to slow down before the cars cross your way, and reach the bus before the rival runners do.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those of the binary itself, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
