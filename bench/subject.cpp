#include "subject.h"

#include "challenge_screen.h"
#include "form1.h"
#include "probe.h"
#include "program.h"
#include "toolkit/qt/application.h"
#include "toolkit/qt/form.h"
#include "toolkit/qt/timer.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace bench {

namespace {
using namespace Qt::StringLiterals;
using challenge::ChallengeScreen;
using toolkit::qt::Form;
using toolkit::qt::Timer;

constexpr int kScreens = 9;
// A game's designed length: 500 ticks at normal speed, 250 at fast, of the
// toolkit's 60 ms.
constexpr double kTickSeconds = 0.060;

Form* windowOf(ChallengeScreen* screen) {
    return toolkit::qt::form(screen->window());
}

void click(ChallengeScreen* screen, const QString& button) {
    windowOf(screen)->control<QPushButton>(button)->click();
}

Timer* timerOf(ChallengeScreen* screen) {
    return windowOf(screen)->platformTimer(u"Timer1"_s);
}

// The menu and the first `count` challenge screens, opened as a child opens
// them and given time to show. Never let go: teardown is not measured.
menu::Form1* openScreens(int count) {
    auto* menu = new menu::Form1;
    for (int n = 1; n <= count; ++n)
        menu->openChallenge(n);
    settle(300);
    return menu;
}
} // namespace

int menuStartup(int argc, char* argv[]) {
    // The program's own start, with a watch on the first paint.
    std::unique_ptr<FirstPaint> painted;
    return toolkit::runProgram(
        argc, argv,
        [&painted] {
            auto menu = std::make_unique<menu::Form1>();
            painted = std::make_unique<FirstPaint>(toolkit::qt::form(menu->window()), [] {
                report("painted_ns", static_cast<double>(monotonicNs()));
                report("painted_cpu_ns", static_cast<double>(processCpuNs()));
                finish();
            });
            return menu;
        },
        menu::kSurroundings);
}

int menuMemory(int argc, char* argv[], int screens) {
    QApplication app(argc, argv);
    toolkit::qt::setUpApplication();
    menu::Form1* menu = openScreens(screens);
    // Every screen in a game, so its drawing and its timer are part of the peak.
    for (int n = 1; n <= screens; ++n)
        click(menu->screen(n), u"Command2"_s);
    settle(300);
    report("peak_rss_kib", static_cast<double>(peakRssKiB()));
    finish();
}

