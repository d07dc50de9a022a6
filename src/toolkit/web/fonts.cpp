#include "fonts_web.h"

namespace toolkit::web {

namespace {
void append(Text& list, TextView face) {
    list += u"\"";
    list += face;
    list += u"\", ";
}
} // namespace

Text fontFamily(TextView face, TextView generic, FontUse use) {
    Text list;
    append(list, face);
    for (TextView standIn : standInFaces(face, use))
        append(list, standIn);
    // Left unquoted, since CSS reads a quoted sans-serif as a face's name; append has already
    // written the comma.
    list += generic;
    return list;
}

Text fontFamily(TextView face) {
    return fontFamily(face, u"sans-serif");
}

Text fontFamily(const FontSpec& font) {
    return fontFamily(font.face, u"sans-serif", font.use);
}

} // namespace toolkit::web
