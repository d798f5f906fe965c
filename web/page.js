// The page around the simulator. It downloads the simulator (rcsim.js,
// rcsim.wasm) and the packed world (rcsim.data) once, then starts a new
// simulator for every flight, so that a flight flown again starts from
// nothing: createRcsim() makes a program with memory of its own, given the
// page's options as its command line.
//
// Where additions go:
//   - a page option: a row of PAGE_OPTIONS below; the key card lists it;
//   - a button: a <button> in <nav id="buttons"> of index.html, wired in
//     wireButtons() or in a script of its own;
//   - a panel: a <section> in <div id="panels"> of index.html;
//   - a setting the browser keeps: a row of SETTINGS in settings.js, for a
//     page option of the same name;
//   - a script that follows the flights (sound, say): its own web/*.js,
//     loaded before page.js, listening on window for "rcsim:flightstart"
//     (event.detail.instance is the running simulator's Module) and
//     "rcsim:flightend" (event.detail.failed tells an error from an end).
// window.rcsim tells a test driving the page how the flights go.
"use strict";

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const messages = document.getElementById("messages");
const progress = document.getElementById("progress");
const params = new URLSearchParams(location.search);

const SERVE_HINT = "serve the folder over http: ./build.sh web";
const DEMO = "demo";  // ?replay=demo: the demo flight packed with the world
const WORLD = "/data";

// Each row: the query parameter, an example value and what it does; args
// turns its value into the simulator's command line (none: the page's own).
const PAGE_OPTIONS = [
  { name: "model", example: "HOVER", says: "another model", args: (v) => [v] },
  { name: "sticks", example: "0", says: "0: keys; 1-3: sticks", args: (v) => (v === "3" ? [] : ["-" + v]) },
  { name: "replay", example: DEMO, says: "the demo, or a URL" },
  { name: "fps", example: "60", says: "frames a second", args: (v) => ["--fps", v] },
  { name: "volume", example: "50", says: "loudness, 0 to 100", args: (v) => ["--volume", v] },
  { name: "frames", example: "900", says: "stop after N frames", args: (v) => ["--frames", v] },
  { name: "timedemo", example: "", says: "no pacing", args: () => ["--timedemo"] },
  { name: "touch", example: "1", says: "thumb sticks on, off" },
];

window.rcsim = {
  flights: 0,            // flights started since the page opened
  ended: false,          // the last flight is over
  failed: false,         // ... with an error
  exitStatus: null,
  output: "",            // what the last flight printed
  commandLine: [],       // ... and what it was given
  pausedAt: null,
  pauseAfterFrame: params.has("pause") ? Number(params.get("pause")) : undefined,
  // Runs the paused flight on to another frame and pauses there (none: on).
  runTo: (frame) => {
    if (!page.instance) return;
    page.instance.rcsimPauseAfterFrame = frame;
    window.rcsim.pausedAt = null;
    page.instance.resumeMainLoop();
  },
};

const page = {
  files: null,     // Promise of the downloaded simulator and world
  replay: null,    // Promise of the replay named by ?replay=URL
  instance: null,  // the running simulator's Module
  keysOnly: false, // it flies from the keys because no gamepad was seen
  // Thumb sticks on a touch screen, unless the flight has no use for sticks.
  touch: !params.has("replay") && pageOption("sticks") !== "0" &&
         (params.has("touch") ? params.get("touch") !== "0" : matchMedia("(pointer: coarse)").matches),
  screenshots: 0,
};

// --- messages: notes, the simulator's output, errors -----------------------

function clearMessages() { messages.replaceChildren(); }

function addMessage(tag, className, text) {
  const element = document.createElement(tag);
  element.className = className;
  element.textContent = text;
  messages.appendChild(element);
  return element;
}

function note(text) { return addMessage("p", "note", text); }

function showError(text, hint) {
  const box = addMessage("div", "error", "");
  box.setAttribute("role", "alert");
  box.appendChild(document.createTextNode(text));
  if (hint) {
    const line = document.createElement("p");
    line.textContent = hint;
    box.appendChild(line);
  }
  return box;
}