int gameClock(int argc, char* argv[], int screens, bool fast, bool blocked) {
    QApplication app(argc, argv);
    toolkit::qt::setUpApplication();
    menu::Form1* menu = openScreens(screens);

    struct Game {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    std::array<Game, kScreens> games{};
    int running = screens;
    for (int n = 1; n <= screens; ++n) {
        ChallengeScreen* screen = menu->screen(n);
        if (fast)
            windowOf(screen)->control<QRadioButton>(u"Option2"_s)->click();
        Timer* timer = timerOf(screen);
        Game& game = games[static_cast<std::size_t>(n - 1)];
        // Connected after the screen's own handler, so this sees the tick done:
        // the tick that switches the timer off is the game's last.
        QObject::connect(timer, &Timer::tick, timer, [timer, &game, &running] {
            if (!timer->isEnabled() && game.end == 0) {
                game.end = monotonicNs();
                if (--running == 0)
                    QCoreApplication::quit();
            }
        });
    }

    // Stands for a slow paint or an input-method popup: nothing else runs
    // meanwhile. The stalls fall a quarter second off the half-second marks,
    // so none covers a game's last tick: one that did would hold up the end
    // by its own 50 ms however the ticks were counted, which says nothing
    // about the clock.
    auto stall = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    QTimer blocker;
    blocker.setTimerType(Qt::PreciseTimer);
    blocker.setInterval(500);
    QObject::connect(&blocker, &QTimer::timeout, stall);

    for (int n = 1; n <= screens; ++n) {
        click(menu->screen(n), u"Command2"_s);
        games[static_cast<std::size_t>(n - 1)].start = monotonicNs();
    }
    if (blocked) {
        QTimer::singleShot(250, Qt::PreciseTimer, &blocker, [&blocker, stall] {
            blocker.start();
            stall();
        });
    }
    QTimer::singleShot(60'000, [] { QCoreApplication::exit(1); }); // a game that never ends
    if (QApplication::exec() != 0) {
        std::fprintf(stderr, "bench: a game did not end\n");
        return 1;
    }

    // The screen that strayed furthest from the designed length speaks for the run.
    const double nominal = (fast ? 250 : 500) * kTickSeconds;
    double worst = 0;
    for (int i = 0; i < screens; ++i) {
        const Game& game = games[static_cast<std::size_t>(i)];
        const double seconds = static_cast<double>(game.end - game.start) / 1e9;
        const double error = (seconds - nominal) / nominal;
        if (std::abs(error) > std::abs(worst))
            worst = error;
    }
    report("clock_error", worst);
    report("seconds", nominal * (1 + worst));
    finish();
}

int tickCost(int argc, char* argv[], int screens) {
    QApplication app(argc, argv);
    toolkit::qt::setUpApplication();
    menu::Form1* menu = openScreens(screens);
    TickWindow window(kWarmUpTicks * screens, kMeasuredTicks * screens);
    for (int n = 1; n <= screens; ++n)
        QObject::connect(timerOf(menu->screen(n)), &Timer::tick, [&window] { window.tick(); });
    for (int n = 1; n <= screens; ++n)
        click(menu->screen(n), u"Command2"_s);
    QApplication::exec();
    window.reportResults();
    finish();
}

int openCloseGrowth(int argc, char* argv[], int rounds) {
    QApplication app(argc, argv);
    toolkit::qt::setUpApplication();
    menu::Form1* menu = openScreens(0);

    int runningAtClose = 0;
    int survivors = 0;
    // The screens' timers run on a clock of the benchmark's own, so that a
    // round's tick needs no 60 ms of waiting: memory is the figure here.
    std::chrono::nanoseconds now = std::chrono::hours(1);
    // One round opens every screen, starts its game, lets its timer tick once,
    // and closes it with the timer still running.
    auto round = [&] {
        for (int n = 1; n <= kScreens; ++n) {
            menu->openChallenge(n);
            timerOf(menu->screen(n))->setClock([&now] { return now; });
            click(menu->screen(n), u"Command2"_s);
        }
        now += std::chrono::milliseconds(60);
        for (int n = 1; n <= kScreens; ++n)
            timerOf(menu->screen(n))->deliverDueTicks();
        settle(11);
        // A screen lives exactly as long as its window.
        std::array<QPointer<Form>, kScreens> closed;
        for (int n = 1; n <= kScreens; ++n) {
            ChallengeScreen* screen = menu->screen(n);
            if (timerOf(screen)->isEnabled())
                ++runningAtClose;
            closed[static_cast<std::size_t>(n - 1)] = windowOf(screen);
            click(screen, u"Command4"_s);
        }
        // The menu hears of each closing from the event loop, and lets the screen go.
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
        for (const auto& screen : closed)
            survivors += screen ? 1 : 0;
    };

    // The first rounds fill caches that stay (glyphs, style, X resources).
    constexpr int kWarmUpRounds = 20;
    for (int i = 0; i < kWarmUpRounds; ++i)
        round();
    settle(50);
    const long before = rssKiB();
    runningAtClose = 0;
    for (int i = 0; i < rounds; ++i)
        round();
    settle(50);
    const long after = rssKiB();

    report("rss_growth_kib", static_cast<double>(after - before));
    report("rss_kib", static_cast<double>(after));
    report("running_at_close", runningAtClose);
    report("survivors", survivors);
    finish();
}

} // namespace bench
