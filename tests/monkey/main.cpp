// The monkey test for as long as asked: `brisavel-monkey SECONDS SEED` plays SECONDS of virtual time
// from a fresh data folder and prints what it did and what it found; it fails when it found anything.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/TemporaryFolder.h"
#include "flows/support/Monkey.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    const double seconds = argc == 3 ? std::strtod(argv[1], &end) : 0.;
    if (argc != 3 || *end != '\0' || seconds <= 0.) {
        std::fputs("Usage: brisavel-monkey SECONDS SEED  (SECONDS of virtual time, SEED a whole number)\n",
                   stderr);
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    TemporaryFolder data;
    Monkey monkey(data.path(), seed);
    const Monkey::Report report = monkey.play(seconds);
    std::printf(
        "seed %llu: %ld frames (%.0f virtual s), %ld actions, %d launches, %d races sailed, %d finished, "
        "%d best results kept\n",
        static_cast<unsigned long long>(seed), report.frames, report.virtualSeconds, report.actions,
        report.launches, report.racesSailed, report.racesFinished, report.bestResults);
    for (const std::string& screen : Monkey::screenNames()) {
        const auto found = report.screens.find(screen);
        std::printf("  %-34s %ld frames\n", screen.c_str(),
                    found == report.screens.end() ? 0L : found->second);
    }
    for (const std::string& finding : report.findings) std::printf("finding: %s\n", finding.c_str());
    std::printf("%zu findings\n", report.findings.size());
    return report.findings.empty() ? 0 : 1;
}
