// The page's settings: the page options a pilot sets once, kept in the
// browser's local storage and changed in the settings panel. They apply from
// the next flight, and an option in the page's address still wins.
// PageSettings.kept(name) gives page.js a kept value, or null. The panel
// also holds the mute of sound.js, which keeps it itself and applies it at
// once: a tick in the panel is a press of the Sound button.
"use strict";

window.PageSettings = (() => {
  const STORAGE_KEY = "rcsim.settings";

  // Each row: the page option it keeps, its label, and its control: a list
  // of choices (the first, "", keeps nothing) or a whole number in a range.
  const SETTINGS = [
    { name: "sticks", label: "Sticks", choices: [
      ["", "keyboard until a gamepad is seen"],
      ["0", "keyboard only"],
      ["1", "stick 1: aileron and elevator"],
      ["2", "and stick 2: rudder"],
      ["3", "and stick 2: rudder and throttle"],
    ] },
    { name: "fps", label: "Frames a second", number: { min: 0, max: 1000, placeholder: "30" },
      says: "0: every display frame" },
    { name: "volume", label: "Volume", number: { min: 0, max: 100, placeholder: "100" } },
  ];

  // Local storage can be switched off, full or hold another page's junk:
  // then nothing is kept, and the page flies as it would without.
  function load() {
    try {
      const values = JSON.parse(localStorage.getItem(STORAGE_KEY));
      return values && typeof values === "object" ? values : {};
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

  // The checks the simulator's command line makes, so that a kept value is
  // always one it takes.
  function valid(setting, value) {
    if (setting.choices) return setting.choices.some(([choice]) => choice === value);
    if (!/^\d{1,4}$/.test(value)) return false;
    return Number(value) >= setting.number.min && Number(value) <= setting.number.max;
  }

  function kept(name) {
    const setting = SETTINGS.find((row) => row.name === name);
    const value = load()[name];
    return setting && typeof value === "string" && value !== "" && valid(setting, value) ? value : null;
  }

  function keep(name, value) {
    const values = load();
    if (value === "") delete values[name];
    else values[name] = value;
    return store(values);
  }

  function control(setting) {
    if (setting.choices) {
      const select = document.createElement("select");
      for (const [value, text] of setting.choices) select.add(new Option(text, value));
      return select;
    }
    const input = document.createElement("input");
    Object.assign(input, { type: "number", step: 1, inputMode: "numeric" }, setting.number);
    return input;
  }

  function buildPanel() {
    const form = document.getElementById("settings-form");
    const params = new URLSearchParams(location.search);
    for (const setting of SETTINGS) {
      const id = "setting-" + setting.name;
      const label = document.createElement("label");
      label.htmlFor = id;
      label.textContent = setting.label;
      const input = control(setting);
      input.id = id;
      input.value = kept(setting.name) || "";
      const note = document.createElement("span");
      note.className = "setting-note";
      const describe = () => {
        note.textContent = params.has(setting.name)
          ? `?${setting.name}=${params.get(setting.name)} in the address wins`
          : setting.says || "";
      };
      describe();
      input.addEventListener("input", () => {
        const value = input.value.trim();
        input.classList.toggle("invalid", value !== "" && !valid(setting, value));
        if (value !== "" && !valid(setting, value)) return;
        if (!keep(setting.name, value)) note.textContent = "this browser keeps nothing for the page";
        else describe();
      });
      form.append(label, input, note);
    }
    addMuteRow(form);
    const button = document.getElementById("settings-shown");
    const panel = document.getElementById("settings");
    button.addEventListener("click", () => {
      panel.hidden = !panel.hidden;
      button.setAttribute("aria-expanded", String(!panel.hidden));
    });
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
  // whose listener comes after this one.
  window.addEventListener("keydown", (event) => {
    if (event.target instanceof Element && event.target.closest("#settings")) event.stopImmediatePropagation();
  }, true);

  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", buildPanel);
  else buildPanel();

  return { kept };
})();
