// SPDX-License-Identifier: MIT
// How soon the browser build shows its first menu frame: the page loaded N times in headless
// Chromium (SwiftShader), each time in a fresh profile, from a loopback server; the time is from
// the start of navigation to the end of the first frame. Also the page's files' gzip size.
//   ARROWGUARD_NODE_MODULES=<puppeteer-core's node_modules> node bench/web_first_frame.mjs build-web/www [runs]
// (scripts/web-test.sh installs puppeteer-core and prints where.)
import { createServer } from "node:http";
import { readFile, readdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, extname } from "node:path";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";

const puppeteer = createRequire(join(process.env.ARROWGUARD_NODE_MODULES || ".", "x.js"))("puppeteer-core");
const www = process.argv[2];
const runs = Number(process.argv[3] || 5);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

async function files(dir) {
  const out = [];
  for (const e of await readdir(dir, { withFileTypes: true }))
    out.push(...(e.isDirectory() ? await files(join(dir, e.name)) : [join(dir, e.name)]));
  return out;
}

async function main() {
  let gz = 0;
  for (const f of await files(www)) gz += gzipSync(await readFile(f), { level: 9 }).length;
  console.log(`page files gzip -9: ${gz} bytes (${(gz / 1048576).toFixed(2)} MiB)`);

  const server = createServer(async (req, res) => {
    const path = new URL(req.url, "http://x").pathname.replace(/\.\.+/g, "");
    try {
      const body = await readFile(join(www, path === "/" ? "index.html" : path));
      res.writeHead(200, { "content-type": types[extname(path) || ".html"] || "application/octet-stream" }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--window-size=540,960"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const times = [];
  for (let i = 0; i < runs; i++) {
    const profile = await mkdtemp(join(tmpdir(), "arrowguard-bench-"));
    const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile,
                                             args, defaultViewport: { width: 540, height: 960 } });
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.arrowguardFirstFrame, { timeout: 60000 });
    times.push(await page.evaluate(() => window.arrowguardFirstFrame));
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
  server.close();
  times.sort((a, b) => a - b);
  console.log(`first menu frame, ms after navigation start: median ${Math.round(times[times.length >> 1])}` +
              ` (${times.map((t) => Math.round(t)).join(", ")})`);
}

main().catch((e) => { console.error(e); process.exit(1); });
