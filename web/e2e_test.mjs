// The page flies the same flight as the desktop program. Each replay is
// flown by the native program headless with a frame dump, and by the page
// in headless Chromium with a pause after the same frame: the canvas must
// hold the dump's palette colours, pixel for pixel. Then real key presses
// reach the page with their case, and Esc ends the flight with the report.
//
//   node e2e_test.mjs --page DIR --native RCSIM --data WORLD --fixtures DIR --work DIR [--screenshot FILE]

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

const CONTENT_TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// The page's folder at /, the replays at /replays/.
function serve(pageDir, replayDir) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const [root, rest] = url.pathname.startsWith("/replays/")
      ? [replayDir, url.pathname.slice("/replays/".length)]
      : [pageDir, url.pathname.slice(1) || "index.html"];
    const file = path.join(root, path.normalize(decodeURIComponent(rest)));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": CONTENT_TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// The screen the native program showed in frame `frame`, as RGBA.
function nativeFrame(options, replay, switches, frame) {
  const dumps = path.join(options.work, path.basename(replay, ".rpl"));
  fs.rmSync(dumps, { recursive: true, force: true });
  const args = ["--headless", ...switches, "--data", options.data, "--replay", replay,
                "--frames", String(frame + 1), "--dump-frames", dumps];
  try {
    execFileSync(options.native, args, { stdio: "pipe", timeout: WAIT_MS });
  } catch (error) {
    if (error.status !== 1) throw new Error(options.native + " " + args.join(" ") + ": " + error.message);
  }  // the simulator always ends with status 1
  const name = path.join(dumps, "frame-" + String(frame).padStart(6, "0") + ".png");
  return PNG.sync.read(fs.readFileSync(name)).data;
}

function writeCanvasPng(rgba, file) {
  const png = new PNG({ width: WIDTH, height: HEIGHT });
  png.data = Buffer.from(rgba);
  fs.writeFileSync(file, PNG.sync.write(png));
}

function differences(expected, actual) {
  const found = [];
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    const a = expected.subarray(4 * i, 4 * i + 4);
    const b = actual.subarray(4 * i, 4 * i + 4);
    if (a.some((value, k) => value !== b[k])) found.push({ x: i % WIDTH, y: Math.floor(i / WIDTH), a: [...a], b: [...b] });
  }
  return found;
}

async function openPage(browser, base, query) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 860 } });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(base + "/index.html?" + query);
  return { page, problems };
}

async function canvasPixels(page) {
  const bytes = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    return Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data);
  });
  return new Uint8Array(bytes);
}

// Flies the replay to the frame in the page and natively, and compares.
async function sameFrameAsNative(browser, base, options, testCase) {
  const replay = path.join(options.fixtures, testCase.replay);
  const expected = nativeFrame(options, replay, testCase.switches, testCase.frame);
  const sticks = testCase.switches.includes("-0") ? "&sticks=0" : "";
  const { page, problems } = await openPage(browser, base,
    `replay=replays/${testCase.replay}${sticks}&fps=0&pause=${testCase.frame}`);
  await page.waitForFunction((frame) => window.rcsim.pausedAt === frame || window.rcsim.exitStatus !== null,
                             testCase.frame, { timeout: WAIT_MS });
  const state = await page.evaluate(() => window.rcsim);
  if (state.pausedAt !== testCase.frame) throw new Error("the page ended before the frame: " + state.output);
  const actual = await canvasPixels(page);
  if (testCase.screenshot) await page.screenshot({ path: testCase.screenshot });
  await page.close();
  if (problems.length) throw new Error("page errors: " + problems.join("; "));
  const found = differences(expected, actual);
  if (found.length) {
    const file = path.join(options.work, path.basename(testCase.replay, ".rpl") + "-canvas.png");
    writeCanvasPng(actual, file);
    const first = found[0];
    throw new Error(`${found.length} pixels differ from the native frame ${testCase.frame}, the first at ` +
                    `(${first.x}, ${first.y}): native ${first.a}, page ${first.b}; the canvas is in ${file}`);
  }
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

// Real key presses: upper-case D does nothing, lower-case d opens the
// throttle by 5, and the throttle bar (colour 6, screen columns 316 and 317,
// standing on row 198) grows a pixel per unit. Esc then ends the flight.
async function keysArriveAndEscEndsTheFlight(browser, base, options) {
  const { page, problems } = await openPage(browser, base, "sticks=0");
  await page.waitForFunction(() => window.rcsim.output === "" && document.getElementById("messages").textContent === "",
                             null, { timeout: WAIT_MS });
  for (const key of ["D", "D", "d", "d", "d", "d"]) await page.keyboard.press(key);
  await expectThrottleBar(page, 20, "after D D d d d d");
  await page.waitForTimeout(1500);  // long enough for a frame-rate report (more than 20 ticks)
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.rcsim.exitStatus !== null, null, { timeout: WAIT_MS });
  const state = await page.evaluate(() => window.rcsim);
  const shown = await page.textContent("#messages");
  if (options.flightOverScreenshot) await page.screenshot({ path: options.flightOverScreenshot });
  await page.close();
  if (problems.length) throw new Error("page errors: " + problems.join("; "));
  if (state.exitStatus !== 1) throw new Error("the flight ended with status " + state.exitStatus);
  if (!/Frames per second : \d+\.\d/.test(shown)) throw new Error("no frame-rate report on the page: " + shown);
}

