/*
 * Turns stop signals into a flag that the run polls, as a signal handler may do little more than
 * set one.
 */
#include "run/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t stopSignalReceived = 0;

extern "C" void NoteStopSignal(int) { stopSignalReceived = 1; }

// Raising SIGTERM runs whichever handler is installed for it at that moment.
extern "C" void TerminateOnHangUp(int) { std::raise(SIGTERM); }

}  // namespace

void EndRunOnStopSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, NoteStopSignal);
}

void EndWindowOnHangUpAsOnTerminate() { std::signal(SIGHUP, TerminateOnHangUp); }

void ReportBrokenPipesAsWriteErrors() { std::signal(SIGPIPE, SIG_IGN); }

bool StopSignalReceived() { return stopSignalReceived != 0; }
