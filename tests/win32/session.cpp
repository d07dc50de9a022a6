// Plays the Windows program under wine as a child would, on an X server of its
// own: opens a challenge, plays a whole game by clicks and typed keys (one
// answer in full-width digits, two wrong), and checks the windows' places and
// titles, the focus, the marks on the screen, the score, what a screen reader
// is told, and that お　わ　り and the menu's おわり close what they should. The
// program is read from outside by the probe (probe.cpp). At another DPI
// (wine's LogPixels, set for the run) every place scales.
//   win32_session PIKORA.EXE PROBE.EXE SCREENSHOT.PNG [DPI]
//
// A program of this machine, not of Windows: it drives wine, xdotool and the
// X server from outside. Every text is UTF-8 bytes here, whatever the
// caller's locale; the tools that read text are given a UTF-8 locale.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

fs::path g_work;
int g_failures = 0;

// --- processes -------------------------------------------------------------

// The environment with `extra` ("NAME=value") put over it.
std::vector<char*> environmentWith(const Strings& extra, Strings& storage) {
    storage.clear();
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(extra.begin(), extra.end(),
                                          [&](const std::string& x) { return x.starts_with(name + "="); });
        if (!replaced)
            storage.push_back(entry);
    }
    storage.insert(storage.end(), extra.begin(), extra.end());
    std::vector<char*> out;
    for (std::string& entry : storage)
        out.push_back(entry.data());
    out.push_back(nullptr);
    return out;
}

struct Spawned {
    pid_t pid = -1;
    int output = -1; // the read end of its stdout, if captured
};

