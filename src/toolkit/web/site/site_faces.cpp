// Prints the face lists the style sheet sets the page's own text in, one
// "NAME list" a line in UTF-8, made as the backend makes the windows' lists,
// so the style sheet copies none. The build runs it under node.

#include "fonts_web.h"

#include <cstdio>

namespace {
void print(const char* name, const toolkit::Text& faces) {
    std::printf("%s %s\n", name, toolkit::utf8(faces).c_str());
}
} // namespace

int main() {
    // The title bars are the page's own, set in a desktop's title bar face.
    print("PAGE_FACES", toolkit::web::fontFamily(u"Yu Gothic UI", u"system-ui, sans-serif"));
    // The button that starts again speaks for the program, in the face of the
    // windows whose designs name none.
    print("RESTART_FACES", toolkit::web::fontFamily(toolkit::defaultWindowFont().face));
}
