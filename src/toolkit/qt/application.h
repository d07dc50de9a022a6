#pragma once

namespace toolkit::qt {

// Picks the display connection from the environment; the program calls it
// before it makes its QApplication. With an X server at hand it is used, so
// that the windows open at their designed places; with only a Wayland
// compositor the program runs natively. QT_QPA_PLATFORM, when set, wins.
void choosePlatform();

// Where no session bus runs, makes sure none is started for the program (the
// accessibility bridge's look for one would start a daemon that outlives it);
// a running bus is left to be used. Called, like choosePlatform(), before the
// QApplication is made.
void useOnlyARunningSessionBus();

// Starts reading the machine's font configuration on a thread of its own, so
// that it runs while the QApplication connects to the display; called just
// before the QApplication is made, and setUpApplication() waits for it.
void readFontConfigurationAhead();

// What every entry point (the program, its tests, demo and benchmarks) sets up
// once on the QApplication before the first window: one look on every desktop,
// the font substitutions, the program's identity and icon.
void setUpApplication();

} // namespace toolkit::qt
