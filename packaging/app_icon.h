#pragma once

#include <QIcon>

// The program's own icon at the sizes a window shows it (16 to 64 pixels),
// for the title bar and task switcher; it comes from the binary, so it shows
// even when the icon is not installed in the desktop's theme. Needs the
// QGuiApplication, and decodes no image.
QIcon pikoraWindowIcon();
