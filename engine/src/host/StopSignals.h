// SIGINT and SIGTERM asking a headless run to end. The handler only notes the signal: the host ends
// the run between two frames, so the frame under way (and a save it makes) finishes, and the settings
// store closes as the host goes. A second such signal while the run ends ends the process at once.
// Installed for the object's life; the handlers found before are put back after.
#pragma once

#include <signal.h>

namespace eng::host {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal received since the object was made, or 0.
    static int received();

private:
    struct sigaction m_previousInterrupt {};
    struct sigaction m_previousTerminate {};
};

}  // namespace eng::host
