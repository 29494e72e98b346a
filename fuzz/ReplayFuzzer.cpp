// Fuzz target: replay files. The input is the file, and also the content packed behind a replay's
// magic and version (most of a mutated packed file dies at the unpacking, which would leave the
// content's reader untried). What is read must be a replay that writes back to the same replay. The
// seeds are replays of autopilot races (brisavel --headless --race ... --save-replay) and their content.
#include <cstdint>
#include <string>

#include "fuzz/FuzzLog.h"
#include "race/ZReplay.h"
#include "race/ZReplayCodec.h"

namespace {

void checkRead(const std::optional<ZReplay>& replay, const std::string& error) {
    if (!replay) {
        fuzz::FuzzLog::require(!error.empty(), "a refused replay says why");
        return;
    }
    std::string again;
    const std::optional<ZReplay> reread = ZReplayCodec::decode(ZReplayCodec::encode(*replay), again);
    fuzz::FuzzLog::require(reread && *reread == *replay, "a replay read writes back to itself");
    fuzz::FuzzLog::require(replay->commands.size() <= replay->result.steps, "no more commands than steps");
    // The helm's commands are looked up at every step of a replay sailed again.
    for (const ZReplay::Command& command : replay->commands) {
        fuzz::FuzzLog::require(replay->commandAt(command.step) == command.command,
                               "a command holds from its step");
    }
    fuzz::FuzzLog::require(!replay->firstDifferingStep(*replay), "a replay is the race it claims");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    checkRead(ZReplayCodec::decode(bytes, error), error);
    error.clear();
    checkRead(ZReplayCodec::decodeContent(bytes, error), error);
    return 0;
}
