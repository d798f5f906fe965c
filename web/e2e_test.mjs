// The page flies the same flight as the desktop program. Each replay or
// set of keys is flown by the native program headless with a frame dump,
// and by the page in headless Chromium, paused after the same frames: the
// canvas must hold the dump's palette colours, pixel for pixel, and the sound
// handed to Web Audio the native --sound-out samples. Around that:
// the page starts from the keyboard, flies again afresh, shows its errors,
// plays the packed demo, flies from its thumb sticks and keeps the picture
// and the key card on screen. The page is served from a sub-path, as a
// host would put it.
//
//   node e2e_test.mjs --page DIR --native RCSIM --data WORLD --fixtures DIR --work DIR [--screenshots DIR]
//                     [--only REGEX]   (only the tests whose names match)

import { execFile } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

// The packages come from npm (web/package-lock.json); the browser is Debian's.
const { chromium, PNG } = await Promise.all([import("playwright-core"), import("pngjs")]).then(
  ([playwright, pngjs]) => ({ chromium: playwright.chromium, PNG: pngjs.PNG }),
  (error) => {
    console.log("FAILED: " + error.message + " (run: npm ci --prefix web)");
    process.exit(1);
  });

const WIDTH = 320;
const HEIGHT = 200;
const WAIT_MS = 60000;
const SUB_PATH = "/hosted/rcsim/";  // where the test's server puts the page
const SLOW_PATH = "/slow/rcsim/";   // the page again, its world sent in two halves 3 s apart
const STALL_PATH = "/stall/rcsim/"; // the page again, its world's second half never sent
const VISITOR_HOST = "rcsim.test";  // a name for this machine, as a visitor's browser sees a host

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith("--") || i + 1 >= argv.length) throw new Error("usage: see the head of e2e_test.mjs");
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const needed of ["page", "native", "data", "fixtures", "work"]) {
    if (!options[needed]) throw new Error("missing --" + needed);
  }
  return options;
}

function findOnPath(program) {
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(folder, program);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {}
  }
  throw new Error(program + " is not on PATH (apt-get install chromium)");
}

const CONTENT_TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };

// The page's folder under SUB_PATH (and SLOW_PATH, STALL_PATH), the replays under
// SUB_PATH/replays/; nothing at all elsewhere, so that a page asking for /
// would fail.
function serve(pageDir, replayDir) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const base = [SUB_PATH, SLOW_PATH, STALL_PATH].find((prefix) => url.pathname.startsWith(prefix));
    const inPage = base ? url.pathname.slice(base.length) : null;
    const [root, rest] = inPage !== null && inPage.startsWith("replays/")
      ? [replayDir, inPage.slice("replays/".length)]
      : [pageDir, inPage || "index.html"];
    const file = path.join(root, path.normalize(decodeURIComponent(rest)));
    if (inPage === null || !file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    // No type for .wasm or .data: any static server must do, even one that knows neither.
    const type = CONTENT_TYPES[path.extname(file)] || "application/octet-stream";
    response.writeHead(200, { "Content-Type": type, "Content-Length": fs.statSync(file).size });
    if (base !== SUB_PATH && file.endsWith(".data")) {
      const bytes = fs.readFileSync(file);
      response.write(bytes.subarray(0, bytes.length >> 1));
      if (base === SLOW_PATH) setTimeout(() => response.end(bytes.subarray(bytes.length >> 1)), 3000);
      return;
    }
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Runs the native program beside the test's server, which goes on
// answering the pages meanwhile. Every run ends with status 1.
function runNative(options, args) {
  return new Promise((resolve, reject) => {
    execFile(options.native, args, { timeout: WAIT_MS }, (error) => {
      if (error && error.code !== 1) reject(new Error(options.native + " " + args.join(" ") + ": " + error.message));
      else resolve();
    });
  });
}

let nativeRuns = 0;  // each run its own outputs, as the tests run side by side

// Flies a replay natively with a frame dump; resolves to frame -> RGBA.
async function nativeFlight(options, replay, switches, frames) {
  const dumps = path.join(options.work, `native-${++nativeRuns}-` + path.basename(replay, ".rpl"));
  fs.rmSync(dumps, { recursive: true, force: true });
  const args = ["--headless", ...switches, "--data", options.data, "--replay", replay, "--dump-frames", dumps];
  if (frames) args.push("--frames", String(frames));
  await runNative(options, args);
  return (frame) => {
    const name = path.join(dumps, "frame-" + String(frame).padStart(6, "0") + ".png");
    if (!fs.existsSync(name)) throw new Error("the native flight has no frame " + frame);
    return PNG.sync.read(fs.readFileSync(name)).data;
  };
}

// Flies a replay natively with --sound-out; resolves to its samples.
async function nativeSound(options, replay, switches, frames) {
  const file = path.join(options.work, `native-${++nativeRuns}-` + path.basename(replay, ".rpl") + ".wav");
  fs.rmSync(file, { force: true });
  await runNative(options, ["--headless", ...switches, "--data", options.data, "--replay", replay, "--frames",
                            String(frames), "--sound-out", file]);
  const bytes = fs.readFileSync(file);
  const samples = new Int16Array(Math.floor((bytes.length - 44) / 2));
  for (let i = 0; i < samples.length; ++i) samples[i] = bytes.readInt16LE(44 + 2 * i);
  return samples;
}

function differences(expected, actual) {
  let count = 0;
  let first = null;
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    const a = expected.subarray(4 * i, 4 * i + 4);
    const b = actual.subarray(4 * i, 4 * i + 4);
    if (a.every((value, k) => value === b[k])) continue;
    if (!first) first = { x: i % WIDTH, y: Math.floor(i / WIDTH), a: [...a], b: [...b] };
    ++count;
  }
  return { count, first };
}

