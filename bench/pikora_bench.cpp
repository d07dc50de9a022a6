// The program's benchmark. Without a mode it runs everything and prints one
// table; the runner starts this same program once per measurement:
//
//   pikora_bench [--runs N] [--leak-rounds M] [--samples]
//                          everything, N runs of each figure (5) and M rounds of
//                          opening and closing (1000); --samples also prints every
//                          sample behind the medians, on stderr
//   pikora_bench startup | memory [SCREENS]
//   pikora_bench clock SCREENS normal|fast plain|blocked
//   pikora_bench ticks SCREENS
//   pikora_bench leak ROUNDS

#include "runner.h"
#include "subject.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: pikora_bench [--runs N] [--leak-rounds M] [--samples] | startup | memory "
                 "[SCREENS] | clock SCREENS normal|fast plain|blocked | ticks SCREENS | leak ROUNDS\n");
    return 2;
}

int screensArgument(const char* text) {
    const int screens = std::atoi(text);
    return screens >= 1 && screens <= 9 ? screens : 0;
}
} // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode.empty() || mode.starts_with("--")) {
        bench::Options options;
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            const bool hasCount = i + 1 < argc && std::atoi(argv[i + 1]) >= 1;
            if (option == "--runs" && hasCount) {
                options.runs = std::atoi(argv[++i]);
            } else if (option == "--leak-rounds" && hasCount) {
                options.leakRounds = std::atoi(argv[++i]);
            } else if (option == "--samples") {
                options.printSamples = true;
            } else {
                return usage();
            }
        }
        return bench::runAll(options);
    }
    if (mode == "startup" && argc == 2)
        return bench::menuStartup(argc, argv);
    if (mode == "memory" && (argc == 2 || (argc == 3 && screensArgument(argv[2]))))
        return bench::menuMemory(argc, argv, argc == 3 ? screensArgument(argv[2]) : 9);
    if (mode == "clock" && argc == 5 && screensArgument(argv[2])) {
        const std::string speed = argv[3], condition = argv[4];
        if ((speed == "normal" || speed == "fast") && (condition == "plain" || condition == "blocked"))
            return bench::gameClock(argc, argv, screensArgument(argv[2]), speed == "fast",
                                    condition == "blocked");
    }
    if (mode == "ticks" && argc == 3 && screensArgument(argv[2]))
        return bench::tickCost(argc, argv, screensArgument(argv[2]));
    if (mode == "leak" && argc == 3 && std::atoi(argv[2]) >= 1)
        return bench::openCloseGrowth(argc, argv, std::atoi(argv[2]));
    return usage();
}
