// The page around the simulator. It downloads the simulator (rcsim.js,
// rcsim.wasm) and the packed world (rcsim.data) once, then starts a new
// simulator for every flight, so that a flight flown again starts from
// nothing: createRcsim() makes a program with memory of its own, given the
// page's options as its command line.
//
// Where additions go:
//   - a page option: a row of page_options.js; the key card lists it;
//   - a button: a <button> in <nav id="buttons"> of index.html, wired in
//     wireButtons() or in a script of its own;
//   - a line of advice beside the picture: hint(text);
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

const DEMO = "demo";  // ?replay=demo: the demo flight packed with the world
const WORLD = "/data";
const WELCOMED_KEY = "rcsim.welcomed";
// Developer hints are for the developer's own machine.
const ON_DEVELOPERS_MACHINE = location.protocol === "file:" || ["localhost", "127.0.0.1", "[::1]"].includes(location.hostname);
const SERVE_HINT = "serve the folder over http: ./build.sh web";

window.rcsim = {
  flights: 0,            // flights started since the page opened
  ended: false,          // the last flight is over
  failed: false,         // ... with an error
  exitStatus: null,
  output: "",            // what the last flight printed
  commandLine: [],       // ... and what it was given
  framesShown: 0,        // pictures the last flight put on the canvas
  paused: null,          // why the pilot's flight is paused: "start", "key", "button", "blur", "hidden"
  pausedAt: null,
  pauseAfterFrame: params.has("pause") ? Number(params.get("pause")) : undefined,
  // Runs the paused flight on to another frame and pauses there (none: on).
  runTo: (frame) => {
    if (!page.instance) return;
    page.instance.rcsimPauseAfterFrame = frame;
    window.rcsim.pausedAt = null;
    if (!window.rcsim.paused) page.instance.resumeMainLoop();
  },
};

// A page option's value: the address's, else the one the browser keeps
// (settings.js), else null.
function pageOption(name) {
  if (params.has(name)) return params.get(name);
  return window.PageSettings ? PageSettings.kept(name) : null;
}

const page = {
  files: null,     // Promise of the downloaded simulator and world
  afresh: false,   // the next download skips the browser's cache
  replay: null,    // Promise of the replay named by ?replay=URL
  instance: null,  // the running simulator's Module
  keysOnly: false, // it flies from the keys because no gamepad was seen
  demo: params.get("replay") === DEMO,
  touch: PageOptions.thumbSticksShown(),
  screenshots: 0,
};

// --- messages: notes, the simulator's output, errors, the hint line ---------

function clearMessages() { messages.replaceChildren(); }

function addMessage(tag, className, text) {
  const element = document.createElement(tag);
  element.className = className;
  element.textContent = text;
  messages.appendChild(element);
  return element;
}

function note(text) { return addMessage("p", "note", text); }

function hint(text) { document.getElementById("hint").textContent = text; }

