# Writes the page's names for the numbers page.h gives its enums, so both
# halves read them from the one declaration:
#   cmake -DHEADER=<page.h> -DOUTPUT=<names.js> -P names.cmake
# Every enumerator must be given its number there; one without fails the build.
file(READ "${HEADER}" header)
string(REGEX REPLACE "//[^\n]*" "" header "${header}")
string(REGEX MATCHALL "enum class Page[A-Za-z]+ {[^}]*}" enums "${header}")
if(NOT enums)
    message(FATAL_ERROR "${HEADER} declares no enum for the page")
endif()
set(objects "")
foreach(enum IN LISTS enums)
    string(REGEX MATCH "enum class (Page[A-Za-z]+) {([^}]*)}" _ "${enum}")
    set(name "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" entries "${CMAKE_MATCH_2}")
    set(fields "")
    foreach(entry IN LISTS entries)
        string(STRIP "${entry}" entry)
        if(entry STREQUAL "")
            continue()
        endif()
        if(NOT entry MATCHES "^([A-Za-z]+) *= *([0-9]+)$")
            message(FATAL_ERROR "${HEADER}: ${name}'s \"${entry}\" needs its number written out")
        endif()
        list(APPEND fields "${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}")
    endforeach()
    list(JOIN fields ", " fields)
    string(APPEND objects "  $${name}: {${fields}},\n")
endforeach()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT
"// Made by the build from page.h, which declares these numbers: change them there.
mergeInto(LibraryManager.library, {
${objects}});
" @ONLY)