function expectSamePicture(options, expected, actual, what) {
  const { count, first } = differences(expected, actual);
  if (!count) return;
  const file = path.join(options.work, what.replace(/\W+/g, "-") + ".png");
  const png = new PNG({ width: WIDTH, height: HEIGHT });
  png.data = Buffer.from(actual);
  fs.writeFileSync(file, PNG.sync.write(png));
  throw new Error(`${what}: ${count} pixels differ from the native frame, the first at (${first.x}, ${first.y}): ` +
                  `native ${first.a}, page ${first.b}; the page's picture is in ${file}`);
}

// A page in a browser of its own. Its visitor has been before (no start
// screen) unless `firstVisit`.
async function openPage(browser, base, query,
                        { viewport = { width: 1000, height: 860 }, touch = false, init, initArg, firstVisit = false } = {}) {
  const context = await browser.newContext({ viewport, hasTouch: touch, isMobile: touch, acceptDownloads: true });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  if (!firstVisit) await page.addInitScript(() => localStorage.setItem("rcsim.welcomed", "1"));
  if (init) await page.addInitScript(init, initArg);
  await page.goto(base + "index.html" + (query ? "?" + query : ""));
  const close = async () => {
    await context.close();
    if (problems.length) throw new Error("page errors: " + problems.join("; "));
  };
  return { page, close };
}

async function canvasPixels(page) {
  const bytes = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    return Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data);
  });
  return new Uint8Array(bytes);
}

// Waits for the flight to pause after the frame (run on to it first when
// `runTo`); fails if the flight ends before.
async function pausedAfter(page, frame, runTo = false) {
  if (runTo) await page.evaluate((f) => window.rcsim.runTo(f), frame);
  await page.waitForFunction((f) => window.rcsim.pausedAt === f || window.rcsim.ended, frame, { timeout: WAIT_MS });
  const state = await page.evaluate(() => window.rcsim);
  if (state.pausedAt !== frame) throw new Error(`the flight ended before frame ${frame}: ${state.output}`);
}

async function flightOver(page) {
  await page.waitForFunction(() => window.rcsim.ended, null, { timeout: WAIT_MS });
  return page.evaluate(() => window.rcsim);
}

// Flies the replay to the frame in the page and natively, and compares.
// The screenshot button then saves that same picture. The page runs the
// build it chooses (Chromium runs WebAssembly SIMD), or the one asked for.
async function replayMatchesNative(browser, base, options, { replay, switches, frame, screenshotButton, build }) {
  const native = await nativeFlight(options, path.join(options.fixtures, replay), switches, frame + 1);
  const sticks = switches.includes("-0") ? "&sticks=0" : "";
  const asked = build ? "&build=" + build : "";
  const { page, close } = await openPage(browser, base, `replay=replays/${replay}${sticks}${asked}&fps=0&pause=${frame}`);
  await pausedAfter(page, frame);
  const ran = await page.evaluate(() => window.RcsimBuild.name);
  if (ran !== (build || "simd")) throw new Error(`the page ran the ${ran} build`);
  expectSamePicture(options, native(frame), await canvasPixels(page), replay + " frame " + frame);
  if (screenshotButton) {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#screenshot")]);
    if (!/^rcsim-\d{4}\.png$/.test(download.suggestedFilename())) {
      throw new Error("the screenshot is saved as " + download.suggestedFilename());
    }
    const saved = PNG.sync.read(fs.readFileSync(await download.path()));
    if (saved.width !== WIDTH || saved.height !== HEIGHT) throw new Error(`the screenshot is ${saved.width}x${saved.height}`);
    expectSamePicture(options, native(frame), saved.data, "the screenshot button's picture");
  }
  await close();
}

// The throttle bar's height: rows from the bottom where screen column 316
// differs from the empty margin column 315 beside it.
async function throttleBar(page) {
  const pixels = await canvasPixels(page);
  const at = (x, y) => pixels.subarray(4 * (y * WIDTH + x), 4 * (y * WIDTH + x) + 4).join(",");
  let height = 0;
  while (height < 199 && at(316, 198 - height) !== at(315, 198 - height)) ++height;
  return height;
}

// The bar reaches the screen a frame or two after its cause: wait for it.
async function expectThrottleBar(page, height, when) {
  const deadline = Date.now() + WAIT_MS;
  let bar = await throttleBar(page);
  while (bar !== height && Date.now() < deadline) {
    await page.waitForTimeout(100);
    bar = await throttleBar(page);
  }
  if (bar !== height) throw new Error(`the throttle bar is ${bar} pixels tall ${when}, not ${height}`);
}

async function shownText(page, selector) {
  return (await page.locator(selector).allTextContents()).join(" ");
}

// No gamepad, no options: the first flight is flown from the keys at once
// (paused after frame 0, so no calibration screen came first), keeping their
// case. Esc ends it with the frame-rate report, which stays; Enter flies
// again, and the new flight is fresh: the same keys give the native frame,
// Space and the key card's buttons among them.
async function keyboardFirstAndFlyAgain(browser, base, options) {
  const replay = path.join(options.fixtures, "keys_after_fly_again.rpl");
  const native = await nativeFlight(options, replay, ["-0"], 61);
  const { page, close } = await openPage(browser, base, "fps=0&pause=0");
  await pausedAfter(page, 0);
  if (!/Flying with the keyboard/.test(await shownText(page, "#hint"))) {
    throw new Error("the page does not say that it flies from the keyboard");
  }
  if (!/take off: d 12 times/.test(await shownText(page, "#run-hints"))) {
    throw new Error("the simulator's own take-off hint is not beside the picture");
  }
  for (const key of ["D", "D", "d", "d", "d", "d", "ArrowUp", "Y", "+"]) await page.keyboard.press(key);
  await page.evaluate(() => window.rcsim.runTo(undefined));
  await expectThrottleBar(page, 20, "after D D d d d d");
  await page.waitForTimeout(1500);  // long enough for a frame-rate report (more than 20 ticks)
  await page.keyboard.press("Escape");
  const first = await flightOver(page);
  if (first.exitStatus !== 1 || first.failed) throw new Error("the first flight ended badly: " + first.output);
  if (!/Frames per second : \d+\.\d/.test(await shownText(page, "#messages"))) throw new Error("no frame-rate report");
  if (await page.$("#messages .error")) throw new Error("Esc shows an error: " + await shownText(page, "#messages .error"));
  if (!(await page.isVisible("#fly-again"))) throw new Error("no fly-again button after Esc");

  await page.keyboard.press("Enter");
  await page.waitForFunction(() => window.rcsim.flights === 2 && window.rcsim.pausedAt === 0, null, { timeout: WAIT_MS });
  if (await page.isVisible("#fly-again")) throw new Error("the fly-again button stays during the new flight");
  for (const key of [..."dddddddddddd", "ArrowLeft", "ArrowLeft", "Space", "ArrowLeft"]) await page.keyboard.press(key);
  await page.click('#keycard button.key[data-key="+"]');
  await pausedAfter(page, 60, true);
  expectSamePicture(options, native(60), await canvasPixels(page), "the second flight's frame 60");
  await close();
}