function printed(line) {
  window.rcsim.output += line + "\n";
  let output = messages.querySelector("pre.output");
  if (!output) output = addMessage("pre", "output", "");
  output.textContent = window.rcsim.output.trim();
}

// --- downloads ---------------------------------------------------------------

// Fetches a file, counting its bytes into the progress bar when given one.
async function download(url, counts = null) {
  let response;
  try {
    response = await fetch(url);
  } catch (error) {
    throw new Error(url + ": cannot be downloaded (" + error.message + ")");
  }
  if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
  if (counts) counts.total += Number(response.headers.get("Content-Length")) || 0;
  const reader = response.body.getReader();
  const parts = [];
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    if (counts) {
      counts.loaded += value.length;
      counts.show();
    }
  }
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

function runScript(bytes) {
  const script = document.createElement("script");
  script.textContent = new TextDecoder().decode(bytes);
  document.body.appendChild(script);
  if (typeof window.createRcsim !== "function") throw new Error("rcsim.js: does not define the simulator");
}

async function downloadSimulator() {
  if (location.protocol === "file:") {
    throw new Error("index.html: opened from disk; a browser runs the simulator only from a web server");
  }
  const counts = {
    loaded: 0, total: 0,
    show() {
      progress.hidden = false;
      progress.max = Math.max(this.total, this.loaded);
      progress.value = this.loaded;
      const kB = (bytes) => Math.round(bytes / 1024);
      const loading = document.getElementById("loading");
      if (loading) loading.textContent = `Loading the world... ${kB(this.loaded)} of ${kB(progress.max)} kB`;
    },
  };
  try {
    const program = window.RcsimBuild ? RcsimBuild.wasm : "rcsim.wasm";  // the build this browser runs best
    const [script, wasm, data] = await Promise.all(["rcsim.js", program, "rcsim.data"].map((name) => download(name, counts)));
    runScript(script);
    return { wasm, data };
  } finally {
    progress.hidden = true;
  }
}

async function fetchReplay(url) {
  const bytes = await download(url).catch((error) => { throw Object.assign(error, { fromReplay: true }); });
  return { name: url.split("/").pop().replace(/[^\w.-]/g, "_") || "replay.rpl", bytes };
}

// --- a flight ------------------------------------------------------------------

function gamepadSeen() {
  return Array.from(navigator.getGamepads ? navigator.getGamepads() : []).some((pad) => pad && pad.connected);
}

// A page option's value: the address's, else the one the browser keeps
// (settings.js), else null.
function pageOption(name) {
  if (params.has(name)) return params.get(name);
  return window.PageSettings ? PageSettings.kept(name) : null;
}

// Keyboard first: with no gamepad seen (and no thumb sticks) the flight
// starts from the keys at once. A replay brings its own readings, or none.
function stickSwitches() {
  page.keysOnly = false;
  if (pageOption("sticks") !== null || params.has("replay")) return [];
  if (page.touch || gamepadSeen()) return [];
  page.keysOnly = true;
  note("No gamepad seen: flying with the keyboard. Press a button of a gamepad to fly with it.");
  return ["-0"];
}

function commandLine(replayPath) {
  const args = [];
  for (const option of PAGE_OPTIONS) {
    const value = pageOption(option.name);
    if (option.args && value !== null) args.push(...option.args(value));
  }
  args.push(...stickSwitches());
  if (replayPath) args.push("--replay", replayPath);
  return args;
}

function bundledModels(instance) {
  return instance.FS.readdir(WORLD).filter((name) => /\.POL$/i.test(name) && !/^STAT/i.test(name))
    .map((name) => name.replace(/\.POL$/i, ""));
}

