// Downloads for the page: a file fetched whole, its bytes counted for a
// progress bar, given up when nothing arrives for a while, and every failure
// told in a visitor's words (a blocked request, the server's error, no
// connection, a stall, a web page where the file should be).
//
// PageDownloads.fetchBytes(url, { counts, afresh, stallMillis, check })
//   resolves to the file's bytes; counts.add(bytes, total) hears the
//   progress; afresh skips the browser's cache; check(bytes) names what is
//   wrong with bytes that arrived (null: nothing).
// A failure is an Error whose message is the visitor's line. A test may
// shorten the wait for a stalled download: window.rcsimStallMillis.
"use strict";

window.PageDownloads = (() => {
  const STALL_MILLIS = 20000;

  function failure(url, text) {
    return new Error(url.split("?")[0].split("/").pop() + ": " + text);
  }

  // Bytes that look like a web page: a server that answers every address
  // with its own page (a 404 page sent as 200, a login page).
  function looksLikeAWebPage(bytes) {
    const head = new TextDecoder().decode(bytes.subarray(0, 256)).trimStart().toLowerCase();
    return head.startsWith("<!doctype") || head.startsWith("<html") || head.startsWith("<");
  }

  async function fetchBytes(url, { counts = null, afresh = false, stallMillis = window.rcsimStallMillis || STALL_MILLIS,
                                   check = null } = {}) {
    const abort = new AbortController();
    let stalled = false;
    let timer = null;
    const waitForBytes = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        stalled = true;
        abort.abort();
      }, stallMillis);
    };
    const seconds = Math.round(stallMillis / 1000);
    waitForBytes();
    try {
      let response;
      try {
        response = await fetch(url, { signal: abort.signal, cache: afresh ? "reload" : "default" });
      } catch {
        if (stalled) throw failure(url, `the server did not answer in ${seconds} s`);
        if (navigator.onLine === false) throw failure(url, "no connection: this device is offline");
        throw failure(url, "the request was blocked or the server cannot be reached");
      }
      if (!response.ok) {
        const what = response.status === 404 ? "is not on the server" : "the server answered with an error";
        throw failure(url, `${what} (${response.status}${response.statusText ? " " + response.statusText : ""})`);
      }
      const total = Number(response.headers.get("Content-Length")) || 0;
      if (counts) counts.add(0, total);
      const reader = response.body.getReader();
      const parts = [];
      for (;;) {
        let chunk;
        try {
          waitForBytes();
          chunk = await reader.read();
        } catch {
          if (stalled) throw failure(url, `the download stopped: nothing arrived for ${seconds} s`);
          throw failure(url, "the download broke off: the connection was lost");
        }
        if (chunk.done) break;
        parts.push(chunk.value);
        if (counts) counts.add(chunk.value.length, 0);
      }
      const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
      const wrong = check ? check(bytes) : null;
      if (wrong) throw failure(url, wrong);
      return bytes;
    } finally {
      clearTimeout(timer);
    }
  }

  return { fetchBytes, looksLikeAWebPage };
})();
