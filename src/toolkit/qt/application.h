#pragma once

namespace toolkit::qt {

// What every entry point (the program, its tests, demo and benchmarks) sets up
// once on the QApplication before the first window: one look on every desktop,
// the font substitutions, the program's identity and icon.
void setUpApplication();

} // namespace toolkit::qt
