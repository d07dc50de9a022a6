# Puts one build of the page into the site, run after every link:
#   cmake -DBUILT=<folder with pikora.js and pikora.wasm> -DSITE=<folder> -DSOURCES=<site sources>
#         -DAPP_ID=<id> -DFILES=<a,b,c> -DNODE=<node> -DTERSER=<terser's bundle> -DSTYLE=<style.css>
#         -DINSTANTIATE=<page/wasm.js> -P make_site.cmake
# The script and the wasm are named after their contents, and the script asks
# for the wasm of its own build, so no cache, proxy or worker can hand a page
# one build's script with another's wasm; servers may keep them for a year.
# The page and the worker, which name them, keep their names and are written
# last, once what they name is in place.
file(SHA256 "${BUILT}/pikora.wasm" wasm_hash)
string(SUBSTRING "${wasm_hash}" 0 12 wasm_hash)
set(PIKORA_WASM "pikora.${wasm_hash}.wasm")

# Every script goes out minified (minify.mjs).
function(minify input output)
    execute_process(COMMAND "${NODE}" "${SOURCES}/minify.mjs" "${TERSER}" "${input}" "${output}" ${ARGN}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "minifying ${input} failed")
    endif()
endfunction()

# The runtime makes the program from the wasm as page/wasm.js finds it.
file(READ "${BUILT}/pikora.js" script)
set(instantiate "WebAssembly.instantiate(Module[\"wasm\"],imports)")
string(FIND "${script}" "${instantiate}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${BUILT}/pikora.js has no ${instantiate} to hand to page/wasm.js")
endif()
string(REPLACE "${instantiate}" "instantiatePage(imports)" script "${script}")
file(READ "${INSTANTIATE}" instantiate_page)
# The page's worker is registered by the same script, after the program.
file(READ "${SOURCES}/register.js" register)
string(APPEND script "\n${instantiate_page}\n${register}")
string(FIND "${script}" "\"pikora.wasm\"" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${INSTANTIATE} names no \"pikora.wasm\" to rename")
endif()
string(REPLACE "\"pikora.wasm\"" "\"${PIKORA_WASM}\"" script "${script}")
file(WRITE "${BUILT}/pikora.named.js" "${script}")
minify("${BUILT}/pikora.named.js" "${BUILT}/pikora.min.js" --wrap)
file(READ "${BUILT}/pikora.min.js" script)
string(FIND "${script}" "${PIKORA_WASM}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the minified script lost the name ${PIKORA_WASM}")
endif()
string(SHA256 script_hash "${script}")
string(SUBSTRING "${script_hash}" 0 12 script_hash)
set(PIKORA_SCRIPT "pikora.${script_hash}.js")

# What an earlier build left goes, so the site holds one build to copy.
file(GLOB earlier "${SITE}/pikora.js" "${SITE}/pikora.wasm" "${SITE}/pikora.*.js" "${SITE}/pikora.*.wasm"
                  "${SITE}/style.css" "${SITE}/register.js")
list(REMOVE_ITEM earlier "${SITE}/${PIKORA_SCRIPT}" "${SITE}/${PIKORA_WASM}")
if(earlier)
    file(REMOVE ${earlier})
endif()
file(COPY_FILE "${BUILT}/pikora.wasm" "${SITE}/${PIKORA_WASM}" ONLY_IF_DIFFERENT)
file(WRITE "${SITE}/${PIKORA_SCRIPT}" "${script}")

# The page, with its style sheet and its first windows written in (make_index.mjs).
minify("${SOURCES}/start.js" "${BUILT}/start.js")
execute_process(COMMAND ${NODE} "${SOURCES}/make_index.mjs" "${SOURCES}/index.html.in" "${SITE}"
                        "${PIKORA_SCRIPT}" "${PIKORA_WASM}" "${APP_ID}" "${STYLE}" "${BUILT}/start.js"
                COMMAND_ERROR_IS_FATAL ANY)

# The worker keeps every file; its cache is named after all their contents.
string(REPLACE "," ";" FILES "${FILES}")
list(APPEND FILES index.html ${PIKORA_SCRIPT} ${PIKORA_WASM})
set(hashes "")
set(quoted "'./'")
foreach(file IN LISTS FILES)
    file(SHA256 "${SITE}/${file}" hash)
    string(APPEND hashes "${hash}")
    string(APPEND quoted ", '${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 PIKORA_SITE_VERSION)
set(PIKORA_SITE_FILES "${quoted}")
configure_file("${SOURCES}/sw.js.in" "${BUILT}/sw.js" @ONLY)
minify("${BUILT}/sw.js" "${SITE}/sw.js")