// The sound: no audio graph until the first key; from then on the samples
// of each frame handed to Web Audio are the native program's --sound-out
// samples of the same frame with the same keys. The flight is paced, as a
// pilot flies it: a frame the speakers have no room for is dropped, but
// nearly all get through. The sound button mutes.
async function soundStartsWithTheFirstKeyAsNative(browser, base, options) {
  const frames = 61;
  const { page, close } = await openPage(browser, base, "fps=30&pause=0&sticks=0");
  await pausedAfter(page, 0);
  if (await page.evaluate(() => window.rcsimSound.context !== null)) throw new Error("the sound started before a key");
  await page.evaluate(() => { window.rcsimSound.kept = []; });
  for (const key of ["d", "d", "d", "d", "d", "d", "ArrowLeft"]) await page.keyboard.press(key);
  await page.waitForFunction(() => window.rcsimSound.context && window.rcsimSound.context.state === "running", null,
                             { timeout: WAIT_MS });
  await pausedAfter(page, frames - 1, true);
  const heard = await page.evaluate(() => window.rcsimSound.kept.map(({ frame, samples }) => ({ frame, samples: Array.from(samples) })));
  await page.click("#sound-muted");
  const muted = await page.evaluate(() => [window.rcsimSound.muted, document.getElementById("sound-muted").ariaPressed]);
  await close();

  const replay = path.join(options.work, "sound_keys.rpl");
  fs.writeFileSync(replay, "# the keys typed while the flight waits after frame 0\n1 100 100 100 100 100 100 0 75\n");
  const native = await nativeSound(options, replay, ["-0"], frames);
  const perFrame = native.length / frames;
  if (!native.some((value) => Math.abs(value) > 1000)) throw new Error("the native flight is silent");
  for (const { frame, samples } of heard) {
    const expected = native.subarray(frame * perFrame, (frame + 1) * perFrame);
    const differs = samples.findIndex((value, i) => value !== expected[i]);
    if (samples.length !== perFrame || differs >= 0) {
      throw new Error(`frame ${frame}: sample ${differs} is ${samples[differs]} on the page, ${expected[differs]} natively`);
    }
  }
  if (heard.length < (frames - 1) * 0.9 || heard.some(({ frame }) => frame < 1)) {
    throw new Error(`the page handed on ${heard.length} frames after the key, of ${frames - 1}`);
  }
  if (muted.join() !== "true,true") throw new Error("the sound button does not mute: " + muted.join());
}

