// web/sound.js on a stand-in page: a Web Audio that keeps what was scheduled
// and renders it sample by sample, gain automation included, and a local
// storage that can be blocked or full. What is checked is what a listener
// hears: the native samples on time, and no click where frames are dropped
// or come late.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import vm from "node:vm";

const RATE = 44100;
const script = readFileSync(new URL("../../web/sound.js", import.meta.url), "utf8");

// An AudioParam with the automation the script uses.
class Param {
  constructor(value) { this.value = value; this.events = []; }
  setValueAtTime(v, t) { this.events.push({ ramp: false, v, t }); }
  linearRampToValueAtTime(v, t) { this.events.push({ ramp: true, v, t }); }
  setTargetAtTime(v) { this.value = v; }
  cancelScheduledValues(t) { this.events = this.events.filter((e) => e.t < t); }
  at(time) {
    let v = this.value, from = 0;
    for (const e of [...this.events].sort((a, b) => a.t - b.t)) {
      if (e.t <= time) { v = e.v; from = e.t; continue; }
      return e.ramp ? v + (e.v - v) * (time - from) / (e.t - from) : v;
    }
    return v;
  }
}

class Context {
  constructor() { this.currentTime = 0; this.state = "running"; this.sources = []; this.destination = {}; }
  createGain() { return { gain: new Param(1), connect() {} }; }
  createBuffer(channels, length) {
    const data = Array.from({ length: channels }, () => new Float32Array(length));
    return { length, getChannelData: (c) => data[c] };
  }
  createBufferSource() {
    const context = this;
    return {
      connect(gain) { this.gain = gain; },
      start(t) { context.sources.push({ at: Math.round(t * RATE), buffer: this.buffer, gain: this.gain }); },
    };
  }
  // What one speaker plays from sample `from` to `to` of the context's clock.
  render(from, to, channel = 0) {
    const out = new Float64Array(to - from);
    for (const s of this.sources) {
      const data = s.buffer.getChannelData(channel);
      for (let i = 0; i < data.length; ++i) {
        const n = s.at + i;
        if (n >= from && n < to) out[n - from] += data[i] * s.gain.gain.at(n / RATE);
      }
    }
    return out;
  }
}

// A page with the script loaded; storage "ok", "blocked" or "full".
function loadPage(storage = "ok") {
  const listeners = {};
  const stored = new Map();
  const button = {
    textContent: "", attributes: {}, clicks: [],
    setAttribute(k, v) { this.attributes[k] = v; },
    addEventListener(type, f) { this.clicks.push(f); },
  };
  const localStorage = {
    getItem: (k) => (stored.has(k) ? stored.get(k) : null),
    setItem: (k, v) => {
      if (storage === "full") throw new Error("QuotaExceededError");
      stored.set(k, v);
    },
  };
  const window = {
    AudioContext: Context,
    addEventListener(type, f) { (listeners[type] ||= []).push(f); },
  };
  Object.defineProperty(window, "localStorage", {
    get() {
      if (storage === "blocked") throw new Error("SecurityError");
      return localStorage;
    },
  });
  const page = {
    window, button, stored,
    fire(type, event = {}) { for (const f of listeners[type] || []) f({ preventDefault() {}, ...event }); },
  };
  // The page's globals are the window's own, as in a browser.
  const globals = { window, document: { getElementById: () => button }, Int16Array, Math, String };
  Object.defineProperty(globals, "localStorage", Object.getOwnPropertyDescriptor(window, "localStorage"));
  vm.runInNewContext(script, globals);
  return page;
}

// A flight on the page: stereo frames of a sine, the right ear's at half the
// left's level, handed over at the times given (seconds).
function fly(page, times, perFrame = 1470) {
  const instance = { HEAP16: new Int16Array(2 * perFrame) };
  page.fire("rcsim:flightstart", { detail: { instance } });
  page.fire("keydown", { key: "a" });
  const context = page.window.rcsimSound.context;
  let made = 0;
  const native = [];
  for (const t of times) {
    context.currentTime = t;
    for (let i = 0; i < perFrame; ++i) {
      const left = Math.round(16000 * Math.sin(made++ * 2 * Math.PI * 200 / RATE));
      instance.HEAP16[2 * i] = left;
      instance.HEAP16[2 * i + 1] = left >> 1;
    }
    native.push(Int16Array.from(instance.HEAP16));
    instance.rcsimPlaySound(0, perFrame, 2);
  }
  return { context, native };
}

function largestStep(s) {
  let largest = 0;
  for (let i = 1; i < s.length; ++i) largest = Math.max(largest, Math.abs(s[i] - s[i - 1]));
  return largest;
}

const tone = 16000 / 32768 * 2 * Math.PI * 200 / RATE;  // the sine's own steepest step

test("frames on time are heard as handed over, seamlessly", () => {
  const page = loadPage();
  page.window.rcsimSound.kept = [];
  const times = Array.from({ length: 30 }, (_, f) => f * 1470 / RATE);
  const { context, native } = fly(page, times);
  const kept = page.window.rcsimSound.kept;
  assert.equal(kept.length, 30);
  kept.forEach((k, f) => assert.deepEqual(Array.from(k.samples), Array.from(native[f])));
  const start = context.sources[0].at, fade = Math.round(0.005 * RATE);
  for (const channel of [0, 1]) {
    const heard = context.render(start + fade, start + 30 * 1470 - fade, channel);
    for (let i = 0; i < heard.length; ++i) {
      const n = i + fade;
      const expected = native[Math.floor(n / 1470)][2 * (n % 1470) + channel] / 32768;
      assert.ok(Math.abs(heard[i] - expected) < 1e-6, `channel ${channel} sample ${n}`);
    }
  }
});

test("frames dropped for running ahead, or late, are spliced with fades", () => {
  const cases = {
    // three frames at a time, every second frame's time: the speakers cannot keep up
    "ahead": Array.from({ length: 60 }, (_, f) => Math.floor(f / 3) * 2 * 1470 / RATE),
    // on time, then a 0.3 s stall, then on time again
    "late": Array.from({ length: 40 }, (_, f) => (f + (f >= 20 ? 9 : 0)) * 1470 / RATE),
  };
  for (const [name, times] of Object.entries(cases)) {
    const { context } = fly(loadPage(), times);
    const heard = context.render(0, Math.round((times.at(-1) + 0.3) * RATE));
    if (name === "ahead") assert.ok(context.sources.length < times.length, "nothing was dropped");
    assert.ok(largestStep(heard) < 2 * tone, `${name}: a click of ${largestStep(heard)} against the tone's ${tone}`);
  }
});

test("blocked or full storage leaves the sound, its button and F9 working", () => {
  for (const storage of ["ok", "blocked", "full"]) {
    const page = loadPage(storage);
    const sound = page.window.rcsimSound;
    assert.equal(sound.muted, false, storage);
    page.button.clicks.forEach((f) => f());
    assert.equal(sound.muted, true, storage);
    assert.equal(page.button.attributes["aria-pressed"], "true", storage);
    page.fire("keydown", { key: "F9", repeat: false });
    assert.equal(sound.muted, false, storage);
    assert.equal(page.button.attributes["aria-pressed"], "false", storage);
    const { context } = fly(page, [0, 1470 / RATE]);
    assert.equal(context.sources.length, 2, storage);
    assert.equal(page.stored.get("rcsim.muted") ?? null, storage === "ok" ? "0" : null, storage);
  }
});
