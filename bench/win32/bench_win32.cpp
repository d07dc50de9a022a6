// The Windows program's side of the benchmarks, run under wine by run.sh:
//
//   pikora_bench_win32 startup        the real menu through toolkit::runProgram; prints the
//                                     wall-clock time (ns since 1970) by which it and all its
//                                     controls have been painted
//   pikora_bench_win32 bare           the floor: a bare Win32 window of the menu's size,
//                                     nothing of the program in it; the same figure
//   pikora_bench_win32 label          for comparison: that window with one Japanese line
//                                     drawn in a free Japanese face; the same figure
//   pikora_bench_win32 controls       for comparison: that window with the menu's label and
//                                     ten buttons in their places and faces, made straight
//                                     from Win32; the same figure
//   pikora_bench_win32 game N fast|normal
//                                     opens challenge N from the menu, clicks スタート and
//                                     prints how long the game lasted, from the click's
//                                     return to the tick that switched the timer off, in ms,
//                                     the process's CPU time over it in ms, and its ticks
//
// run.sh reads the clock just before starting wine: wine's system time is the
// machine's, so the two readings make the start-up time.

#include "challenge_screen.h"
#include "form1.h"
#include "program.h"
#include "toolkit/win32/form.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr UINT kPainted = WM_APP + 7;
constexpr int kMenuWidth = 4980, kMenuHeight = 6900, kMenuLeft = 60, kMenuTop = 345;

long long wallClockNs() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    constexpr long long kUnixEpochTicks = 116444736000000000LL; // 1601 to 1970 in 100 ns
    return (ticks - kUnixEpochTicks) * 100;
}