// Each failure shows as an error on the page in a visitor's words, with
// what to do: the developer's hint only on the developer's own machine,
// "Try again" where another download can help, and the page's own option
// named where an option is wrong (and nothing flown). A retry downloads
// afresh and flies.
async function errorsAreShown(browser, base, visitorBase, stallBase, options) {
  const webPage = { status: 200, contentType: "text/html", body: "<!doctype html><title>Sign in</title>" };
  const cases = [
    { what: "a blocked rcsim.wasm for a visitor", base: visitorBase, query: "sticks=0", block: "**/rcsim.wasm",
      expect: [/rcsim\.wasm: the request was blocked/], unexpected: /build\.sh/, retryFlies: true },
    { what: "a blocked rcsim.wasm on the developer's machine", query: "sticks=0", block: "**/rcsim.wasm",
      expect: [/rcsim\.wasm: the request was blocked/, /serve the folder over http: \.\/build\.sh web/] },
    { what: "a web page for rcsim.wasm", base: visitorBase, query: "sticks=0", answer: ["**/rcsim.wasm", webPage],
      expect: [/rcsim\.wasm: the server sent a web page instead of the simulator/], retryFlies: true },
    { what: "a server error for rcsim.data", base: visitorBase, query: "sticks=0",
      answer: ["**/rcsim.data", { status: 500, body: "" }], expect: [/rcsim\.data: the server answered with an error \(500/] },
    { what: "a stalled rcsim.data", base: stallBase, query: "sticks=0", stallMillis: 4000,
      expect: [/rcsim\.data: the download stopped: nothing arrived for 4 s/] },
    { what: "a missing model", query: "model=NOPE&sticks=0",
      expect: [/Cannot open file NOPE\.POL/, /bundled world has these models: .*HOVER/, /TRAINER/] },
    { what: "a missing replay", query: "replay=replays/none.rpl", expect: [/none\.rpl: is not on the server \(404/] },
    { what: "a page opened from disk", url: "file://" + path.resolve(options.page) + "/index.html",
      expect: [/opened from disk/, /serve the folder over http/] },
    { what: "a word for frames a second", query: "fps=fast", notFlown: true,
      expect: [/\?fps=fast: the page takes a whole number from 0 to 1000/], unexpected: /--fps/ },
    { what: "an option as a model", query: "model=--data=/proc", notFlown: true,
      expect: [/\?model=--data=\/proc: the page takes a model/] },
  ];
  for (const testCase of cases) {
    const context = await browser.newContext();
    const page = await context.newPage();
    if (testCase.stallMillis) await page.addInitScript((ms) => { window.rcsimStallMillis = ms; }, testCase.stallMillis);
    if (testCase.block) await page.route(testCase.block, (route) => route.abort("blockedbyclient"));
    if (testCase.answer) await page.route(testCase.answer[0], (route) => route.fulfill(testCase.answer[1]));
    await page.goto(testCase.url || (testCase.base || base) + "index.html?" + testCase.query);
    await page.waitForSelector("#messages .error", { timeout: WAIT_MS });
    const text = await shownText(page, "#messages .error");
    const style = await page.$eval("#messages .error", (element) => getComputedStyle(element).backgroundColor);
    const state = await page.evaluate(() => ({ flights: window.rcsim.flights, bar: !document.getElementById("progress").hidden }));
    const problem = (what) => new Error(`${testCase.what}: ${what}`);
    for (const pattern of testCase.expect) {
      if (!pattern.test(text)) throw problem(`the error says "${text}", not ${pattern}`);
    }
    if (testCase.unexpected && testCase.unexpected.test(text)) throw problem(`the error says "${text}"`);
    if (style === "rgba(0, 0, 0, 0)") throw problem("the error looks like any other text");
    if (testCase.notFlown && state.flights !== 0) throw problem("the flight started all the same");
    if (state.bar) throw problem("the progress bar shows beside the error");
    if (testCase.retryFlies) {
      await page.unrouteAll();
      await page.click("#messages .error button.retry");
      await page.waitForFunction(() => window.rcsim.framesShown > 0, null, { timeout: WAIT_MS });
    }
    await context.close();
  }
}

// While the world downloads, the page counts its bytes; then it flies.
async function loadingShowsProgress(browser, slowBase) {
  const { page, close } = await openPage(browser, slowBase, "sticks=0&fps=0&pause=0");
  // The bar and its words, read at the same moment while the world's second half waits.
  const midway = await page.waitForFunction(() => {
    const bar = document.getElementById("progress");
    const loading = document.getElementById("loading");
    return !bar.hidden && bar.value > 0 && bar.value < bar.max && loading && loading.textContent;
  }, null, { timeout: WAIT_MS });
  const text = await midway.jsonValue();
  if (!/Loading the world\.\.\. \d+ of \d+ kB/.test(text)) throw new Error("the progress reads: " + text);
  await pausedAfter(page, 0);
  if (await page.isVisible("#progress")) throw new Error("the progress bar stays after loading");
  await close();
}

// ?replay=demo plays the demo packed with the world, to its Esc, labelled as
// the demo; its end leads to a flight of one's own.
async function packedDemoPlays(browser, base, options) {
  const native = await nativeFlight(options, path.join(options.data, "demo.rpl"), [], 0);
  const { page, close } = await openPage(browser, base, "replay=demo&fps=0&pause=300");
  await pausedAfter(page, 300);
  if (!/The demo/.test(await shownText(page, "#hint")) || !(await page.isVisible("#fly-yourself"))) {
    throw new Error("the demo plays unlabelled: " + await shownText(page, "#hint"));
  }
  expectSamePicture(options, native(300), await canvasPixels(page), "the demo's frame 300");
  await pausedAfter(page, 700, true);
  expectSamePicture(options, native(700), await canvasPixels(page), "the demo's frame 700");
  await page.evaluate(() => window.rcsim.runTo(undefined));
  const state = await flightOver(page);
  if (state.failed) throw new Error("the demo failed: " + state.output);
  expectSamePicture(options, native(949), await canvasPixels(page), "the demo's last frame");
  const end = await shownText(page, "#overlay");
  if (!/Fly it yourself/.test(end)) throw new Error("the demo ends without Fly it yourself: " + end);
  await page.click("#overlay button");
  await page.waitForFunction(() => !location.search.includes("replay") && window.rcsim.framesShown > 0, null,
                             { timeout: WAIT_MS });
  await close();
}

// A gamepad put in front of the page in place of the Gamepad API, of the
// layout given, connected from the start or not: window.testPad says what
// it holds.
function testGamepad({ mapping, connected }) {
  window.testPad = { connected, axes: [0, 0, 0, 0], pressed: [] };
  navigator.getGamepads = () => (window.testPad.connected ? [{
    id: "test pad", index: 0, connected: true, mapping, timestamp: performance.now(),
    axes: window.testPad.axes.slice(),
    buttons: Array.from({ length: 17 }, (_, i) => {
      const pressed = window.testPad.pressed.includes(i);
      return { pressed, touched: pressed, value: pressed ? 1 : 0 };
    }),
  }] : []);
}

// A gamepad of another layout goes through the calibration screens, where
// any of its buttons answers, a press for each screen: the one that ends the
// first does not end the second while held, and the same button again does
// (the flight's frame 0 follows).
async function anyButtonCalibrates(browser, base) {
  const { page, close } = await openPage(browser, base, "fps=0&sticks=3&pause=0",
                                         { init: testGamepad, initArg: { mapping: "", connected: true } });
  const hold = async (axes, pressed = []) => {
    await page.evaluate(([a, p]) => Object.assign(window.testPad, { axes: a, pressed: p }), [axes, pressed]);
    await page.waitForTimeout(250);
  };
  const flying = () => page.evaluate(() => window.rcsim.pausedAt === 0);
  await page.waitForFunction(() => window.rcsim.framesShown > 0, null, { timeout: WAIT_MS });
  for (const axes of [[-1, -1, -1, -1], [1, 1, 1, 1], [0, 0, 0, 0]]) await hold(axes);
  await hold([0, 0, 0, 0], [7]);
  await hold([0, 0, 0, 0], [7]);
  if (await flying()) throw new Error("a held button ended both calibration screens");
  for (const axes of [[-1, -1, -1, -1], [1, 1, 1, 1], [0, 0, 0, 0]]) await hold(axes);
  await hold([0, 0, 0, 0], [7]);
  await pausedAfter(page, 0);
  await close();
}

// A gamepad of the usual layout, put in front of the page in place of the
// Gamepad API, connected while the page flies from the keys: the page offers
// it, taken by the button or by another press on the pad. Its travel is
// known, so no calibration screen is drawn: the new flight's first picture
// is its frame 0. Its left stick is then the throttle: centred is 100,
// halfway forward 150.
async function gamepadJoinsAndFlies(browser, base) {
  const ways = [
    ["the button", (page) => page.click("#fly-with-gamepad")],
    ["a press on the pad", async (page) => {
      await page.evaluate(() => { window.testPad.pressed = []; });
      await page.waitForTimeout(100);
      await page.evaluate(() => { window.testPad.pressed = [3]; });
    }],
  ];
  for (const [way, take] of ways) {
    const { page, close } = await openPage(browser, base, "fps=0&pause=0", { init: testGamepad,
                                                                            initArg: { mapping: "standard", connected: false } });
    await pausedAfter(page, 0);
    await page.evaluate(() => {
      Object.assign(window.testPad, { connected: true, pressed: [0] });
      window.dispatchEvent(Object.assign(new Event("gamepadconnected"), { gamepad: navigator.getGamepads()[0] }));
    });
    if (!(await page.isVisible("#fly-with-gamepad"))) throw new Error("the gamepad is not offered");
    await take(page);
    await page.waitForFunction(() => window.rcsim.flights === 2 && window.rcsim.pausedAt === 0, null,
                               { timeout: WAIT_MS });
    const shown = await page.evaluate(() => window.rcsim.framesShown);
    if (shown !== 1) throw new Error(`${way}: ${shown} pictures before frame 0 was flown`);
    await page.evaluate(() => { window.testPad.pressed = []; window.rcsim.runTo(undefined); });
    await expectThrottleBar(page, 100, `${way}: with the throttle stick centred`);
    await page.evaluate(() => { window.testPad.axes = [0, -0.5, 0, 0]; });
    await expectThrottleBar(page, 150, `${way}: with the throttle stick halfway forward`);
    await close();
  }
}

// Thumbs on a touch screen: the calibration screens are fed the sweep (the
// flight pauses after frame 0 without waiting on them); the left stick
// pushed fully forward and let go keeps its throttle, the right stick held
// hard right gives full aileron. The picture equals the native flight of the
// same readings.
async function thumbSticksFly(browser, base, options) {
  const native = await nativeFlight(options, path.join(options.fixtures, "thumb_sticks.rpl"), [], 31);
  const { page, close } = await openPage(browser, base, "fps=0&pause=0",
                                         { viewport: { width: 390, height: 844 }, touch: true });
  await pausedAfter(page, 0);
  const centre = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2, reach: box.width };
  };
  const left = await centre("#left-stick");
  const right = await centre("#right-stick");
  const touch = await page.context().newCDPSession(page);
  const send = (type, points) => touch.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await send("touchStart", [{ x: left.x, y: left.y, id: 1 }]);
  await send("touchMove", [{ x: left.x, y: left.y - left.reach, id: 1 }]);
  await send("touchEnd", []);
  await send("touchStart", [{ x: right.x, y: right.y, id: 2 }]);
  await send("touchMove", [{ x: right.x + right.reach, y: right.y, id: 2 }]);
  await pausedAfter(page, 30, true);
  expectSamePicture(options, native(30), await canvasPixels(page), "the thumb sticks' frame 30");
  await send("touchEnd", []);
  await close();
}

