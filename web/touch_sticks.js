// Two thumb sticks on a touch screen, laid out like a mode 2 transmitter:
// the right stick is stick 1 (aileron across, elevator fore and aft), the
// left stick is stick 2 (rudder across, throttle fore and aft). Both spring
// back to the centre when let go, except the throttle, which stays where
// the thumb left it. The simulator reads them as one gamepad of the usual
// layout, so they fly exactly as a gamepad's sticks do. The page shows them
// (the class touch-sticks on the document) from before its first paint.
"use strict";

window.TouchSticks = (() => {
  const TRAVEL = 0.8;  // of the base's radius, that the knob's centre may move

  function makeStick(element, springsBack) {
    const knob = element.querySelector(".knob");
    const stick = { element, springsBack, x: 0, y: 0, rest: { x: 0, y: 0 }, pointer: null };

    const draw = () => {
      const radius = element.clientWidth / 2 * TRAVEL;
      knob.style.transform = `translate(-50%, -50%) translate(${stick.x * radius}px, ${stick.y * radius}px)`;
    };
    // Each axis has a travel of its own, as in a stick's square gate.
    const follow = (event) => {
      const box = element.getBoundingClientRect();
      const radius = box.width / 2 * TRAVEL;
      const along = (offset) => Math.max(-1, Math.min(1, offset / radius));
      stick.x = along(event.clientX - (box.left + box.width / 2));
      stick.y = along(event.clientY - (box.top + box.height / 2));
      draw();
    };
    element.addEventListener("pointerdown", (event) => {
      if (stick.pointer !== null) return;
      stick.pointer = event.pointerId;
      element.setPointerCapture(event.pointerId);
      follow(event);
      event.preventDefault();
    });
    element.addEventListener("pointermove", (event) => {
      if (event.pointerId === stick.pointer) follow(event);
    });
    const letGo = (event) => {
      if (event.pointerId !== stick.pointer) return;
      stick.pointer = null;
      if (springsBack.x) stick.x = 0;
      if (springsBack.y) stick.y = 0;
      draw();
    };
    element.addEventListener("pointerup", letGo);
    element.addEventListener("pointercancel", letGo);
    stick.draw = draw;
    return stick;
  }

  // Throttle closed: the left stick pulled right back.
  const left = makeStick(document.getElementById("left-stick"), { x: true, y: false });
  left.rest = { x: 0, y: 1 };
  const right = makeStick(document.getElementById("right-stick"), { x: true, y: true });
  const sticks = [left, right];
  window.addEventListener("resize", () => sticks.forEach((stick) => stick.draw()));

  return {
    // Every flight starts with the sticks at rest.
    centre() {
      for (const stick of sticks) {
        stick.x = stick.rest.x;
        stick.y = stick.rest.y;
        stick.draw();
      }
    },
    // The usual gamepad layout: left stick axes 0 and 1, right stick 2 and 3,
    // up and left negative.
    axes() { return [left.x, left.y, right.x, right.y]; },
  };
})();
