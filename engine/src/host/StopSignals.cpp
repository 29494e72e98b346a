#include "StopSignals.h"

#include <csignal>

namespace eng::host {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void noteStopSignal(int signal) {
    if (g_received != 0) {
        // Asked again while the run ends (a disk that does not answer): end now, as the signal does.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    g_received = 0;
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    action.sa_flags = SA_RESTART;  // the disk's reads and writes go on undisturbed
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInterrupt);
    sigaction(SIGTERM, &action, &m_previousTerminate);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
    sigaction(SIGTERM, &m_previousTerminate, nullptr);
}

int StopSignals::received() {
    return g_received;
}

}  // namespace eng::host