// A gamepad of the usual layout, put in front of the page in place of the
// Gamepad API. It is calibrated on the two screens: every axis over its whole
// travel, centred, then A (stick 1) and B (stick 2). Its left stick is then
// the throttle: centred is 100, halfway forward 150.
async function gamepadCalibratesAndFlies(browser, base, options) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 860 } });
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.addInitScript(() => {
    window.testPad = { axes: [0, 0, 0, 0], pressed: [] };
    navigator.getGamepads = () => [{
      id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
      axes: window.testPad.axes.slice(),
      buttons: Array.from({ length: 17 }, (_, i) => {
        const pressed = window.testPad.pressed.includes(i);
        return { pressed, touched: pressed, value: pressed ? 1 : 0 };
      }),
    }];
  });
  await page.goto(base + "/index.html?fps=0");
  const hold = async (axes, pressed = []) => {
    await page.evaluate(([a, p]) => { window.testPad = { axes: a, pressed: p }; }, [axes, pressed]);
    await page.waitForTimeout(250);
  };
  const A = 0, B = 1;
  for (const button of [A, B]) {
    await hold([-1, -1, -1, -1]);
    await hold([1, 1, 1, 1]);
    await hold([0, 0, 0, 0]);
    if (button === A && options.calibrationScreenshot) await page.screenshot({ path: options.calibrationScreenshot });
    await hold([0, 0, 0, 0], [button]);
  }
  await hold([0, 0, 0, 0]);
  await expectThrottleBar(page, 100, "with the throttle stick centred");
  await hold([0, -0.5, 0, 0]);
  await expectThrottleBar(page, 150, "with the throttle stick halfway forward");
  await page.close();
  if (problems.length) throw new Error("page errors: " + problems.join("; "));
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.mkdirSync(options.work, { recursive: true });
  const server = await serve(path.resolve(options.page), path.resolve(options.fixtures));
  const base = "http://127.0.0.1:" + server.address().port;
  const browser = await chromium.launch({
    executablePath: findOnPath("chromium"),
    args: ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run"],
  });
  const tests = [
    ["keyboard flight matches the native frame", () => sameFrameAsNative(browser, base, options,
      { replay: "keyboard_flight.rpl", switches: ["-0"], frame: 100, screenshot: options.screenshot })],
    ["stick flight through the calibration screens matches the native frame", () => sameFrameAsNative(browser, base,
      options, { replay: "stick_flight.rpl", switches: [], frame: 50 })],
    ["a gamepad calibrates on the two screens and flies the throttle", () => gamepadCalibratesAndFlies(browser,
      base, options)],
    ["keys keep their case and Esc shows the frame-rate report", () => keysArriveAndEscEndsTheFlight(browser, base,
      options)],
  ];
  let passed = 0;
  let failed = 0;
  for (const [name, run] of tests) {
    try {
      await run();
      ++passed;
      console.log("ok     " + name);
    } catch (error) {
      ++failed;
      console.log("FAILED " + name + ": " + error.message);
    }
  }
  await browser.close();
  server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.log("FAILED: " + error.message);
  process.exit(1);
});
