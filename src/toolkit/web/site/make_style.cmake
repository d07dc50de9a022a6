# Writes the site's style sheet from its template, with the face lists that
# the site_faces tool prints:
#   cmake -DRUN=<node> -DTOOL=<site_faces.js> -DTEMPLATE=<style.css.in> -DOUTPUT=<style.css> -P make_style.cmake
execute_process(COMMAND ${RUN} ${TOOL} OUTPUT_VARIABLE printed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[A-Z_]+ [^\n]+" lines "${printed}")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^([A-Z_]+) (.+)$" _ "${line}")
    set(PIKORA_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
foreach(name IN ITEMS PAGE_FACES RESTART_FACES)
    if(NOT DEFINED PIKORA_${name})
        message(FATAL_ERROR "${TOOL} printed no ${name}")
    endif()
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
