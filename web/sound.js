// The engine's sound on the page: the simulator hands each frame's samples
// (16-bit, 44100 Hz, stereo or mono, the desktop's very samples) to Module.rcsimPlaySound,
// and this script queues them on Web Audio. Browsers let a page make sound
// only after a gesture, so the audio graph is built on the first key press
// or tap; the frames before it are not heard. The "Sound" button and F9 mute
// and unmute.
//
// Each frame plays through a gain of its own that fades it out over its last
// few milliseconds unless the next frame arrives in time to follow on
// seamlessly. So wherever the audio must be spliced (the frames run too far
// ahead of the speakers and one is dropped, or they come late and the sound
// starts again a little ahead), the sound before the splice fades out and the
// sound after it fades in: no click.
//
// window.rcsimSound tells a test what was heard: set `kept` to an array
// and each frame handed to Web Audio is pushed onto it, as { frame, samples }
// (the channels interleaved, as the simulator gave them).
"use strict";

(() => {
  const RATE = 44100;
  const LEAD = 0.05;     // seconds queued ahead when the sound starts, or starts again after a gap
  const AHEAD = 0.12;    // queued further ahead than this, a frame's sound is dropped
  const FADE = 0.005;    // seconds of the fade on each side of a splice
  const MUTE_FADE = 0.01;  // seconds of the mute's fade (a time constant)
  const MUTED_KEY = "rcsim.muted";

  // Local storage may be blocked (a privacy setting, a sandboxed frame) or
  // full: the sound works without it, and the choice is simply not kept.
  function readStored(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (error) {
      return null;
    }
  }
  function writeStored(key, value) {
    try {
      window.localStorage.setItem(key, value);
    } catch (error) {
      // not kept for the next visit; this one goes on as chosen
    }
  }

  const sound = window.rcsimSound = {
    context: null,       // the AudioContext, once a key or a tap has started it
    muted: readStored(MUTED_KEY) === "1",
    framesGiven: 0,      // frames of this flight the simulator has handed over
    kept: null,
  };
  let volume = null;     // the gain node all frames go through
  let cursor = 0;        // when, on the context's clock, the next frame starts
  let last = null;       // the frame played last: { gain, fadeFrom } while its fade-out can still be called off
  let spliced = true;    // the next frame played does not follow the last one on: it fades in

  const button = document.getElementById("sound-muted");

  function showMuted() {
    if (!button) return;
    // A toggle names what it turns on and says by aria-pressed whether it is on.
    button.setAttribute("aria-pressed", String(sound.muted));
  }

  function setMuted(muted) {
    sound.muted = muted;
    writeStored(MUTED_KEY, muted ? "1" : "0");
    if (volume) volume.gain.setTargetAtTime(muted ? 0 : 1, sound.context.currentTime, MUTE_FADE);
    showMuted();
  }

  function start() {
    if (sound.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;  // a browser without Web Audio flies silent
    sound.context = new Context({ sampleRate: RATE });
    volume = sound.context.createGain();
    volume.gain.value = sound.muted ? 0 : 1;
    volume.connect(sound.context.destination);
    if (sound.context.state === "suspended") sound.context.resume();
  }

  function play(instance, pointer, count, channels) {
    const frame = sound.framesGiven++;
    const context = sound.context;
    if (!context || context.state !== "running" || count <= 0) return;
    const now = context.currentTime;
    if (cursor > now + AHEAD) {  // the frames run ahead of the speakers: this one goes, the last fades out
      spliced = true;
      return;
    }
    if (cursor < now + FADE + 0.005) {  // late, or the first frame: the last one has faded; start a little ahead
      cursor = now + LEAD;
      spliced = true;
    }
    if (!spliced && last) last.gain.gain.cancelScheduledValues(last.fadeFrom);  // followed on: no fade after all
    const samples = instance.HEAP16.subarray(pointer >> 1, (pointer >> 1) + count * channels);
    if (sound.kept) sound.kept.push({ frame, samples: Int16Array.from(samples) });
    const buffer = context.createBuffer(channels, count, RATE);
    for (let c = 0; c < channels; ++c) {
      const channel = buffer.getChannelData(c);
      for (let i = 0; i < count; ++i) channel[i] = samples[i * channels + c] / 32768;
    }
    const source = context.createBufferSource();
    source.buffer = buffer;
    const gain = context.createGain();
    const end = cursor + count / RATE;
    const fade = Math.min(FADE, (end - cursor) / 3);  // the fade-in ends before the fade-out may begin
    if (spliced) {
      gain.gain.setValueAtTime(0, cursor);
      gain.gain.linearRampToValueAtTime(1, cursor + fade);
    } else {
      gain.gain.setValueAtTime(1, cursor);
    }
    const fadeFrom = end - fade;
    gain.gain.setValueAtTime(1, fadeFrom);
    gain.gain.linearRampToValueAtTime(0, end);
    source.connect(gain);
    gain.connect(volume);
    source.start(cursor);
    last = { gain, fadeFrom };
    spliced = false;
    cursor = end;
  }

  window.addEventListener("rcsim:flightstart", (event) => {
    const instance = event.detail.instance;
    sound.framesGiven = 0;
    if (sound.kept) sound.kept = [];
    spliced = true;
    instance.rcsimPlaySound = (pointer, count, channels = 1) => play(instance, pointer, count, channels);
  });
  for (const gesture of ["keydown", "pointerdown", "touchstart"]) window.addEventListener(gesture, start, true);
  window.addEventListener("keydown", (event) => {
    if (event.key === "F9" && !event.repeat) {
      event.preventDefault();
      setMuted(!sound.muted);
    }
  });
  if (button) button.addEventListener("click", () => setMuted(!sound.muted));
  showMuted();
})();
