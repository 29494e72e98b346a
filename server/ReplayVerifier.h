// Re-sails a submitted replay with the game's own program (`PROGRAM --replay FILE`, headless, in a
// fresh data folder) and reads what it found. A separate process per run keeps the game's single-threaded
// engine out of the server's threads, and a run that hangs or crashes costs one refused submission:
// it is killed when its time budget runs out. The replay file is named by the server, never by a request.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace online {

struct Verdict {
    bool verified = false;
    std::string reason;  // why it was refused
    std::string course;
    int level = 0;
    int64_t timeSteps = 0;
};

class ReplayVerifier {
public:
    virtual ~ReplayVerifier() = default;
    virtual Verdict verify(const std::string& replay) = 0;
};

class ProgramVerifier : public ReplayVerifier {
public:
    // `workFolder` must exist and be the server's own; `budgetSeconds` bounds each run's wall time.
    ProgramVerifier(std::string program, std::string workFolder, double budgetSeconds);
    Verdict verify(const std::string& replay) override;

    // What the program's output and exit status say about a run (a pure function, for the tests).
    static Verdict readVerdict(int exitStatus, const std::string& output);

private:
    struct Outcome {
        bool finished = false;
        int exitStatus = -1;
        std::string output;
    };
    Outcome run(const std::string& replayPath, const std::string& dataFolder);

    std::string m_program;
    std::string m_workFolder;
    double m_budgetSeconds;
    std::atomic<uint64_t> m_runs{0};
};

}  // namespace online
