// The page around the simulator: the query string becomes its command line,
// a replay named there is fetched into its file system, and the Module
// functions that the browser backend calls draw the screen and tell how the
// run goes. window.rcsim shows the same to a test driving the page.
"use strict";

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const messages = document.getElementById("messages");
const params = new URLSearchParams(location.search);
window.rcsim = { pausedAt: null, exitStatus: null, output: "" };

function show(line) {
  window.rcsim.output += line + "\n";
  messages.textContent = window.rcsim.output.trim() || messages.textContent;
}

// ?model=HOVER ?sticks=0|1|2 ?frames=N ?fps=N ?timedemo ?replay=URL
function commandLine(replayPath) {
  const args = [];
  if (params.has("model")) args.push(params.get("model"));
  if (params.has("sticks")) args.push("-" + params.get("sticks"));
  if (params.has("frames")) args.push("--frames", params.get("frames"));
  if (params.has("fps")) args.push("--fps", params.get("fps"));
  if (params.has("timedemo")) args.push("--timedemo");
  if (replayPath) args.push("--replay", replayPath);
  return args;
}

async function fetchReplay() {
  if (!params.has("replay")) return null;
  const url = params.get("replay");
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
  return { name: url.split("/").pop(), bytes: new Uint8Array(await response.arrayBuffer()) };
}

function startSimulator(replay) {
  const replayPath = replay ? "/replays/" + replay.name : null;
  window.Module = {
    arguments: commandLine(replayPath),
    rcsimPauseAfterFrame: params.has("pause") ? Number(params.get("pause")) : undefined,
    preRun: [() => {
      if (!replay) return;
      Module.FS.mkdir("/replays");
      Module.FS.writeFile(replayPath, replay.bytes);
    }],
    print: show,
    printErr: (line) => console.warn(line),
    onRuntimeInitialized: () => { messages.textContent = ""; },
    // The program ends the way a DOS program does, with an exit status; the
    // page stays, showing the last screen and what the program printed.
    quit: (status, toThrow) => {
      Module.pauseMainLoop();
      window.rcsim.exitStatus = status;
      canvas.classList.add("text-mode");
      show("(the program has ended: reload the page to fly again)");
      throw toThrow;
    },
    rcsimShowScreen: (pointer) => {
      const rgba = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, canvas.width * canvas.height * 4);
      context.putImageData(new ImageData(rgba, canvas.width, canvas.height), 0, 0);
    },
    rcsimGraphicsMode: (graphics) => { canvas.classList.toggle("text-mode", !graphics); },
    rcsimPaused: (frame) => { window.rcsim.pausedAt = frame; },
  };
  const script = document.createElement("script");
  script.src = "rcsim.js";
  document.body.appendChild(script);
  canvas.focus();
}

fetchReplay().then(startSimulator, (error) => show("rcsim: " + error.message));
