// SPDX-License-Identifier: MIT
// The browser build end to end, in real headless Chromium driven over the DevTools protocol: the
// page loads and the menu shows, a tap on PLAY starts the battle, a drag paints blocks, START
// starts a fight in which zombies are killed, the coins won are still there after a reload, and a
// browser set to German gets the German interface.
// What happened is read from the game's trace and from the labels the screen shows.
// Usage: node browser_test.mjs WWW-DIR [SCREENSHOT-DIR]
import { createServer } from "node:http";
import { readFile, mkdtemp, rm, mkdir } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, extname, normalize } from "node:path";
import { createRequire } from "node:module";

// puppeteer-core lives in the tests' own module folder, outside the tree (scripts/web-test.sh).
const puppeteer = createRequire(join(process.env.ARROWGUARD_NODE_MODULES || ".", "x.js"))("puppeteer-core");

const www = process.argv[2];
const shots = process.argv[3] || "";
const W = 540, H = 960;
const coinKey = "mob.ads.activityHandler";  // the save's name for the coin balance
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };

// The page's files from this machine's loopback only, for the test's length.
function serve(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    try {
      const body = await readFile(join(root, path.endsWith("/") ? path + "index.html" : path));
      res.writeHead(200, { "content-type": types[extname(path) || ".html"] || "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push([name, true]);
    console.log(`ok: ${name}`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAILED: ${name}: ${e.message}`);
  }
}

function assert(cond, why) { if (!cond) throw new Error(why); }

const trace = (page) => page.evaluate(() => {
  try { return new TextDecoder().decode(window.Module.FS.readFile("/tmp/trace.jsonl")); } catch { return ""; }
}).then((t) => t.split("\n").filter(Boolean).map((l) => JSON.parse(l)));

// The labels the screen shows: in the game's English, or as drawn in the interface's language.
const texts = (page, drawn = false) => page.evaluate((drawn) => {
  if (!window.Module || !Module._arrowguard_shown_texts || !window.arrowguardFirstFrame) return "";
  return Module.UTF8ToString(drawn ? Module._arrowguard_drawn_texts() : Module._arrowguard_shown_texts());
}, drawn).then((t) => t.split("\n").filter(Boolean));

// Polls until `test` holds, for at most `seconds` of wall time.
async function until(what, seconds, test) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const got = await test();
    if (got) return got;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

async function shot(page, name) {
  if (shots) await page.screenshot({ path: join(shots, `${name}.png`) });
}

// A touch at a point given as a share of the canvas (0..1 from its top left).
async function tap(page, x, y) {
  await page.touchscreen.tap(Math.round(x * W), Math.round(y * H));
}

async function drag(page, from, to, steps) {
  await page.touchscreen.touchStart(from[0] * W, from[1] * H);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await page.touchscreen.touchMove(from[0] * W + (to[0] - from[0]) * W * t, from[1] * H + (to[1] - from[1]) * H * t);
    await new Promise((r) => setTimeout(r, 40));
  }
  await page.touchscreen.touchEnd();
}

const coinsShown = async (page) => {
  const label = (await texts(page)).find((t) => /^\d+$/.test(t));
  return label === undefined ? undefined : Number(label);
};

async function main() {
  if (shots) await mkdir(shots, { recursive: true });
  const server = await serve(www);
  const url = `http://127.0.0.1:${server.address().port}/?trace=1&seed=7`;
  const profile = await mkdtemp(join(tmpdir(), "arrowguard-browser-"));
  const args = ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", `--window-size=${W},${H}`,
                "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                           headless: true, userDataDir: profile, args,
                                           defaultViewport: { width: W, height: H, hasTouch: true, isMobile: true } });
  const page = await browser.newPage();
  // The world-time service, answered by the test: first not at all, then with a date.
  let worldTime = false;
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (!r.url().startsWith("http://127.0.0.1")) {
      if (!worldTime) return r.abort("internetdisconnected");
      return r.respond({ status: 200, contentType: "application/json", headers: { "access-control-allow-origin": "*" },
                         body: JSON.stringify({ abbreviation: "GMT", client_ip: "127.0.0.1",
                                                datetime: "2026-12-23T18:35:24.123456+00:00", day_of_week: 3 }) });
    }
    r.continue();
  });
  const console_ = [];
  page.on("console", (m) => console_.push(m.text()));
  page.on("pageerror", (e) => console_.push(`page error: ${e.message}`));
  let battleStarted = false, coinsBefore;
  try {
    await check("the page loads and the menu shows", async () => {
      await page.goto(url);
      const first = await until("the first frame", 60, () => page.evaluate(() => window.arrowguardFirstFrame));
      console.log(`first menu frame ${Math.round(first)} ms after navigation started`);
      const shown = await until("the menu's buttons", 20, async () => {
        const t = await texts(page);
        return t.some((l) => l.startsWith("PLAY")) && t.includes("STORE") ? t : null;
      });
      coinsBefore = await coinsShown(page);
      assert(coinsBefore === 0, `a fresh save shows ${coinsBefore} coins, not 0 (labels: ${shown.join(", ")})`);
      await shot(page, "menu");
    });

    await check("a tap on PLAY starts the battle", async () => {
      await tap(page, 0.5, 0.78);
      await until("the battle scene", 30, async () => (await trace(page)).some((l) => l.event === "sceneLoad" && l.name === "main"));
      await until("the build phase's START", 30, async () => (await texts(page)).includes("START"));
      battleStarted = true;
      await shot(page, "build");
    });

    await check("a drag paints blocks", async () => {
      assert(battleStarted, "no battle");
      const before = (await trace(page)).filter((l) => l.event === "instantiate").length;
      await drag(page, [0.25, 0.45], [0.75, 0.45], 20);
      const placed = await until("blocks", 10, async () => {
        const lines = (await trace(page)).filter((l) => l.event === "instantiate").slice(before);
        return lines.length >= 2 ? lines : null;
      });
      console.log(`painted: ${placed.map((l) => l.template).join(", ")}`);
      await shot(page, "blocks");
    });

    await check("after START the fight runs and zombies are killed", async () => {
      assert(battleStarted, "no battle");
      await tap(page, 0.72, 0.93);
      await until("the fight", 20, async () => !(await texts(page)).includes("START"));
      // One finger steers: held down and circled, it walks the archer round while it shoots.
      const zombie = /^(zombie|shambler|zombieFast|zombieBig|boss)$/;
      await page.touchscreen.touchStart(0.5 * W, 0.5 * H);
      const start = Date.now();
      let kills = [];
      try {
        while (Date.now() - start < 120000 && kills.length === 0) {
          for (let i = 0; i < 20; i++) {
            const a = (Date.now() - start) / 2500;
            await page.touchscreen.touchMove((0.5 + 0.17 * Math.cos(a)) * W, (0.5 + 0.09 * Math.sin(a)) * H);
            await new Promise((r) => setTimeout(r, 50));
          }
          kills = (await trace(page)).filter((l) => l.event === "destroy" && zombie.test(l.object || ""));
        }
      } finally {
        await page.touchscreen.touchEnd();
      }
      await shot(page, "fight");
      assert(kills.length > 0, "no zombie was killed in two minutes of fighting");
      console.log(`zombies killed: ${kills.length}`);
    });

    await check("the coin balance is stored and still there after a reload", async () => {
      // The day's reward, once the world-time service has told the date: TAKE pays it, and the
      // page is reloaded as soon as the store says the coins are committed.
      worldTime = true;
      await page.reload();
      await until("the daily reward", 60, async () => (await texts(page)).includes("Today's reward is ready"));
      await shot(page, "reward");
      const before = (await trace(page)).length;
      await tap(page, 0.787, 0.357);
      await until("the coins stored", 20, async () => (await trace(page)).slice(before).some(
        (l) => l.event === "prefsSet" && l.key === coinKey && l.committed));
      const paid = await coinsShown(page);
      await page.reload();
      await until("the first frame after the reload", 60, () => page.evaluate(() => window.arrowguardFirstFrame));
      const kept = await until("the menu after the reload", 20, () => coinsShown(page));
      await until("the world time asked again", 20, async () => (await trace(page)).some((l) => l.event === "http"));
      await shot(page, "menu-reloaded");
      assert(kept > 0 && kept === paid, `${paid} coins before the reload, ${kept} after`);
      assert(!console_.some((l) => l.includes("does not read in this culture")), "the reward's date did not read back");
      assert(!(await texts(page)).includes("Today's reward is ready"), "the reward is offered again on the same day");
      console.log(`coins kept over the reload: ${kept}`);
    });

    await check("in a German browser the menu speaks German", async () => {
      await page.close();  // one page at a time on the save
      const german = await browser.newPage();
      await german.setRequestInterception(true);
      german.on("request", (r) => (r.url().startsWith("http://127.0.0.1") ? r.continue() : r.abort("internetdisconnected")));
      await german.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, "languages", { get: () => ["de-DE", "de"] });
        Object.defineProperty(navigator, "language", { get: () => "de-DE" });
      });
      await german.goto(url);
      await until("the first frame", 60, () => german.evaluate(() => window.arrowguardFirstFrame));
      const shown = await until("the menu's buttons", 20, async () => {
        const t = await texts(german, true);
        return t.length > 3 ? t : null;
      });
      await shot(german, "menu-german");
      assert(shown.some((l) => l.startsWith("SPIELEN")) && shown.includes("BELOHNUNG"),
             `the menu shows ${shown.join(", ")}`);
    });
  } finally {
    const failed = results.filter(([, ok]) => !ok).length;
    if (failed) console.log("console of the page:\n  " + console_.slice(-40).join("\n  "));
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }
  const passed = results.filter(([, ok]) => ok).length;
  const failed = results.length - passed;
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`browser test: ${e.stack || e}`);
  console.log("browser: 0 passed, 1 failed");
  process.exit(1);
});
