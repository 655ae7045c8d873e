# ls_write_if_changed(FILE TEXT): writes TEXT to FILE only when FILE holds something else, so a
# file a build step writes every time rebuilds nothing when it comes out the same.
function(ls_write_if_changed file text)
    set(old "")
    if(EXISTS "${file}")
        file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE "${file}" "${text}")
    endif()
endfunction()
