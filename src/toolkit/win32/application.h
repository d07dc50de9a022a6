#pragma once

#include <windows.h>

#include <map>

namespace toolkit::win32 {

class Form;

// What the whole program shares on Windows: the window classes, the live
// windows by serial, and the hidden window the event loop brings close
// notices to.
void registerClasses();
std::map<int, Form*>& liveForms();
// Asks the event loop to tell the window of `serial` that it has closed; a
// window destroyed by then hears nothing.
void postCloseNotice(int serial);

} // namespace toolkit::win32