// The whole picture and the key card (or, in a landscape phone's layout,
// the thumb sticks) inside the window and clear of each other; on a
// desktop the key card shows whole, on a phone it may scroll. The settings
// panel opens inside the window, scrolling within itself if it must.
async function layoutsKeepEverythingOnScreen(browser, base, options) {
  const layouts = [
    { name: "800x600", viewport: { width: 800, height: 600 }, touch: false, parts: ["#screen", "#keycard"],
      wholeCard: true },
    { name: "1000x800", viewport: { width: 1000, height: 800 }, touch: false, parts: ["#screen", "#keycard"],
      wholeCard: true },
    { name: "1920x1080", viewport: { width: 1920, height: 1080 }, touch: false, parts: ["#screen", "#keycard"],
      wholeCard: true },
    { name: "390x844", viewport: { width: 390, height: 844 }, touch: true,
      parts: ["#screen", "#keycard", "#left-stick", "#right-stick"] },
    { name: "844x390", viewport: { width: 844, height: 390 }, touch: true,
      parts: ["#screen", "#left-stick", "#right-stick", "#buttons"] },
  ];
  for (const layout of layouts) {
    const { page, close } = await openPage(browser, base, "fps=0&pause=5", layout);
    await pausedAfter(page, 5);
    if (options.screenshots) await page.screenshot({ path: path.join(options.screenshots, layout.name + ".png") });
    const boxes = [];
    for (const selector of layout.parts) {
      const box = await page.locator(selector).boundingBox();
      if (!box || box.width < 20 || box.height < 20) throw new Error(`${layout.name}: ${selector} is not shown`);
      const inside = box.x >= 0 && box.y >= 0 && box.x + box.width <= layout.viewport.width + 0.5 &&
                     box.y + box.height <= layout.viewport.height + 0.5;
      if (!inside) throw new Error(`${layout.name}: ${selector} reaches out of the window: ${JSON.stringify(box)}`);
      for (const [other, seen] of boxes) {
        const apart = box.x >= seen.x + seen.width || seen.x >= box.x + box.width ||
                      box.y >= seen.y + seen.height || seen.y >= box.y + box.height;
        if (!apart) throw new Error(`${layout.name}: ${selector} covers ${other}`);
      }
      boxes.push([selector, box]);
    }
    const cardCut = await page.$eval("#keycard", (card) => card.scrollHeight > card.clientHeight + 1);
    if (layout.wholeCard && cardCut) throw new Error(`${layout.name}: the key card is cut off`);
    await page.click("#settings-shown");
    const panel = await page.locator("#settings").boundingBox();
    const inside = panel && panel.x >= 0 && panel.y >= 0 && panel.x + panel.width <= layout.viewport.width + 0.5 &&
                   panel.y + panel.height <= layout.viewport.height + 0.5;
    if (!inside) throw new Error(`${layout.name}: the settings panel reaches out of the window: ${JSON.stringify(panel)}`);
    await page.locator("#settings-closed").click();  // scrolled to within the panel where it must be
    if (await page.isVisible("#settings")) throw new Error(`${layout.name}: the settings panel does not close`);
    await close();
  }
}