// Starts `argv` with stdin from /dev/null, stdout to a pipe (capture), to a
// file, or to /dev/null, and stderr to /dev/null unless `stderrTo` names a file.
Spawned spawn(const Strings& argv, const Strings& env = {}, bool capture = false,
              const std::string& stdoutTo = {}, int extraFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int pipeFds[2] = {-1, -1};
    if (capture) {
        if (pipe(pipeFds) != 0)
            std::perror("pipe");
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, stdoutTo.empty() ? "/dev/null" : stdoutTo.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, 2, stdoutTo.empty() ? "/dev/null" : stdoutTo.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    std::vector<char*> args;
    Strings argStorage = argv;
    for (std::string& a : argStorage)
        args.push_back(a.data());
    args.push_back(nullptr);
    Strings envStorage;
    std::vector<char*> envp = environmentWith(env, envStorage);
    Spawned out;
    if (posix_spawnp(&out.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        out.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (capture) {
        close(pipeFds[1]);
        out.output = pipeFds[0];
    }
    return out;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `argv` to its end; its stdout as it came.
std::string bytes(const Strings& argv, const Strings& env = {}) {
    const Spawned child = spawn(argv, env, true);
    std::string text;
    if (child.output >= 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(child.output, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        close(child.output);
    }
    if (child.pid > 0)
        waitFor(child.pid);
    return text;
}

// Its stdout as text, with the carriage returns wine's programs print taken out.
std::string output(const Strings& argv, const Strings& env = {}) {
    std::string text = bytes(argv, env);
    std::erase(text, '\r');
    return text;
}

int run(const Strings& argv, const Strings& env = {}) {
    const Spawned child = spawn(argv, env);
    return child.pid > 0 ? waitFor(child.pid) : 127;
}

// xdotool reads the characters it types in the locale it is given.
const Strings kUtf8 = {"LC_ALL=C.UTF-8"};
void xdotool(Strings args) {
    args.insert(args.begin(), "xdotool");
    run(args, kUtf8);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

bool waitFor(const std::function<bool()>& condition, const std::string& what) {
    if (waitUntil(condition))
        return true;
    std::fprintf(stderr, "win32_session: waited in vain for: %s\n", what.c_str());
    return false;
}

void check(const std::string& what, const std::string& expected, const std::string& actual) {
    if (expected == actual) {
        std::printf("ok: %s\n", what.c_str());
    } else {
        std::fprintf(stderr, "FAIL: %s: expected '%s', got '%s'\n", what.c_str(), expected.c_str(),
                     actual.c_str());
        ++g_failures;
    }
    std::fflush(stdout);
}

std::string join(const Strings& parts, const std::string& between) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? between : "") + parts[i];
    return out;
}

Strings split(const std::string& text, char at) {
    Strings out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at))
        out.push_back(part);
    return out;
}

// --- what the probe sees ---------------------------------------------------

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};
struct WindowSeen {
    std::string title;
    Box client;
    bool active = false;
};
struct ControlSeen {
    Box box;
    bool checked = false, focused = false;
    std::string text, accessibleName, description;
};

class Seen {
public:
    std::multimap<std::string, WindowSeen> windows;
    std::map<std::pair<std::string, std::string>, ControlSeen> controls;

    int count(const std::string& window) const { return static_cast<int>(windows.count(window)); }
    WindowSeen window(const std::string& name) const {
        const auto it = windows.find(name);
        return it == windows.end() ? WindowSeen{} : it->second;
    }
    ControlSeen control(const std::string& window, const std::string& name) const {
        const auto it = controls.find({window, name});
        return it == controls.end() ? ControlSeen{} : it->second;
    }
    std::string text(const std::string& window, const std::string& name) const {
        return control(window, name).text;
    }
    std::string focused(const std::string& window) const {
        for (const auto& [key, control] : controls)
            if (key.first == window && control.focused)
                return key.second;
        return {};
    }
};

std::string g_probeExe;
Seen g_seen;

int number(const std::string& text) {
    return std::atoi(text.c_str());
}

// One look at the program: the probe's lines, tab-separated.
const Seen& probe() {
    Seen seen;
    for (const std::string& line : split(output({"wine", g_probeExe}), '\n')) {
        const Strings f = split(line, '\t');
        if (f.size() >= 9 && f[0] == "window") {
            seen.windows.insert(
                {f[1], {f[2], {number(f[3]), number(f[4]), number(f[5]), number(f[6])}, f[8] == "1"}});
        } else if (f.size() >= 11 && f[0] == "control") {
            ControlSeen control{{number(f[3]), number(f[4]), number(f[5]), number(f[6])},
                                f[8] == "1",
                                f[9] == "1",
                                f[10],
                                f.size() > 11 ? f[11] : "",
                                f.size() > 12 ? f[12] : ""};
            seen.controls[{f[1], f[2]}] = control;
        }
    }
    g_seen = seen;
    return g_seen;
}

bool hasWindow(const std::string& name) {
    return probe().count(name) >= 1;
}
bool lacksWindow(const std::string& name) {
    return probe().count(name) == 0;
}
bool isActive(const std::string& name) {
    return probe().window(name).active;
}
bool focusIs(const std::string& window, const std::string& control) {
    return probe().focused(window) == control;
}
bool textIs(const std::string& window, const std::string& control, const std::string& text) {
    return probe().text(window, control) == text;
}

// --- where things are, at the run's DPI ------------------------------------

int g_dpi = 96;

// Twips to pixels, rounded as the program rounds them.
int px(int twips) {
    return (twips * g_dpi + 720) / 1440;
}

std::string boxText(const Box& b) {
    return std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.width) + " " +
           std::to_string(b.height);
}

// A client area designed in twips, as the probe reports it: a size is the
// difference of the rounded edges.
std::string clientArea(int left, int top, int width, int height) {
    return boxText({px(left), px(top), px(left + width) - px(left), px(top + height) - px(top)});
}

int atX(const std::string& window, int twips) {
    return g_seen.window(window).client.x + px(twips);
}
int atY(const std::string& window, int twips) {
    return g_seen.window(window).client.y + px(twips);
}

void mouseClick(int x, int y) {
    xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

// A click on a corner of the client area raises the window: the menu's lower
// left and the screen's upper right lie outside the other.
void raiseWindow(const std::string& name) {
    const Box c = g_seen.window(name).client;
    if (name == "Form1")
        mouseClick(c.x + 3, c.y + c.height - 3);
    else
        mouseClick(c.x + c.width - 3, c.y + 3);
}

void click(const std::string& window, const std::string& control) {
    if (!g_seen.window(window).active) {
        raiseWindow(window);
        waitFor([&] { return isActive(window); }, window + " in front");
    }
    const Box b = g_seen.control(window, control).box;
    mouseClick(b.x + b.width / 2, b.y + b.height / 2);
}

// --- the screen ------------------------------------------------------------

struct Image {
    int width = 0, height = 0;
    std::string rgb;
    // 0xRRGGBB, or -1 outside
    long at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return -1;
        const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + 3 * (y * width + x);
        return (long(p[0]) << 16) | (long(p[1]) << 8) | p[2];
    }
};

