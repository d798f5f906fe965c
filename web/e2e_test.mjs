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

import { execFileSync } from "node:child_process";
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
const SLOW_PATH = "/slow/rcsim/";   // the page again, its world sent in two halves with a pause between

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

// The page's folder under SUB_PATH (and SLOW_PATH), the replays under
// SUB_PATH/replays/; nothing at all elsewhere, so that a page asking for /
// would fail.
function serve(pageDir, replayDir) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const base = [SUB_PATH, SLOW_PATH].find((prefix) => url.pathname.startsWith(prefix));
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
    if (base === SLOW_PATH && file.endsWith(".data")) {
      const bytes = fs.readFileSync(file);
      response.write(bytes.subarray(0, bytes.length >> 1));
      setTimeout(() => response.end(bytes.subarray(bytes.length >> 1)), 1000);
      return;
    }
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Flies a replay natively with a frame dump; returns frame -> RGBA.
function nativeFlight(options, replay, switches, frames) {
  const dumps = path.join(options.work, "native-" + path.basename(replay, ".rpl"));
  fs.rmSync(dumps, { recursive: true, force: true });
  const args = ["--headless", ...switches, "--data", options.data, "--replay", replay, "--dump-frames", dumps];
  if (frames) args.push("--frames", String(frames));
  try {
    execFileSync(options.native, args, { stdio: "pipe", timeout: WAIT_MS });
  } catch (error) {
    if (error.status !== 1) throw new Error(options.native + " " + args.join(" ") + ": " + error.message);
  }  // every run ends with status 1
  return (frame) => {
    const name = path.join(dumps, "frame-" + String(frame).padStart(6, "0") + ".png");
    if (!fs.existsSync(name)) throw new Error("the native flight has no frame " + frame);
    return PNG.sync.read(fs.readFileSync(name)).data;
  };
}

