#pragma once

// The contract suite's checks are doctest's: it runs wherever a backend does
// (a desktop, a browser page built without exceptions, a foreign system under
// an emulator). This says how the toolkit's values print in a failure.

#if defined(__EMSCRIPTEN__)
#define DOCTEST_CONFIG_NO_POSIX_SIGNALS // the page has no signals to catch
#endif
#include <doctest.h>

#include "colour.h"
#include "text.h"

#include <string>

namespace doctest {

template <> struct StringMaker<toolkit::Text> {
    static String convert(const toolkit::Text& text) { return ("\"" + toolkit::utf8(text) + "\"").c_str(); }
};

template <> struct StringMaker<toolkit::Colour> {
    static String convert(toolkit::Colour colour) {
        return ("rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
                std::to_string(colour.blue) + ")")
            .c_str();
    }
};

} // namespace doctest
