/*
 * Records a race step by step, looks up the helm's command for a step and compares two sailings.
 * Only changes of command are stored, so recording and lookup must both take 0 as the command
 * before the first entry.
 */
#include "race/ZReplay.h"

#include <algorithm>
#include <cstring>

namespace {
// Bit for bit: -0 and 0 steer alike but are different inputs to the simulation's sums.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void ZReplay::recordStep(uint64_t step, float command, uint64_t stateHash) {
    if (!sameBits(commands.empty() ? 0.f : commands.back().command, command)) {
        commands.push_back(Command{step, command});
    }
    // Steps count from 0: step 24 completes the first 25 and writes checkpoint 0, which
    // firstDifferingStep reports as step 25.
    if ((step + 1) % kCheckpointSteps == 0) {
        checkpoints.push_back(static_cast<uint32_t>(stateHash));
    }
}

float ZReplay::commandAt(uint64_t step) const {
    // Finds the first change after the step; the one before it holds. With changes at 10 and 40,
    // step 39 gets the command from 10.
    const auto after = std::upper_bound(commands.begin(), commands.end(), step,
                                        [](uint64_t s, const Command& c) { return s < c.step; });
    return after == commands.begin() ? 0.f : std::prev(after)->command;
}

std::optional<uint64_t> ZReplay::firstDifferingStep(const ZReplay& sailed) const {
    const size_t common = std::min(checkpoints.size(), sailed.checkpoints.size());
    for (size_t i = 0; i < common; ++i) {
        if (checkpoints[i] != sailed.checkpoints[i]) {
            return (i + 1) * kCheckpointSteps;
        }
    }
    if (result.steps != sailed.result.steps) {
        return std::min(result.steps, sailed.result.steps);
    }
    if (!(result == sailed.result)) {
        return result.steps;
    }
    return std::nullopt;
}

std::string ZReplay::currentBuild() {
#if defined(__EMSCRIPTEN__)
    return "brisavel " BRISAVEL_VERSION " web";
#else
    return "brisavel " BRISAVEL_VERSION " desktop";
#endif
}
