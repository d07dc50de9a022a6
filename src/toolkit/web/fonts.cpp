#include "fonts_web.h"

namespace toolkit::web {

namespace {
void append(Text& list, TextView face) {
    list += u'"';
    list += face;
    list += u"\", ";
}
} // namespace

Text fontFamily(TextView face, TextView generic) {
    Text list;
    append(list, face);
    for (TextView standIn : standInFaces(face))
        append(list, standIn);
    return list.append(generic);
}

Text fontFamily(TextView face) {
    return fontFamily(face, u"sans-serif");
}

} // namespace toolkit::web
