// What every file of the web tests' cases (tests/web/*.test.mjs) uses: the
// server of the web build's pages (on 127.0.0.1 only), the browser, the
// Lesson that drives one page, the helpers, and `cases`, which makes each
// case of a file a test of node's own runner (node:test). As on the
// desktop, every wait is for a condition: what the program last read (the
// page's lessonSeen, which the web shim updates each time the program
// yields), a line in the output panel, a pixel of the canvas, the
// program's end. Never a fixed time.
//
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]
// with LESSONS_NODE_MODULES (where puppeteer-core, pngjs and axe-core are),
// LESSONS_PROGRAMS_JSON, LESSONS_ENGINE and LESSONS_BROWSER set;
// tests/web/run.sh sets them. One process has one server and one browser,
// for all the cases it runs.
import { after, test } from "node:test";
import { createServer } from "node:http";
import { readFileSync, readdirSync, existsSync, statSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { does, engine, launch, require } from "./browsers.mjs";
import { pageTexts } from "../../common/web/page_texts.mjs";

export { engine, launch };
export const { PNG } = require("pngjs");

export const site = process.argv[2];
// The cases named on the command line (all when none is: tests/web/run.sh
// checks that each is known).
const only = process.argv.slice(3);
const timeout = 60000; // only limits a failure

// --- The server: the folder, on the loopback address only ----------------
const types = { ".html": "text/html", ".css": "text/css", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png", ".svg": "image/svg+xml" };
// A case may make the programs' data files arrive late, as on a slow
// network: the page must not count on them being there before the program
// starts. A file of such cases keeps its own `let dataDelay` (in
// milliseconds), which the server reads through delayData(() => dataDelay).
const delays = [];
export const delayData = (read) => delays.push(read);
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  const file = join(site, path);
  if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
  const bytes = readFileSync(file);
  const dataDelay = Math.max(0, ...delays.map((read) => read()));
  if (dataDelay && extname(file) === ".data")
    setTimeout(() => response.end(bytes), dataDelay);
  else
    response.end(bytes);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
export const base = `http://127.0.0.1:${server.address().port}`;

// --- The browser ---------------------------------------------------------------
// Started as the benchmark starts it (tests/web/browsers.mjs): LESSONS_ENGINE
// and LESSONS_BROWSER name it; what its driver can do is its line of
// tests/web/engines.list. (A case that needs another browser starts it
// with launch and closes it in an `after`.)
const browser = await launch();
// A second browser, whose WebGL is switched off, for the cases that need
// one: started by the first that asks for it, and kept for the others.
let withoutWebGL = null;
export const browserWithoutWebGL = () => (withoutWebGL ||= launch(true));

// The keys by the names the tests use. Firefox's driver knows no "Space"
// (a " " is the space bar) and sends "Enter" as the keypad's: WebDriver's
// "Return" (U+E006) is the main Enter key ("w3c-keys").
const keyNames = does.has("w3c-keys") ? { Space: " ", Enter: "\uE006" } : {};
const keyName = (name) => keyNames[name] || name;
// Touch: only Chromium's driver emulates a touch screen (Firefox's cannot
// synthesize a touch: NS_ERROR_ILLEGAL_VALUE; WebDriver has none).
export const touch = does.has("touch");
// WebKitWebDriver lets go of every mouse button as button 0 (the left): a
// right or middle button it presses stays held for the page.
export const allButtons = does.has("all-buttons");
// A driver that runs no script in a page before the page's own (WebDriver
// runs it once the page has loaded).
export const earlyScripts = does.has("early-scripts");
// What a case needs of a driver (cases' second argument), and how the run
// says that an engine's driver cannot.
const lacking = { touch: "emulates no touch screen", media: "cannot ask for reduced motion or forced colours" };

// --- What a test uses ------------------------------------------------------
// The library's key codes, as the web shim reports them.
export const key = { a: 1, enter: 67, space: 75, escape: 59, left: 82, right: 83, up: 84, down: 85 };

let current = null; // the lesson a case opened last, for the report of a failure

export class Lesson {
  // `options`: viewport (puppeteer's, with hasTouch and isMobile for a
  // phone), browser (another launch, such as the one without WebGL),
  // beforeLoad (below).
  static async open(name, query = "", options = {}) {
    const lesson = new Lesson();
    current = lesson;
    lesson.page = await (options.browser || browser).newPage();
    // (WebKit's one window is set back to the usual size for every page.)
    if (options.viewport || does.has("one-window"))
      await lesson.page.setViewport(options.viewport || { width: 1300, height: 1000 });
    lesson.errors = [];
    lesson.missing = []; // answers 404: every file a page asks for is there
    lesson.page.on("pageerror", (e) => lesson.errors.push(String(e)));
    lesson.page.on("response", (r) => { if (r.status() === 404) lesson.missing.push(r.url()); });
    // The keys the page received, for the report of a failure, and the
    // events themselves, to ask afterwards what the page did with them.
    await lesson.page.evaluateOnNewDocument(() => {
      window.lessonKeyLog = [];
      window.lessonKeyEvents = [];
      for (const type of ["keydown", "keyup"])
        window.addEventListener(type, (e) => {
          window.lessonKeyLog.push(`${type} ${e.code}`);
          window.lessonKeyEvents.push(e);
        }, true);
    });
    // `beforeLoad`: run in the page before its own scripts (not in WebKit,
    // whose driver runs it once the page has loaded).
    if (options.beforeLoad)
      await lesson.page.evaluateOnNewDocument(options.beforeLoad);
    // `media`: what the browser says of its screen and its user, such as
    // prefers-reduced-motion or forced-colors (Chromium's DevTools alone
    // can say it; puppeteer's own call knows no forced-colors).
    if (options.media)
      await (await lesson.page.createCDPSession()).send("Emulation.setEmulatedMedia", { features: options.media });
    lesson.started = Date.now();
    await lesson.page.goto(`${base}/${name}.html${query}`);
    return lesson;
  }
  // Starts a program that waits for the learner (a flashing warning).
  async start() {
    await this.page.click("#lesson-start");
  }
  // Waits until `fn` (run in the page) returns a true value; that value.
  async until(fn, arg) {
    const handle = await this.page.waitForFunction(fn, { timeout, polling: 20 }, arg);
    return handle.jsonValue();
  }
  seen() {
    return this.page.evaluate(() => window.Module.lessonSeen || null);
  }
  async firstPass() {
    await this.until(() => window.Module.lessonSeen && window.Module.lessonSeen.keyboardReads > 0);
  }
  // Waits until the loop has read the keyboard `n` more times than now.
  async passes(n) {
    const now = (await this.seen()).keyboardReads;
    await this.until((wanted) => window.Module.lessonSeen.keyboardReads >= wanted, now + n);
  }
  down(name) {
    return this.page.keyboard.down(keyName(name));
  }
  up(name) {
    return this.page.keyboard.up(keyName(name));
  }
  press(name) {
    return this.page.keyboard.press(keyName(name));
  }
  async keyDown(name, code) {
    await this.down(name);
    await this.until((k) => window.Module.lessonSeen.keys.includes(k), code);
  }
  async keyUp(name, code) {
    await this.up(name);
    await this.until((k) => !window.Module.lessonSeen.keys.includes(k), code);
  }
  output() {
    return this.page.evaluate(() => document.getElementById("lesson-output").textContent.split("\n")
                                                      .filter((l) => l !== ""));
  }
  count(line) {
    return this.output().then((lines) => lines.filter((l) => l === line).length);
  }
  // The canvas on the page: where it is and how large it is shown (the page
  // scales it down on a small screen).
  async canvasBox() {
    return this.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
  }
  // Where window pixel (x, y) is on the page: the page pixel that holds the
  // middle of the window's pixel.
  async clientPoint(x, y) {
    const c = await this.canvasBox();
    // A whole pixel of the page: Firefox's driver rounds a fractional one.
    return [Math.floor(c.x + ((x + 0.5) * c.width) / 800), Math.floor(c.y + ((y + 0.5) * c.height) / 600)];
  }
  // Moves the pointer to (x, y) of the canvas and waits until the program
  // has read it there, then for two more passes (the picture is shown).
  async point(x, y) {
    const [cx, cy] = await this.clientPoint(x, y);
    await this.page.mouse.move(cx, cy);
    await this.until((p) => window.Module.lessonSeen.x === p[0] && window.Module.lessonSeen.y === p[1], [x, y]);
    await this.passes(2);
  }
  async capture() {
    const c = await this.canvasBox();
    const clip = { x: Math.round(c.x), y: Math.round(c.y), width: 800, height: 600 };
    const png = PNG.sync.read(await this.page.screenshot({ clip }));
    return { width: png.width, height: png.height,
             at: (x, y) => { const i = (y * png.width + x) * 4; return [png.data[i], png.data[i + 1], png.data[i + 2]]; },
             data: png.data };
  }
  // Waits until a picture of the canvas (at its real size: 800 x 600 page
  // pixels from its corner) passes `ready`; that picture. A picture that
  // never passes is a failure, not a picture to go on with.
  async captureWhen(ready) {
    const start = Date.now();
    for (;;) {
      const img = await this.capture();
      if (ready(img))
        return img;
      if (Date.now() - start > timeout)
        throw new Error(`the canvas never showed what the test waits for (${ready.toString().slice(0, 120)})`);
    }
  }
  // The exit status, or null while the program runs (WebDriver gives
  // undefined as null).
  exitStatus() {
    return this.page.evaluate(() => (window.Module.lessonExitStatus === undefined ? null : window.Module.lessonExitStatus));
  }
  async waitExit() {
    return this.until(() => window.Module.lessonExitStatus !== undefined && { status: window.Module.lessonExitStatus })
      .then((v) => v.status);
  }
  // Escape held until the program has ended; its exit status.
  async quit() {
    await this.down("Escape");
    const status = await this.waitExit();
    await this.up("Escape");
    return status;
  }
  close() {
    return this.page.close();
  }
}

export const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
export const black = [0, 0, 0], red = [255, 0, 0], green = [0, 255, 0], blue = [0, 0, 255];
export function countColour(img, c) {
  let n = 0;
  for (let i = 0; i < img.data.length; i += 4)
    n += img.data[i] === c[0] && img.data[i + 1] === c[1] && img.data[i + 2] === c[2];
  return n;
}

// The browser build's C library is musl, whose rand() is a 64-bit linear
// congruential generator, seeded as srand(1) until the program seeds it.
export function muslRand() {
  let seed = 0n;
  return () => {
    seed = (6364136223846793005n * seed + 1n) & 0xffffffffffffffffn;
    return Number(seed >> 33n);
  };
}

// The same test of a point in a triangle as the program's: inside, edges
// and corners too, whichever way round the corners go.
export function inTriangle(px, py, t) {
  const side = (ax, ay, bx, by) => (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  const d1 = side(t.x1, t.y1, t.x2, t.y2), d2 = side(t.x2, t.y2, t.x3, t.y3), d3 = side(t.x3, t.y3, t.x1, t.y1);
  return (d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0);
}

// The background colours of the sheet's cells (the top-left pixel of each),
// read from the BMP the build packaged (uncompressed, 24 or 32 bits).
export function sheetBackgrounds(path) {
  const b = readFileSync(path);
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), height = b.readInt32LE(22);
  const bpp = b.readUInt16LE(28) / 8, stride = Math.ceil((width * bpp) / 4) * 4;
  const rows = Math.abs(height);
  const colours = new Set();
  for (let i = 0; i < 32; i++) {
    const x = (i % 8) * 64, y = Math.floor(i / 8) * 64;
    const row = height > 0 ? rows - 1 - y : y;
    const p = offset + row * stride + x * bpp;
    colours.add(`${b[p + 2]},${b[p + 1]},${b[p]}`);
  }
  return colours;
}

export function check(condition, what) {
  if (!condition)
    throw new Error(what);
}

// A 24-bit BMP picture: `colour(x, y)` gives each pixel as [r, g, b].
export function bmp(width, height, colour) {
  const stride = Math.ceil((width * 3) / 4) * 4, size = 54 + stride * height;
  const b = Buffer.alloc(size);
  b.write("BM", 0);
  b.writeUInt32LE(size, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(width, 18);
  b.writeInt32LE(height, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(24, 28);
  b.writeUInt32LE(stride * height, 34);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const [r, g, bl] = colour(x, y), p = 54 + (height - 1 - y) * stride + x * 3;
      b[p] = bl, b[p + 1] = g, b[p + 2] = r;
    }
  return b;
}

// Is the element wholly inside the window's view, the page not scrolled?
export function inView(page, selector) {
  return page.evaluate((sel) => {
    const r = document.querySelector(sel).getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, scrollX: window.scrollX,
             scrollY: window.scrollY, inside: r.top >= 0 && r.left >= 0 && r.bottom <= window.innerHeight &&
                                             r.right <= window.innerWidth && window.scrollX === 0 && window.scrollY === 0 };
  }, selector);
}

// The sizes a page is tried at: big screens, small ones, a 1920 x 1080
// screen zoomed to 200 and 400 %, a phone held either way and a tablet
// (touch screens: only where the driver emulates one).
const touchScreen = { isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
export const screens = [{ width: 1920, height: 1080 }, { width: 1366, height: 768 }, { width: 1280, height: 610 },
                 { width: 800, height: 600 }, { width: 960, height: 540, deviceScaleFactor: 2 },
                 { width: 480, height: 270, deviceScaleFactor: 4 }, { width: 390, height: 844, ...touchScreen },
                 { width: 844, height: 390, ...touchScreen }, { width: 820, height: 1180, ...touchScreen }];
export const screenName = (s) => `${s.width} x ${s.height}${s.deviceScaleFactor > 1 && !s.hasTouch ? ` (${s.deviceScaleFactor * 100} %)` : ""}` +
                          (s.hasTouch ? " (touch)" : "");

// Are all these elements wholly in the window's view at once, at the
// page's scroll, the page not scrolled sideways? The first one out of
// view, or null.
export function outOfView(page, selectors) {
  return page.evaluate((sels) => {
    for (const sel of sels) {
      const r = document.querySelector(sel).getBoundingClientRect();
      if (r.width === 0 || r.top < -0.5 || r.left < -0.5 || r.bottom > window.innerHeight + 0.5 ||
          r.right > window.innerWidth + 0.5 || window.scrollX !== 0)
        return `${sel} at ${[r.left, r.top, r.right, r.bottom].map(Math.round)} in ${window.innerWidth} x ${window.innerHeight}` +
               ` scrolled ${window.scrollX}, ${window.scrollY}`;
    }
    return null;
  }, selectors);
}

// The programs, in the list's order, as cmake/ProgramList.cmake read the
// list (tests/web/run.sh has it write its JSON first), and the page-only
// texts the pages say instead of the list's.
export const listing = JSON.parse(readFileSync(process.env.LESSONS_PROGRAMS_JSON, "utf8"));
export const programs = listing.programs.map((p) => p.name);
export const listed = (name) => listing.programs.find((p) => p.name === name);
// A text a lesson's page shows: the page's own, or the list's.
export const pageText = (name, key) => (pageTexts[name] || {})[key] !== undefined ? pageTexts[name][key] : listed(name)[key];

// The files a lesson's page must show, in its order: main.cpp, the folder's
// other sources by name, then the shared error routine.
export const project = fileURLToPath(new URL("../../", import.meta.url));
export function lessonFiles(name) {
  const folder = join(project, "programs", name);
  const others = readdirSync(folder).filter((f) => f !== "main.cpp" && /\.(cpp|h)$/.test(f)).sort();
  return [...["main.cpp", ...others].map((f) => [f, join(folder, f)]),
          ["common/fatal_error.cpp", join(project, "common", "fatal_error.cpp")]];
}
export const languages = [{ lang: "en", suffix: "", other: ".fr" }, { lang: "fr", suffix: ".fr", other: "" }];

// --- The cases, as node:test's tests ------------------------------------------
// cases({ async name() { ... }, ... }, { name: [what its driver must do] }):
// the cases of a file, which all_cases.mjs runs once it has every file's
// (node:test would otherwise take the run as ended after the first file's,
// and close the browser). Each case is a test of that name, in the file's
// order (those named on the command line, when some are). A case opens its
// lessons with Lesson.open and returns the last it opened; it fails on a
// check, and on any error the page reported. When it fails, the run shows
// the page's state; either way the lesson is closed. A case whose engine's
// driver cannot do what it needs is skipped, and the run says why.
const files = [];
export function cases(table, needs = {}) {
  files.push([table, needs]);
}
// Whether some file of cases has a case of that name.
export const hasCase = (name) => files.some(([table]) => Object.hasOwn(table, name));
// LESSONS_WEB_PART: "common", only the cases that need nothing of a
// driver's own; "needing", only those that do (tests/web/run.sh runs an
// engine whose driver can do all of them in two processes side by side,
// one for each part); unset, all of them.
const part = process.env.LESSONS_WEB_PART || "";
export function runCases() {
  after(async () => {
    if (withoutWebGL)
      await (await withoutWebGL).close();
    await browser.close();
    server.close();
  });
  for (const [table, needs] of files)
    for (const [name, body] of Object.entries(table))
      if ((!only.length || only.includes(name)) && (!part || (part === "needing") === (needs[name] || []).length > 0))
        runCase(name, body, needs[name] || []);
}
function runCase(name, body, needs) {
  const cannot = needs.find((n) => !does.has(n));
  const skip = cannot ? `${engine}'s driver ${lacking[cannot]}` : false;
  test(name, { skip }, async () => {
    let run = null;
    try {
      run = await body();
      if (run.errors.length)
        throw new Error(`errors on the page: ${run.errors.join("; ")}`);
    } catch (e) {
      run = current;
      if (run) {
        const state = await run.page.evaluate(() => ({
          status: document.getElementById("lesson-status").textContent,
          output: document.getElementById("lesson-output").textContent.slice(-2000),
          seen: window.Module.lessonSeen, keys: window.lessonKeyLog.slice(-20),
          focus: document.activeElement && document.activeElement.id })).catch((err) => String(err));
        console.log(`  ${name}: the page: ${JSON.stringify(state)}`);
        if (run.errors.length)
          console.log(`  ${name}: errors on the page: ${run.errors.join("; ")}`);
      }
      throw e;
    } finally {
      if (run)
        await run.close().catch(() => {});
      current = null;
    }
  });
}
