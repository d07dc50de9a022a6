/*
 * Runs every measurement in child processes, one program measuring the subject and the other its
 * bare floor, and turns their output into a table of medians and verdicts. A command goes through
 * spawn, collect and parse, and comes back as a map of named numbers; runOne does this for a
 * single child, runTogether for many at once. runAll files those numbers as samples under text
 * keys, and builds the table only when all children are done. The keys tie the two halves
 * together: a figure must be noted and looked up under the same spelling. A child that fails ends
 * the whole benchmark, so no table is printed from partial data.
 */
#include "runner.h"

#include "probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. spawn hands it on, so children inherit the
// environment, DISPLAY included.
extern char** environ;

namespace bench {

namespace {

using Values = std::map<std::string, double>;

// Where the two benchmark programs live: side by side.
std::string binDir() {
    // readlink adds no terminating zero, so the string below is built from the returned length.
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // Falling back to "." makes both program paths relative to the current directory.
    if (length <= 0)
        return ".";
    std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

// One started process and what is known of it so far: spawn fills in the pid, pipe and start time,
// collect the text and status, and parse reads the result.
struct Child {
    pid_t pid = -1;
    // Read end of the child's pipe, owned here. collect closes it at end of output and sets it
    // back to -1, which is how it knows the child needs no more polling.
    int output = -1;
    std::int64_t spawnedNs = 0;
    std::string text;
    bool done = false;
    // Raw waitpid status, to be taken apart with WIFEXITED and WEXITSTATUS.
    int status = 0;
};

// Starts `args` with stdout and stderr on one pipe.
Child spawn(const std::vector<std::string>& args) {
    int fds[2];
    // Close-on-exec keeps both ends out of children started later. A sibling holding a copy of the
    // write end would delay this child's end of output until the sibling exited too. The copies
    // made by dup2 below do not carry the flag, so the child keeps its stdout and stderr.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("bench: pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // The list must end in a null pointer. The other entries point into `args`, which outlives the
    // call.
    argv.push_back(nullptr);

    Child child;
    // Taken before the spawn, so creating and loading the process counts towards the start-up
    // time.
    child.spawnedNs = monotonicNs();
    // posix_spawn does no PATH search, so the first argument has to be a path to the program.
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "bench: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, the pipe would never report its end and collect
    // would wait until the deadline.
    close(fds[1]);
    child.output = fds[0];
    return child;
}

// Waits for every child, reading their output as it comes; kills what
// outlives the deadline.
void collect(std::vector<Child>& children, int timeoutSeconds) {
    // One deadline for the whole group, not one per child.
    const std::int64_t deadline = monotonicNs() + std::int64_t{timeoutSeconds} * 1'000'000'000;
    for (;;) {
        // Rebuilt on each pass, because pipes drop out as they end. Entry i of `fds` and entry i
        // of `open` belong to the same child; the pointers hold because `children` is not resized
        // here.
        std::vector<pollfd> fds;
        std::vector<Child*> open;
        for (Child& child : children) {
            if (child.output >= 0) {
                fds.push_back({child.output, POLLIN, 0});
                open.push_back(&child);
            }
        }
        if (fds.empty())
            break;
        // Clamped at zero because poll takes a negative timeout as "wait for ever".
        const int left = static_cast<int>(std::max<std::int64_t>(0, (deadline - monotonicNs()) / 1'000'000));
        if (left == 0 || poll(fds.data(), fds.size(), left) == 0) {
            for (Child* child : open) {
                kill(child->pid, SIGKILL);
                // Goes into the child's own text, so that parse prints the reason along with the
                // rest when it rejects the killed child.
                child->text += "\nbench: killed after " + std::to_string(timeoutSeconds) + " s\n";
                close(child->output);
                child->output = -1;
            }
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // A hang-up counts as ready too: what is left in the pipe is read first, and the read
            // that returns 0 then closes it.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                // A chunk may stop in the middle of a line, so the text is only gathered here and
                // split into lines once the child is done.
                open[i]->text.append(buffer, static_cast<std::size_t>(got));
            } else {
                // Both end of output (0) and a read error (-1) end the reading of this child.
                close(open[i]->output);
                open[i]->output = -1;
            }
        }
    }
    // Reaps killed and finished children alike, leaving no zombies, and fills in the status that
    // parse checks.
    for (Child& child : children)
        waitpid(child.pid, &child.status, 0);
}

// Picks the results out of everything the child printed: "@seconds=30.01" becomes
// values["seconds"] = 30.01, and lines without the marker are passed over. If a key comes twice,
// the later value wins. `what` only names the measurement in the error message.
Values parse(const Child& child, const std::string& what) {
    Values values;
    std::size_t at = 0;
    while (at < child.text.size()) {
        std::size_t end = child.text.find('\n', at);
        // The last line may lack its newline.
        if (end == std::string::npos)
            end = child.text.size();
        const std::string line = child.text.substr(at, end - at);
        const std::size_t equals = line.find('=');
        if (line.size() > 1 && line[0] == '@' && equals != std::string::npos)
            values[line.substr(1, equals - 1)] = std::strtod(line.c_str() + equals + 1, nullptr);
        at = end + 1;
    }
    // A signal, a non-zero exit code or output without a single result all count as failure, and
    // the child's full text is shown to explain it.
    if (!WIFEXITED(child.status) || WEXITSTATUS(child.status) != 0 || values.empty()) {
        std::fprintf(stderr, "bench: %s failed:\n%s\n", what.c_str(), child.text.c_str());
        std::exit(1);
    }
    return values;
}

// Starts all commands before waiting for any, and returns their results in the order of the
// commands. Each command needs a second element, the mode, which names it if it fails.
std::vector<Values> runTogether(const std::vector<std::vector<std::string>>& commands, int timeoutSeconds) {
    std::vector<Child> children;
    for (const auto& command : commands)
        children.push_back(spawn(command));
    collect(children, timeoutSeconds);
    std::vector<Values> results;
    for (std::size_t i = 0; i < children.size(); ++i)
        results.push_back(parse(children[i], commands[i][1]));
    return results;
}

struct Run {
    Values values;
    std::int64_t spawnedNs;
};

// Returns only when the child has been reaped, so successive calls never overlap and one
// measurement does not disturb the next.
Run runOne(const std::vector<std::string>& command, int timeoutSeconds = 60) {
    std::vector<Child> children{spawn(command)};
    collect(children, timeoutSeconds);
    return {parse(children[0], command[1]), children[0].spawnedNs};
}

// The cores this process may run on, as nproc counts them.
int usableCores() {
    // The affinity mask respects a restriction such as taskset; the count of online processors is
    // only the fallback.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

// One busy loop per core for as long as it lives. Each loop also ends on its
// own after a bound, or with this process, so none outlives a crashed run.
class BusyCores {
public:
    explicit BusyCores(int boundSeconds) {
        const int cores = usableCores();
        for (int i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Has the kernel kill the loop when the process that forked it dies, even if the
                // destructor never runs.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                // SIGALRM ends a process by default, which gives the loop its time limit without a
                // handler.
                alarm(static_cast<unsigned>(boundSeconds));
                // volatile obliges the compiler to carry out every step, so the loop really keeps
                // its core busy.
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            // A failed fork returns -1 and must not be stored: kill with pid -1 would signal every
            // process this user may signal.
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~BusyCores() {
        // All are signalled before any is waited for, so the cores come free together.
        for (const pid_t pid : m_pids)
            kill(pid, SIGKILL);
        for (const pid_t pid : m_pids)
            waitpid(pid, nullptr, 0);
    }
    // A copy would kill and wait for the same pids a second time, when they may already belong to
    // other processes.
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::vector<pid_t> m_pids;
};

// Takes its own copy, so sorting leaves the samples in run order. Needs at least one value. {3, 1,
// 2} gives 2, and {1, 2, 3, 4} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Every sample of one figure, one per run.
using Samples = std::map<std::string, std::vector<double>>;

// One line of the table, already formatted as text except for the verdict.
struct Row {
    std::string figure;
    std::string value;
    std::string target;
    std::optional<bool> met; // none: context for a figure, with no target of its own
};

// Every conversion in the pattern must be one for a double. A pattern may use fewer than three,
// since printf ignores surplus arguments. The result is cut at 127 characters.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// With the default of 5 runs this puts 25 samples behind each start-up median.
constexpr int kStartsPerRun = 5;

// Also the order of the game clock rows in the table.
constexpr const char* kConditions[] = {"plain", "blocked", "loaded"};

// Builds keys such as "clock blocked 9 fast". Both the recording of games and the table go through
// here, so the two spellings cannot drift apart.
std::string clockKey(const char* condition, int screens, bool fast) {
    return std::string("clock ") + condition + " " + std::to_string(screens) + (fast ? " fast" : " normal");
}

} // namespace

int runAll(const Options& options) {
    const int runs = options.runs;
    const int leakRounds = options.leakRounds;
    // Checked first, so a missing display gives one clear message instead of a failed child.
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench: needs an X display; scripts/bench.sh starts one\n");
        return 2;
    }
    const std::string dir = binDir();
    const std::string self = dir + "/pikora_bench";
    const std::string bare = dir + "/bench_bare_window";
    Samples samples;
    auto note = [&samples](const std::string& key, double value) { samples[key].push_back(value); };

    // Caches warm (libraries, fonts) before anything counts.
    runOne({bare, "startup"});
    runOne({self, "startup"});

    for (int run = 1; run <= runs; ++run) {
        std::fprintf(stderr, "bench: run %d of %d\n", run, runs);

        auto startupMs = [](const Run& started) {
            return (started.values.at("painted_ns") - static_cast<double>(started.spawnedNs)) / 1e6;
        };
        // The process CPU clock counts from the child's own start, so no spawn time is subtracted.
        auto cpuMs = [](const Run& started) { return started.values.at("painted_cpu_ns") / 1e6; };
        // Starts are short and the noisiest figure, so each run takes five of
        // each, in turn. Text is not the program's cost: the floor is the
        // window with one label, the bare window only shows what text costs.
        for (int start = 0; start < kStartsPerRun; ++start) {
            const Run bareStart = runOne({bare, "startup"});
            const Run menuStart = runOne({self, "startup"});
            const Run labelStart = runOne({bare, "startup", "label"});
            note("startup bare", startupMs(bareStart));
            note("startup menu", startupMs(menuStart));
            note("startup label", startupMs(labelStart));
            // Each ratio pairs neighbouring starts, so a slow spell of the machine tends to hit
            // both sides. The table shows the median of these ratios, which can differ from the
            // quotient of the two medians printed beside it.
            note("startup ratio", startupMs(menuStart) / startupMs(labelStart));
            note("startup label ratio", startupMs(labelStart) / startupMs(bareStart));
            note("startup cpu menu", cpuMs(menuStart));
            note("startup cpu label", cpuMs(labelStart));
            note("startup cpu ratio", cpuMs(menuStart) / cpuMs(labelStart));
        }

        // The menu and nine screens are ten windows with text in them: the
        // floor is ten windows with a Japanese label each, on the same
        // timeline. One bare window shows what a window costs at all.
        const double menuKiB = runOne({self, "memory"}).values.at("peak_rss_kib");
        const double tenKiB = runOne({bare, "memory", "10", "label"}).values.at("peak_rss_kib");
        const double bareKiB = runOne({bare, "memory", "1"}).values.at("peak_rss_kib");
        note("memory menu", menuKiB);
        note("memory ten", tenKiB);
        note("memory ratio", menuKiB / tenKiB);
        note("memory bare", bareKiB);
        note("memory bare ratio", menuKiB / bareKiB);

        for (const int screens : {1, 9}) {
            const std::string n = std::to_string(screens);
            const Values floor = runOne({bare, "ticks", n}).values;
            const Values ours = runOne({self, "ticks", n}).values;
            for (const char* figure : {"cpu_per_tick_us", "cpu_share"}) {
                // Gives keys such as "cpu_share 9", to which " floor", " ours" or " ratio" is
                // added. Both programs report these figures under the same names.
                const std::string key = std::string(figure) + " " + n;
                note(key + " floor", floor.at(figure));
                note(key + " ours", ours.at(figure));
                note(key + " ratio", ours.at(figure) / floor.at(figure));
            }
        }
    }

    // A game lasts 30 s, so the games of every run play side by side, each in
    // a process of its own with its own event loop; together they use a
    // fraction of one core, and sharing the machine can only add to an
    // error. The loaded ones play apart from the others, with a busy loop on
    // every core.
    struct Game {
        std::string key;
        std::vector<std::string> command;
    };
    // Lists runs x 2 screen counts x 2 speeds, so 20 games for 5 runs. A "loaded" game is started
    // as "plain", since its load comes from BusyCores outside the child; only the key tells the
    // two apart.
    auto games = [&self, runs](const char* condition) {
        std::vector<Game> list;
        for (int run = 1; run <= runs; ++run) {
            for (const int screens : {1, 9}) {
                for (const bool fast : {false, true}) {
                    list.push_back({clockKey(condition, screens, fast),
                                    {self, "clock", std::to_string(screens), fast ? "fast" : "normal",
                                     std::string(condition) == "blocked" ? "blocked" : "plain"}});
                }
            }
        }
        return list;
    };
    auto play = [&note](const std::vector<Game>& list) {
        std::vector<std::vector<std::string>> commands;
        for (const Game& game : list)
            commands.push_back(game.command);
        // The child gives up on its own 60 s into its event loop, so the 90 s here leaves room for
        // starting up and opening the screens.
        const std::vector<Values> results = runTogether(commands, 90);
        for (std::size_t i = 0; i < list.size(); ++i) {
            note(list[i].key, results[i].at("clock_error"));
            note(list[i].key + " s", results[i].at("seconds"));
        }
    };
    std::fprintf(stderr, "bench: %d x 8 games side by side, then %d x 4 on busy cores\n", runs, runs);
    std::vector<Game> quiet = games("plain");
    for (Game& game : games("blocked"))
        quiet.push_back(std::move(game));
    play(quiet);
    {
        // Bounded well past the games, in case this process dies meanwhile.
        const BusyCores busy(90);
        // play returns only when all its games have ended; leaving the block then stops the busy
        // loops before the memory runs begin.
        play(games("loaded"));
    }

    // Memory does not mind sharing the machine, so the long runs go side by side.
    std::fprintf(stderr, "bench: %d x %d rounds of opening and closing every screen\n", runs, leakRounds);
    const std::vector<std::vector<std::string>> leaks(static_cast<std::size_t>(runs),
                                                      {self, "leak", std::to_string(leakRounds)});
    // Every run must have closed every screen with its timer running, and left none behind.
    bool allClosed = true;
    // An upper limit for the whole group of runs, which all go at once.
    for (const Values& leak : runTogether(leaks, 600)) {
        note("leak", leak.at("rss_growth_kib"));
        // Each round closes nine screens, so 1000 rounds must report exactly 9000 closed with the
        // timer running. The child leaves its warm-up rounds out of that count.
        allClosed = allClosed && leak.at("survivors") == 0 && leak.at("running_at_close") == 9.0 * leakRounds;
    }

    // Goes to stderr, so the table on stdout can be redirected on its own.
    if (options.printSamples) {
        for (const auto& [key, values] : samples) {
            std::fprintf(stderr, "bench: %s:", key.c_str());
            for (const double value : values)
                std::fprintf(stderr, " %.6g", value);
            std::fprintf(stderr, "\n");
        }
    }

    // at() throws for a key that was never noted, where operator[] would hand median an empty
    // list.
    auto med = [&samples](const std::string& key) { return median(samples.at(key)); };
    std::vector<Row> rows;

    for (const char* condition : kConditions) {
        const bool plain = std::string(condition) == "plain";
        const double limit = plain ? 0.01 : 0.02;
        const char* label = plain                                 ? ""
                            : std::string(condition) == "blocked" ? ", loop blocked 50/500 ms"
                                                                  : ", every core busy";
        for (const int screens : {1, 9}) {
            for (const bool fast : {false, true}) {
                const std::string key = clockKey(condition, screens, fast);
                const double error = med(key);
                // The error keeps its sign in the table, plus meaning the game ran long, while the
                // verdict uses its size. An error of +0.004 on a fast game of 15 s shows as "+0.40
                // % (15.060 s)". The verdict compares the unrounded value, so 1.004 % prints as
                // 1.00 % and still misses a limit of 1 %.
                rows.push_back({std::string("game clock, ") + std::to_string(screens) +
                                    (screens == 1 ? " screen, " : " screens, ") +
                                    (fast ? "fast (250 ticks)" : "normal (500 ticks)") + label,
                                format("%+.2f %% (%.3f s)", error * 100, med(key + " s")),
                                format("within %.0f %%", limit * 100), std::abs(error) <= limit});
            }
        }
    }

    for (const int screens : {1, 9}) {
        const std::string key = "cpu_per_tick_us " + std::to_string(screens);
        rows.push_back({"CPU per tick incl. repaint, " + std::to_string(screens) +
                            (screens == 1 ? " screen" : " screens"),
                        format("%.1f us, %.2fx floor (%.1f us)", med(key + " ours"), med(key + " ratio"),
                               med(key + " floor")),
                        "<= 0.8x floor", med(key + " ratio") <= 0.8});
    }
    for (const int screens : {1, 9}) {
        const std::string key = "cpu_share " + std::to_string(screens);
        // A share of 1.0 is one core fully used, shown as 100 %.
        rows.push_back({"process CPU share, " + std::to_string(screens) +
                            (screens == 1 ? " running screen" : " running screens"),
                        format("%.2f %%, %.2fx floor (%.2f %%)", med(key + " ours") * 100,
                               med(key + " ratio"), med(key + " floor") * 100),
                        "<= 0.8x floor", med(key + " ratio") <= 0.8});
    }

    rows.push_back({"start-up to the menu's first paint",
                    format("%.2fx labelled window (%.1f ms vs %.1f ms)", med("startup ratio"),
                           med("startup menu"), med("startup label")),
                    "<= 1.05x", med("startup ratio") <= 1.05});
    // The empty braces in the last place leave `met` unset, so the row reads "info" and stays out
    // of the count of targets.
    rows.push_back({"  CPU time until then",
                    format("%.2fx labelled window (%.1f ms vs %.1f ms)", med("startup cpu ratio"),
                           med("startup cpu menu"), med("startup cpu label")),
                    "-",
                    {}});
    rows.push_back(
        {"  for comparison: the window without its label",
         format("%.1f ms; the label costs %.2fx it", med("startup bare"), med("startup label ratio")),
         "-",
         {}});
    rows.push_back({"peak RSS, menu + 9 open screens",
                    format("%.2fx ten labelled windows (%.1f MiB vs %.1f MiB)", med("memory ratio"),
                           med("memory menu") / 1024, med("memory ten") / 1024),
                    "<= 1.2x", med("memory ratio") <= 1.2});
    rows.push_back(
        {"  for comparison: one bare window",
         format("%.1f MiB; the program takes %.2fx it", med("memory bare") / 1024, med("memory bare ratio")),
         "-",
         {}});

    // The samples are in KiB, so 2048 is the 2 MiB of the target. Small growth is not enough: one
    // run with a survivor or a wrong count of closings misses the target whatever the median.
    rows.push_back(
        {"RSS growth, each screen opened and closed " + std::to_string(leakRounds) + " times",
         format("%.2f MiB", med("leak") / 1024) +
             (allClosed ? "" : " (not every screen closed with its timer running, or one was left)"),
         "< 2 MiB", med("leak") < 2048 && allClosed});

    // Starts from the lengths of the headings "figure", "value" and "target", so a column is never
    // narrower than its title.
    std::size_t widths[3] = {6, 5, 6};
    for (const Row& row : rows) {
        widths[0] = std::max(widths[0], row.figure.size());
        widths[1] = std::max(widths[1], row.value.size());
        widths[2] = std::max(widths[2], row.target.size());
    }
    auto line = [&widths](const std::string& a, const std::string& b, const std::string& c,
                          const std::string& d) {
        // The * takes the column width from an int argument, hence the casts. The verdict has no
        // width of its own: its texts are padded to seven characters by hand.
        std::printf("| %-*s | %-*s | %-*s | %s |\n", static_cast<int>(widths[0]), a.c_str(),
                    static_cast<int>(widths[1]), b.c_str(), static_cast<int>(widths[2]), c.c_str(),
                    d.c_str());
    };
    std::printf("Medians of %d runs (of %d starts a run for start-up); ratios against the floor of the same "
                "run.\n\n",
                runs, kStartsPerRun);
    line("figure", "value", "target", "verdict");
    line(std::string(widths[0], '-'), std::string(widths[1], '-'), std::string(widths[2], '-'), "-------");
    int targets = 0, missed = 0;
    for (const Row& row : rows) {
        line(row.figure, row.value, row.target, !row.met ? "info   " : *row.met ? "met    " : "MISSED ");
        targets += row.met ? 1 : 0;
        // `met` is tested for a value before it is read, so rows without a target count neither as
        // met nor as missed.
        missed += row.met && !*row.met ? 1 : 0;
    }
    // A miss is a finding to explain, not a broken run.
    std::printf("\n%d of %d targets met.\n", targets - missed, targets);
    return 0;
}

} // namespace bench