// A first visit shows the start screen over the picture, for the input the
// page sees, and the flight waits under it; a key (or a tap) starts the
// flight and is not flown; the next visit flies at once.
async function startScreenAtFirstVisit(browser, base) {
  const cases = [
    { what: "keys", layout: {}, teaches: /press d 12 times/, start: (page) => page.keyboard.press("d") },
    { what: "touch", layout: { viewport: { width: 390, height: 844 }, touch: true }, teaches: /left thumb stick up/,
      start: (page) => page.tap("#overlay") },
  ];
  for (const testCase of cases) {
    const { page, close } = await openPage(browser, base, "fps=0", { ...testCase.layout, firstVisit: true });
    await page.waitForFunction(() => window.rcsim.framesShown > 0, null, { timeout: WAIT_MS });
    const text = await shownText(page, "#overlay");
    if (!(await page.isVisible("#overlay")) || !testCase.teaches.test(text) || !/tap to start/.test(text)) {
      throw new Error(`${testCase.what}: the start screen says "${text}"`);
    }
    const waiting = await page.evaluate(() => window.rcsim.framesShown);
    await page.waitForTimeout(300);
    if (await page.evaluate(() => window.rcsim.framesShown) !== waiting) {
      throw new Error(`${testCase.what}: the flight runs under the start screen`);
    }
    await testCase.start(page);
    await page.waitForFunction((n) => window.rcsim.framesShown > n + 5, waiting, { timeout: WAIT_MS });
    if (await page.isVisible("#overlay")) throw new Error(`${testCase.what}: the start screen stays`);
    if (testCase.what === "keys" && await throttleBar(page) !== 0) throw new Error("the key that started was flown");
    await page.reload();
    await page.waitForFunction(() => window.rcsim.framesShown > 3, null, { timeout: WAIT_MS });
    if (await page.isVisible("#overlay")) throw new Error(`${testCase.what}: the start screen shows on the next visit`);
    await close();
  }
}

