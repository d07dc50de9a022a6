/*
 * Finds at run time the DPI functions that not every Windows has, then sets or reads DPI through
 * whichever were found. Each function that uses the table tests the pointer it prefers and
 * otherwise falls back to an older call. Awareness has to be set before windows are made or DPI is
 * read, since Windows gives an unaware process scaled values.
 */
#include "dpi.h"

namespace toolkit::win32 {

namespace {
// GetProcAddress gives one pointer type for every function.
template <typename Function> void find(Function& call, HMODULE module, const char* name) {
    // A missing module or export leaves the pointer null, which the callers take as absent.
    if (module)
        call = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

constexpr int kPerMonitorAware = 2; // PROCESS_PER_MONITOR_DPI_AWARE
constexpr int kEffectiveDpi = 0;    // MDT_EFFECTIVE_DPI
} // namespace

DpiCalls findDpiCalls(HMODULE user32, HMODULE shcore) {
    DpiCalls found;
    find(found.setAwarenessContext, user32, "SetProcessDpiAwarenessContext");
    find(found.dpiForSystem, user32, "GetDpiForSystem");
    find(found.dpiForWindow, user32, "GetDpiForWindow");
    find(found.adjustForDpi, user32, "AdjustWindowRectExForDpi");
    find(found.setProcessAwareness, shcore, "SetProcessDpiAwareness");
    find(found.dpiForMonitor, shcore, "GetDpiForMonitor");
    return found;
}

const DpiCalls& systemDpiCalls() {
    static const DpiCalls calls = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        const DpiCalls found = findDpiCalls(user32, nullptr);
        // The two came in different releases: where only dpiForWindow exists, awareness still has
        // to be set through shcore.
        if (found.setAwarenessContext && found.dpiForWindow)
            return found;
        // The module is never freed, because the pointers in the table lead into it.
        return findDpiCalls(user32, LoadLibraryW(L"shcore.dll"));
    }();
    return calls;
}

void becomeDpiAware(const DpiCalls& calls) {
    if (calls.setAwarenessContext)
        calls.setAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    else if (calls.setProcessAwareness)
        calls.setProcessAwareness(kPerMonitorAware);
    else
        SetProcessDPIAware();
}

int systemDpi(const DpiCalls& calls) {
    if (calls.dpiForSystem)
        return static_cast<int>(calls.dpiForSystem());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int windowDpi(HWND window, const DpiCalls& calls) {
    if (calls.dpiForWindow)
        return static_cast<int>(calls.dpiForWindow(window));
    UINT x = 0;
    UINT y = 0;
    // The effective DPI is equal on both axes, so y alone answers; a failed call falls through to
    // the system's DPI.
    if (calls.dpiForMonitor &&
        SUCCEEDED(
            calls.dpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y)))
        return static_cast<int>(y);
    return systemDpi(calls);
}

void frameForClient(RECT& rect, DWORD style, DWORD exStyle, int dpi, const DpiCalls& calls) {
    if (calls.adjustForDpi)
        calls.adjustForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi));
    else // the frame keeps the system's size on every monitor
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

} // namespace toolkit::win32
