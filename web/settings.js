// The page's settings: the page options a pilot sets once, kept in the
// browser's local storage and changed in the settings panel. They apply from
// the next flight (sharp pixels and figures at once), and an option in the
// page's address still wins. PageSettings.kept(name) gives page.js a kept
// value, or null; a value the panel has just kept is announced on window as
// "rcsim:settingchanged" (event.detail: name, value). The panel also holds the mute of sound.js, which
// keeps it itself and applies it at once: a tick in the panel is a press of
// the Sound button.
"use strict";

window.PageSettings = (() => {
  const STORAGE_KEY = "rcsim.settings";
  const touch = PageOptions.touchScreen();

  // Each row: the page option it keeps, its label, a note, and its control:
  // a list of choices (the first, "", keeps nothing), a whole number, or a
  // tick (kept as "1"). Of the choices of the sticks (thumbs), a touch
  // screen is offered only those marked "touch", which keep the throttle on
  // the thumbs; the others are not taken from storage there either.
  const SETTINGS = [
    { name: "model", label: "Aircraft", choices: [["", "trainer"], ["HOVER", "quadcopter"]] },
    { name: "lesson", label: "Lesson", choices: [["", "none: fly as you like"], ["first-take-off", "first take-off"],
      ["circuit", "circuit"], ["landing", "landing"], ["figure-eight", "figure eight"],
      ["hover-box", "hover box (quadcopter)"], ["limbo", "limbo"]] },
    { name: "sticks", label: "Sticks", thumbs: true, choices: [
      ["", touch ? "thumb sticks" : "keyboard until a gamepad is seen", "touch"],
      ["0", "keyboard only"],
      ["1", "stick 1: aileron and elevator; keys for the rest"],
      ["2", "sticks 1 and 2: and rudder; keys for the throttle"],
      ["3", touch ? "thumb sticks: all four channels" : "sticks 1 and 2: and rudder and throttle", "touch"],
    ] },
    { name: "fps", label: "Frames a second", number: { placeholder: "30" },
      says: "each frame is a fixed slice of flight time: more frames a second fly faster, fewer slower; " +
            "0: one each display frame" },
    { name: "volume", label: "Volume", number: { placeholder: "100" }, says: "0 to 100" },
    { name: "sharp", label: "Sharp pixels", tick: true, says: "whole-number scaling where the screen allows" },
    { name: "figures", label: "Figures", tick: true, says: "height, speed, throttle and distance beside the picture" },
    { name: "autozoom", label: "Keep it in sight", tick: true,
      says: "the zoom follows the aircraft so that it stays at least 12 pixels across; + and - still work" },
  ];

  function offered(setting) {
    if (!setting.choices) return null;
    return setting.choices.filter((choice) => !touch || !setting.thumbs || choice[2] === "touch");
  }

  // Local storage can be switched off, full, or hold another page's junk:
  // then nothing is kept, and the page flies as it would without.
  function load() {
    try {
      const values = JSON.parse(localStorage.getItem(STORAGE_KEY));
      return values && typeof values === "object" && !Array.isArray(values) ? values : {};
    } catch {
      return {};
    }
  }

  function store(values) {
    try {
      localStorage.setItem(STORAGE_KEY, JSON.stringify(values));
      return true;
    } catch {
      return false;
    }
  }

  // The page's own check of the option, so that a kept value is always one
  // the flight takes.
  function valid(setting, value) {
    if (typeof value !== "string" || value === "") return false;
    if (setting.choices) return offered(setting).some(([choice]) => choice === value);
    if (setting.tick) return value === "1";
    return PageOptions.problem(setting.name, value) === null;
  }

  function kept(name) {
    const setting = SETTINGS.find((row) => row.name === name);
    if (!setting || !Object.prototype.hasOwnProperty.call(load(), name)) return null;
    const value = load()[name];
    return valid(setting, value) ? value : null;
  }

  function keep(name, value) {
    const values = load();
    for (const key of Object.keys(values)) {
      const setting = SETTINGS.find((row) => row.name === key);
      if (!setting || !valid(setting, values[key])) delete values[key];
    }
    if (value === "") delete values[name];
    else values[name] = value;
    return store(values);
  }

  function control(setting) {
    if (setting.choices) {
      const select = document.createElement("select");
      for (const [value, text] of offered(setting)) select.add(new Option(text, value));
      return select;
    }
    const input = document.createElement("input");
    if (setting.tick) input.type = "checkbox";
    else Object.assign(input, { type: "text", inputMode: "numeric", autocomplete: "off", size: 6 }, setting.number);
    return input;
  }

  const valueOf = (setting, input) => (setting.tick ? (input.checked ? "1" : "") : input.value.trim());

  function addRow(form, setting) {
    const id = "setting-" + setting.name;
    const label = document.createElement("label");
    label.htmlFor = id;
    label.textContent = setting.label;
    const input = control(setting);
    input.id = id;
    const value = kept(setting.name) || "";
    if (setting.tick) input.checked = value === "1";
    else input.value = value;
    const note = document.createElement("span");
    note.className = "setting-note";
    note.id = id + "-note";
    input.setAttribute("aria-describedby", note.id);
    const params = new URLSearchParams(location.search);
    const describe = (problem) => {
      input.classList.toggle("invalid", Boolean(problem));
      input.setAttribute("aria-invalid", String(Boolean(problem)));
      if (problem) note.textContent = problem;
      else if (params.has(setting.name)) note.textContent = `?${setting.name}=${params.get(setting.name)} in the address wins`;
      else note.textContent = setting.says || "";
    };
    const problemOf = (text) => (text === "" || valid(setting, text) ? null
      : "not kept: " + (PageOptions.problem(setting.name, text) || "not a choice here").replace(/^\?[^:]*: /, ""));
    describe(null);
    // While typing only the mark; a value is kept when it is whole and left.
    input.addEventListener("input", () => {
      if (!setting.tick && !setting.choices) input.classList.toggle("invalid", problemOf(valueOf(setting, input)) !== null);
    });
    input.addEventListener("change", () => {
      const text = valueOf(setting, input);
      const problem = problemOf(text);
      describe(problem);
      if (problem) return;
      if (!keep(setting.name, text)) note.textContent = "this browser keeps nothing for the page";
      else window.dispatchEvent(new CustomEvent("rcsim:settingchanged", { detail: { name: setting.name, value: text } }));
    });
    form.append(label, input, note);
  }

  function buildPanel() {
    const form = document.getElementById("settings-form");
    for (const setting of SETTINGS) addRow(form, setting);
    addMuteRow(form);
    const button = document.getElementById("settings-shown");
    button.addEventListener("click", () => showPanel(document.getElementById("settings").hidden));
    document.getElementById("settings-closed").addEventListener("click", () => closePanel());
  }

  function showPanel(shown) {
    const panel = document.getElementById("settings");
    panel.hidden = !shown;
    document.getElementById("settings-shown").setAttribute("aria-expanded", String(shown));
    if (shown) panel.querySelector("select, input").focus();
  }

  function closePanel() {
    showPanel(false);
    document.getElementById("settings-shown").focus();
  }

  function addMuteRow(form) {
    const soundButton = document.getElementById("sound-muted");
    if (!soundButton || !window.rcsimSound) return;
    const label = document.createElement("label");
    label.htmlFor = "setting-muted";
    label.textContent = "Sound off";
    const box = document.createElement("input");
    Object.assign(box, { type: "checkbox", id: "setting-muted" });
    const note = document.createElement("span");
    note.className = "setting-note";
    note.textContent = "also the Sound button and F9";
    const show = () => { box.checked = rcsimSound.muted; };
    show();
    box.addEventListener("change", () => {
      if (box.checked !== rcsimSound.muted) soundButton.click();
      show();
    });
    new MutationObserver(show).observe(soundButton, { attributes: true, attributeFilter: ["aria-pressed"] });
    form.append(label, box, note);
  }

  // Typing in the panel is for the panel: keep the keys from the simulator,
  // whose listener comes after this one. Esc closes the panel.
  window.addEventListener("keydown", (event) => {
    if (!(event.target instanceof Element) || !event.target.closest("#settings")) return;
    event.stopImmediatePropagation();
    if (event.key === "Escape") closePanel();
  }, true);

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", buildPanel);
  else buildPanel();

  return { kept };
})();
