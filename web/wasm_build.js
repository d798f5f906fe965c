// Which build of the simulator the page downloads: the one compiled for
// WebAssembly's 128-bit vectors where the browser runs them, the plain one
// (plain/rcsim.wasm, under the same rcsim.js) where it does not.
// ?build=simd or ?build=plain picks one outright, for tests and timings.
// page.js downloads window.RcsimBuild.wasm.
"use strict";

window.RcsimBuild = (() => {
  // The smallest module that needs the vectors: one function returning a
  // v128.const. A browser without them refuses it.
  const vectorModule = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // "\0asm", version 1
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // types: () -> v128
    0x03, 0x02, 0x01, 0x00,                          // functions: one of that type
    0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c,        // code: v128.const
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //   its 16 bytes
    0x0b,                                            //   end
  ]);
  const runsVectors = typeof WebAssembly === "object" && WebAssembly.validate(vectorModule);
  const asked = new URLSearchParams(location.search).get("build");
  const name = asked === "simd" || asked === "plain" ? asked : runsVectors ? "simd" : "plain";
  return { name, runsVectors, wasm: name === "plain" ? "plain/rcsim.wasm" : "rcsim.wasm" };
})();
