// The desktop's audio out: SDL audio fed from the audio queue
// (audio_queue.h) that each frame fills and the audio callback drains.
// SDL stays behind this header.
#pragma once

struct Platform;

// Opens the default audio device (call it after the window) and installs the
// sound hook. With no device it prints one line and the flight goes on silent.
void OpenWindowAudio(Platform& platform, bool muted);

// The mute key: sound off and on, faded in a few milliseconds.
void ToggleWindowAudioMute();

void CloseWindowAudio(Platform& platform);