// Flies a replay natively with --sound-out; returns its samples.
function nativeSound(options, replay, switches, frames) {
  const file = path.join(options.work, "native-" + path.basename(replay, ".rpl") + ".wav");
  fs.rmSync(file, { force: true });
  const args = ["--headless", ...switches, "--data", options.data, "--replay", replay, "--frames", String(frames),
                "--sound-out", file];
  try {
    execFileSync(options.native, args, { stdio: "pipe", timeout: WAIT_MS });
  } catch (error) {
    if (error.status !== 1) throw new Error(options.native + " " + args.join(" ") + ": " + error.message);
  }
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

async function openPage(browser, base, query, { viewport = { width: 1000, height: 860 }, touch = false, init } = {}) {
  const context = await browser.newContext({ viewport, hasTouch: touch, isMobile: touch, acceptDownloads: true });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  if (init) await page.addInitScript(init);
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
  const native = nativeFlight(options, path.join(options.fixtures, replay), switches, frame + 1);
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
  const native = nativeFlight(options, replay, ["-0"], 61);
  const { page, close } = await openPage(browser, base, "fps=0&pause=0");
  await pausedAfter(page, 0);
  if (!/No gamepad seen: flying with the keyboard/.test(await shownText(page, "#messages"))) {
    throw new Error("the page does not say that it flies from the keyboard");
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
  const native = nativeSound(options, replay, ["-0"], frames);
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

// Each failure shows as an error on the page, with what to do.
async function errorsAreShown(browser, base, options) {
  const cases = [
    { what: "a blocked rcsim.wasm", query: "sticks=0",
      init: null, block: "**/rcsim.wasm", expect: [/rcsim\.wasm/, /serve the folder over http: \.\/build\.sh web/] },
    { what: "a missing model", query: "model=NOPE&sticks=0",
      expect: [/Cannot open file NOPE\.POL/, /bundled world has these models: .*HOVER/, /TRAINER/] },
    { what: "a missing replay", query: "replay=replays/none.rpl", expect: [/none\.rpl: 404/] },
    { what: "a page opened from disk", url: "file://" + path.resolve(options.page) + "/index.html",
      expect: [/opened from disk/, /serve the folder over http/] },
  ];
  for (const testCase of cases) {
    const context = await browser.newContext();
    const page = await context.newPage();
    if (testCase.block) await page.route(testCase.block, (route) => route.abort());
    await page.goto(testCase.url || base + "index.html?" + testCase.query);
    await page.waitForSelector("#messages .error", { timeout: WAIT_MS });
    const text = await shownText(page, "#messages .error");
    const style = await page.$eval("#messages .error", (element) => getComputedStyle(element).backgroundColor);
    await context.close();
    for (const pattern of testCase.expect) {
      if (!pattern.test(text)) throw new Error(`${testCase.what}: the error says "${text}", not ${pattern}`);
    }
    if (style === "rgba(0, 0, 0, 0)") throw new Error(`${testCase.what}: the error looks like any other text`);
  }
}

// While the world downloads, the page counts its bytes; then it flies.
async function loadingShowsProgress(browser, slowBase) {
  const { page, close } = await openPage(browser, slowBase, "sticks=0&fps=0&pause=0");
  await page.waitForFunction(() => {
    const bar = document.getElementById("progress");
    return !bar.hidden && bar.value > 0 && bar.value < bar.max;
  }, null, { timeout: WAIT_MS });
  const text = await shownText(page, "#loading");
  if (!/Loading the world\.\.\. \d+ of \d+ kB/.test(text)) throw new Error("the progress reads: " + text);
  await pausedAfter(page, 0);
  if (await page.isVisible("#progress")) throw new Error("the progress bar stays after loading");
  await close();
}

// ?replay=demo plays the demo packed with the world, to its Esc.
async function packedDemoPlays(browser, base, options) {
  const native = nativeFlight(options, path.join(options.data, "demo.rpl"), [], 0);
  const { page, close } = await openPage(browser, base, "replay=demo&fps=0&pause=300");
  await pausedAfter(page, 300);
  expectSamePicture(options, native(300), await canvasPixels(page), "the demo's frame 300");
  await pausedAfter(page, 700, true);
  expectSamePicture(options, native(700), await canvasPixels(page), "the demo's frame 700");
  await page.evaluate(() => window.rcsim.runTo(undefined));
  const state = await flightOver(page);
  if (state.failed) throw new Error("the demo failed: " + state.output);
  expectSamePicture(options, native(949), await canvasPixels(page), "the demo's last frame");
  await close();
}

// A gamepad of the usual layout, put in front of the page in place of the
// Gamepad API, connected while the page flies from the keys: the page offers
// to start again with it. It is calibrated on the two screens: every axis
// over its whole travel, centred, then A (stick 1) and B (stick 2). Its left
// stick is then the throttle: centred is 100, halfway forward 150.
async function gamepadJoinsAndFlies(browser, base, options) {
  const { page, close } = await openPage(browser, base, "fps=0", {
    init: () => {
      window.testPad = { connected: false, axes: [0, 0, 0, 0], pressed: [] };
      navigator.getGamepads = () => (window.testPad.connected ? [{
        id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
        axes: window.testPad.axes.slice(),
        buttons: Array.from({ length: 17 }, (_, i) => {
          const pressed = window.testPad.pressed.includes(i);
          return { pressed, touched: pressed, value: pressed ? 1 : 0 };
        }),
      }] : []);
    },
  });
  await page.waitForFunction(() => window.rcsim.flights === 1 && document.querySelector("#messages .note"));
  await page.evaluate(() => {
    window.testPad.connected = true;
    window.dispatchEvent(Object.assign(new Event("gamepadconnected"), { gamepad: navigator.getGamepads()[0] }));
  });
  await page.click("#fly-with-gamepad");
  const hold = async (axes, pressed = []) => {
    await page.evaluate(([a, p]) => Object.assign(window.testPad, { axes: a, pressed: p }), [axes, pressed]);
    await page.waitForTimeout(250);
  };
  const A = 0, B = 1;
  for (const button of [A, B]) {
    await hold([-1, -1, -1, -1]);
    await hold([1, 1, 1, 1]);
    await hold([0, 0, 0, 0]);
    await hold([0, 0, 0, 0], [button]);
  }
  await hold([0, 0, 0, 0]);
  await expectThrottleBar(page, 100, "with the throttle stick centred");
  await hold([0, -0.5, 0, 0]);
  await expectThrottleBar(page, 150, "with the throttle stick halfway forward");
  await close();
}

// Thumbs on a touch screen: the calibration screens are fed the sweep (the
// flight pauses after frame 0 without waiting on them); the left stick
// pushed fully forward and let go keeps its throttle, the right stick held
// hard right gives full aileron. The picture equals the native flight of the
// same readings.
async function thumbSticksFly(browser, base, options) {
  const native = nativeFlight(options, path.join(options.fixtures, "thumb_sticks.rpl"), [], 31);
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
// desktop the key card shows whole, on a phone it may scroll.
async function layoutsKeepEverythingOnScreen(browser, base, options) {
  const layouts = [
    { name: "800x600", viewport: { width: 800, height: 600 }, touch: false, parts: ["#screen", "#keycard"],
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
    await close();
  }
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
    args: ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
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
    ["errors show on the page with what to do", () => errorsAreShown(browser, base, options)],
    ["the sound starts with the first key and hands Web Audio the native samples", () =>
      soundStartsWithTheFirstKeyAsNative(browser, base, options)],
    ["loading shows the world's download progress", () => loadingShowsProgress(browser, host + SLOW_PATH)],
    ["?replay=demo plays the packed demo to its end", () => packedDemoPlays(browser, base, options)],
    ["a gamepad joins, calibrates on the two screens and flies the throttle", () => gamepadJoinsAndFlies(browser,
      base, options)],
    ["thumb sticks fly as their port readings do natively", () => thumbSticksFly(browser, base, options)],
    ["a setting changed in the panel survives a reload; the address still wins", () => settingsSurviveAReload(
      browser, base, options)],
    ["picture and key card stay on screen at phone and desktop sizes", () => layoutsKeepEverythingOnScreen(browser,
      base, options)],
  ];
  // The flights wait on the browser's display frames, not on the processor:
  // they run side by side.
  const results = await Promise.allSettled(tests.map(([, run]) => run()));
  let failed = 0;
  results.forEach((result, i) => {
    if (result.status === "fulfilled") {
      console.log("ok     " + tests[i][0]);
    } else {
      ++failed;
      console.log("FAILED " + tests[i][0] + ": " + result.reason.message);
    }
  });
  await browser.close();
  server.close();
  console.log(`${tests.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.log("FAILED: " + error.message);
  process.exit(1);
});
