// The page's options: the query parameters a visitor may give the page
// (?model=HOVER&fps=60) and the settings panel keeps. Each value is checked
// here, by the page, before it becomes the simulator's command line, so that
// a value can never become another option (?model=--data=/proc) and an
// error names the page's option, not the command line's.
//
// PageOptions.rows: the options, in the key card's order;
// PageOptions.problem(name, value): null, or what is wrong with the value;
// PageOptions.commandLine(valueOf): the simulator's arguments for the
//   options valueOf(name) gives (null: not given);
// PageOptions.touchScreen(): whether the screen is a touch screen;
// PageOptions.thumbSticksShown(): whether the page flies from thumb sticks.
"use strict";

window.PageOptions = (() => {
  const whole = (low, high) => (value) => /^\d{1,10}$/.test(value) && Number(value) >= low && Number(value) <= high;

  const onOff = (value) => value === "0" || value === "1";

  // Each row: the query parameter, an example, what it does, the values it
  // takes (ok) and what they are (wants), and the arguments a value gives
  // (none: the page's own option).
  const rows = [
    { name: "model", example: "HOVER", says: "another aircraft",
      ok: (v) => /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,28}$/.test(v), wants: "a model of the world, such as TRAINER or HOVER",
      args: (v) => [v] },
    { name: "sticks", example: "0", says: "0: keys; 1-3: sticks", ok: (v) => /^[0-3]$/.test(v), wants: "0, 1, 2 or 3",
      args: (v) => (v === "3" ? [] : ["-" + v]) },
    { name: "replay", example: "demo", says: "the demo, or a URL", ok: (v) => v !== "", wants: "demo or an address" },
    { name: "lesson", example: "circuit", says: "a lesson, judged as you fly", ok: (v) => /^[a-z0-9-]{1,40}$/.test(v),
      wants: "a lesson such as first-take-off, circuit or landing", args: (v) => ["--lesson", v] },
    { name: "site", example: "clearing", says: "another flying site", ok: (v) => /^[a-z0-9-]{1,40}$/.test(v),
      wants: "a site such as clearing", args: (v) => ["--site", v] },
    { name: "fps", example: "60", says: "frames a second", ok: whole(0, 1000), wants: "a whole number from 0 to 1000",
      args: (v) => ["--fps", v] },
    { name: "volume", example: "50", says: "loudness, 0 to 100", ok: whole(0, 100),
      wants: "a whole number from 0 to 100", args: (v) => ["--volume", v] },
    { name: "frames", example: "900", says: "stop after N frames", ok: whole(1, 2147483647),
      wants: "a whole number of frames from 1", args: (v) => ["--frames", v] },
    { name: "timedemo", example: "", says: "no pacing", ok: () => true, args: () => ["--timedemo"] },
    { name: "touch", example: "1", says: "thumb sticks on, off", ok: onOff, wants: "0 or 1" },
    { name: "sharp", example: "1", says: "sharp pixels: whole-number scaling", ok: onOff, wants: "0 or 1" },
    { name: "figures", example: "1", says: "height, speed, throttle, distance", ok: onOff, wants: "0 or 1" },
    { name: "autozoom", example: "1", says: "the zoom keeps the aircraft in sight", ok: onOff, wants: "0 or 1",
      args: (v) => (v === "1" ? ["--auto-zoom"] : []) },
  ];

  function problem(name, value) {
    const row = rows.find((option) => option.name === name);
    if (!row || row.ok(value)) return null;
    const shown = value.length > 40 ? value.slice(0, 40) + "..." : value;
    return `?${name}=${shown}: the page takes ${row.wants} here`;
  }

  function commandLine(valueOf) {
    const args = [];
    for (const row of rows) {
      const value = valueOf(row.name);
      if (row.args && value !== null && row.ok(value)) args.push(...row.args(value));
    }
    return args;
  }

  // A touch screen, unless the address says otherwise: thumb sticks fly.
  function touchScreen() {
    const given = new URLSearchParams(location.search).get("touch");
    if (given === "0" || given === "1") return given === "1";
    return matchMedia("(pointer: coarse)").matches;
  }

  // Whether the page shows its thumb sticks: on a touch screen, unless the
  // flight has no use for sticks (a replay, ?sticks=0). The head of the page
  // asks before its first paint, so that nothing moves when they appear.
  function thumbSticksShown() {
    const params = new URLSearchParams(location.search);
    return touchScreen() && !params.has("replay") && params.get("sticks") !== "0";
  }

  return { rows, problem, commandLine, touchScreen, thumbSticksShown };
})();