function showError(text, advice, retry) {
  const box = addMessage("div", "error", "");
  box.setAttribute("role", "alert");
  box.appendChild(document.createTextNode(text));
  if (advice) {
    const line = document.createElement("p");
    line.textContent = advice;
    box.appendChild(line);
  }
  if (retry) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "retry";
    button.textContent = "Try again";
    button.addEventListener("click", retry);
    box.appendChild(button);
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

function runScript(bytes) {
  const script = document.createElement("script");
  script.textContent = new TextDecoder().decode(bytes);
  document.body.appendChild(script);
  if (typeof window.createRcsim !== "function") throw new Error("rcsim.js: the server sent something else than the simulator");
}

const isWasm = (bytes) => (bytes.length >= 4 && bytes[0] === 0 && bytes[1] === 0x61 && bytes[2] === 0x73 && bytes[3] === 0x6d
  ? null : "the server sent " + (PageDownloads.looksLikeAWebPage(bytes) ? "a web page" : "something else") +
           " instead of the simulator");
const notAWebPage = (bytes) => (PageDownloads.looksLikeAWebPage(bytes) ? "the server sent a web page instead" : null);

async function downloadSimulator(afresh) {
  if (location.protocol === "file:") {
    throw new Error("index.html: opened from disk; a browser runs the simulator only from a web server");
  }
  let stopped = false;
  const counts = {
    loaded: 0, total: 0,
    add(bytes, total) {
      if (stopped) return;
      this.loaded += bytes;
      this.total += total;
      progress.max = Math.max(this.total, this.loaded, 1);
      progress.value = this.loaded;
      const kB = (n) => Math.round(n / 1024);
      const loading = document.getElementById("loading");
      if (loading && this.total) loading.textContent = `Loading the world... ${kB(this.loaded)} of ${kB(progress.max)} kB`;
    },
  };
  progress.hidden = false;
  progress.removeAttribute("value");  // moving, before the first byte
  try {
    const program = window.RcsimBuild ? RcsimBuild.wasm : "rcsim.wasm";  // the build this browser runs best
    const [script, wasm, data] = await Promise.all([
      PageDownloads.fetchBytes("rcsim.js", { counts, afresh, check: notAWebPage }),
      PageDownloads.fetchBytes(program, { counts, afresh, check: isWasm }),
      PageDownloads.fetchBytes("rcsim.data", { counts, afresh, check: notAWebPage }),
    ]);
    runScript(script);
    return { wasm, data };
  } finally {
    stopped = true;
    progress.hidden = true;
  }
}

async function fetchReplay(url) {
  const bytes = await PageDownloads.fetchBytes(url).catch((error) => { throw Object.assign(error, { fromReplay: true }); });
  return { name: url.split("/").pop().replace(/[^\w.-]/g, "_") || "replay.rpl", bytes };
}

// --- a flight ------------------------------------------------------------------

function gamepads() {
  return Array.from(navigator.getGamepads ? navigator.getGamepads() : []).filter((pad) => pad && pad.connected);
}

// Keyboard first: with no gamepad seen (and no thumb sticks) the flight
// starts from the keys at once. A replay brings its own readings, or none.
function stickSwitches() {
  page.keysOnly = false;
  if (pageOption("sticks") !== null || params.has("replay")) return [];
  if (page.touch || gamepads().length) return [];
  page.keysOnly = true;
  return ["-0"];
}

// What the pilot flies with, for the start screen.
function pilotInput() {
  if (page.touch) return "touch";
  return page.keysOnly || pageOption("sticks") === "0" ? "keys" : "gamepad";
}

function commandLine(replayPath) {
  const args = PageOptions.commandLine(pageOption);
  args.push(...stickSwitches());
  if (replayPath) args.push("--replay", replayPath);
  return args;
}

// The first option of the address the page does not take, or null.
function optionProblem() {
  for (const [name, value] of params) {
    const problem = PageOptions.problem(name, value);
    if (problem) return problem;
  }
  return null;
}

function bundledModels(instance) {
  return instance.FS.readdir(WORLD).filter((name) => /\.POL$/i.test(name) && !/^STAT/i.test(name))
    .map((name) => name.replace(/\.POL$/i, ""));
}

// The model named on the page is not in the world: say which ones are.
function offerBundledModels(instance, box) {
  const wanted = (pageOption("model") || "").toUpperCase();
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
  state.paused = null;
  PageOverlay.hide();
  showPaused();
  state.failed = Boolean(failure) || (!instance.rcsimFlightOver && state.output.trim() !== "");
  canvas.classList.add("text-mode");
  if (state.failed) {
    const output = messages.querySelector("pre.output");
    if (output) output.remove();
    const retry = failure ? () => {
      page.files = null;
      page.afresh = true;
      fly();
    } : null;
    const box = showError(failure || state.output.trim(), null, retry);
    offerBundledModels(instance, box);
  }
  if (page.demo && !state.failed) {
    PageOverlay.show(["The demo is over: now the sticks are yours."], [{ label: "Fly it yourself", action: flyYourself }]);
  }
  offerFlyAgain();
  document.getElementById("fly-with-gamepad").hidden = true;
  hint(page.demo ? "" : "Enter or Fly again starts a new flight.");
  window.dispatchEvent(new CustomEvent("rcsim:flightend", { detail: { instance, failed: state.failed } }));
}

// Stops a simulator for good: no more frames, no more keys.
function retire(instance) {
  if (instance.pauseMainLoop) instance.pauseMainLoop();
  if (instance.JSEvents) instance.JSEvents.removeAllEventListeners();
}

function offerFlyAgain() {
  const button = document.getElementById("fly-again");
  button.textContent = page.demo ? "Watch the demo again" : "Fly again";
  button.hidden = false;
}

function flying() { return page.instance !== null && !window.rcsim.ended; }

function downloadFailed(error) {
  const fromDisk = location.protocol === "file:";
  if (!fromDisk && !error.fromReplay) page.files = null;
  let advice = null;
  if (error.fromReplay) advice = "Check the address given with ?replay=, or watch the demo: ?replay=demo";
  else if (ON_DEVELOPERS_MACHINE) advice = SERVE_HINT;
  const retry = fromDisk ? null : () => {
    page.afresh = true;
    if (error.fromReplay) page.replay = fetchReplay(params.get("replay"));
    fly();
  };
  showError("rcsim: " + error.message, advice, retry);
  window.rcsim.ended = true;
}

async function fly() {
  if (page.instance) retire(page.instance);
  page.instance = null;
  const state = window.rcsim;
  Object.assign(state, { ended: false, failed: false, exitStatus: null, output: "", pausedAt: null, framesShown: 0,
                         paused: null });
  PageOverlay.hide();
  showPaused();
  clearMessages();
  hint("");
  document.getElementById("fly-again").hidden = true;
  document.getElementById("fly-with-gamepad").hidden = true;
  const problem = optionProblem();
  if (problem) {
    showError("rcsim: " + problem, "The page's options are listed under Keys.");
    state.ended = true;
    return;
  }
  let files, replay;
  try {
    // A download that failed is tried again by the next flight.
    if (!page.files) {
      page.files = downloadSimulator(page.afresh);
      page.afresh = false;
    }
    note("Loading the world...").id = "loading";
    files = await page.files;
    replay = await page.replay;
  } catch (error) {
    clearMessages();
    downloadFailed(error);
    return;
  }
  clearMessages();
  const replayPath = page.demo ? WORLD + "/demo.rpl" : replay && "/replays/" + replay.name;
  if (window.TouchSticks && page.touch) TouchSticks.centre();
  canvas.classList.remove("text-mode");
  ++state.flights;
  state.commandLine = commandLine(replayPath);
  if (page.demo) hint("The demo: a recorded flight plays. Fly it yourself to take the sticks.");
  else if (page.keysOnly) hint("Flying with the keyboard; a gamepad joins when one of its buttons is pressed.");
  else if (page.touch) hint("Thumb sticks: the left one a third up takes off and stays there; the right one steers.");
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
      ++state.framesShown;
      // A pause asked for before the frame loop ran takes hold here.
      if (state.paused && instance.pauseMainLoop) instance.pauseMainLoop();
    },
    rcsimGraphicsMode: (graphics) => { canvas.classList.toggle("text-mode", !graphics); },
    rcsimPaused: (frame) => { state.pausedAt = frame; },
    rcsimFigures: (figures) => showFigures(figures),
  };
  page.instance = instance;
  showPaused();
  window.dispatchEvent(new CustomEvent("rcsim:flightstart", { detail: { instance } }));
  if (!page.demo && !welcomed()) showStartScreen();
  else focusPicture();
  createRcsim(instance).catch((error) => {
    page.files = null;
    page.afresh = true;
    flightEnded(instance, 1, "rcsim: the simulator could not start in this browser (" + (error.message || error) + ")");
  });
}

