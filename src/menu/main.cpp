#include "form1.h"
#include "program.h"

#ifdef __EMSCRIPTEN__
// A page has no command line: main() then asks the page's runtime for none.
int main() {
    int argc = 0;
    char* argv[] = {nullptr};
#else
int main(int argc, char* argv[]) {
#endif
    return toolkit::runProgram(
        argc, argv, [] { return std::make_unique<menu::Form1>(); }, menu::kSurroundings);
}
