/*
 * Turns a replay into the bytes of a file and back. Encoding writes the fields in one fixed order,
 * compresses them and puts the magic and version in front; decoding checks those two, unpacks the
 * rest and runs one reader per section in the same order. Each reader stops at the first bad field
 * and leaves a reason in the error text, and a replay is returned only when all of them succeed.
 */
#include "race/ZReplayCodec.h"

#include <cmath>
#include <cstring>

#include "engine/Compression.h"
#include "race/ZPackedReader.h"
#include "race/ZPackedWriter.h"

namespace {

constexpr const char* kMagic = "BRPL";
constexpr size_t kMagicSize = 4;
// Far above what the steps' limit lets a replay hold.
constexpr size_t kMaxContentSize = 16u << 20;
constexpr uint64_t kMaxLevel = 99;
constexpr uint64_t kMaxBuoys = 255;
// The race statuses, from "not defined" to "terminated with failure for timeout".
constexpr uint64_t kMaxStatus = 4;
// The smallest command entry: a one-byte step difference and the four bytes of the command.
constexpr size_t kSmallestCommand = 5;

// Copies the bits unchanged, so a command comes back exactly as recorded and -0 stays distinct
// from 0.
uint32_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float value = 0.f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool readHeader(ZPackedReader& in, ZReplay& replay, std::string& error) {
    uint64_t level = 0;
    if (!in.text(replay.courseName, ZReplayCodec::kMaxNameLength) || replay.courseName.empty() ||
        !in.fixed64(replay.courseHash) || !in.varint(level) || level > kMaxLevel ||
        !in.signedValue(replay.raceSeed) || !in.text(replay.build, ZReplayCodec::kMaxNameLength)) {
        error = "the course, level, seed or build is malformed";
        return false;
    }
    // The level was read as 64 bits and limited to 99 above, so narrowing it to int loses nothing.
    replay.level = static_cast<int>(level);
    return true;
}

bool readResult(ZPackedReader& in, ZReplay::Result& result, std::string& error) {
    uint64_t status = 0, buoys = 0;
    if (!in.varint(status) || status > kMaxStatus || !in.signedValue(result.timeSteps) ||
        std::abs(result.timeSteps) > static_cast<int64_t>(ZReplayCodec::kMaxSteps) || !in.varint(buoys) ||
        buoys > kMaxBuoys || !in.varint(result.steps) || result.steps > ZReplayCodec::kMaxSteps ||
        !in.fixed64(result.stateHash)) {
        error = "the claimed result is malformed";
        return false;
    }
    result.status = static_cast<int>(status);
    result.buoysRounded = static_cast<int>(buoys);
    return true;
}

bool readCommands(ZPackedReader& in, ZReplay& replay, std::string& error) {
    uint64_t count = 0;
    // Recording adds at most one command per step, hence the first limit. The second keeps a
    // damaged count from reserving huge memory below: with 23 bytes left, at most 4 commands can
    // follow.
    if (!in.varint(count) || count > replay.result.steps || count > in.remaining() / kSmallestCommand) {
        error = "the number of helm commands is malformed";
        return false;
    }
    replay.commands.reserve(count);
    uint64_t step = 0;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t gap = 0;
        uint32_t bits = 0;
        // Only the first gap may be 0, for a command at step 0; later ones must move forward,
        // which keeps the list sorted for commandAt. Each accepted gap leaves the step below the
        // race's step count, so the subtraction cannot wrap. In a race of 100 steps with a command
        // at 90, a gap of 9 gives step 99 and passes, while 10 is refused.
        if (!in.varint(gap) || (i > 0 && gap == 0) || gap >= replay.result.steps - step ||
            !in.fixed32(bits) || !std::isfinite(floatOf(bits))) {
            error = "helm command " + std::to_string(i + 1) + " is malformed";
            return false;
        }
        step += gap;
        replay.commands.push_back(ZReplay::Command{step, floatOf(bits)});
    }
    return true;
}