function flyYourself() {
  const query = new URLSearchParams(params);
  query.delete("replay");
  location.search = query.toString();
}

// --- pause and the start screen ------------------------------------------------

function welcomed() {
  try {
    return localStorage.getItem(WELCOMED_KEY) === "1";
  } catch {
    return false;
  }
}

function keepWelcomed() {
  try {
    localStorage.setItem(WELCOMED_KEY, "1");
  } catch {}  // a browser that keeps nothing shows the start screen each visit
}

function showPaused() {
  const button = document.getElementById("paused");
  button.setAttribute("aria-pressed", String(window.rcsim.paused !== null && window.rcsim.paused !== "start"));
  button.disabled = !flying() && !window.rcsim.paused;
}

// Paused frames are not flown at all: the flight goes on from the frame it
// stopped after, as if never paused.
function pause(reason) {
  const state = window.rcsim;
  if (!flying() || state.paused) return;
  state.paused = reason;
  if (page.instance.pauseMainLoop) page.instance.pauseMainLoop();
  showPaused();
  if (reason === "start") return;
  const why = { blur: "Paused: the window lost the focus.", hidden: "Paused while the tab was hidden." }[reason] || "Paused.";
  PageOverlay.show([why, "P, the Pause button or a tap on the picture flies on."], [{ label: "Fly on", action: resume }]);
  hint("Paused.");
}

