#pragma once

namespace toolkit::qt {

// Picks the display connection from the environment; the program calls it
// before it makes its QApplication. With an X server at hand it is used, so
// that the windows open at their designed places; with only a Wayland
// compositor the program runs natively. QT_QPA_PLATFORM, when set, wins.
void choosePlatform();

// What every entry point (the program, its tests, demo and benchmarks) sets up
// once on the QApplication before the first window: one look on every desktop,
// the font substitutions, the program's identity and icon.
void setUpApplication();

} // namespace toolkit::qt
