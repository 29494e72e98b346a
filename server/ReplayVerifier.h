// Re-sails a submitted replay with the game's own program (`PROGRAM --replay FILE`, headless, in a
// fresh data folder) and reads what it found. A run on a player's own course comes with that course's
// map file: the program first checks it as `--check-course` does for the player (a course that cannot be
// raced is refused), then re-sails the replay on it (`--race MAP`), which it sails only when the map is
// the one the replay names by its content hash. A separate process per run keeps the game's single-threaded
// engine out of the server's threads, and a run that hangs or crashes costs one refused submission:
// it is killed when its time budget runs out. The replay file is named by the server, never by a request.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace online {

struct Verdict {
    bool verified = false;
    std::string reason;      // why it was refused
    std::string course;      // the course's name
    std::string courseHash;  // its content hash (16 lower-case hex digits), when the program says it
    int level = 0;
    int64_t timeSteps = 0;
};

// A course's content hash as the game writes it: 16 lower-case hex digits.
bool wellFormedCourseHash(const std::string& text);

class ReplayVerifier {
public:
    virtual ~ReplayVerifier() = default;
    // `course` is the map file of a player's course, empty for a course the game ships.
    virtual Verdict verify(const std::string& replay, const std::string& course) = 0;
};

class ProgramVerifier : public ReplayVerifier {
public:
    // `workFolder` must exist and be the server's own; `budgetSeconds` bounds each run's wall time.
    ProgramVerifier(std::string program, std::string workFolder, double budgetSeconds);
    Verdict verify(const std::string& replay, const std::string& course) override;

    // What the program's output and exit status say about a run (a pure function, for the tests). A
    // player's course comes without its pictures, which the program counts as content errors (exit
    // status 1 after its verdict); on such a course the verdict line alone says how the race sailed.
    static Verdict readVerdict(int exitStatus, const std::string& output, bool playersCourse);
    // Why `--check-course`'s output refuses a course: its first problem that stops the race.
    static std::string courseRefusal(const std::string& output);

private:
    struct Outcome {
        bool finished = false;
        int exitStatus = -1;
        std::string output;
    };
    Outcome run(const std::vector<std::string>& arguments);
    Verdict checkCourse(const std::string& mapPath, const std::string& dataFolder);

    std::string m_program;
    std::string m_workFolder;
    double m_budgetSeconds;
    std::atomic<uint64_t> m_runs{0};
};

}  // namespace online