// The window is painted when it and every control in it have been: the
// controls' WM_PAINT come out of the queue after their window's. After the
// first WM_PAINT of `watched`, and after each paint behind it, a message is
// posted; when one comes out with no paint left in the queue, all is drawn.
HWND watched = nullptr;
bool painting = false;
HHOOK hook = nullptr;
LRESULT CALLBACK afterPaint(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (message->message == WM_PAINT && (painting || (watched && message->hwnd == watched))) {
            painting = true;
            PostThreadMessageW(GetCurrentThreadId(), kPainted, 0, 0);
        } else if (message->message == kPainted && !message->hwnd && painting &&
                   !(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT)) {
            painting = false;
            watched = nullptr;
            std::printf("%lld\n", wallClockNs());
            std::fflush(stdout);
            PostQuitMessage(0);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

void watchFirstPaint(HWND window) {
    watched = window;
    hook = SetWindowsHookExW(WH_GETMESSAGE, afterPaint, nullptr, GetCurrentThreadId());
}

int pixels(int twips) {
    return MulDiv(twips, static_cast<int>(GetDpiForSystem()), 1440);
}

// What the floor's window holds besides its colour. Text costs any program
// its font system's start (under wine, its font list); the menu's controls
// cost what the system takes to make and paint eleven native controls.
enum class Floor { Bare, Label, Controls };
Floor shown = Floor::Bare;

HFONT gothic(int twips) {
    return CreateFontW(-pixels(twips), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                       L"IPAGothic");
}

// The menu's label and ten buttons at their places, made straight from
// Win32: no table, no toolkit. The coloured two are drawn by their window:
// the grey first, and the white おわり, its id 1.
struct Place {
    int left, top, width, height; // twips
};
void addMenuControls(HWND window) {
    const HFONT label = gothic(285), buttons = gothic(315);
    const auto add = [&](const wchar_t* windowClass, const wchar_t* caption, DWORD style, Place at,
                         HFONT font, int id) {
        HWND control = CreateWindowExW(0, windowClass, caption, WS_CHILD | WS_VISIBLE | style,
                                       pixels(at.left), pixels(at.top), pixels(at.width), pixels(at.height),
                                       window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    };
    add(L"STATIC", L"ちょうせんするぼたんをおしてね！", SS_LEFTNOWORDWRAP | WS_BORDER, {120, 240, 4695, 375},
        label, 0);
    const wchar_t* captions[] = {L"１にちょうせんする", L"２にちょうせんする", L"３にちょうせんする",
                                 L"４にちょうせんする", L"５にちょうせんする", L"６にちょうせんする",
                                 L"７にちょうせんする", L"８にちょうせんする", L"９にちょうせんする"};
    for (int n = 0; n < 9; ++n)
        add(L"BUTTON", captions[n], n == 0 ? BS_OWNERDRAW : BS_PUSHBUTTON, {840, 840 + 600 * n, 3135, 405},
            buttons, 0);
    add(L"BUTTON", L"おわり", BS_OWNERDRAW, {3360, 6240, 1335, 495}, gothic(405), 1);
}

void drawColouredButton(const DRAWITEMSTRUCT& item) {
    HBRUSH fill = CreateSolidBrush(item.CtlID ? RGB(255, 255, 255) : RGB(192, 192, 192));
    RECT area = item.rcItem;
    FillRect(item.hDC, &area, fill);
    DeleteObject(fill);
    DrawEdge(item.hDC, &area, EDGE_RAISED, BF_RECT);
    wchar_t caption[32];
    GetWindowTextW(item.hwndItem, caption, 32);
    HGDIOBJ was =
        SelectObject(item.hDC, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextW(item.hDC, caption, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, was);
}

LRESULT CALLBACK bareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(128, 255, 128));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        if (shown == Floor::Label) {
            HFONT font = gothic(285);
            HGDIOBJ was = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            RECT line{pixels(120), pixels(240), pixels(4815), pixels(615)};
            DrawTextW(dc, L"ちょうせんするぼたんをおしてね！", -1, &line, DT_SINGLELINE | DT_NOPREFIX);
            DeleteObject(SelectObject(dc, was));
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    if (message == WM_DRAWITEM) {
        drawColouredButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int bare() {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = bareProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"Bare";
    RegisterClassExW(&windowClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
    RECT frame{pixels(kMenuLeft), pixels(kMenuTop), pixels(kMenuLeft + kMenuWidth),
               pixels(kMenuTop + kMenuHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"Bare", L"bare", style, frame.left, frame.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (shown == Floor::Controls)
        addMenuControls(window);
    watchFirstPaint(window);
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

int startup(int argc, char** argv) {
    return toolkit::runProgram(
        argc, argv,
        [] {
            auto menu = std::make_unique<menu::Form1>();
            watchFirstPaint(static_cast<toolkit::win32::Form&>(menu->window()).hwnd());
            return menu;
        },
        menu::kSurroundings);
}

// The process's CPU time so far, user and kernel, all threads.
double cpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e4; // 100 ns units
}

// The menu stays up so that the game plays among the program's own windows.
class Game : public toolkit::Program {
public:
    Game(int number, bool fast) {
        m_menu.openChallenge(number);
        challenge::ChallengeScreen& screen = *m_menu.screen(number);
        toolkit::Window& window = screen.window();
        window.option(fast ? u"Option2" : u"Option1").setSelected(true);
        toolkit::Timer& timer = window.timer(u"Timer1");
        // After the screen's own handler: the tick that switched the timer off ends the game.
        timer.onTick([this, &timer] {
            ++m_ticks;
            if (!timer.isEnabled() && !m_done) {
                m_done = true;
                const auto lasted = std::chrono::steady_clock::now() - m_started;
                std::printf("%.1f %.1f %d\n", std::chrono::duration<double, std::milli>(lasted).count(),
                            cpuMs() - m_cpuAtStart, m_ticks);
                std::fflush(stdout);
                toolkit::endProgram();
            }
        });
        auto& form = static_cast<toolkit::win32::Form&>(window);
        m_cpuAtStart = cpuMs();
        SendMessageW(form.controlWindow(u"Command2"), BM_CLICK, 0, 0);
        m_started = std::chrono::steady_clock::now();
    }

private:
    menu::Form1 m_menu;
    std::chrono::steady_clock::time_point m_started;
    double m_cpuAtStart = 0;
    int m_ticks = 0;
    bool m_done = false;
};

int game(int argc, char** argv, int number, bool fast) {
    return toolkit::runProgram(
        argc, argv, [number, fast] { return std::make_unique<Game>(number, fast); }, menu::kSurroundings);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "bare" || mode == "label" || mode == "controls") {
        shown = mode == "label" ? Floor::Label : mode == "controls" ? Floor::Controls : Floor::Bare;
        return bare();
    }
    if (mode == "startup")
        return startup(argc, argv);
    if (mode == "game" && argc == 4)
        return game(argc, argv, std::atoi(argv[2]), std::strcmp(argv[3], "fast") == 0);
    std::fprintf(stderr,
                 "usage: pikora_bench_win32 startup | bare | label | controls | game N fast|normal\n");
    return 2;
}