Image g_screen;
constexpr long kRed = 0xFF0000, kBlue = 0x0000FF;

// Takes a screenshot of the whole X screen into `png`, and reads it back.
void takeScreenshot(const fs::path& png) {
    run({"import", "-window", "root", png.string()});
    const std::string ppm = bytes({"convert", png.string(), "-depth", "8", "ppm:-"});
    std::istringstream in(ppm);
    std::string magic;
    int maxValue = 0;
    Image image;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255) {
        g_screen = {};
        return;
    }
    image.rgb.assign(std::istreambuf_iterator<char>(in), {});
    image.rgb.resize(static_cast<std::size_t>(3 * image.width * image.height));
    g_screen = image;
}

// Red anywhere in the 5 x 5 square around (x, y), screen pixels.
bool redNear(int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (g_screen.at(x + dx, y + dy) == kRed)
                return true;
    return false;
}

int redIn(int left, int top, int width, int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            count += g_screen.at(x, y) == kRed;
    return count;
}

// --- text ------------------------------------------------------------------

// The full-width form of the digits in `text`: "１２" for "12", as UTF-8.
std::string fullWidth(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            const unsigned code = 0xFF10 + static_cast<unsigned>(c - '0');
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += c;
        }
    }
    return out;
}

// The bonus for an Elapsed, as the game scores it.
int bonusOf(int elapsed) {
    if (elapsed < 50)
        return 10;
    if (elapsed >= 499)
        return 0;
    return 9 - (elapsed - 50) / 50;
}

// --- the session's servers -------------------------------------------------

pid_t g_xServer = -1;
pid_t g_program = -1;

// An X server of the session's own, on a display number it picks itself. A
// server that gives its number but takes no client (seen with several servers
// starting at the same moment) is replaced by a fresh one. It never resets: a
// client arriving as the last one leaves would be turned away.
bool startXServer(const std::string& size) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const Spawned server = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", size + "x24", "-dpi", "96",
                                      "-nolisten", "tcp", "-noreset"},
                                     {}, false, (g_work / "xvfb.log").string(), fds[1]);
        close(fds[1]);
        g_xServer = server.pid;
        std::string display;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(fds[0]);
        if (!display.empty()) {
            setenv("DISPLAY", (":" + display).c_str(), 1);
            if (waitUntil([] { return run({"xprop", "-root", "_NET_NONE"}) == 0; }))
                return true;
        }
        std::fprintf(stderr, "win32_session: Xvfb (try %d) did not take clients\n", attempt);
        if (g_xServer > 0) {
            kill(g_xServer, SIGTERM);
            waitFor(g_xServer);
        }
        g_xServer = -1;
    }
    return false;
}

