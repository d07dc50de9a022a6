#pragma once

#include <windows.h>

#include "callback.h"

namespace toolkit::win32 {

// What the whole program shares on Windows: its window classes, and a hidden
// message-only window that brings posted tasks back from the event loop.
void registerClasses();
// What every process of the program sets up before its first window: DPI
// awareness and the window classes.
void setUpProcess();
// One message of the event loop, with the keys the windows take first.
void dispatch(const MSG& message);
// Runs `task` from the event loop, once the handler now running has returned.
void post(Callback<void()> task);
// Frees the tasks left in the queue once the event loop has ended.
void dropQueuedTasks();

} // namespace toolkit::win32
