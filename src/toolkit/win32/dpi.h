#pragma once

#include <windows.h>

namespace toolkit::win32 {

// The DPI calls the program makes, as the system has them: Windows 10 (1607
// and 1703) has them all; 8.1 only its per-monitor calls in shcore.dll; 7
// none, and the system's DPI stands for every monitor's. Found at run time,
// so that one exe starts on each.
struct DpiCalls {
    BOOL(WINAPI* setAwarenessContext)(DPI_AWARENESS_CONTEXT) = nullptr;
    UINT(WINAPI* dpiForSystem)() = nullptr;
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    HRESULT(WINAPI* setProcessAwareness)(int) = nullptr;
    HRESULT(WINAPI* dpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};

// The calls the modules have (either may be null).
DpiCalls findDpiCalls(HMODULE user32, HMODULE shcore);
// This system's, found once (shcore.dll loaded only where user32 lacks the calls).
const DpiCalls& systemDpiCalls();

// Per monitor where the system can (its second version, else the first), else
// at the system's DPI.
void becomeDpiAware(const DpiCalls& calls = systemDpiCalls());
int systemDpi(const DpiCalls& calls = systemDpiCalls());
int windowDpi(HWND window, const DpiCalls& calls = systemDpiCalls());
// `rect`, a client area, grown to the window around it at `dpi`.
void frameForClient(RECT& rect, DWORD style, DWORD exStyle, int dpi,
                    const DpiCalls& calls = systemDpiCalls());

} // namespace toolkit::win32