// The model named on the page is not in the world: say which ones are.
function offerBundledModels(instance, box) {
  const wanted = (params.get("model") || "").toUpperCase();
  if (!wanted || !window.rcsim.output.toUpperCase().includes(wanted)) return;
  const line = document.createElement("p");
  line.append("The bundled world has these models: ");
  bundledModels(instance).forEach((model, i) => {
    if (i > 0) line.append(", ");
    const link = document.createElement("a");
    const query = new URLSearchParams(params);
    query.set("model", model);
    link.href = "?" + query;
    link.textContent = model;
    line.append(link);
  });
  box.appendChild(line);
}

function flightEnded(instance, status, failure) {
  const state = window.rcsim;
  if (instance !== page.instance || state.ended) return;
  state.exitStatus = status;
  state.ended = true;
  state.failed = Boolean(failure) || (!instance.rcsimFlightOver && state.output.trim() !== "");
  canvas.classList.add("text-mode");
  if (state.failed) {
    const output = messages.querySelector("pre.output");
    if (output) output.remove();
    const box = showError(failure || state.output.trim(), failure ? "Fly again, or reload the page." : null);
    offerBundledModels(instance, box);
  }
  offerFlyAgain();
  document.getElementById("fly-with-gamepad").hidden = true;
  window.dispatchEvent(new CustomEvent("rcsim:flightend", { detail: { instance, failed: state.failed } }));
}

// Stops a simulator for good: no more frames, no more keys.
function retire(instance) {
  if (instance.pauseMainLoop) instance.pauseMainLoop();
  if (instance.JSEvents) instance.JSEvents.removeAllEventListeners();
}

function offerFlyAgain() { document.getElementById("fly-again").hidden = false; }

async function fly() {
  if (page.instance) retire(page.instance);
  page.instance = null;
  const state = window.rcsim;
  Object.assign(state, { ended: false, failed: false, exitStatus: null, output: "", pausedAt: null });
  clearMessages();
  document.getElementById("fly-again").hidden = true;
  document.getElementById("fly-with-gamepad").hidden = true;
  let files, replay;
  try {
    // A download that failed is tried again by the next flight.
    if (!page.files) page.files = downloadSimulator();
    note("Loading the world...").id = "loading";
    files = await page.files;
    replay = await page.replay;
  } catch (error) {
    clearMessages();
    const fromDisk = location.protocol === "file:";
    if (!fromDisk && !error.fromReplay) page.files = null;
    const hint = error.fromReplay ? "Check the address given with ?replay=, or watch the demo: ?replay=demo" : SERVE_HINT;
    showError("rcsim: " + error.message, hint);
    state.ended = true;
    if (!fromDisk) offerFlyAgain();
    return;
  }
  clearMessages();
  const replayPath = params.get("replay") === DEMO ? WORLD + "/demo.rpl" : replay && "/replays/" + replay.name;
  if (window.TouchSticks && page.touch) {
    TouchSticks.show();
    TouchSticks.centre();
  }
  canvas.classList.remove("text-mode");
  ++state.flights;
  state.commandLine = commandLine(replayPath);
  const instance = {
    arguments: state.commandLine,
    wasmBinary: files.wasm,
    getPreloadedPackage: () => files.data.slice().buffer,
    rcsimPauseAfterFrame: state.pauseAfterFrame,
    rcsimTouchSticks: page.touch && window.TouchSticks ? () => TouchSticks.axes() : undefined,
    preRun: [() => {
      if (!replay || replayPath.startsWith(WORLD)) return;
      instance.FS.mkdir("/replays");
      instance.FS.writeFile(replayPath, replay.bytes);
    }],
    print: printed,
    printErr: (line) => console.warn(line),
    // Every flight ends with an exit status, an Esc as much as a fatal line;
    // the page keeps the last screen and what the program printed.
    quit: (status, toThrow) => {
      retire(instance);
      flightEnded(instance, status, null);
      throw toThrow;
    },
    onAbort: (what) => {
      flightEnded(instance, 1, "rcsim: the simulator stopped: " + what);
    },
    rcsimShowScreen: (pointer) => {
      const rgba = new Uint8ClampedArray(instance.HEAPU8.buffer, pointer, canvas.width * canvas.height * 4);
      context.putImageData(new ImageData(rgba, canvas.width, canvas.height), 0, 0);
    },
    rcsimGraphicsMode: (graphics) => { canvas.classList.toggle("text-mode", !graphics); },
    rcsimPaused: (frame) => { state.pausedAt = frame; },
  };
  page.instance = instance;
  window.dispatchEvent(new CustomEvent("rcsim:flightstart", { detail: { instance } }));
  createRcsim(instance).catch((error) => flightEnded(instance, 1, "rcsim: " + (error.message || error)));
}

