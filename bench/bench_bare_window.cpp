// The floor the program is measured against: bare Qt windows with nothing of
// the program in them.
//
//   bench_bare_window startup [label]          a window the size of the menu, shown; reports
//                                              its first paint, and the CPU time until then
//   bench_bare_window memory WINDOWS [label]   that many such windows; reports the peak RSS
//                                              on the program's timeline
//   bench_bare_window ticks N                  N windows the size of a challenge screen, each
//                                              with a 60 ms timer (the toolkit's tick) that
//                                              fills the time bar's rectangle of a backing
//                                              image and repaints that rectangle; reports
//                                              CPU per tick and CPU share
//
// "label" puts one Japanese caption in each window. Text is not the program's
// own cost, so the labelled window is the floor of the start-up; the bare one
// shows what the first line of text costs.

#include "probe.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <memory>
#include <vector>

namespace {

// The program's windows, in twips, converted here on their own so that the
// floor owes nothing to the program's code.
constexpr int kMenuWidth = 4980, kMenuHeight = 6900;
constexpr int kScreenLeft = 1065, kScreenTop = 345, kScreenWidth = 5775, kScreenHeight = 5790;
constexpr int kTrackLeft = 500, kTrackTop = 250, kTrackBottom = 600, kTicksPerGame = 500;

int pixels(int twips) {
    return qRound(twips * QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 1440.0);
}

class BareScreen : public QWidget {
public:
    BareScreen() {
        setGeometry(pixels(kScreenLeft), pixels(kScreenTop), pixels(kScreenWidth), pixels(kScreenHeight));
        m_image = QImage(size(), QImage::Format_RGB32);
        m_image.fill(QColor(255, 255, 192));
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(60);
        connect(&m_timer, &QTimer::timeout, this, &BareScreen::tick);
    }

    std::function<void()> onTick;
    void start() { m_timer.start(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), m_image, event->rect());
    }

private:
    void tick() {
        // The bar of a game at "ふつう": from the left of the track to 10 twips a tick.
        m_count = m_count % kTicksPerGame + 1;
        const QRect bar(QPoint(pixels(kTrackLeft), pixels(kTrackTop)),
                        QPoint(pixels(kTrackLeft + 10 * m_count), pixels(kTrackBottom)));
        QPainter painter(&m_image);
        painter.fillRect(bar, Qt::blue);
        painter.end();
        update(bar);
        onTick();
    }

    QImage m_image;
    QTimer m_timer;
    int m_count = 0;
};

// The window the size of the menu; with `label`, one Japanese caption in it,
// to show what a single line of text costs on its own.
QWidget* menuSizedWindow(bool label) {
    auto* window = new QWidget;
    window->resize(pixels(kMenuWidth), pixels(kMenuHeight));
    if (label)
        (new QLabel(QStringLiteral("ちょうせんするぼたんをおしてね！"), window))->move(8, 16);
    return window;
}

int startup(bool label) {
    QWidget* window = menuSizedWindow(label);
    bench::FirstPaint painted(window, [] {
        bench::report("painted_ns", static_cast<double>(bench::monotonicNs()));
        bench::report("painted_cpu_ns", static_cast<double>(bench::processCpuNs()));
        bench::finish();
    });
    window->show();
    return QApplication::exec();
}

// On the program's timeline: every window opened at once, 300 ms to show
// them, 300 ms more (where the program's games run), then the peak.
int memory(int windows, bool label) {
    for (int i = 0; i < windows; ++i)
        menuSizedWindow(label)->show();
    bench::settle(300);
    bench::settle(300);
    bench::report("peak_rss_kib", static_cast<double>(bench::peakRssKiB()));
    bench::finish();
}

int ticks(int count) {
    std::vector<std::unique_ptr<BareScreen>> screens;
    bench::TickWindow window(bench::kWarmUpTicks * count, bench::kMeasuredTicks * count);
    for (int i = 0; i < count; ++i) {
        screens.push_back(std::make_unique<BareScreen>());
        screens.back()->onTick = [&window] { window.tick(); };
        screens.back()->show();
    }
    bench::settle(300);
    for (const auto& screen : screens)
        screen->start();
    QApplication::exec();
    window.reportResults();
    bench::finish();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const QString mode = args.value(0);
    const bool label = args.contains(QLatin1String("label"));
    if (mode == QLatin1String("startup"))
        return startup(label);
    if (mode == QLatin1String("memory"))
        return memory(std::max(1, args.value(1).toInt()), label);
    if (mode == QLatin1String("ticks") && args.size() == 2)
        return ticks(std::max(1, args.value(1).toInt()));
    std::fprintf(stderr, "usage: bench_bare_window startup [label] | memory WINDOWS [label] | ticks N\n");
    return 2;
}
