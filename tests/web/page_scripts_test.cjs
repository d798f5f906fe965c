// The page's scripts (web/*.js) in node, in a stand-in document (jsdom):
// what needs no browser's picture or sound. The page is loaded from
// index.html with its scripts in their order, with a stand-in network and
// storage, and without the simulator itself: the options it refuses before
// anything is downloaded, the downloads' failures in a visitor's words, the
// retry, the settings kept only when whole and of the right shape.
//
//   NODE_PATH=/usr/share/nodejs node --test tests/web/page_scripts_test.cjs

"use strict";

const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { JSDOM } = require("jsdom");

const WEB = path.join(__dirname, "..", "..", "web");

// A stand-in network: each name the page fetches is answered by the
// function of the same name in `answers` (a missing one: 404).
function network(answers) {
  const asked = [];
  const fetch = async (url, init = {}) => {
    const name = String(url).split("?")[0].split("/").pop();
    asked.push({ name, cache: init.cache });
    const answer = answers[name];
    if (!answer) return response(404, "Not Found", new Uint8Array(0));
    return answer(init);
  };
  return { fetch, asked };
}

function response(status, statusText, bytes) {
  let sent = false;
  return {
    ok: status >= 200 && status < 300, status, statusText,
    headers: { get: (name) => (name === "Content-Length" ? String(bytes.length) : null) },
    body: { getReader: () => ({ read: async () => (sent ? { done: true } : ((sent = true), { done: false, value: bytes })) }) },
  };
}

// A body that sends nothing, ever: a read ends only when the fetch is aborted.
function stalled(init) {
  const read = () => new Promise((resolve, reject) => {
    init.signal.addEventListener("abort", () => reject(new Error("AbortError")));
  });
  return { ok: true, status: 200, statusText: "OK", headers: { get: () => null }, body: { getReader: () => ({ read }) } };
}

// A storage that refuses every use, as a browser with storage switched off.
const refusingStorage = {
  getItem() { throw new Error("SecurityError"); },
  setItem() { throw new Error("SecurityError"); },
  removeItem() { throw new Error("SecurityError"); },
};

