// The bundled demo flown as a timedemo in the browser page, in headless
// Chromium: prints the page's Timedemo line. run.sh puts it beside the
// native one. The page runs the build it chooses, or the one named.
//   node bench/page_timedemo.mjs PAGE_DIR [simd|plain]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { createRequire } from "node:module";

const pageDir = path.resolve(process.argv[2] || "build/web/page");
const build = process.argv[3] ? "&build=" + process.argv[3] : "";
const require = createRequire(path.resolve("web/package.json"));
const { chromium } = require("playwright-core");

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

function serve() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://localhost").pathname.slice(1) || "index.html";
    const file = path.join(pageDir, path.normalize(decodeURIComponent(name)));
    if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const server = await serve();
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--headless", "--disable-gpu"] });
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?replay=demo&timedemo${build}`);
  await page.waitForFunction(() => window.rcsim && window.rcsim.ended, null, { timeout: 120000 });
  const line = (await page.evaluate(() => window.rcsim.output)).split("\n").find((l) => l.startsWith("Timedemo:"));
  if (!line) throw new Error("the page printed no Timedemo line");
  console.log(line);
} finally {
  await browser.close();
  server.close();
}
