#include "application.h"
#include "dpi.h"
#include "form.h"
#include "program.h"

#include <commctrl.h>

#include <memory>

namespace toolkit::win32 {

namespace {
constexpr UINT kPostedTask = WM_APP + 1;
constexpr wchar_t kTaskClass[] = L"PikoraTasks";

using Task = Callback<void()>;

LRESULT CALLBACK taskProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPostedTask) {
        const std::unique_ptr<Task> task(reinterpret_cast<Task*>(lParam));
        (*task)();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND taskWindow() {
    static HWND window = CreateWindowExW(0, kTaskClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    return window;
}

} // namespace

// Tasks still queued when the loop has ended are dropped, not run.
void dropQueuedTasks() {
    MSG message;
    while (PeekMessageW(&message, taskWindow(), kPostedTask, kPostedTask, PM_REMOVE))
        delete reinterpret_cast<Task*>(message.lParam);
}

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
        WNDCLASSEXW tasks{};
        tasks.cbSize = sizeof(tasks);
        tasks.lpfnWndProc = taskProc;
        tasks.hInstance = instance;
        tasks.lpszClassName = kTaskClass;
        RegisterClassExW(&tasks);
        return true;
    }();
    (void)registered;
}

void setUpProcess() {
    // Crisp at every DPI, on every monitor; the manifest says the same to
    // systems that read it first.
    becomeDpiAware();
    registerClasses();
}

void dispatch(const MSG& message) {
    if (Form* form = Form::fromHwnd(message.hwnd); form && form->handleKey(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void post(Callback<void()> task) {
    auto queued = std::make_unique<Task>(std::move(task));
    if (PostMessageW(taskWindow(), kPostedTask, 0, reinterpret_cast<LPARAM>(queued.get())))
        queued.release(); // the loop owns it now
}

} // namespace toolkit::win32

namespace toolkit {

// Windows draws the title bars and the close box and ends with the program, so
// it needs none of the surroundings.
int runProgram(int&, char**, const StartUp& startUp, const Surroundings&) {
    win32::setUpProcess();
    int status = 0;
    {
        std::unique_ptr<Program> program = startUp();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            win32::dispatch(message);
        status = static_cast<int>(message.wParam);
    } // every window goes before the tasks left behind
    win32::dropQueuedTasks();
    return status;
}

void endProgram() {
    core::closeEveryWindow();
    PostQuitMessage(0);
}

} // namespace toolkit