// The page at the address, its scripts run in order (but those named in
// `without`). `stored` fills the local storage first (or `storage` stands in
// for it); `coarse` makes the screen a touch screen.
function openPage(address, { answers = {}, stored = {}, storage = null, coarse = false, init = null, without = [] } = {}) {
  const html = fs.readFileSync(path.join(WEB, "index.html"), "utf8").replace(/<script[^>]*>[^<]*<\/script>/g, "");
  const dom = new JSDOM(html, { url: address, runScripts: "dangerously", pretendToBeVisual: true });
  const { window } = dom;
  for (const [key, value] of Object.entries(stored)) window.localStorage.setItem(key, value);
  if (storage) Object.defineProperty(window, "localStorage", { value: storage });
  window.matchMedia = (query) => ({ matches: coarse && /coarse/.test(query), addEventListener() {} });
  window.HTMLCanvasElement.prototype.getContext = () => null;
  const net = network(answers);
  window.fetch = net.fetch;
  window.TextDecoder = TextDecoder;
  if (init) init(window);
  const scripts = [...fs.readFileSync(path.join(WEB, "index.html"), "utf8").matchAll(/<script( src="([^"]+)")?>([^<]*)<\/script>/g)];
  for (const [, , src, inline] of scripts) {
    if (!without.includes(src)) window.eval(src ? fs.readFileSync(path.join(WEB, src), "utf8") : inline);
  }
  window.document.dispatchEvent(new window.Event("DOMContentLoaded"));
  return { window, document: window.document, asked: net.asked };
}

const settle = (ms = 20) => new Promise((resolve) => setTimeout(resolve, ms));

async function errorShown(document, ms = 2000) {
  for (let waited = 0; waited < ms; waited += 10) {
    const box = document.querySelector("#messages .error");
    if (box) return box;
    await settle(10);
  }
  throw new Error("no error shown; the messages say: " + document.getElementById("messages").textContent);
}

test("options the page does not take are refused by their page name, before anything is downloaded", async () => {
  const cases = [
    ["model=--data=/proc", /^rcsim: \?model=--data=\/proc: the page takes a model/],
    ["model=../../etc/passwd", /\?model=\.\.\/\.\.\/etc\/passwd: /],
    ["fps=fast", /\?fps=fast: the page takes a whole number from 0 to 1000/],
    ["fps=1001", /\?fps=1001: /],
    ["fps=-1", /\?fps=-1: /],
    ["volume=150", /\?volume=150: the page takes a whole number from 0 to 100/],
    ["frames=0", /\?frames=0: /],
    ["sticks=--help", /\?sticks=--help: the page takes 0, 1, 2 or 3/],
    ["touch=yes", /\?touch=yes: /],
  ];
  for (const [query, expected] of cases) {
    const { document, asked, window } = openPage("https://fly.example/rcsim/index.html?" + query);
    const box = await errorShown(document);
    assert.match(box.textContent, expected, query);
    assert.doesNotMatch(box.textContent, /--fps|--volume|--frames/, query);
    assert.deepStrictEqual(asked.filter((a) => /^rcsim\./.test(a.name)), [], query + ": downloaded all the same");
    assert.strictEqual(window.rcsim.flights, 0, query);
  }
});

test("the page's options become the simulator's command line, and nothing else does", () => {
  const { window } = openPage("https://fly.example/rcsim/index.html?fps=0");
  const { PageOptions } = window;
  const line = (values) => Array.from(PageOptions.commandLine((name) => (name in values ? values[name] : null)));
  assert.deepStrictEqual(line({ model: "HOVER", fps: "60", volume: "0", frames: "900" }),
                         ["HOVER", "--fps", "60", "--volume", "0", "--frames", "900"]);
  assert.deepStrictEqual(line({ sticks: "3" }), []);
  assert.deepStrictEqual(line({ sticks: "0", timedemo: "" }), ["-0", "--timedemo"]);
  assert.deepStrictEqual(line({ model: "--data=/proc", fps: "--help", replay: "x", touch: "1", sharp: "1" }), []);
  for (const fine of [["model", "TRAINER"], ["model", "my_plane.pol"], ["fps", "1000"], ["frames", "2147483647"]]) {
    assert.strictEqual(PageOptions.problem(...fine), null, fine.join("="));
  }
});

test("a failed download says what happened in a visitor's words, and Try again downloads afresh", async () => {
  const fine = { "rcsim.js": () => response(200, "OK", new TextEncoder().encode("window.createRcsim = () => new Promise(() => {});")),
                 "rcsim.wasm": () => response(200, "OK", Uint8Array.of(0, 0x61, 0x73, 0x6d, 1, 0, 0, 0)),
                 "rcsim.data": () => response(200, "OK", Uint8Array.of(1, 2, 3)) };
  const webPage = () => response(200, "OK", new TextEncoder().encode("<!DOCTYPE html><title>Sign in</title>"));
  const cases = [
    { what: "a blocked request", answers: { ...fine, "rcsim.wasm": async () => { throw new TypeError("Failed to fetch"); } },
      says: /rcsim\.wasm: the request was blocked or the server cannot be reached/ },
    { what: "no connection", answers: { ...fine, "rcsim.data": async () => { throw new TypeError("Failed to fetch"); } },
      offline: true, says: /rcsim\.data: no connection: this device is offline/ },
    { what: "the server's error", answers: { ...fine, "rcsim.data": () => response(503, "Service Unavailable", new Uint8Array(0)) },
      says: /rcsim\.data: the server answered with an error \(503 Service Unavailable\)/ },
    { what: "a missing file", answers: { ...fine, "rcsim.js": undefined }, says: /rcsim\.js: is not on the server \(404/ },
    { what: "a web page for the simulator", answers: { ...fine, "rcsim.wasm": webPage },
      says: /rcsim\.wasm: the server sent a web page instead of the simulator/ },
    { what: "a stall", answers: { ...fine, "rcsim.data": stalled }, stallMillis: 50,
      says: /rcsim\.data: the download stopped: nothing arrived for 0 s/ },
  ];
  for (const testCase of cases) {
    const { document, asked, window } = openPage("https://fly.example/rcsim/index.html", {
      answers: testCase.answers, stored: { "rcsim.welcomed": "1" },
      init: (w) => {
        if (testCase.offline) Object.defineProperty(w.navigator, "onLine", { value: false });
        if (testCase.stallMillis) w.rcsimStallMillis = testCase.stallMillis;
      },
    });
    const box = await errorShown(document).catch((error) => { throw new Error(testCase.what + ": " + error.message); });
    assert.match(box.textContent, testCase.says, testCase.what);
    assert.doesNotMatch(box.textContent, /build\.sh/, testCase.what + ": a developer's hint for a visitor");
    assert.strictEqual(document.getElementById("progress").hidden, true, testCase.what + ": the bar stays");
    const before = asked.length;
    Object.assign(testCase.answers, fine);
    box.querySelector("button.retry").click();
    for (let waited = 0; waited < 2000 && window.rcsim.flights === 0; waited += 10) await settle(10);
    assert.strictEqual(window.rcsim.flights, 1, testCase.what + ": Try again does not fly");
    const again = asked.slice(before).filter((a) => /^rcsim\./.test(a.name));
    assert.deepStrictEqual(again.map((a) => a.cache), ["reload", "reload", "reload"], testCase.what);
  }
});

test("the developer's hint shows on the developer's machine only", async () => {
  for (const [address, hinted] of [["http://localhost:8000/index.html", true], ["http://127.0.0.1:8000/index.html", true],
                                   ["https://fly.example/index.html", false]]) {
    const { document } = openPage(address, { stored: { "rcsim.welcomed": "1" } });
    const box = await errorShown(document);
    assert.strictEqual(/\.\/build\.sh web/.test(box.textContent), hinted, address);
  }
});

test("stored settings of the wrong shape or value are not taken, and storage that refuses breaks nothing", async () => {
  const shapes = [
    ['["fps", "60"]', null], ['{"fps": 60}', null], ['{"fps": "5000"}', null], ['{"fps": "5"}', "5"],
    ['{"fps": "60", "__proto__": {"x": 1}}', "60"], ['{"fps": ["60"]}', null], ['"60"', null], ["{not json", null],
    ['{"fps": "60 "}', null], ['{"fps": "--help"}', null],
  ];
  for (const [text, kept] of shapes) {
    const { window } = openPage("https://fly.example/index.html", { stored: { "rcsim.settings": text } });
    assert.strictEqual(window.PageSettings.kept("fps"), kept, text);
  }
  // sound.js keeps the mute itself, and is left out here.
  const { window, document } = openPage("https://fly.example/index.html", { storage: refusingStorage,
                                                                         without: ["sound.js"] });
  assert.strictEqual(window.PageSettings.kept("fps"), null);
  const input = document.getElementById("setting-fps");
  input.value = "60";
  input.dispatchEvent(new window.Event("change"));
  assert.match(document.getElementById("setting-fps-note").textContent, /keeps nothing/);
  await errorShown(document);  // the flight still tries, and says why it cannot
});

test("a setting is kept when it is whole and left, never a prefix of it, over stored junk", () => {
  const { window, document } = openPage("https://fly.example/index.html",
                                        { stored: { "rcsim.settings": '[{"fps": "20"}]' } });
  const kept = () => JSON.parse(window.localStorage.getItem("rcsim.settings") || "{}");
  const input = document.getElementById("setting-fps");
  for (const typed of ["5", "50", "500", "5000"]) {
    input.value = typed;
    input.dispatchEvent(new window.Event("input"));
    assert.strictEqual(kept().fps, undefined, typed);
  }
  input.dispatchEvent(new window.Event("change"));
  assert.strictEqual(kept().fps, undefined);
  assert.strictEqual(input.getAttribute("aria-invalid"), "true");
  assert.match(document.getElementById("setting-fps-note").textContent, /not kept/);
  input.value = "120";
  input.dispatchEvent(new window.Event("change"));
  assert.deepStrictEqual(kept(), { fps: "120" });
  input.value = "";
  input.dispatchEvent(new window.Event("change"));
  assert.deepStrictEqual(kept(), {});
});

test("a touch screen offers only stick settings that keep a throttle on the thumbs", () => {
  const { window, document } = openPage("https://fly.example/index.html", { coarse: true,
                                                                         stored: { "rcsim.settings": '{"sticks": "0"}' } });
  const offered = [...document.querySelectorAll("#setting-sticks option")].map((option) => option.value);
  assert.deepStrictEqual(offered, ["", "3"]);
  assert.strictEqual(window.PageSettings.kept("sticks"), null);
  assert.ok(document.documentElement.classList.contains("touch-sticks"));
  const desk = openPage("https://fly.example/index.html", { stored: { "rcsim.settings": '{"sticks": "0"}' } });
  assert.strictEqual(desk.window.PageSettings.kept("sticks"), "0");
  assert.ok(!desk.document.documentElement.classList.contains("touch-sticks"));
});
