// The desktop's audio out: SDL audio fed from a queue that each frame fills
// and the audio callback drains. The frame never waits for the device; a
// late frame is bridged by holding the last tone, a queue that runs ahead
// loses its oldest audio, both with a short crossfade so nothing clicks.
// SDL stays behind this header.
#pragma once

struct Platform;

// Opens the default audio device (call it after the window) and installs the
// sound hook. With no device it prints one line and the flight goes on silent.
void OpenWindowAudio(Platform& platform, bool muted);

// The mute key: sound off and on, faded in a few milliseconds.
void ToggleWindowAudioMute();

void CloseWindowAudio(Platform& platform);
