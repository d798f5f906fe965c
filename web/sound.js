// The engine's sound on the page: the simulator hands each frame's samples
// (16-bit, 44100 Hz, mono, the desktop's very samples) to
// Module.rcsimPlaySound, and this script queues them on Web Audio. Browsers
// let a page make sound only after a gesture, so the audio graph is built
// on the first key press or tap; the frames before it are not heard. The
// "Sound" button and F9 mute and unmute.
//
// window.rcsimSound tells a test what was heard: set `kept` to an array
// and each frame handed to Web Audio is pushed onto it, as { frame, samples }.
"use strict";

(() => {
  const RATE = 44100;
  const LEAD = 0.05;     // seconds queued ahead when the sound starts, or starts again after a gap
  const AHEAD = 0.12;    // queued further ahead than this, a frame's sound is dropped
  const FADE = 0.01;     // seconds of the mute's fade
  const MUTED_KEY = "rcsim.muted";

  const sound = window.rcsimSound = {
    context: null,       // the AudioContext, once a key or a tap has started it
    muted: localStorage.getItem(MUTED_KEY) === "1",
    framesGiven: 0,      // frames of this flight the simulator has handed over
    kept: null,
  };
  let volume = null;     // the gain node all frames go through
  let cursor = 0;        // when, on the context's clock, the next frame starts

  const button = document.getElementById("sound-muted");

  function showMuted() {
    if (!button) return;
    button.textContent = sound.muted ? "Sound on" : "Sound off";
    button.setAttribute("aria-pressed", String(sound.muted));
  }

  function setMuted(muted) {
    sound.muted = muted;
    localStorage.setItem(MUTED_KEY, muted ? "1" : "0");
    if (volume) volume.gain.setTargetAtTime(muted ? 0 : 1, sound.context.currentTime, FADE);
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

  function play(instance, pointer, count) {
    const frame = sound.framesGiven++;
    const context = sound.context;
    if (!context || context.state !== "running") return;
    const samples = instance.HEAP16.subarray(pointer >> 1, (pointer >> 1) + count);
    const now = context.currentTime;
    if (cursor < now + 0.005) cursor = now + LEAD;  // late, or the first frame: start a little ahead
    else if (cursor > now + AHEAD) return;          // the frames run ahead of the speakers
    if (sound.kept) sound.kept.push({ frame, samples: Int16Array.from(samples) });
    const buffer = context.createBuffer(1, count, RATE);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < count; ++i) channel[i] = samples[i] / 32768;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(volume);
    source.start(cursor);
    cursor += count / RATE;
  }

  window.addEventListener("rcsim:flightstart", (event) => {
    const instance = event.detail.instance;
    sound.framesGiven = 0;
    if (sound.kept) sound.kept = [];
    instance.rcsimPlaySound = (pointer, count) => play(instance, pointer, count);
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