// --- keys, buttons, gamepads ---------------------------------------------------

// A key press that reaches the simulator as if it had been typed.
function pressKey(key) {
  window.dispatchEvent(new KeyboardEvent("keydown", { key }));
}

// Ahead of the simulator's own listener: Enter flies again once a flight is
// over, and Space, which every laptop has, is the keypad's centre key.
window.addEventListener("keydown", (event) => {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  if (window.rcsim.ended || !page.instance) {
    if (event.key === "Enter" && !document.getElementById("fly-again").hidden) {
      event.preventDefault();
      fly();
    }
    return;
  }
  if (event.key === " ") {
    event.preventDefault();
    event.stopImmediatePropagation();
    pressKey("Clear");
  }
}, true);

function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.getElementById("layout").requestFullscreen().catch((error) => note("No full screen: " + error.message));
}

// The 320x200 picture itself, as the desktop's F12 saves it.
function saveScreenshot() {
  canvas.toBlob((blob) => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "rcsim-" + String(++page.screenshots).padStart(4, "0") + ".png";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }, "image/png");
}

function showKeycard(shown) {
  document.body.classList.toggle("keycard-hidden", !shown);
  document.getElementById("keys-shown").setAttribute("aria-expanded", String(shown));
}

function listPageOptions() {
  const table = document.getElementById("page-options");
  for (const option of PAGE_OPTIONS) {
    const row = table.insertRow();
    const code = document.createElement("code");
    code.textContent = "?" + option.name + (option.example ? "=" + option.example : "");
    row.insertCell().appendChild(code);
    row.insertCell().textContent = option.says;
  }
}

function wireButtons() {
  document.getElementById("fly-again").addEventListener("click", fly);
  document.getElementById("fly-with-gamepad").addEventListener("click", fly);
  document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
  document.getElementById("fullscreen").hidden = !document.fullscreenEnabled;
  document.getElementById("screenshot").addEventListener("click", saveScreenshot);
  document.getElementById("keys-shown").addEventListener("click", () => {
    showKeycard(document.body.classList.contains("keycard-hidden"));
  });
  for (const key of document.querySelectorAll("button.key")) {
    key.addEventListener("click", () => pressKey(key.dataset.key));
  }
  // A clicked button gives the focus back, so that Enter and Space reach
  // the page and not the button again.
  document.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button) button.blur();
  });
}

// Browsers show a gamepad to the page once one of its buttons is pressed.
window.addEventListener("gamepadconnected", (event) => {
  const flyingWithKeys = page.instance && !window.rcsim.ended && page.keysOnly;
  note("Gamepad found: " + event.gamepad.id + "." +
       (flyingWithKeys ? " Start again to calibrate it and fly with it." : ""));
  document.getElementById("fly-with-gamepad").hidden = !flyingWithKeys;
});

window.addEventListener("gamepaddisconnected", (event) => {
  note("Gamepad gone: " + event.gamepad.id + ". The next flight is flown from the keyboard.");
});

// Anything that goes wrong outside the simulator's own messages is shown too.
window.addEventListener("error", (event) => showError("rcsim: " + event.message));
window.addEventListener("unhandledrejection", (event) => showError("rcsim: " + (event.reason && event.reason.message || event.reason)));

listPageOptions();
wireButtons();
showKeycard(!(page.touch && matchMedia("(orientation: landscape)").matches));
page.replay = params.has("replay") && params.get("replay") !== DEMO ? fetchReplay(params.get("replay")) : Promise.resolve(null);
page.replay.catch(() => {});  // shown by fly()
fly();