void restoreDpi() {
    if (g_dpi != 96)
        run({"wine", "reg", "delete", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/f"});
}

void endSession() {
    restoreDpi();
    run({"wineserver", "-k"});
    if (g_program > 0 && kill(g_program, 0) == 0) {
        kill(g_program, SIGTERM);
        waitFor(g_program);
    }
    if (g_xServer > 0) {
        kill(g_xServer, SIGTERM);
        waitFor(g_xServer);
    }
    std::error_code ignored;
    fs::remove_all(g_work, ignored);
}

bool requireTools() {
    bool all = true;
    for (const char* tool : {"Xvfb", "xprop", "wine", "wineserver", "xdotool", "import", "convert"}) {
        if (run({"sh", "-c", std::string("command -v ") + tool}) != 0) {
            std::fprintf(stderr, "win32_session: %s is missing; scripts/install-deps.sh test installs it\n",
                         tool);
            all = false;
        }
    }
    return all;
}

// --- the game --------------------------------------------------------------

// Types digits in full width, one character at a time: xdotool types a
// character the keyboard lacks by mapping a spare key to it for a moment, and
// wine reads the mapping when the key event arrives, so the long delay keeps
// the mapping alive. On a loaded machine a character can still be lost: then
// the box is emptied and the digits typed again, a few times at most.
void typeFullWidth(const std::string& window, const std::string& box, const std::string& digits) {
    const std::string wanted = fullWidth(digits);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        xdotool({"type", "--delay", "250", wanted});
        if (waitFor([&] { return textIs(window, box, wanted); }, box + " holding " + wanted))
            return;
        std::fprintf(stderr, "win32_session: typing again (attempt %d lost a character)\n", attempt);
        xdotool({"key", "End", "shift+Home", "BackSpace"});
    }
}

int play(const std::string& exe, const std::string& shot) {
    constexpr int kScreenWidth = 1024;
    if (!startXServer(std::to_string(kScreenWidth) + "x768"))
        return 1;

    const Strings japanese = {"LOCPATH=" + std::string(std::getenv("WINEPREFIX")) + "/locale",
                              "LANG=ja_JP.UTF-8", "LC_ALL=ja_JP.UTF-8"};
    run({"wine", "wineboot"});
    if (g_dpi != 96) {
        run({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
             std::to_string(g_dpi), "/f"});
        run({"wineserver", "-k"}); // read at the session's start
        run({"wine", "wineboot"});
    }
    const fs::path log = g_work / "program.log";
    g_program = spawn({"wine", exe}, japanese, false, log.string()).pid;

    // --- the menu -----------------------------------------------------------
    if (!waitFor([] { return hasWindow("Form1"); }, "the menu")) {
        std::ifstream in(log);
        std::fprintf(stderr, "win32_session: the menu never showed; the program said:\n%s\n",
                     std::string(std::istreambuf_iterator<char>(in), {}).c_str());
        return 1;
    }
    const std::string dpi = std::to_string(g_dpi);
    check("menu title", "ぴ　こ　ら", g_seen.window("Form1").title);
    check("menu client area at " + dpi + " dpi", clientArea(60, 345, 4980, 6900),
          boxText(g_seen.window("Form1").client));
    check("menu opens on Command1", "Command1", g_seen.focused("Form1"));
    check("challenge button caption", "３にちょうせんする", g_seen.text("Form1", "Command3"));
    // The menu is never drawn on: its window paints its designed colour
    // itself, under a first button in its grey. Looked at until the paint has come.
    const auto colourAt = [](int x, int y) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%06lX",
                      static_cast<unsigned long>(g_screen.at(atX("Form1", x), atY("Form1", y))));
        return std::string(hex);
    };
    const auto menuColours = [&] {
        return colourAt(300, 3000) + " " + colourAt(4800, 6800) + " " + colourAt(900, 1040);
    };
    const std::string designedColours = "80FF80 80FF80 C0C0C0";
    waitFor(
        [&] {
            takeScreenshot(g_work / "menu.png");
            return menuColours() == designedColours;
        },
        "the menu in its colours");
    check("menu background and Command1's colour", designedColours, menuColours());

    // --- challenge 3, opened twice -------------------------------------------
    click("Form1", "Command3");
    waitFor([] { return hasWindow("Form4"); }, "challenge 3");
    raiseWindow("Form1");
    waitFor([] { return isActive("Form1"); }, "the menu in front");
    click("Form1", "Command3");
    waitFor([] { return isActive("Form4"); }, "challenge 3 in front");
    check("the second click brings the screen to the front, and only one", "1 1",
          std::to_string(g_seen.count("Form4")) + " " + (g_seen.window("Form4").active ? "1" : "0"));
    check("challenge title", "３にちょうせん", g_seen.window("Form4").title);
    // The X server hears the same titles, as a task bar would show them.
    Strings titles;
    for (const std::string& id :
         split(output({"xdotool", "search", "--onlyvisible", "--name", "."}, kUtf8), '\n')) {
        std::string title = output({"xdotool", "getwindowname", id}, kUtf8);
        if (!title.empty() && title.back() == '\n')
            title.pop_back();
        if (!id.empty() && title.find("IME") == std::string::npos)
            titles.push_back(title);
    }
    std::sort(titles.begin(), titles.end());
    Strings wantedTitles = {"３にちょうせん", "ぴ　こ　ら"};
    std::sort(wantedTitles.begin(), wantedTitles.end());
    check("title bars on the X server", join(wantedTitles, "|"), join(titles, "|"));
    check("challenge client area at " + dpi + " dpi", clientArea(1065, 345, 5775, 5790),
          boxText(g_seen.window("Form4").client));
    check("a fresh screen opens on ふつう", "Option1 1",
          g_seen.focused("Form4") + " " + (g_seen.control("Form4", "Option1").checked ? "1" : "0"));
    check("a fresh screen has no numbers", "",
          g_seen.text("Form4", "Label10") + g_seen.text("Form4", "Text10"));

    // Tab walks from the speed options to スタート; Enter presses it and the
    // focus goes to the first answer.
    xdotool({"key", "Tab"});
    waitFor([] { return focusIs("Form4", "Command2"); }, "the focus on スタート");
    check("Tab from the options", "Command2", g_seen.focused("Form4"));
    xdotool({"key", "Return"});
    waitFor([] { return !probe().text("Form4", "Label10").empty(); }, "the deal");
    Strings addends;
    for (int k = 1; k <= 9; ++k)
        addends.push_back(g_seen.text("Form4", "Label" + std::to_string(9 + k)));
    Strings sorted = addends;
    std::sort(sorted.begin(), sorted.end());
    check("the deal is a permutation of 1 to 9", "1 2 3 4 5 6 7 8 9", join(sorted, " "));
    check("スタート puts the focus on Text1", "Text1", g_seen.focused("Form4"));
    check("a screen reader hears the row's sum", "３　＋　" + addends[0] + "　＝",
          g_seen.control("Form4", "Text1").accessibleName);

    // Nine answers, typed with Tab between them: row 1 in full-width digits,
    // rows 4 and 8 one too many.
    std::vector<bool> right;
    for (int k = 1; k <= 9; ++k) {
        const int sum = 3 + number(addends[static_cast<std::size_t>(k - 1)]);
        if (k == 1) {
            typeFullWidth("Form4", "Text1", std::to_string(sum));
            right.push_back(true);
        } else if (k == 4 || k == 8) {
            xdotool({"type", "--delay", "30", std::to_string(sum + 1)});
            right.push_back(false);
        } else {
            xdotool({"type", "--delay", "30", std::to_string(sum)});
            right.push_back(true);
        }
        xdotool({"key", "Tab"});
    }
    waitFor([] { return focusIs("Form4", "Command3"); }, "the focus on ストップ");
    check("Tab after Text9 reaches ストップ", "Command3", g_seen.focused("Form4"));
    xdotool({"key", "space"});
    waitFor([] { return !probe().text("Form4", "Text10").empty(); }, "the score");
    // The marks reach the screen with the window's next WM_PAINT, which a busy
    // machine may hold back a little: look until every row shows red.
    waitFor(
        [&] {
            takeScreenshot(g_work / "screen.png");
            for (int k = 1; k <= 9; ++k)
                if (redIn(atX("Form4", 2900), atY("Form4", 1100 + 500 * (k - 1)), px(500), px(500)) == 0)
                    return false;
            return true;
        },
        "a mark on every row");
    std::error_code copyError;
    fs::copy_file(g_work / "screen.png", shot, fs::copy_options::overwrite_existing, copyError);

    check("full-width answer kept as typed", fullWidth(std::to_string(3 + number(addends[0]))),
          g_seen.text("Form4", "Text1"));
    for (int k = 1; k <= 9; ++k) {
        const int top = 1200 + 500 * (k - 1);
        // a circle's leftmost point (3020, top + 130), a cross's middle (3150, top + 125)
        const bool circle = redNear(atX("Form4", 3020), atY("Form4", top + 130));
        const bool cross = redNear(atX("Form4", 3150), atY("Form4", top + 125));
        const std::string marks = "circle=" + std::to_string(circle) + " cross=" + std::to_string(cross);
        const std::string told = g_seen.control("Form4", "Text" + std::to_string(k)).description;
        if (right[static_cast<std::size_t>(k - 1)])
            check("row " + std::to_string(k) + " marked right", "circle せいかい",
                  (circle && !cross ? "circle" : marks) + " " + told);
        else
            check("row " + std::to_string(k) + " marked wrong", "cross まちがい",
                  (cross ? "cross" : marks) + " " + told);
    }

    // The score is the right answers times the bonus the blue bar shows: find
    // the bar's right end on the track's middle row (the whole row of the
    // screen: at 144 dpi the track reaches past x = 600) and read Elapsed back.
    const int trackY = atY("Form4", 425);
    int barEnd = 0;
    for (int x = 0; x < kScreenWidth; ++x)
        if (g_screen.at(x, trackY) == kBlue)
            barEnd = x;
    const int elapsed = (((barEnd - g_seen.window("Form4").client.x) * 1440 / g_dpi) - 500) / 10;
    const std::string score = g_seen.text("Form4", "Text10");
    // A pixel is 1.5 units of Elapsed at 96 dpi: the bonus on either side of it will do.
    const int count = static_cast<int>(std::count(right.begin(), right.end(), true));
    const int low = bonusOf(elapsed + 2), high = bonusOf(elapsed - 2);
    const bool fits = score == std::to_string(count * low) || score == std::to_string(count * high);
    check("score", std::to_string(count) + " x bonus",
          fits ? std::to_string(count) + " x bonus"
               : "score " + score + " for elapsed ~" + std::to_string(elapsed));

    // The menu's button again only brings the screen back, game and all.
    raiseWindow("Form1");
    waitFor([] { return isActive("Form1"); }, "the menu in front");
    click("Form1", "Command3");
    waitFor([] { return isActive("Form4"); }, "challenge 3 in front");
    check("the screen comes back as it was", score + " " + addends[0],
          g_seen.text("Form4", "Text10") + " " + g_seen.text("Form4", "Label10"));

    // --- お　わ　り closes one screen; the menu's おわり closes them all -------
    click("Form4", "Command4");
    waitFor([] { return lacksWindow("Form4"); }, "challenge 3 closed");
    check("お　わ　り leaves the menu open", "1", std::to_string(g_seen.count("Form1")));
    click("Form1", "Command3");
    waitFor([] { return hasWindow("Form4"); }, "challenge 3 again");
    check("challenge 3 opened anew is fresh", "", g_seen.text("Form4", "Label10"));
    // Two screens with their timers running; they open at the same place, so
    // each is started while it is in front.
    click("Form4", "Command2");
    click("Form1", "Command5");
    waitFor([] { return hasWindow("Form6"); }, "challenge 5");
    click("Form6", "Command2");
    // A third, closed by its title bar (Alt+F4 asks for the same), leaves the others.
    click("Form1", "Command7");
    waitFor([] { return hasWindow("Form8"); }, "challenge 7");
    waitFor([] { return isActive("Form8"); }, "challenge 7 in front");
    xdotool({"key", "alt+F4"});
    waitFor([] { return lacksWindow("Form8"); }, "challenge 7 closed");
    check("the title bar closes only its screen", "1 1 1",
          std::to_string(g_seen.count("Form1")) + " " + std::to_string(g_seen.count("Form4")) + " " +
              std::to_string(g_seen.count("Form6")));
    click("Form1", "Command7");
    waitFor([] { return hasWindow("Form8"); }, "challenge 7 again");
    check("and the menu opens that one anew", "1", std::to_string(g_seen.count("Form8")));
    click("Form1", "Command10");
    int status = -1;
    const bool ended = waitUntil([&] {
        int raw = 0;
        if (waitpid(g_program, &raw, WNOHANG) != g_program)
            return false;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    });
    if (!ended) {
        std::fprintf(stderr, "FAIL: おわり did not end the program\n");
        return 1;
    }
    g_program = -1;
    check("the program ends cleanly", "0", std::to_string(status));
    check("no window is left", "0", std::to_string(probe().windows.size()));

    if (g_failures != 0) {
        std::fprintf(stderr, "win32_session: %d checks failed; screenshot in %s\n", g_failures, shot.c_str());
        return 1;
    }
    std::printf("win32_session: all checks passed; screenshot in %s\n", shot.c_str());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: win32_session PIKORA.EXE PROBE.EXE SCREENSHOT.PNG [DPI]\n");
        return 2;
    }
    if (!std::getenv("WINEPREFIX")) {
        std::fprintf(stderr, "win32_session: WINEPREFIX names the prefix\n");
        return 2;
    }
    if (!requireTools())
        return 1;
    g_probeExe = argv[2];
    g_dpi = argc == 5 ? std::atoi(argv[4]) : 96;
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    char folder[] = "/tmp/win32-session-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("win32_session: mkdtemp");
        return 1;
    }
    g_work = folder;
    int status = 1;
    try {
        status = play(argv[1], argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "win32_session: %s\n", error.what());
    }
    endSession();
    return status;
}
