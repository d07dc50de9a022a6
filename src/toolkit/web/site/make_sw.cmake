# Writes the site's service worker with the list of files it keeps and a cache
# version made from their contents. Run after every build of the page:
#   cmake -DSITE=<folder> -DTEMPLATE=<sw.js.in> -DFILES=<a,b,c> -P make_sw.cmake
string(REPLACE "," ";" FILES "${FILES}")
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
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
