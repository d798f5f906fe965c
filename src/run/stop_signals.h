// Signals that end a headless run: SIGTERM, SIGINT and SIGHUP (a terminal
// closed) end it as Esc does, at the end of the frame being flown, so the
// recording keeps its Esc and replays to the same end and the telemetry is
// complete up to that frame. A reader that closes the pipe the run writes
// into gives a failed write, reported as such, instead of SIGPIPE's silent end.
#pragma once

void EndRunOnStopSignals();

// The window ends on SIGTERM and SIGINT as on its close button; a SIGHUP is
// made a SIGTERM, so that a closed terminal ends it the same way. Called
// once the window is open.
void EndWindowOnHangUpAsOnTerminate();
void ReportBrokenPipesAsWriteErrors();

// Whether a stop signal has arrived since EndRunOnStopSignals.
bool StopSignalReceived();