// Paused by P, by the window losing the focus and by the tab hidden: no
// frame flies while paused, and the flight goes on to the very frame the
// native program flies without a pause.
async function pausesLeaveTheFlightAsNative(browser, base, options) {
  const frame = 600;
  const native = await nativeFlight(options, path.join(options.fixtures, "keyboard_flight.rpl"), ["-0"], frame + 1);
  // Paced, so that the three pauses come long before the flight reaches the
  // frame compared: unpaced, a quick machine flies all of it before the second.
  const { page, close } = await openPage(browser, base, `replay=replays/keyboard_flight.rpl&sticks=0&fps=60&pause=${frame}`);
  const pauses = [
    { why: "key", pause: () => page.keyboard.press("p"), resume: () => page.keyboard.press("P") },
    { why: "blur", says: /lost the focus/, pause: () => page.evaluate(() => window.dispatchEvent(new Event("blur"))),
      resume: () => page.click("#overlay") },
    { why: "hidden", says: /tab was hidden/,
      pause: () => page.evaluate(() => {
        Object.defineProperty(document, "hidden", { value: true, configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
        delete document.hidden;
      }),
      resume: () => page.click("#paused") },
  ];
  let shown = 0;
  for (const { why, says, pause, resume } of pauses) {
    // Polled on a timer: a page that is not in front gets its animation frames late.
    await page.waitForFunction((n) => window.rcsim.framesShown > n + 10, shown, { timeout: WAIT_MS, polling: 20 });
    await pause();
    const held = await page.evaluate(() => [window.rcsim.paused, window.rcsim.framesShown, window.rcsim.pausedAt]);
    await page.waitForTimeout(300);
    const after = await page.evaluate(() => window.rcsim.framesShown);
    if (held[0] !== why || held[2] !== null || after !== held[1]) {
      throw new Error(`paused by ${why}: ${JSON.stringify(held)}, then ${after} frames shown`);
    }
    if (says && !says.test(await shownText(page, "#overlay"))) throw new Error(`paused by ${why}: the page does not say why`);
    await resume();
    shown = after;
  }
  await pausedAfter(page, frame);
  expectSamePicture(options, native(frame), await canvasPixels(page), `frame ${frame} after three pauses`);
  await close();
}

// Space and Enter on a focused button do what the button does, while a
// flight runs and after it has ended; neither reaches the simulator.
async function focusedButtonsTakeTheirKeys(browser, base) {
  const { page, close } = await openPage(browser, base, "fps=0&sticks=0");
  await page.waitForFunction(() => window.rcsim.framesShown > 0, null, { timeout: WAIT_MS });
  const read = (expression) => page.evaluate(expression);
  const buttons = [
    { id: "keys-shown", state: () => read(() => document.body.classList.contains("keycard-hidden")) },
    { id: "sound-muted", state: () => read(() => window.rcsimSound.muted) },
    { id: "paused", flying: true, state: () => read(() => window.rcsim.paused) },
    { id: "how-to-fly", flying: true, state: () => read(() => document.getElementById("overlay").hidden),
      after: () => page.keyboard.press("Escape") },
    { id: "settings-shown", state: () => read(() => document.getElementById("settings").hidden),
      after: () => page.keyboard.press("Escape") },
  ];
  const pressEach = async (when) => {
    for (const button of buttons.filter((b) => when === "flying" || !b.flying)) {
      for (const key of ["Enter", " "]) {
        await page.focus("#" + button.id);
        const before = await button.state();
        await page.keyboard.press(key);
        const after = await button.state();
        if (after === before) throw new Error(`${when}: ${JSON.stringify(key)} on #${button.id} does nothing`);
        if (button.after && !after) await button.after();
        else if (button.after) await page.focus("#" + button.id).then(() => page.keyboard.press(key));
        else await page.keyboard.press(key);  // back as it was
        await page.waitForTimeout(50);
      }
    }
  };
  await pressEach("flying");
  if (await page.evaluate(() => window.rcsim.ended)) throw new Error("a key on a button reached the simulator");
  await page.focus("#screen");
  await page.keyboard.press("Escape");
  await flightOver(page);
  await pressEach("after the flight");
  if (await page.evaluate(() => window.rcsim.flights) !== 1) throw new Error("a key on a button flew again");
  const [download] = await Promise.all([page.waitForEvent("download"),
    page.focus("#screenshot").then(() => page.keyboard.press("Enter"))]);
  if (!/^rcsim-\d{4}\.png$/.test(download.suggestedFilename())) throw new Error("Enter on Screenshot saves nothing");
  await page.focus("#fly-again");
  await page.keyboard.press(" ");
  await page.waitForFunction(() => window.rcsim.flights === 2, null, { timeout: WAIT_MS });
  await close();
}

// On a touch screen every stick setting the panel offers flies from the
// thumb sticks: the left stick pushed up opens the throttle. No
// calibration screen is drawn: the first picture is the flight's frame 0.
async function everyTouchStickSettingFlies(browser, base) {
  const { page, close } = await openPage(browser, base, "fps=0&pause=0",
                                         { viewport: { width: 390, height: 844 }, touch: true });
  await pausedAfter(page, 0);
  const choices = await page.$$eval("#setting-sticks option", (list) => list.map((option) => option.value));
  for (const value of [...choices, "0", "1"]) {
    await page.evaluate((v) => localStorage.setItem("rcsim.settings", JSON.stringify({ sticks: v })), value);
    await page.reload();
    await pausedAfter(page, 0);
    const shown = await page.evaluate(() => window.rcsim.framesShown);
    if (shown !== 1) throw new Error(`sticks "${value}": ${shown} pictures before frame 0 was flown`);
    const rest = await throttleBar(page);
    const box = await page.locator("#left-stick").boundingBox();
    const touch = await page.context().newCDPSession(page);
    const send = (type, points) => touch.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    await send("touchStart", [{ x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 }]);
    await send("touchMove", [{ x: box.x + box.width / 2, y: box.y, id: 1 }]);
    await send("touchEnd", []);
    await pausedAfter(page, 10, true);
    const open = await throttleBar(page);
    if (!(open > rest)) throw new Error(`sticks "${value}": the throttle stays at ${rest} with the left stick up`);
  }
  await close();
}

// A value is kept when it is whole and left, never a prefix of it: typing
// 5000 frames a second keeps nothing (not 5, 50 or 500) and says why;
// 60 is kept.
async function onlyValidSettingsAreKept(browser, base) {
  const { page, close } = await openPage(browser, base, "pause=0");
  await pausedAfter(page, 0);
  const kept = () => page.evaluate(() => JSON.parse(localStorage.getItem("rcsim.settings") || "{}"));
  await page.click("#settings-shown");
  for (const [field, typed] of [["fps", "5000"], ["volume", "150"]]) {
    await page.focus("#setting-" + field);
    for (const character of typed) {
      await page.keyboard.type(character);
      if (field in await kept()) throw new Error(`typing ${typed}: ${JSON.stringify(await kept())} kept`);
    }
    await page.keyboard.press("Tab");
    if (field in await kept()) throw new Error(`${typed} left: ${JSON.stringify(await kept())} kept`);
    if (!/not kept/.test(await shownText(page, `#setting-${field}-note`))) throw new Error(`${typed}: the note says nothing`);
  }
  await page.fill("#setting-fps", "60");
  await page.keyboard.press("Tab");
  if ((await kept()).fps !== "60") throw new Error("60 frames a second is not kept: " + JSON.stringify(await kept()));
  await close();
}

// After one visit the page flies without a connection: its service worker
// keeps the bundle.
async function offlineAfterOneVisit(browser, base) {
  const { page, close } = await openPage(browser, base, "fps=0&pause=0");
  await pausedAfter(page, 0);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: WAIT_MS });
  await page.context().setOffline(true);
  await page.reload();
  await pausedAfter(page, 0);
  await close();
}

// Sharp pixels: each of the picture's pixels is a whole number of screen
// pixels across and down (the nearest to 1.2 times taller than wide). The
// figures beside the picture are the native telemetry's of the same frame.
async function sharpPixelsAndFigures(browser, base, options) {
  const frame = 100;
  const replay = path.join(options.fixtures, "keyboard_flight.rpl");
  const telemetry = path.join(options.work, `native-${++nativeRuns}-figures.csv`);
  await runNative(options, ["--headless", "-0", "--data", options.data, "--replay", replay, "--frames",
                            String(frame + 1), "--telemetry", telemetry]);
  const [header, ...rows] = fs.readFileSync(telemetry, "utf8").trim().split("\n");
  const row = Object.fromEntries(header.split(",").map((name, i) => [name, Number(rows[frame].split(",")[i])]));
  const { page, close } = await openPage(browser, base,
    `replay=replays/keyboard_flight.rpl&sticks=0&fps=0&pause=${frame}&sharp=1&figures=1`,
    { viewport: { width: 1000, height: 800 } });
  await pausedAfter(page, frame);
  const size = await page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    return [box.width * devicePixelRatio, box.height * devicePixelRatio];
  });
  const across = size[0] / WIDTH;
  if (!Number.isInteger(across) || size[1] !== HEIGHT * Math.round(across * 1.2)) {
    throw new Error(`sharp pixels: the picture is ${size.join("x")} screen pixels`);
  }
  const shown = await page.$$eval("#figures dd", (list) => list.map((figure) => figure.textContent));
  const expected = [String(Math.round(row.positionY)), row.speed.toFixed(1), Math.round(row.throttle / 2) + " %",
                    String(Math.round(row.groundDistance))];
  if (shown.join() !== expected.join()) throw new Error(`the figures read ${shown.join()}, natively ${expected.join()}`);
  await close();
}

