// The model viewer (--view MODEL): one model turning in front of the eye,
// drawn by the flight's own renderer, so that a model builder sees what the
// simulator will show before flying it. It has a start-up and a frame loop
// of its own; the flight's are not involved.
#pragma once

struct Run;

// Shows commandLine.viewModel until Esc, or for --frames frames (which
// then make one whole turn). The simulator must be opened (OpenRun).
// Returns the program's exit status.
int RunModelViewer(Run& run);
