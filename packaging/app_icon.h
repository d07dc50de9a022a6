#pragma once

#include <QIcon>

// The program's own icon at every size it ships up to `largest` pixels, for the
// window title bar and task switcher; it comes from the binary, so it shows
// even when the icon is not installed in the desktop's theme. Needs the
// QGuiApplication, and loads no image plugin.
QIcon pikoraAppIcon(int largest = 256);
