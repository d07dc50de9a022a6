#include "form1.h"
#include "program.h"

int main(int argc, char* argv[]) {
    return toolkit::runProgram(
        argc, argv, [] { return std::make_unique<menu::Form1>(); }, menu::kSurroundings);
}
