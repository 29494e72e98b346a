// A race as its inputs: the course (name, and the hash of its map and record), the level, the race
// seed and the helm's command at each step where it changes, with the result the race claims (status,
// time and steps, buoys, a hash of the final state) and a hash of the race's state every second of
// steps. The simulation being a function of these inputs alone, sailing the commands again on the same
// course, level and seed gives the same race, which the claims let anyone check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZReplay {
public:
    // A state hash is kept every this many steps (one second of race time): a replay that goes wrong
    // is caught within a second of where it left the recorded race.
    static constexpr uint64_t kCheckpointSteps = 25;

    struct Command {
        uint64_t step = 0;  // the race step from which the helm holds `command`
        float command = 0.f;
        bool operator==(const Command&) const = default;
    };

    struct Result {
        int status = 0;          // ZRaceStatus when the race was left
        int64_t timeSteps = 0;   // the race time, the floating objects' seconds included, in steps
        int buoysRounded = 0;    // of the course's path
        uint64_t steps = 0;      // race steps sailed in all, from the scene's first
        uint64_t stateHash = 0;  // of the race after its last step
        bool operator==(const Result&) const = default;
    };

    std::string courseName;
    uint64_t courseHash = 0;
    int level = 0;
    int64_t raceSeed = 0;
    std::string build;                  // the program that sailed it
    std::vector<Command> commands;      // in step order, each a change from the one before
    std::vector<uint32_t> checkpoints;  // the state hash's low half after steps 25, 50, ...
    Result result;

    bool operator==(const ZReplay&) const = default;

    // Step `step` ran with `command` at the helm, leaving the race in the state `stateHash`.
    void recordStep(uint64_t step, float command, uint64_t stateHash);
    // The helm's command at `step`: that of the last change at or before it; 0 before the first.
    float commandAt(uint64_t step) const;

    // The first step at which `sailed`, this replay sailed again, is not the race this one claims: the
    // step of the first checkpoint that differs, else the end of the shorter race, else the end when the
    // results differ; nullopt when it is the same race to the bit.
    std::optional<uint64_t> firstDifferingStep(const ZReplay& sailed) const;

    // What this program writes into the replays it records.
    static std::string currentBuild();
};