function resume() {
  const state = window.rcsim;
  if (!state.paused) return;
  state.paused = null;
  PageOverlay.hide();
  hint("");
  showPaused();
  // A test holding the flight after a frame keeps it there.
  if (flying() && state.pausedAt === null) page.instance.resumeMainLoop();
  focusPicture();
}

function showStartScreen() {
  const state = window.rcsim;
  if (!flying()) return;
  if (!state.paused) pause("start");
  else state.paused = "start";
  const start = () => {
    keepWelcomed();
    resume();
  };
  PageOverlay.show([...PageOverlay.howToFly(pilotInput()), "Press a key or tap to start (the sound starts too)."],
                   [{ label: "Start", action: start }]);
}

function focusPicture() { canvas.focus({ preventScroll: true }); }

// --- figures beside the picture ------------------------------------------------

// After every frame flown: the flight's own figures (its units, the
// throttle as a share of a stick's travel, 0 to 200), and after a crash a
// hint on what to do.
function showFigures(figures) {
  showRunHints();
  if (figures.crashed) hint("A crash: i (Back to the start) tries again; + and - zoom the view out to keep it in sight.");
  const list = document.getElementById("figures");
  list.hidden = pageOption("figures") !== "1";
  if (list.hidden) return;
  document.getElementById("figure-height").textContent = Math.round(figures.height);
  document.getElementById("figure-speed").textContent = figures.speed.toFixed(1);
  document.getElementById("figure-throttle").textContent = Math.round(figures.throttle / 2) + " %";
  document.getElementById("figure-distance").textContent = Math.round(figures.distance);
}

// The simulator's own lines beside the picture (its take-off and crash
// hints, "rewound 5 s", a lesson's goals), as the window shows them below
// its picture: asked for after every frame, changed only when they change.
function showRunHints() {
  const instance = page.instance;
  const shown = document.getElementById("run-hints");
  if (!instance || !shown || !instance._rcsim_hint_lines || !instance.UTF8ToString) return;
  const text = instance.UTF8ToString(instance._rcsim_hint_lines()).trimEnd();
  if (shown.textContent !== text) shown.textContent = text;
}

// --- the picture's size --------------------------------------------------------

// Sharp pixels: the largest whole number of screen pixels for each of the
// picture's pixels across, and the whole number nearest 1.2 times it down
// (the pixels are 1.2 times taller than wide), that fits where the usual
// fit would put the picture; none fits: the usual fit.
function fitPicture() {
  canvas.style.width = canvas.style.height = canvas.style.aspectRatio = "";
  if (pageOption("sharp") !== "1") return;
  const box = canvas.getBoundingClientRect();
  const ratio = window.devicePixelRatio || 1;
  for (let across = Math.floor(box.width * ratio / canvas.width); across >= 1; --across) {
    const down = Math.round(across * 1.2);
    if (down * canvas.height > box.height * ratio + 0.5) continue;
    Object.assign(canvas.style, { width: across * canvas.width / ratio + "px", height: down * canvas.height / ratio + "px",
                                  aspectRatio: "auto" });
    return;
  }
}

// --- keys, buttons, gamepads ---------------------------------------------------

// A key press that reaches the simulator as if it had been typed.
function pressKey(key) {
  if (flying() && !window.rcsim.paused) canvas.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
}

