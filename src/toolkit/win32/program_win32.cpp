#include "application.h"
#include "form.h"
#include "program.h"

#include <commctrl.h>
#include <objbase.h>

#include <vector>

namespace toolkit::win32 {

namespace {
constexpr UINT kCloseNotice = WM_APP + 1;
constexpr wchar_t kNoticeClass[] = L"PikoraNotices";

LRESULT CALLBACK noticeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCloseNotice) {
        const auto found = liveForms().find(static_cast<int>(wParam));
        if (found != liveForms().end())
            found->second->deliverClosed();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND noticeWindow() {
    static HWND window = CreateWindowExW(0, kNoticeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    return window;
}
} // namespace

void registerClasses() {
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        form.lpfnWndProc = Form::windowProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The program's one icon, from its resources; no window sets its own.
        form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        form.hIconSm =
            static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        form.lpszClassName = kFormClass;
        RegisterClassExW(&form);
        WNDCLASSEXW notices{};
        notices.cbSize = sizeof(notices);
        notices.lpfnWndProc = noticeProc;
        notices.hInstance = instance;
        notices.lpszClassName = kNoticeClass;
        RegisterClassExW(&notices);
        return true;
    }();
    (void)registered;
}

std::map<int, Form*>& liveForms() {
    static std::map<int, Form*> forms;
    return forms;
}

void postCloseNotice(int serial) {
    PostMessageW(noticeWindow(), kCloseNotice, static_cast<WPARAM>(serial), 0);
}

} // namespace toolkit::win32

namespace toolkit {

int runProgram(int&, char**, const StartUp& startUp) {
    // Crisp at every DPI, on every monitor; the manifest says the same for
    // systems that read it first.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    win32::registerClasses();
    int status = 0;
    {
        std::unique_ptr<Program> program = startUp();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (win32::Form* form = win32::Form::fromHwnd(message.hwnd); form && form->handleKey(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        status = static_cast<int>(message.wParam);
        // Every window goes before the loop's platform does.
    }
    if (com)
        CoUninitialize();
    return status;
}

void endProgram() {
    std::vector<win32::Form*> open;
    for (const auto& [serial, form] : win32::liveForms())
        open.push_back(form);
    for (win32::Form* form : open)
        form->close();
    PostQuitMessage(0);
}

} // namespace toolkit
