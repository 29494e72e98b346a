#include "race/ZGhostCodec.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Compression.h"
#include "race/ZPackedReader.h"
#include "race/ZPackedWriter.h"
#include "simulation/ZSail.h"

namespace {

// Stands uncompressed at the front of a record, so that foreign bytes are refused before any
// unpacking.
constexpr const char* kMagic = "BGH1";
constexpr size_t kMagicSize = 4;
// Far above a race's ticks (the longest level is a few minutes at 25 ticks a second).
constexpr uint64_t kMaxSamples = 200000;
// Both counts are bounded because a count read from a record sizes a vector before its values are
// read.
constexpr uint64_t kMaxSplits = 1000;
// The largest permitted record fits: 200000 samples of six values at ten bytes each are 12000000
// bytes and 1000 splits add 10000, below the limit of 16777216.
constexpr size_t kMaxRawSize = 16u << 20;
// Bounds far outside any field and any number of turns; beyond them a float would not even hold the
// value.
constexpr int64_t kMaxQuantised = int64_t(1) << 40;

// Rounds to the nearest step, halves away from zero, so the error is at most half a step: position
// 10.03 at a step of 1/16 gives 160, which reads back as 10.0.
int64_t quantise(double value, double step) {
    return static_cast<int64_t>(std::llround(value / step));
}

// What value `i` of a channel should be from the ones before it: the previous value (`order` 1) or
// the line through the two before it (`order` 2). Unsigned, so that a damaged record wraps instead of
// overflowing.
uint64_t predict(const std::vector<int64_t>& values, size_t i, int order) {
    // The first value has nothing before it, so it is stored whole.
    if (i == 0) return 0;
    const auto previous = static_cast<uint64_t>(values[i - 1]);
    // After 100 and 140, order 2 predicts 180. At the second value there is no line yet, so order
    // 2 falls back to the previous value.
    return order == 2 && i > 1 ? 2 * previous - static_cast<uint64_t>(values[i - 2]) : previous;
}

// A channel of the track, written as each value's difference from its prediction.
void putChannel(ZPackedWriter& out, const std::vector<int64_t>& values, int order) {
    for (size_t i = 0; i < values.size(); ++i)
        out.signedValue(static_cast<int64_t>(static_cast<uint64_t>(values[i]) - predict(values, i, order)));
}

bool readChannel(ZPackedReader& reader, std::vector<int64_t>& values, size_t count, int order) {
    values.resize(count);
    for (size_t i = 0; i < count; ++i) {
        int64_t residual = 0;
        if (!reader.signedValue(residual)) return false;
        values[i] = static_cast<int64_t>(predict(values, i, order) + static_cast<uint64_t>(residual));
    }
    return true;
}

// Parallel lists of equal length: index i in each belongs to sample i. Keeping each quantity apart
// lets it be predicted from its own past.
struct Channels {
    std::vector<int64_t> time, x, y, heading, sail, picture;
};

Channels channelsOf(const ZGhostTrack& track) {
    Channels c;
    for (const ZGhostSample& s : track.samples()) {
        c.time.push_back(quantise(s.time, ZGhostCodec::kTimeStep));
        c.x.push_back(quantise(s.position.x, ZGhostCodec::kPositionStep));
        c.y.push_back(quantise(s.position.y, ZGhostCodec::kPositionStep));
        c.heading.push_back(quantise(s.heading, ZGhostCodec::kHeadingStep));
        // The sail follows the hull: its angle from the hull changes slowly.
        c.sail.push_back(quantise(s.sailAngle - s.heading, ZGhostCodec::kSailStep));
        // The lowest bit is the mirroring and the rest the frame: frame 7 mirrored is 15.
        c.picture.push_back(s.sailFrame * 2 + (s.sailMirrored ? 1 : 0));
    }
    return c;
}

bool readChannels(ZPackedReader& reader, size_t count, Channels& c) {
    return readChannel(reader, c.time, count, 2) && readChannel(reader, c.x, count, 2) &&
           readChannel(reader, c.y, count, 2) && readChannel(reader, c.heading, count, 2) &&
           readChannel(reader, c.sail, count, 1) && readChannel(reader, c.picture, count, 1);
}

// Rebuilds the samples; false when a value is out of what a recording can hold.
bool fillTrack(const Channels& c, ZGhostTrack& track, std::string& error) {
    for (size_t i = 0; i < c.time.size(); ++i) {
        if (c.picture[i] < 0 || c.picture[i] >= 2 * ZSail::kFrameCount) {
            error = "a sail picture out of range";
            return false;
        }
        for (int64_t value : {c.time[i], c.x[i], c.y[i], c.heading[i], c.sail[i]}) {
            if (value > kMaxQuantised || value < -kMaxQuantised) {
                error = "a value out of range";
                return false;
            }
        }
        ZGhostSample s;
        s.time = static_cast<double>(c.time[i]) * ZGhostCodec::kTimeStep;
        s.position = eng::Vec2(static_cast<float>(static_cast<double>(c.x[i]) * ZGhostCodec::kPositionStep),
                               static_cast<float>(static_cast<double>(c.y[i]) * ZGhostCodec::kPositionStep));
        s.heading = static_cast<float>(static_cast<double>(c.heading[i]) * ZGhostCodec::kHeadingStep);
        // The heading has to be rebuilt first, since the sail was stored relative to it; the
        // rounding errors of both add up.
        s.sailAngle = s.heading + static_cast<float>(static_cast<double>(c.sail[i]) * ZGhostCodec::kSailStep);
        s.sailFrame = static_cast<int>(c.picture[i] / 2);
        s.sailMirrored = c.picture[i] % 2 == 1;
        // Equal times pass; only a step backwards is refused.
        if (!track.addSample(s)) {
            error = "the samples are out of time order";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ZGhostCodec::encode(const ZGhostTrack& track) {
    ZPackedWriter raw;
    raw.varint(track.samples().size());
    raw.varint(track.splits().size());
    std::vector<int64_t> splits;
    for (double split : track.splits()) splits.push_back(quantise(split, kTimeStep));
    putChannel(raw, splits, 1);
    const Channels c = channelsOf(track);
    putChannel(raw, c.time, 2);
    putChannel(raw, c.x, 2);
    putChannel(raw, c.y, 2);
    putChannel(raw, c.heading, 2);
    putChannel(raw, c.sail, 1);
    putChannel(raw, c.picture, 1);
    return std::string(kMagic, kMagicSize) + eng::Compression::compress(raw.bytes());
}

std::optional<ZGhostTrack> ZGhostCodec::decode(const std::string& bytes, std::string& error) {
    if (bytes.compare(0, kMagicSize, kMagic) != 0) {
        error = "not a ghost record";
        return std::nullopt;
    }
    const std::optional<std::string> raw =
        eng::Compression::decompress(bytes.substr(kMagicSize), kMaxRawSize);
    if (!raw) {
        error = "the packed data is damaged";
        return std::nullopt;
    }
    ZPackedReader reader(*raw);
    uint64_t sampleCount = 0;
    uint64_t splitCount = 0;
    std::vector<int64_t> splits;
    Channels c;
    if (!reader.varint(sampleCount) || !reader.varint(splitCount) || sampleCount == 0 ||
        sampleCount > kMaxSamples || splitCount > kMaxSplits || !readChannel(reader, splits, splitCount, 1) ||
        !readChannels(reader, sampleCount, c) || !reader.atEnd()) {
        error = "the track is cut short or malformed";
        return std::nullopt;
    }
    ZGhostTrack track;
    for (int64_t split : splits) track.addSplit(static_cast<double>(split) * kTimeStep);
    if (!fillTrack(c, track, error)) return std::nullopt;
    return track;
}
