// The page's scores in Lighthouse, for a phone and for a desktop, with the
// bundle served as a static server serves it with its compressed copies:
// a file's .br copy to a browser that takes brotli, else its .gz copy.
// Fails below the scores the page is held to; prints every audit that
// cost points.
//
//   node lighthouse_check.mjs --page DIR

import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const { default: lighthouse, launch, desktopConfig } = await Promise.all([
  import("lighthouse"), import("chrome-launcher"), import("lighthouse/core/config/desktop-config.js"),
]).then(
  ([lh, launcher, desktop]) => ({ default: lh.default, launch: launcher.launch, desktopConfig: desktop.default }),
  (error) => {
    console.log("FAILED: " + error.message + " (run: npm ci --prefix web)");
    process.exit(1);
  });

// The least each category may score, 0 to 100.
const WANTED = {
  mobile: { performance: 95, accessibility: 100, "best-practices": 100, seo: 100 },
  desktop: { performance: 100, accessibility: 100, "best-practices": 100, seo: 100 },
};

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".data": "application/octet-stream",
};

function serveCompressed(pageDir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    const accepts = request.headers["accept-encoding"] || "";
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", Vary: "Accept-Encoding",
                      "Cache-Control": "no-cache" };
    let sent = file;
    for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (accepts.includes(encoding) && fs.existsSync(file + suffix)) {
        sent = file + suffix;
        headers["Content-Encoding"] = encoding;
        break;
      }
    }
    headers["Content-Length"] = fs.statSync(sent).size;
    response.writeHead(200, headers);
    fs.createReadStream(sent).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function main() {
  const at = process.argv.indexOf("--page");
  if (at < 0 || !process.argv[at + 1]) throw new Error("usage: node lighthouse_check.mjs --page DIR");
  const pageDir = path.resolve(process.argv[at + 1]);
  const server = await serveCompressed(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const chrome = await launch({ chromePath: "/usr/bin/chromium",
                                chromeFlags: ["--headless=new", "--disable-gpu", "--no-first-run", "--no-sandbox"] });
  const shortfalls = [];
  try {
    for (const [form, config] of [["mobile", undefined], ["desktop", desktopConfig]]) {
      const result = await lighthouse(url, { port: chrome.port, logLevel: "error", output: "json",
                                             onlyCategories: Object.keys(WANTED[form]) }, config);
      const { categories, audits } = result.lhr;
      const scores = Object.keys(WANTED[form]).map((name) => [name, Math.round(categories[name].score * 100)]);
      console.log(`${form}: ` + scores.map(([name, score]) => `${name} ${score}`).join(", "));
      for (const [name, score] of scores) {
        if (score < WANTED[form][name]) shortfalls.push(`${form} ${name} ${score}, below ${WANTED[form][name]}`);
      }
      for (const audit of Object.values(audits)) {
        const blames = ["layout-shifts", "layout-shift-elements", "largest-contentful-paint-element"].includes(audit.id);
        const counts = blames || audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "informative" &&
                       audit.scoreDisplayMode !== "manual";
        if (!counts) continue;
        console.log(`  ${audit.id}: ${audit.score} ${audit.displayValue || ""} ${audit.title}`);
        // What the audit blames: the elements that moved or were slow.
        for (const item of (audit.details && audit.details.items) || []) {
          const node = item.node || (item.items && item.items[0] && item.items[0].node);
          if (node) console.log(`    ${node.selector || node.snippet} ${item.score !== undefined ? item.score : ""}`);
        }
      }
    }
  } finally {
    await chrome.kill();
    server.close();
  }
  if (shortfalls.length) {
    console.log("FAILED: " + shortfalls.join("; "));
    process.exit(1);
  }
  console.log("ok");
}

main().catch((error) => {
  console.log("FAILED: " + error.message);
  process.exit(1);
});
