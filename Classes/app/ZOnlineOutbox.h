// The runs waiting to be sent to the online board, in the order they were saved, as one record of the
// settings store ("onlineOutbox", key "runs"): a run stays there from its best time's save until the
// server has answered it, so a kill, a restart or a spell offline does not lose it. The record is
// read with checks (our own file, but a disk can damage it): a damaged one reads as no runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class ZOnlineOutbox {
public:
    static constexpr const char* kTable = "onlineOutbox";
    static constexpr const char* kKey = "runs";
    // Beyond this many runs waiting the oldest goes: the server keeps only each board's fastest anyway.
    static constexpr size_t kMaxRuns = 20;

    struct Run {
        std::string replay;  // the replay file's bytes
        std::string name;    // the name it was saved under
        bool operator==(const Run&) const = default;
    };

    const std::vector<Run>& runs() const { return m_runs; }
    bool empty() const { return m_runs.empty(); }
    // Appends `run`; false when the oldest run had to go to make room.
    bool add(Run run);
    // The oldest run goes (it has been answered).
    void removeFirst();

    std::string encode() const;
    // Nullopt when `bytes` is not an outbox this program wrote.
    static std::optional<ZOnlineOutbox> decode(const std::string& bytes);

private:
    std::vector<Run> m_runs;
};