// Ahead of the simulator's own listener. A field keeps every key and a
// focused button its Space and Enter; P pauses and flies on wherever the
// focus is; the rest flies only from the picture (or with nothing focused),
// except Enter, which flies again once a flight is over, and Space, which
// every laptop has, as the keypad's centre key. The start screen and a
// pause take the keys for themselves.
window.addEventListener("keydown", (event) => {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const target = event.target instanceof Element ? event.target : null;
  if (target && target.closest("input, select, textarea")) {
    event.stopImmediatePropagation();
    return;
  }
  const onButton = Boolean(target && target !== canvas && target.closest("button, a[href]"));
  const pressesButton = onButton && (event.key === "Enter" || event.key === " ");
  const state = window.rcsim;
  const take = () => {
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  if (state.paused === "start" && !pressesButton) {
    if (["Tab", "Shift", "F5", "F11", "F12"].includes(event.key)) return;
    take();
    keepWelcomed();
    resume();
    return;
  }
  if (event.key === "p" || event.key === "P") {
    take();
    if (state.paused) resume();
    else pause("key");
    return;
  }
  if (onButton || state.paused) {
    event.stopImmediatePropagation();
    return;
  }
  if (state.ended || !page.instance) {
    if (event.key === "Enter" && !document.getElementById("fly-again").hidden) {
      event.preventDefault();
      fly();
    }
    return;
  }
  if (event.key === " ") {
    take();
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
  fitPicture();
}

function listPageOptions() {
  const table = document.getElementById("page-options");
  for (const option of PageOptions.rows) {
    const row = table.insertRow();
    const code = document.createElement("code");
    code.textContent = "?" + option.name + (option.example ? "=" + option.example : "");
    row.insertCell().appendChild(code);
    row.insertCell().textContent = option.says;
  }
}

function watchDemo() {
  const query = new URLSearchParams(params);
  query.set("replay", DEMO);
  location.search = query.toString();
}

function wireButtons() {
  const wire = (id, action) => document.getElementById(id).addEventListener("click", action);
  wire("fly-again", fly);
  wire("fly-yourself", flyYourself);
  wire("fly-with-gamepad", fly);
  wire("paused", () => (window.rcsim.paused ? resume() : pause("button")));
  wire("how-to-fly", () => {
    if (flying()) showStartScreen();
  });
  wire("fullscreen", toggleFullscreen);
  document.getElementById("fullscreen").hidden = !document.fullscreenEnabled;
  wire("screenshot", saveScreenshot);
  wire("keys-shown", () => showKeycard(document.body.classList.contains("keycard-hidden")));
  wire("watch-demo", watchDemo);
  document.getElementById("watch-demo").hidden = page.demo;
  document.getElementById("fly-yourself").hidden = !page.demo;
  for (const key of document.querySelectorAll("button.key")) {
    key.addEventListener("click", () => pressKey(key.dataset.key));
  }
  // A button clicked with the mouse or a finger hands the keys back to the
  // picture; one pressed from the keyboard keeps the focus.
  document.addEventListener("click", (event) => {
    const button = event.target instanceof Element && event.target.closest("#buttons button, #keycard button");
    if (button && event.detail > 0 && flying() && !window.rcsim.paused) focusPicture();
  });
  document.getElementById("overlay").addEventListener("click", () => {
    if (window.rcsim.paused === "start") keepWelcomed();
    resume();
  });
}

// Browsers show a gamepad to the page once one of its buttons is pressed.
// A pilot flying from the keys is offered it: the button, or a second
// press on the pad.
window.addEventListener("gamepadconnected", (event) => {
  const flyingWithKeys = flying() && page.keysOnly;
  note("Gamepad found: " + event.gamepad.id + ".");
  document.getElementById("fly-with-gamepad").hidden = !flyingWithKeys;
  if (!flyingWithKeys) return;
  hint("A gamepad is here: Fly with the gamepad, or press one of its buttons again.");
  const instance = page.instance;
  const pressed = () => gamepads().some((pad) => pad.buttons.some((button) => button.pressed));
  let held = pressed();
  const watch = () => {
    if (page.instance !== instance || !flying()) return;
    const now = pressed();
    if (now && !held) {
      fly();
      return;
    }
    held = now;
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
});

window.addEventListener("gamepaddisconnected", (event) => {
  note("Gamepad gone: " + event.gamepad.id + ". The next flight is flown from the keyboard.");
});

// The page pauses itself when the pilot looks away.
window.addEventListener("blur", () => pause("blur"));
document.addEventListener("visibilitychange", () => {
  if (document.hidden) pause("hidden");
});

window.addEventListener("resize", fitPicture);
window.addEventListener("rcsim:settingchanged", (event) => {
  if (event.detail.name === "sharp") fitPicture();
  if (event.detail.name === "figures") document.getElementById("figures").hidden = event.detail.value !== "1";
});

// Anything that goes wrong outside the simulator's own messages is shown too.
window.addEventListener("error", (event) => showError("rcsim: " + event.message));
window.addEventListener("unhandledrejection", (event) => showError("rcsim: " + (event.reason && event.reason.message || event.reason)));

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("service_worker.js").catch(() => {});  // the page flies online without it
}

listPageOptions();
wireButtons();
showKeycard(!(page.touch && matchMedia("(orientation: landscape)").matches));

page.replay = params.has("replay") && !page.demo ? fetchReplay(params.get("replay")) : Promise.resolve(null);
page.replay.catch(() => {});  // shown by fly()
fly();