bool readCheckpoints(ZPackedReader& in, ZReplay& replay, std::string& error) {
    uint64_t count = 0;
    // The count has to match what recordStep would have written: 60 steps give 2 checkpoints,
    // after steps 25 and 50. Comparing it with the bytes left comes before the resize, so memory
    // is taken only for data that can be there.
    if (!in.varint(count) || count != replay.result.steps / ZReplay::kCheckpointSteps ||
        count > in.remaining() / 4) {
        error = "the state checkpoints are malformed";
        return false;
    }
    replay.checkpoints.resize(count);
    for (uint32_t& checkpoint : replay.checkpoints) {
        if (!in.fixed32(checkpoint)) {
            error = "the state checkpoints are cut short";
            return false;
        }
    }
    return true;
}

}  // namespace

// The order of the writes is the file's layout; a change here needs the same change in the readers
// and a new version number.
std::string ZReplayCodec::encode(const ZReplay& replay) {
    ZPackedWriter out;
    out.text(replay.courseName);
    out.fixed64(replay.courseHash);
    out.varint(static_cast<uint64_t>(replay.level));
    out.signedValue(replay.raceSeed);
    out.text(replay.build);
    const ZReplay::Result& result = replay.result;
    out.varint(static_cast<uint64_t>(result.status));
    out.signedValue(result.timeSteps);
    out.varint(static_cast<uint64_t>(result.buoysRounded));
    out.varint(result.steps);
    out.fixed64(result.stateHash);
    out.varint(replay.commands.size());
    uint64_t step = 0;
    for (const ZReplay::Command& command : replay.commands) {
        // Stores the distance from the previous command, which keeps the numbers small: steps 0,
        // 30 and 45 are written as 0, 30 and 15. The commands must be in step order, or the
        // unsigned difference wraps.
        out.varint(command.step - step);
        out.fixed32(bitsOf(command.command));
        step = command.step;
    }
    out.varint(replay.checkpoints.size());
    for (uint32_t checkpoint : replay.checkpoints) out.fixed32(checkpoint);
    ZPackedWriter file;
    file.bytes().assign(kMagic, kMagicSize);
    file.varint(kVersion);
    // The magic and version stay outside the compressed part, so decode can refuse a foreign file
    // or another version before unpacking anything.
    return file.bytes() + eng::Compression::compress(out.bytes());
}

std::optional<ZReplay> ZReplayCodec::decode(const std::string& bytes, std::string& error) {
    if (bytes.size() < kMagicSize || bytes.compare(0, kMagicSize, kMagic) != 0) {
        error = "not a replay";
        return std::nullopt;
    }
    ZPackedReader in(bytes, kMagicSize);
    uint64_t version = 0;
    if (!in.varint(version)) {
        error = "the file is cut short";
        return std::nullopt;
    }
    if (version != kVersion) {
        error = "a replay of version " + std::to_string(version) + ", which this program does not read";
        return std::nullopt;
    }
    const std::optional<std::string> content =
        eng::Compression::decompress(bytes.substr(in.position()), kMaxContentSize);
    if (!content) {
        error = "the packed data is damaged";
        return std::nullopt;
    }
    return decodeContent(*content, error);
}

std::optional<ZReplay> ZReplayCodec::decodeContent(const std::string& content, std::string& error) {
    ZPackedReader in(content);
    ZReplay replay;
    // The result has to be read before the commands and checkpoints, because both are checked
    // against its step count.
    if (!readHeader(in, replay, error) || !readResult(in, replay.result, error) ||
        !readCommands(in, replay, error) || !readCheckpoints(in, replay, error)) {
        return std::nullopt;
    }
    // Bytes left over mean that the content is not what encode writes, even though every field
    // read well.
    if (!in.atEnd()) {
        error = "the replay has bytes after its end";
        return std::nullopt;
    }
    return replay;
}
