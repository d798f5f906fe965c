// What shows over the picture, never in it: the start screen that teaches
// the take-off for the input the page sees, the pause, the end of the demo.
//
// PageOverlay.show(lines, buttons): lines are strings or nodes, buttons
//   [{ label, action }] (the first gets the focus); PageOverlay.hide();
// PageOverlay.howToFly(input): the start screen's lines for "keys", "touch"
//   or "gamepad".
"use strict";

window.PageOverlay = (() => {
  const overlay = document.getElementById("overlay");
  const text = document.getElementById("overlay-text");
  const row = document.getElementById("overlay-buttons");

  function keys(...names) {
    const span = document.createElement("span");
    names.forEach((name, i) => {
      if (i > 0) span.append(" ");
      const kbd = document.createElement("kbd");
      kbd.textContent = name;
      span.append(kbd);
    });
    return span;
  }

  function line(...parts) {
    const p = document.createElement("p");
    p.append(...parts.map((part) => (typeof part === "string" ? document.createTextNode(part) : part)));
    return p;
  }

  const HOW_TO_FLY = {
    keys: () => [
      line("Take off: press ", keys("d"), " 12 times (throttle to 60; 3 presses only taxi), and once the trainer " +
           "rolls fast, ", keys("\u2193"), " a little lifts the nose."),
      line("Presses add up and stay: each moves the stick a step and leaves it there, and a held key runs it to " +
           "full travel within a second. ", keys("Space"), " centres the stick."),
      line("Turn: ", keys("\u2190", "\u2192"), " roll, ", keys("z", "x"), " rudder. Level the wings: ", keys("a"),
           ". Zoom: ", keys("+", "-"), ". Back to the start: ", keys("i"), ". Pause: ", keys("P"), "."),
    ],
    touch: () => [
      line("Take off: push the left thumb stick up a third of its travel (throttle to 60); it stays where you " +
           "leave it."),
      line("The right stick rolls and pitches, and springs back when let go; the left stick across is the rudder."),
      line("The buttons under the picture level the wings, take you back to the start and zoom."),
    ],
    gamepad: () => [
      line("Take off: the left stick is the throttle and rudder (centred is half throttle, enough to take off); " +
           "the right stick rolls and pitches."),
      line("Level the wings: ", keys("a"), ". Zoom: ", keys("+", "-"), ". Back to the start: ", keys("i"),
           ". Pause: ", keys("P"), "."),
    ],
  };

  return {
    get shown() { return !overlay.hidden; },
    show(lines, buttons = []) {
      text.replaceChildren(...lines.map((part) => (typeof part === "string" ? line(part) : part)));
      row.replaceChildren(...buttons.map(({ label, action }) => {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = label;
        button.addEventListener("click", (event) => {
          event.stopPropagation();
          action();
        });
        return button;
      }));
      overlay.hidden = false;
      if (row.firstChild) row.firstChild.focus();
    },
    hide() {
      overlay.hidden = true;
      text.replaceChildren();
      row.replaceChildren();
    },
    howToFly(input) { return HOW_TO_FLY[input](); },
  };
})();
