# Writes OUT, a source file that says which sources the program was built from: one hash of every
# file under src/ and third_party/, their names and their bytes. It runs at every build and
# touches OUT only when the hash changes, so nothing rebuilds otherwise. The browser build names
# itself by it where the desktop build has its linker's build id (app/content_stamp.cpp).
#   cmake -DSOURCE_DIR=... -DOUT=... -P source_fingerprint.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/src/*" "${SOURCE_DIR}/third_party/*")
list(SORT files)
set(all "")
foreach(file IN LISTS files)
    file(SHA256 "${SOURCE_DIR}/${file}" hash)
    string(APPEND all "${file} ${hash}\n")
endforeach()
string(SHA256 fingerprint "${all}")
set(text "// Written by cmake/source_fingerprint.cmake at build time.\n#include \"app/build_info.hpp\"\n\nconst char* lsapp::SourceFingerprint() {\n    return \"${fingerprint}\";\n}\n")
include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)
ls_write_if_changed("${OUT}" "${text}")