// The settings panel keeps sticks, frames a second, volume and mute in the browser: a
// change survives a reload and reaches the next flight's command line; the
// address's option still wins, and the panel says so. Sticks 1 and 2 wait on
// their calibration screens, which is as far as these flights need to go.
async function settingsSurviveAReload(browser, base, options) {
  const commandLine = async (page) => {
    await page.waitForFunction(() => window.rcsim.flights === 1, null, { timeout: WAIT_MS });
    return (await page.evaluate(() => window.rcsim.commandLine)).join(" ");
  };
  const { page, close } = await openPage(browser, base, "pause=0");
  await pausedAfter(page, 0);
  await page.click("#settings-shown");
  await page.selectOption("#setting-sticks", "1");
  await page.fill("#setting-fps", "20");
  await page.fill("#setting-volume", "40");
  await page.check("#setting-muted");
  await page.reload();
  const kept = await commandLine(page);
  if (!/--fps 20/.test(kept) || !/(^| )-1( |$)/.test(kept) || !/--volume 40/.test(kept)) {
    throw new Error("the kept settings fly as: " + kept);
  }
  const shown = await page.evaluate(() => [document.getElementById("setting-sticks").value,
    document.getElementById("setting-fps").value, document.getElementById("setting-volume").value,
    document.getElementById("setting-muted").checked, window.rcsimSound.muted]);
  if (shown.join() !== "1,20,40,true,true") throw new Error("after a reload the panel shows " + shown.join());

  // What the browser keeps is checked again: values the simulator would refuse are left out.
  await page.evaluate(() => localStorage.setItem("rcsim.settings", JSON.stringify({ fps: "2000", sticks: "9" })));
  await page.reload();
  const refused = await commandLine(page);
  if (/--fps|-9/.test(refused)) throw new Error("kept values out of range fly as: " + refused);

  await page.goto(base + "index.html?pause=0&fps=0&sticks=2");
  const given = await commandLine(page);
  if (!/--fps 0/.test(given) || !/(^| )-2( |$)/.test(given) || /(^| )-1( |$)/.test(given)) {
    throw new Error("the address loses to the kept settings: " + given);
  }
  if (!/\?fps=0 in the address wins/.test(await shownText(page, "#settings"))) {
    throw new Error("the panel does not say that the address wins");
  }
  await close();
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.mkdirSync(options.work, { recursive: true });
  if (options.screenshots) fs.mkdirSync(options.screenshots, { recursive: true });
  const server = await serve(path.resolve(options.page), path.resolve(options.fixtures));
  const host = "http://127.0.0.1:" + server.address().port;
  const base = host + SUB_PATH;
  const browser = await chromium.launch({
    executablePath: findOnPath("chromium"),
    args: ["--headless", "--disable-gpu", `--host-resolver-rules=MAP ${VISITOR_HOST} 127.0.0.1`, "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--allow-file-access-from-files"],
  });
  const tests = [
    ["keyboard flight matches the native frame; the screenshot button saves it", () => replayMatchesNative(browser,
      base, options, { replay: "keyboard_flight.rpl", switches: ["-0"], frame: 100, screenshotButton: true })],
    ["stick flight through the calibration screens matches the native frame", () => replayMatchesNative(browser,
      base, options, { replay: "stick_flight.rpl", switches: [], frame: 50 })],
    ["the plain build, for browsers without SIMD, matches the native frame", () => replayMatchesNative(browser,
      base, options, { replay: "stick_flight.rpl", switches: [], frame: 50, build: "plain" })],
    ["no gamepad: keys at once; Esc, report, Enter flies again afresh", () => keyboardFirstAndFlyAgain(browser, base,
      options)],
    ["errors show on the page with what to do", () => errorsAreShown(browser, base,
      host.replace("127.0.0.1", VISITOR_HOST) + SUB_PATH, host + STALL_PATH, options)],
    ["the sound starts with the first key and hands Web Audio the native samples", () =>
      soundStartsWithTheFirstKeyAsNative(browser, base, options)],
    ["loading shows the world's download progress", () => loadingShowsProgress(browser, host + SLOW_PATH)],
    ["?replay=demo plays the packed demo to its end", () => packedDemoPlays(browser, base, options)],
    ["a gamepad joins with one press, unseen calibration, and flies the throttle", () => gamepadJoinsAndFlies(
      browser, base)],
    ["a gamepad of another layout: any button on each calibration screen", () => anyButtonCalibrates(browser, base)],
    ["thumb sticks fly as their port readings do natively", () => thumbSticksFly(browser, base, options)],
    ["a setting changed in the panel survives a reload; the address still wins", () => settingsSurviveAReload(
      browser, base, options)],
    ["picture and key card stay on screen at phone and desktop sizes", () => layoutsKeepEverythingOnScreen(browser,
      base, options)],
    ["the start screen teaches keys and touch at the first visit", () => startScreenAtFirstVisit(browser, base)],
    ["pauses by P, blur and a hidden tab leave the native frame", () => pausesLeaveTheFlightAsNative(browser, base,
      options)],
    ["Space and Enter on a focused button do what it does", () => focusedButtonsTakeTheirKeys(browser, base)],
    ["every stick setting on a touch screen flies from the thumbs", () => everyTouchStickSettingFlies(browser, base)],
    ["a typed 5000 frames a second is never kept", () => onlyValidSettingsAreKept(browser, base)],
    ["after one visit the page flies offline", () => offlineAfterOneVisit(browser, base)],
    ["sharp pixels by whole numbers; the figures are the native telemetry's", () => sharpPixelsAndFigures(browser,
      base, options)],
  ];
  const chosen = options.only ? tests.filter(([name]) => new RegExp(options.only).test(name)) : tests;
  // The flights wait on the browser's display frames, not on the processor:
  // they run side by side.
  const results = await Promise.allSettled(chosen.map(([, run]) => run()));
  let failed = 0;
  results.forEach((result, i) => {
    if (result.status === "fulfilled") {
      console.log("ok     " + chosen[i][0]);
    } else {
      ++failed;
      console.log("FAILED " + chosen[i][0] + ": " + result.reason.message);
    }
  });
  await browser.close();
  server.close();
  console.log(`${chosen.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.log("FAILED: " + error.message);
  process.exit(1);
});
