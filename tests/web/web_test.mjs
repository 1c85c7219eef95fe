// The web build's tests: each lesson's page in a headless browser (Debian's
// Chromium or Firefox ESR, driven by puppeteer-core), served from build/web
// on 127.0.0.1 by this script. As on the desktop, every wait is
// for a condition: what the program last read (the page's lessonSeen, which
// the web shim updates each time the program yields), a line in the output
// panel, a pixel of the canvas, the program's end. Never a fixed time.
//
//   node tests/web/web_test.mjs <build/web> [case ...]
// with LESSONS_NODE_MODULES (where puppeteer-core, pngjs and axe-core are),
// LESSONS_ENGINE and LESSONS_BROWSER (below) set; tests/web/run.sh sets them.
import { createServer } from "node:http";
import { readFileSync, readdirSync, existsSync, mkdtempSync, writeFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { engine, launch, require } from "./browsers.mjs";
import { pageTexts } from "../../common/web/page_texts.mjs";

const { PNG } = require("pngjs");

const site = process.argv[2];
const only = process.argv.slice(3);
const timeout = 60000; // only limits a failure

// --- The server: the folder, on the loopback address only ----------------
const types = { ".html": "text/html", ".css": "text/css", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png", ".svg": "image/svg+xml" };
// A case may make the programs' data files arrive late, as on a slow
// network: the page must not count on them being there before the program
// starts (dataDelay, in milliseconds).
let dataDelay = 0;
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  const file = join(site, path);
  if (!file.startsWith(site) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
  const bytes = readFileSync(file);
  if (dataDelay && extname(file) === ".data")
    setTimeout(() => response.end(bytes), dataDelay);
  else
    response.end(bytes);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// --- The browser ---------------------------------------------------------------
// Started as the benchmark starts it (tests/web/browsers.mjs): LESSONS_ENGINE,
// LESSONS_BROWSER and LESSONS_WEBDRIVER name it.
const browser = await launch();
let noWebGL = null; // a second browser, started by the case that needs it

// The keys by the names the tests use. Firefox's driver knows no "Space"
// (a " " is the space bar) and sends "Enter" as the keypad's: WebDriver's
// "Return" (U+E006) is the main Enter key.
const keyNames = engine === "firefox" ? { Space: " ", Enter: "\uE006" } : {};
const keyName = (name) => keyNames[name] || name;
// Touch: only Chromium's driver emulates a touch screen (Firefox's cannot
// synthesize a touch: NS_ERROR_ILLEGAL_VALUE; WebDriver has none).
const touch = engine === "chromium";
// WebKitWebDriver lets go of every mouse button as button 0 (the left): a
// right or middle button it presses stays held for the page.
const allButtons = engine !== "webkit";
// The cases an engine's driver cannot run, and why (the run says so).
const cannot = {
  firefox: { touch_keys: "its driver emulates no touch screen" },
  webkit: { touch_keys: "WebDriver emulates no touch screen" },
};

// --- What a test uses ------------------------------------------------------
// The library's key codes, as the web shim reports them.
const key = { a: 1, enter: 67, space: 75, escape: 59, left: 82, right: 83, up: 84, down: 85 };

let current = null; // the lesson a case opened last, for the report of a failure

class Lesson {
  // `options`: viewport (puppeteer's, with hasTouch and isMobile for a
  // phone), browser (another launch, such as the one without WebGL),
  // beforeLoad (below).
  static async open(name, query = "", options = {}) {
    const lesson = new Lesson();
    current = lesson;
    lesson.page = await (options.browser || browser).newPage();
    // (WebKit's one window is set back to the usual size for every page.)
    if (options.viewport || engine === "webkit")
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
  async captureWhen(ready) {
    const start = Date.now();
    for (;;) {
      const img = await this.capture();
      if (ready(img) || Date.now() - start > timeout)
        return img;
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

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const black = [0, 0, 0], red = [255, 0, 0], green = [0, 255, 0], blue = [0, 0, 255];
function countColour(img, c) {
  let n = 0;
  for (let i = 0; i < img.data.length; i += 4)
    n += img.data[i] === c[0] && img.data[i + 1] === c[1] && img.data[i + 2] === c[2];
  return n;
}

// The browser build's C library is musl, whose rand() is a 64-bit linear
// congruential generator, seeded as srand(1) until the program seeds it.
function muslRand() {
  let seed = 0n;
  return () => {
    seed = (6364136223846793005n * seed + 1n) & 0xffffffffffffffffn;
    return Number(seed >> 33n);
  };
}

// The same test of a point in a triangle as the program's: inside, edges
// and corners too, whichever way round the corners go.
function inTriangle(px, py, t) {
  const side = (ax, ay, bx, by) => (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  const d1 = side(t.x1, t.y1, t.x2, t.y2), d2 = side(t.x2, t.y2, t.x3, t.y3), d3 = side(t.x3, t.y3, t.x1, t.y1);
  return (d1 <= 0 && d2 <= 0 && d3 <= 0) || (d1 >= 0 && d2 >= 0 && d3 >= 0);
}

// The background colours of the sheet's cells (the top-left pixel of each),
// read from the BMP the build packaged (uncompressed, 24 or 32 bits).
function sheetBackgrounds(path) {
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

function check(condition, what) {
  if (!condition)
    throw new Error(what);
}

// A 24-bit BMP picture: `colour(x, y)` gives each pixel as [r, g, b].
function bmp(width, height, colour) {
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
function inView(page, selector) {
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
const screens = [{ width: 1920, height: 1080 }, { width: 1366, height: 768 }, { width: 1280, height: 610 },
                 { width: 800, height: 600 }, { width: 960, height: 540, deviceScaleFactor: 2 },
                 { width: 480, height: 270, deviceScaleFactor: 4 }, { width: 390, height: 844, ...touchScreen },
                 { width: 844, height: 390, ...touchScreen }, { width: 820, height: 1180, ...touchScreen }];
const screenName = (s) => `${s.width} x ${s.height}${s.deviceScaleFactor > 1 && !s.hasTouch ? ` (${s.deviceScaleFactor * 100} %)` : ""}` +
                          (s.hasTouch ? " (touch)" : "");

// Are all these elements wholly in the window's view at once, at the
// page's scroll, the page not scrolled sideways? The first one out of
// view, or null.
function outOfView(page, selectors) {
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
const listing = JSON.parse(readFileSync(process.env.LESSONS_PROGRAMS_JSON, "utf8"));
const programs = listing.programs.map((p) => p.name);
const listed = (name) => listing.programs.find((p) => p.name === name);
// A text a lesson's page shows: the page's own, or the list's.
const pageText = (name, key) => (pageTexts[name] || {})[key] !== undefined ? pageTexts[name][key] : listed(name)[key];

// The files a lesson's page must show, in its order: main.cpp, the folder's
// other sources by name, then the shared error routine.
const project = fileURLToPath(new URL("../../", import.meta.url));
function lessonFiles(name) {
  const folder = join(project, "programs", name);
  const others = readdirSync(folder).filter((f) => f !== "main.cpp" && /\.(cpp|h)$/.test(f)).sort();
  return [...["main.cpp", ...others].map((f) => [f, join(folder, f)]),
          ["common/fatal_error.cpp", join(project, "common", "fatal_error.cpp")]];
}
const languages = [{ lang: "en", suffix: "", other: ".fr" }, { lang: "fr", suffix: ".fr", other: "" }];

// --- The cases -------------------------------------------------------------
const cases = {
  // Both indexes: every lesson in order, with its picture, in the index's
  // language, and each index linked to the other; on a phone (360 and 390
  // pixels wide) a lesson's card reads across the screen, nothing scrolls
  // sideways and no text is cut.
  async index() {
    let run = null;
    for (const [l, viewport] of [[languages[0], null], [languages[1], null], [languages[1], { width: 360, height: 640 }],
                                 [languages[0], { width: 390, height: 844 }]]) {
      if (run)
        await run.close();
      run = await Lesson.open(`index${l.suffix}`, "", viewport ? { viewport } : {});
      const page = await run.page.evaluate(() => ({
        lang: document.documentElement.lang,
        other: Array.from(document.querySelectorAll("a[hreflang]")).map((a) => a.getAttribute("href")),
        cards: Array.from(document.querySelectorAll(".lessons > li")).map((li) => ({
          link: li.querySelector("a") && li.querySelector("a").getAttribute("href"),
          picture: li.querySelector("img") ? li.querySelector("img").naturalWidth : 0,
          width: li.getBoundingClientRect().width, right: li.getBoundingClientRect().right })),
        wide: document.documentElement.scrollWidth, inner: window.innerWidth,
        // Any box whose content is wider than the box (a sideways scroller, a cut text).
        cut: Array.from(document.querySelectorAll("main *"))
          .filter((e) => getComputedStyle(e).display !== "inline" && e.scrollWidth > e.clientWidth + 1)
          .map((e) => `${e.tagName}.${e.className} ${e.scrollWidth} > ${e.clientWidth}`) }));
      const where = `index${l.suffix}.html${viewport ? ` at ${viewport.width} x ${viewport.height}` : ""}`;
      check(page.lang === l.lang, `${where} has lang="${page.lang}"`);
      check(page.other.includes(`index${l.other}.html`), `${where} links ${page.other}, not the other language`);
      check(JSON.stringify(page.cards.map((r) => r.link)) === JSON.stringify(programs.map((p) => `${p}${l.suffix}.html`)),
            `${where}: the lessons link ${page.cards.map((r) => r.link)}`);
      check(page.cards.every((r) => r.picture > 0), `${where}: a picture is missing`);
      if (viewport) {
        check(page.wide <= page.inner, `${where}: the page is ${page.wide} pixels wide`);
        check(page.cut.length === 0, `${where}: cut or scrolling sideways: ${page.cut.slice(0, 3).join("; ")}`);
        check(page.cards.every((c) => c.width >= page.inner - 60 && c.right <= page.inner),
              `${where}: a card does not read across the screen: ${page.cards.map((c) => Math.round(c.width))}`);
      }
    }
    return run;
  },

  // Every page of both languages, read without running it: its language,
  // its words, the previous, next and index links and the other language's
  // page, and the lesson's files shown byte for byte, with a link to each
  // marked section of main().
  async pages() {
    const run = await Lesson.open("index");
    for (const l of languages)
      for (const [i, name] of programs.entries()) {
        const html = await (await fetch(`${base}/${name}${l.suffix}.html`)).text();
        const page = await run.page.evaluate((text) => {
          const d = new DOMParser().parseFromString(text, "text/html");
          const href = (sel) => d.querySelector(sel) && d.querySelector(sel).getAttribute("href");
          return { lang: d.documentElement.lang, prev: href("a[rel=prev]"), next: href("a[rel=next]"),
                   other: href("nav a[hreflang]"), index: d.querySelector("nav a").getAttribute("href"),
                   // Read with the typography's spaces and signs as plain ones.
                   text: d.getElementById("lesson-side").textContent.replace(/[\u00a0\u202f]/g, " ")
                     .replace(/…/g, "...").replace(/×/g, "x"),
                   files: Array.from(d.querySelectorAll("pre.lesson-file")).map((p) => [p.dataset.file, p.textContent]),
                   marks: Array.from(d.querySelectorAll(".lesson-files a")).map((a) => a.getAttribute("href").slice(1))
                     .filter((id) => !d.getElementById(id)),
                   sections: d.querySelectorAll(".lesson-mark").length };
        }, html);
        const where = `${name}${l.suffix}.html`;
        check(page.lang === l.lang, `${where} has lang="${page.lang}"`);
        check(page.index === `index${l.suffix}.html`, `${where} links the index as ${page.index}`);
        check(page.prev === (i > 0 ? `${programs[i - 1]}${l.suffix}.html` : null), `${where}: previous is ${page.prev}`);
        check(page.next === (i + 1 < programs.length ? `${programs[i + 1]}${l.suffix}.html` : null),
              `${where}: next is ${page.next}`);
        check(page.other === `${name}${l.other}.html`, `${where}: the other language is ${page.other}`);
        const words = l.lang === "fr" ? ["Commandes :", "À essayer :", "Sur votre ordinateur", `tools/run.sh ${name}`]
                                      : ["Controls:", "Try:", "On your own computer", `tools/run.sh ${name}`];
        for (const w of words)
          check(page.text.includes(w), `${where} does not say "${w}"`);
        // What it shows, in the page's language: the page's own text or the list's.
        const shows = pageText(name, l.lang === "fr" ? "shows_fr" : "shows");
        check(page.text.includes(shows), `${where} does not show "${shows}"`);
        const expected = lessonFiles(name);
        check(JSON.stringify(page.files.map((f) => f[0])) === JSON.stringify(expected.map((f) => f[0])),
              `${where} shows ${page.files.map((f) => f[0])}`);
        for (const [k, [label, path]] of expected.entries())
          check(page.files[k][1] === readFileSync(path, "utf8"), `${where}: ${label} differs from the file`);
        check(page.marks.length === 0, `${where}: links to no place: ${page.marks}`);
        const marked = (readFileSync(expected[0][1], "utf8").match(new RegExp(listing.section_mark, "gm")) || []).length;
        check(marked >= 3 && page.sections === marked, `${where}: ${page.sections} section marks, main.cpp has ${marked}`);
      }
    return run;
  },

  // At every size, from 1920 x 1080 to a phone held either way, the
  // lesson's controls (its keys, the start button of a flashing lesson) and
  // what it prints (the output panel and its newest line, the log) are in
  // view together with the picture, and the keys the program gets do not
  // move the page; where the page's words say the panels or the keys are
  // beside or under the picture, they are. The message box too.
  async layout() {
    let run = null;
    // What the words place, and where.
    const said = [[/beside the picture|à côté de l'image/, ["lesson-output", "lesson-log"], (p, c) => p.left >= c.right],
                  [/(under|below) the picture|sous l'image|en dessous de l'image/, ["lesson-touch-keys"], (p, c) => p.top >= c.bottom]];
    for (const [i, viewport] of screens.entries()) {
      if (viewport.hasTouch && !touch)
        continue;
      const size = screenName(viewport), l = languages[i % 2];
      for (const name of ["key_limiter", "mouse_log", "shape_probe"]) {
        if (run)
          await run.close();
        run = await Lesson.open(`${name}${l.suffix}`, "", { viewport });
        const inner = await run.page.evaluate(() => `${window.innerWidth} x ${window.innerHeight}`);
        check(inner === `${viewport.width} x ${viewport.height}`, `${size}: the page is laid out at ${inner}`);
        const group = ["#canvas", "#lesson-window-title", "#lesson-keys", "#lesson-status", "#lesson-output"];
        if (viewport.hasTouch && listed(name).keys.length)
          group.push("#lesson-touch-keys");
        if (name === "shape_probe") {
          const warning = await outOfView(run.page, [...group, "#lesson-warning", "#lesson-start"]);
          check(!warning, `${size}, ${name}${l.suffix} (its warning): ${warning}`);
          const inside = await run.page.evaluate(() => {
            const w = document.getElementById("lesson-warning").getBoundingClientRect();
            const c = document.getElementById("lesson-stage").getBoundingClientRect();
            return w.top >= c.top && w.bottom <= c.bottom + 0.5 && w.left >= c.left && w.right <= c.right + 0.5;
          });
          check(inside, `${size}: the warning goes out of the picture`);
          await run.start();
        }
        await run.firstPass();
        if (name === "mouse_log") {
          await run.until(() => !document.getElementById("lesson-log").hidden);
          // (Anywhere: on a scaled canvas not every window pixel can be pointed at.)
          const [x, y] = await run.clientPoint(300, 200);
          await run.page.mouse.move(x, y);
          await run.until(() => document.getElementById("lesson-log-text").textContent.includes("position souris"));
          group.push("#lesson-log", "#lesson-log-text");
        }
        if (name === "key_limiter") {
          const scrolled = () => run.page.evaluate(() => [window.scrollX, window.scrollY].join());
          const before = await scrolled();
          await run.keyDown("ArrowLeft", key.left);
          await run.until(() => document.getElementById("lesson-output").textContent.split("\n").length > 10);
          await run.keyUp("ArrowLeft", key.left);
          for (const [k, code] of [["ArrowDown", key.down], ["Space", key.space]]) {
            await run.keyDown(k, code);
            await run.passes(50);
            await run.keyUp(k, code);
          }
          await run.until(() => document.getElementById("lesson-output").textContent.includes("touche DOWN pressee"));
          group.push("#lesson-output span:last-child");
          check((await scrolled()) === before, `${size}: the keys moved the page from ${before} to ${await scrolled()}`);
          const status = await run.page.evaluate(() => document.getElementById("lesson-status").textContent);
          check(status === (l.suffix ? "En cours." : "Running."), `${size}: the status says "${status}"`);
        }
        const out = await outOfView(run.page, group);
        check(!out, `${size}, ${name}${l.suffix}: ${out}`);
        const words = await run.page.evaluate(() => {
          const box = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; };
          return { text: document.getElementById("lesson-side").innerText, canvas: box("canvas"),
                   panels: Object.fromEntries(["lesson-output", "lesson-touch-keys", "lesson-log"].map((id) => [id, box(id)])) };
        });
        for (const [phrase, ids, holds] of said)
          if (phrase.test(words.text))
            check(ids.map((id) => words.panels[id]).filter((b) => b.bottom > b.top).every((p) => holds(p, words.canvas)),
                  `${size}, ${name}${l.suffix}: the page says "${words.text.match(phrase)[0]}", which the layout belies`);
      }
    }
    // The message box, in view.
    await run.close();
    run = await Lesson.open("sprite_bounce", "?without=all_sprites.bmp", { viewport: { width: 1366, height: 768 } });
    await run.until(() => !document.getElementById("lesson-box").hidden);
    const box = await inView(run.page, "#lesson-box");
    check(box.inside, `the message box is not in view: ${JSON.stringify(box)}`);
    await run.page.click("#lesson-box-ok");
    check((await run.waitExit()) === 1, "not status 1 after OK");
    return run;
  },

  // A sheet of the learner's own, picked on the page: too small, broken, or
  // a sheet of another drawing, whose colours the canvas then shows and
  // whose backgrounds are transparent.
  async own_sheet() {
    const folder = mkdtempSync(join(tmpdir(), "lesson-sheet-"));
    const magenta = [255, 0, 255], figure = [20, 220, 60];
    const drawing = (x, y) => ((x % 64) >= 16 && (x % 64) < 48 && (y % 64) >= 16 && (y % 64) < 48 ? figure : magenta);
    const sheets = {
      small: bmp(511, 256, drawing),
      broken: bmp(512, 256, drawing).subarray(0, 30), // a header cut short
      other: bmp(512, 256, drawing),
    };
    for (const [n, bytes] of Object.entries(sheets))
      writeFileSync(join(folder, `${n}.bmp`), bytes);
    let run = null;
    dataDelay = 1500; // the drawn sheet arrives after the learner's is in place
    try {
      for (const [n, heading] of [["small", "all_sprites.bmp : image trop petite (512 x 256 minimum)"],
                                  ["broken", "al_load_bitmap()"], ["other", null]]) {
        if (run)
          await run.close();
        run = await Lesson.open("sprite_bounce");
        await run.firstPass();
        const input = await run.page.$("#lesson-own-sheet");
        await Promise.all([run.page.waitForNavigation(), input.uploadFile(join(folder, `${n}.bmp`))]);
        const url = await run.page.evaluate(() => location.href);
        check(url.endsWith("?sheet=mine"), `the page went to ${url}`);
        if (heading) {
          await run.until(() => !document.getElementById("lesson-box").hidden);
          const box = await run.page.evaluate(() => [document.getElementById("lesson-box-title").textContent,
                                                     document.getElementById("lesson-box-heading").textContent]);
          check(box[0] === "ERREUR" && box[1] === heading, `${n} sheet: the box says ${JSON.stringify(box)}`);
          await run.page.click("#lesson-box-ok");
          check((await run.waitExit()) === 1, `${n} sheet: not status 1 after OK`);
        } else {
          const img = await run.captureWhen((i) => countColour(i, figure) > 100);
          check(countColour(img, figure) > 100, "the learner's figure is not on the canvas");
          check(countColour(img, magenta) === 0, `${countColour(img, magenta)} pixels of the sheet's background on the canvas`);
          check((await run.quit()) === 0, "Escape: not status 0");
        }
      }
    } finally {
      dataDelay = 0;
      rmSync(folder, { recursive: true, force: true });
    }
    return run;
  },

  // Red for five seconds. The tab keeps the lesson's title, and the
  // program's window title is shown above the canvas, as its window's
  // title bar; once ended, its last picture stays, dimmed, under the status.
  async hello_window() {
    const run = await Lesson.open("hello_window");
    const img = await run.captureWhen((i) => countColour(i, red) === 800 * 600);
    console.log(`  hello_window: first frame ${Date.now() - run.started} ms after the page was asked for`);
    check(countColour(img, red) === 800 * 600, `${800 * 600 - countColour(img, red)} pixels are not pure red`);
    const t = await run.page.evaluate(() => {
      const b = document.getElementById("lesson-window-title").getBoundingClientRect();
      const c = document.getElementById("canvas").getBoundingClientRect();
      return { tab: document.querySelector("title").textContent, bar: document.getElementById("lesson-window-title").textContent,
               above: b.bottom <= c.top + 0.5 && b.height >= 16, width: Math.round(b.width) };
    });
    check(t.tab === "2. hello_window - Allegro lessons in the browser", `the tab's title is "${t.tab}"`);
    check(t.bar === "Premier programme !", `the title bar says "${t.bar}"`);
    check(t.above && t.width === 800, `the title bar is not above the canvas: ${JSON.stringify(t)}`);
    const status = await run.waitExit();
    const seconds = (Date.now() - run.started) / 1000;
    check(status === 0, `exit status ${status}`);
    check(seconds >= 5, `it ended after ${seconds} s`);
    // The end: the picture, dimmed, with the status over it.
    const c = await run.page.evaluate(() => {
      const r = document.getElementById("lesson-stage").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    check(c.width === 800 && c.height === 600, `the picture is ${c.width} x ${c.height} once ended`);
    const clip = { x: Math.round(c.x), y: Math.round(c.y), width: 800, height: 600 };
    const png = PNG.sync.read(await run.page.screenshot({ clip }));
    const corner = [png.data[0], png.data[1], png.data[2]];
    check(corner[0] > 40 && corner[0] < 200 && corner[1] < 20 && corner[2] < 20, `the corner is ${corner}, not dimmed red`);
    const end = await run.page.evaluate(() => {
      const e = document.getElementById("lesson-end");
      const r = e.getBoundingClientRect(), c = document.getElementById("lesson-stage").getBoundingClientRect();
      return { text: e.textContent, shown: !e.hidden && r.top >= c.top && r.bottom <= c.bottom,
               status: document.getElementById("lesson-status").textContent };
    });
    check(end.shown && end.text === end.status && end.status.includes("exit status 0"),
          `the end is not said over the picture: ${JSON.stringify(end)}`);
    return run;
  },

  async skeleton() {
    const run = await Lesson.open("skeleton");
    await run.firstPass();
    // The page keeps answering while the loop runs.
    check((await run.page.evaluate(() => 6 * 7)) === 42, "the page does not answer");
    for (const [name, code] of [["a", key.a], ["Space", key.space], ["Enter", key.enter]]) {
      await run.keyDown(name, code);
      await run.passes(100);
      await run.keyUp(name, code);
    }
    check((await run.exitStatus()) === null, "another key ended it");
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async sprite_bounce() {
    const backgrounds = sheetBackgrounds(join(site, "..", "web-build", "programs", "bin", "all_sprites.bmp"));
    const run = await Lesson.open("sprite_bounce");
    const coloured = (img) => countColour(img, black) < 800 * 600 - 20;
    const first = await run.captureWhen(coloured);
    console.log(`  sprite_bounce: first frame ${Date.now() - run.started} ms after the page was asked for`);
    const second = await run.captureWhen((img) => coloured(img) && !img.data.equals(first.data));
    for (const img of [first, second]) {
      let lit = 0, background = 0, minX = 800, minY = 600, maxX = -1, maxY = -1;
      for (let y = 0; y < 600; y++)
        for (let x = 0; x < 800; x++) {
          const c = img.at(x, y);
          background += backgrounds.has(c.join(","));
          if (!same(c, black)) {
            lit++;
            minX = Math.min(minX, x), maxX = Math.max(maxX, x), minY = Math.min(minY, y), maxY = Math.max(maxY, y);
          }
        }
      check(background === 0, `${background} pixels of a background colour on the canvas`);
      check(lit > 20, "no coin on the canvas");
      check(maxX - minX <= 63 && maxY - minY <= 63, "more than one coin's size lit");
    }
    check(!first.data.equals(second.data), "the coin did not move");
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async sprite_bounce_without_sheet() {
    dataDelay = 1500; // the drawn sheet arrives after the program has started
    const run = await Lesson.open("sprite_bounce", "?without=all_sprites.bmp");
    await run.until(() => !document.getElementById("lesson-box").hidden);
    dataDelay = 0;
    const box = await run.page.evaluate(() => [document.getElementById("lesson-box-title").textContent,
                                               document.getElementById("lesson-box-heading").textContent]);
    check(box[0] === "ERREUR" && box[1] === "al_load_bitmap()", `the box says ${JSON.stringify(box)}`);
    check((await run.output())[0] === "ERREUR: al_load_bitmap()", `the panel says ${(await run.output())[0]}`);
    check((await run.exitStatus()) === null, "it ended before OK");
    await run.page.click("#lesson-box-ok");
    const status = await run.waitExit();
    check(status === 1, `exit status ${status} after OK`);
    return run;
  },

  async key_limiter() {
    const run = await Lesson.open("key_limiter");
    await run.firstPass();
    const holds = [["ArrowUp", key.up, "touche UP pressee", 1], ["ArrowRight", key.right, "touche RIGHT pressee", 2],
                   ["ArrowDown", key.down, "touche DOWN pressee", 3], ["ArrowLeft", key.left, "touche LEFT pressee", 10]];
    for (const press of [1, 2])
      for (const [name, code, line, limit] of holds) {
        await run.keyDown(name, code);
        await run.passes(1000); // held on for many passes after the last line
        await run.keyUp(name, code);
        const n = await run.count(line);
        check(n === limit * press, `${name}, press ${press}: ${n} lines in all, not ${limit * press}`);
      }
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async button_limiter() {
    const run = await Lesson.open("button_limiter");
    await run.firstPass();
    await run.point(400, 300);
    // The browser's left, right and middle buttons: the library's 1, 2, 3.
    if (!allButtons)
      console.log(`  button_limiter: the left button only: ${engine}'s driver lets go of every button as the left one`);
    for (const [button, number] of [["left", 1], ["right", 2], ["middle", 3]].slice(0, allButtons ? 3 : 1)) {
      const bit = 1 << (number - 1);
      await run.page.mouse.down({ button });
      await run.until((b) => (window.Module.lessonSeen.buttons & b) !== 0, bit);
      await run.passes(1000);
      await run.page.mouse.up({ button });
      await run.until((b) => (window.Module.lessonSeen.buttons & b) === 0, bit);
      const n = await run.count(`boutons ${number} presse`);
      check(n === 2, `button ${number}: ${n} lines, not 2`);
    }
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async mouse_log() {
    const run = await Lesson.open("mouse_log");
    await run.firstPass();
    await run.until(() => !document.getElementById("lesson-log").hidden);
    const title = await run.page.evaluate(() => document.getElementById("lesson-log-title").textContent);
    check(title === "Ma console", `the log is titled ${title}`);
    const logLines = () => run.page.evaluate(() => document.getElementById("lesson-log-text").textContent.split("\n"));
    for (const [x, y] of [[100, 120], [300, 200], [650, 450]]) {
      await run.point(x, y);
      await run.passes(1000); // at rest: no more lines
      const lines = await logLines();
      const line = `position souris : ${x}, ${y}`;
      check(lines.filter((l) => l === line).length === 1, `not one line "${line}" in ${JSON.stringify(lines)}`);
      check(lines[lines.length - 2] === line, `the last line is ${lines[lines.length - 2]}, not ${line}`);
    }
    await run.keyDown("Enter", key.enter);
    await run.until(() => document.getElementById("lesson-log").hidden);
    await run.keyUp("Enter", key.enter);
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async shape_probe() {
    const r = muslRand();
    const t = { x1: (r() % 800) / 2 | 0, y1: ((r() % 600) / 2 | 0) + 300, x2: ((r() % 800) / 2 | 0) + 400,
                y2: ((r() % 600) / 2 | 0) + 300, x3: r() % 800, y3: (r() % 600) / 2 | 0 };
    const b = r() % 256, g = r() % 256, rd = r() % 256;
    const cx = Math.floor((t.x1 + t.x2 + t.x3) / 3), cy = Math.floor((t.y1 + t.y2 + t.y3) / 3);
    const outside = [[2, 2], [797, 2], [2, 597], [797, 597]].find(([x, y]) => !inTriangle(x, y, t));
    const run = await Lesson.open("shape_probe");
    await run.start();
    await run.firstPass();
    const first = await run.captureWhen((img) => !same(img.at(cx, cy), black));
    check(same(first.at(cx, cy), [rd, g, b]), `the triangle is ${first.at(cx, cy)}, not musl's first ${[rd, g, b]}`);
    check(same(first.at(...outside), black), "outside the triangle is not black");
    await run.point(cx, cy);
    const changed = await run.captureWhen((img) => !same(img.at(cx, cy), [rd, g, b]));
    check(!same(changed.at(cx, cy), [rd, g, b]), "the triangle did not react to the pointer inside it");
    await run.point(...outside);
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async box_overlap() {
    const r = muslRand();
    const w = (r() % 200) + 100, h = (r() % 200) + 100;
    const x = r() % (800 - w), y = r() % (600 - h);
    const clear = [[2, 2], [755, 2], [2, 555], [755, 555]]
      .find(([sx, sy]) => sx + 40 < x || sx > x + w || sy + 40 < y || sy > y + h);
    const run = await Lesson.open("box_overlap");
    await run.firstPass();
    await run.point(...clear);
    let img = await run.captureWhen((i) => same(i.at(clear[0] + 20, clear[1] + 20), green));
    let minX = 800, minY = 600, maxX = -1, maxY = -1;
    for (let py = 0; py < 600; py++)
      for (let px = 0; px < 800; px++)
        if (same(img.at(px, py), blue))
          minX = Math.min(minX, px), maxX = Math.max(maxX, px), minY = Math.min(minY, py), maxY = Math.max(maxY, py);
    check(minX === x && minY === y && maxX === x + w - 1 && maxY === y + h - 1,
          `the rectangle spans ${[minX, minY, maxX, maxY]}, not musl's ${[x, y, x + w - 1, y + h - 1]}`);
    check(countColour(img, green) === 1600, "the square away from the rectangle is not green");
    await run.point(x + (w >> 1) - 20, y + (h >> 1) - 20);
    img = await run.captureWhen((i) => countColour(i, red) === 1600);
    check(countColour(img, red) === 1600, "the square over the rectangle is not red");
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },
  // --- The keyboard alone ---------------------------------------------------
  // The canvas takes the keys on load; a key pressed elsewhere does not
  // reach the program; Tab leaves the canvas; the browser's shortcuts are
  // left to the browser; a key held while the focus leaves is let go for
  // the program; a click gives the keys back; every focused element shows
  // its focus; the page says how to give the keys back.
  async keyboard() {
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`key_limiter${l.suffix}`);
      await run.firstPass();
      const focus = () => run.page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));
      check((await focus()) === "canvas", `${l.lang}: the canvas does not have the keys on load (${await focus()})`);
      // Shortcuts: the page does not take them from the browser.
      for (const combo of [["F5"], ["Control", "l"]]) {
        for (const k of combo)
          await run.down(k);
        for (const k of combo.slice().reverse())
          await run.up(k);
      }
      const taken = await run.page.evaluate(() => window.lessonKeyEvents
        .filter((e) => e.type === "keydown" && (e.code === "F5" || e.code === "KeyL") && e.defaultPrevented).map((e) => e.code));
      check(taken.length === 0, `${l.lang}: the page kept ${taken} from the browser`);
      // Held while the focus goes: the program sees the key let go.
      await run.keyDown("ArrowUp", key.up);
      await run.press("Tab");
      check((await focus()) !== "canvas", `${l.lang}: Tab did not leave the canvas`);
      await run.until((k) => !window.Module.lessonSeen.keys.includes(k), key.up);
      await run.up("ArrowUp");
      const hint = await run.page.evaluate(() => document.getElementById("lesson-keys").textContent);
      const click = l.lang === "fr" ? "cliquez sur l'image" : "click the picture";
      check(hint.toLowerCase().includes(click), `${l.lang}: with the keys elsewhere the page says "${hint}"`);
      // A key pressed elsewhere does not reach the program.
      const before = await run.count("touche DOWN pressee");
      await run.down("ArrowDown");
      await run.passes(200);
      check(!(await run.seen()).keys.includes(key.down), `${l.lang}: the program saw Down pressed outside its picture`);
      await run.up("ArrowDown");
      check((await run.count("touche DOWN pressee")) === before, `${l.lang}: a line for a key pressed outside the picture`);
      // A click gives the keys back.
      const [cx, cy] = await run.clientPoint(400, 300);
      await run.page.mouse.click(cx, cy);
      check((await focus()) === "canvas", `${l.lang}: a click did not give the canvas the keys`);
      await run.keyDown("ArrowDown", key.down);
      await run.keyUp("ArrowDown", key.down);
      await run.until((n) => document.getElementById("lesson-output").textContent.split("touche DOWN pressee").length - 1 > n,
                      before);
      // Every element Tab reaches shows its focus (an outline of 2 pixels
      // or more), and Tab gets round the whole page.
      const seen = new Set();
      for (let i = 0; i < 80; i++) {
        await run.press("Tab");
        const f = await run.page.evaluate(() => {
          const e = document.activeElement;
          if (!e || e === document.body)
            return null;
          const s = getComputedStyle(e);
          return { what: `${e.tagName}#${e.id}.${e.textContent.slice(0, 20)}`, style: s.outlineStyle,
                   width: parseFloat(s.outlineWidth) };
        });
        if (!f || seen.has(f.what))
          break;
        seen.add(f.what);
        check(f.style !== "none" && f.width >= 2, `${l.lang}: ${f.what} shows no focus (${f.style} ${f.width})`);
      }
      check(seen.size >= 5, `${l.lang}: Tab reached only ${[...seen]}`);
    }
    await run.page.click("#canvas");
    check((await run.quit()) === 0, "Escape: not status 0");
    return run;
  },

  // The message box closes with Enter, Space or Escape on its OK, as a
  // desktop's does.
  async box_keys() {
    let run = null;
    for (const k of ["Enter", "Space", "Escape"]) {
      if (run)
        await run.close();
      run = await Lesson.open("sprite_bounce", "?without=all_sprites.bmp");
      await run.until(() => !document.getElementById("lesson-box").hidden);
      const focus = await run.page.evaluate(() => document.activeElement.id);
      check(focus === "lesson-box-ok", `the box's OK does not have the focus (${focus})`);
      await run.press(k);
      check((await run.waitExit()) === 1, `${k}: not status 1`);
      check(await run.page.evaluate(() => document.getElementById("lesson-box").hidden), `${k}: the box is still there`);
    }
    return run;
  },

  // A right press on the canvas opens no menu of the browser's: the page
  // keeps it off, and the program sees button 2 pressed and let go.
  async context_menu() {
    const run = await Lesson.open("button_limiter");
    await run.firstPass();
    await run.point(400, 300);
    await run.page.evaluate(() => {
      window.lessonMenus = [];
      window.addEventListener("contextmenu", (e) => window.lessonMenus.push(e));
    });
    await run.page.mouse.down({ button: "right" });
    await run.until(() => (window.Module.lessonSeen.buttons & 2) !== 0);
    await run.page.mouse.up({ button: "right" });
    if (allButtons)
      await run.until(() => (window.Module.lessonSeen.buttons & 2) === 0);
    else
      console.log(`  context_menu: the release is not checked: ${engine}'s driver lets go of every button as the left one`);
    const menus = await run.page.evaluate(() => window.lessonMenus.map((e) => e.defaultPrevented));
    check(menus.length > 0 && menus.every((p) => p), `the browser's menu was let open: ${JSON.stringify(menus)}`);
    check((await run.quit()) === 0, "Escape: not status 0");
    return run;
  },

  // --- No WebGL ---------------------------------------------------------------
  // (The title bar and the ended program's picture: hello_window above.)
  // Without WebGL the page says, in its language, within seconds, that this
  // browser cannot show the lesson and what to try; the status says so.
  async no_webgl() {
    if (!noWebGL)
      noWebGL = await launch(true);
    let run = null;
    for (const [name, l] of [["hello_window", languages[1]], ["key_limiter", languages[0]]]) {
      if (run)
        await run.close();
      run = await Lesson.open(`${name}${l.suffix}`, "", { browser: noWebGL });
      const said = l.lang === "fr" ? "pas de WebGL" : "no WebGL";
      const status = await run.page.waitForFunction((w) => document.getElementById("lesson-status").textContent.includes(w),
                                                   { timeout: 10000, polling: 50 }, said)
        .then(() => run.page.evaluate(() => document.getElementById("lesson-status").textContent))
        .catch(async () => `still "${await run.page.evaluate(() => document.getElementById("lesson-status").textContent)}"`);
      check(status.includes(said), `${name}${l.suffix}: after 10 s the status is ${status}`);
      const problem = await run.page.evaluate(() => {
        const p = document.getElementById("lesson-problem");
        return p && !p.hidden ? p.textContent : "";
      });
      check(problem.includes("WebGL") && problem.includes(`tools/run.sh ${name}`),
            `${name}${l.suffix}: the page says "${problem}"`);
    }
    return run;
  },

  // --- The start ------------------------------------------------------------
  // A page asks for its program's script and wasm while it is still being
  // read (each downloaded once), and makes no WebGL context of
  // its own to find out whether the browser has WebGL: the program's, on
  // its canvas, is the only one (a first context can start a whole graphics
  // process: more than half a second in Chromium).
  async start_up() {
    const run = await Lesson.open("hello_window", "", { beforeLoad: () => {
      window.lessonContexts = [];
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        window.lessonContexts.push(`${type} on ${this.id || "another canvas"}`);
        return getContext.call(this, type, ...rest);
      };
    } });
    await run.captureWhen((img) => countColour(img, red) === 800 * 600);
    // Each file once, asked for before the page was all read: the script
    // by its preload link, the wasm by the page's own request.
    const files = await run.page.evaluate(() => {
      const read = performance.getEntriesByType("navigation")[0].domInteractive;
      return performance.getEntriesByType("resource").filter((e) => /hello_window\.(js|wasm)$/.test(e.name))
        .map((e) => ({ file: e.name.replace(/.*\//, ""), by: e.initiatorType, early: e.startTime < read }));
    });
    for (const [file, by] of [["hello_window.js", "link"], ["hello_window.wasm", "fetch"]]) {
      const got = files.filter((f) => f.file === file);
      check(got.length === 1 && got[0].by === by && got[0].early,
            `${file} was not asked for once, early, by the page: ${JSON.stringify(got)}`);
    }
    if (engine === "webkit") {
      console.log("  start_up: the contexts are not counted: WebDriver runs no script before the page's own");
    } else {
      const contexts = (await run.page.evaluate(() => window.lessonContexts)).filter((c) => /webgl/.test(c));
      check(contexts.length > 0 && contexts.every((c) => c.endsWith(" on canvas")),
            `the WebGL contexts asked for: ${JSON.stringify(contexts)}`);
    }
    return run;
  },

  // --- Safe to watch --------------------------------------------------------
  // shape_probe flashes: its page warns first and starts the program only
  // when the learner chooses to; the READMEs' rows and the gallery's caption
  // warn too.
  async flashing() {
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`shape_probe${l.suffix}`);
      await run.until(() => document.readyState === "complete");
      const warned = l.lang === "fr" ? /clignot/i : /flash/i;
      const page = await run.page.evaluate(() => {
        const w = document.getElementById("lesson-warning");
        return { warning: w && !w.hidden ? w.textContent : "", started: window.Module.lessonSeen !== undefined,
                 script: Array.from(document.scripts).some((s) => /shape_probe\.js/.test(s.src)) ||
                   performance.getEntriesByType("resource").some((e) => /shape_probe\.js/.test(e.name)) };
      });
      check(warned.test(page.warning), `${l.lang}: no warning on the page: "${page.warning}"`);
      check(!page.started && !page.script, `${l.lang}: the program started before the learner chose to`);
      const box = await inView(run.page, "#lesson-start");
      check(box.inside, `${l.lang}: the start button is not in view`);
      await run.start();
      await run.firstPass();
      const loaded = await run.page.evaluate(() => performance.getEntriesByType("resource").map((e) => e.name));
      check(loaded.filter((u) => u.endsWith("/shape_probe.js")).length === 1, `${l.lang}: the program's script loaded ${loaded}`);
    }
    check((await run.quit()) === 0, "Escape: not status 0");
    const row = (file) => readFileSync(join(project, file), "utf8").split("\n").find((line) => line.includes("`shape_probe`"));
    check(/flash/i.test(row("README.md")), `README.md's row does not warn: ${row("README.md")}`);
    check(/clignot/i.test(row("README.fr.md")), `README.fr.md's row does not warn: ${row("README.fr.md")}`);
    const caption = listed("shape_probe").caption;
    check(/flash|clignot/i.test(caption), `the gallery's caption does not warn: ${caption}`);
    return run;
  },

  // --- Words -----------------------------------------------------------------
  // French typography on every French page and in README.fr.md's generated
  // blocks: no breakable space before : ; ! ? » or after «; and on every
  // page "…" and "×", not "..." and "x".
  async typography() {
    const run = await Lesson.open("index");
    const faults = [];
    const french = /[ \t\n][:;!?»]|«[ \t\n]/;
    const common = /\.\.\.|\d x \d/;
    const pages = ["index", ...programs].flatMap((n) => [n, `${n}.fr`]);
    for (const name of pages) {
      const html = await (await fetch(`${base}/${name}.html`)).text();
      const texts = await run.page.evaluate((text) => {
        const d = new DOMParser().parseFromString(text, "text/html");
        const out = [];
        // The page's words: its text outside the code and the scripts, its
        // title and its labels; and the words its script shows later.
        const walk = (node) => {
          if (["PRE", "CODE", "SCRIPT", "STYLE"].includes(node.nodeName))
            return;
          if (node.nodeType === 3)
            out.push(node.textContent);
          for (const c of node.childNodes)
            walk(c);
          if (node.nodeType === 1)
            for (const a of ["aria-label", "title", "alt"])
              if (node.getAttribute(a))
                out.push(node.getAttribute(a));
        };
        walk(d.documentElement);
        const words = d.getElementById("lesson-words");
        if (words)
          out.push(...Object.values(JSON.parse(words.textContent)).filter((v) => typeof v === "string"));
        return out.map((t) => t.replace(/\s+/g, (m) => (m.includes("\n") ? "\n" : m)));
      }, html);
      for (const t of texts) {
        const inner = ` ${t.trim()} `.replace(/^ | $/g, "");
        if (name.endsWith(".fr") && french.test(inner))
          faults.push(`${name}: "${inner.slice(0, 80)}"`);
        if (common.test(inner))
          faults.push(`${name}: "${inner.slice(0, 80)}"`);
      }
    }
    // README.fr.md: the blocks written from the list, outside `code`.
    const readme = readFileSync(join(project, "README.fr.md"), "utf8");
    for (const [begin, end] of [["<!-- programs:begin -->", "<!-- programs:end -->"], ["<!-- gallery:begin -->", "<!-- gallery:end -->"]]) {
      const block = readme.slice(readme.indexOf(begin) + begin.length, readme.indexOf(end)).replace(/`[^`]*`/g, "`c`");
      for (const line of block.split("\n"))
        if (french.test(line.replace(/^\|/, "")) || common.test(line))
          faults.push(`README.fr.md: "${line.slice(0, 100)}"`);
    }
    check(faults.length === 0, `${faults.length} places without French typography: ${faults.slice(0, 8).join("; ")}`);
    return run;
  },

  // The learner's own sheet: an empty file, or a start that asks for a
  // sheet this tab no longer holds, gets a line and no run with the drawn
  // sheet; the page says which sheet runs and links back to the drawn one.
  async sheet_words() {
    const folder = mkdtempSync(join(tmpdir(), "lesson-sheet-"));
    let run = null;
    try {
      writeFileSync(join(folder, "vide.bmp"), Buffer.alloc(0));
      writeFileSync(join(folder, "ma planche.bmp"), bmp(512, 256, () => [0, 200, 0]));
      const used = () => run.page.evaluate(() => {
        const u = document.getElementById("lesson-sheet-used"), back = document.getElementById("lesson-back");
        return { used: u ? u.textContent : "", back: back ? back.getAttribute("href") : null };
      });
      run = await Lesson.open("sprite_bounce");
      await run.firstPass();
      let u = await used();
      check(/drawn/.test(u.used) && u.back === null, `the normal start says ${JSON.stringify(u)}`);
      // An empty file: a line, and the page stays as it was.
      const input = await run.page.$("#lesson-own-sheet");
      await input.uploadFile(join(folder, "vide.bmp"));
      await run.until(() => document.querySelector("#lesson-output .lesson-error") !== null);
      const line = (await run.output()).pop();
      check(/empty/.test(line), `an empty file gets the line "${line}"`);
      check(!(await run.page.evaluate(() => location.href)).includes("sheet=mine"), "an empty file started the program again");
      // The learner's own file: its name on the page, and the way back.
      await Promise.all([run.page.waitForNavigation(), input.uploadFile(join(folder, "ma planche.bmp"))]);
      await run.firstPass();
      u = await used();
      check(u.used.includes("ma planche.bmp") && u.back === "sprite_bounce.html", `the own sheet's start says ${JSON.stringify(u)}`);
      // Without its sheet, and a start whose sheet this tab does not hold.
      await run.close();
      run = await Lesson.open("sprite_bounce.fr", "?without=all_sprites.bmp");
      await run.until(() => !document.getElementById("lesson-box").hidden);
      u = await used();
      check(/sans/.test(u.used) && u.back === "sprite_bounce.fr.html", `the start without its sheet says ${JSON.stringify(u)}`);
      await run.close();
      run = await Lesson.open("sprite_bounce", "?sheet=mine");
      await run.until(() => document.querySelector("#lesson-output .lesson-error") !== null);
      const none = await run.page.evaluate(() => ({ line: document.getElementById("lesson-output").textContent,
                                                     started: window.Module.lessonSeen !== undefined }));
      check(!none.started && /pick/.test(none.line), `a start without a stored sheet: ${JSON.stringify(none)}`);
    } finally {
      dataDelay = 0;
      rmSync(folder, { recursive: true, force: true });
    }
    return run;
  },

  // The output panel holds the longest burst a lesson prints (key_limiter's
  // Left: ten lines) without scrolling, and its button clears it.
  async output_panel() {
    const run = await Lesson.open("key_limiter");
    await run.firstPass();
    await run.keyDown("ArrowLeft", key.left);
    await run.until(() => document.getElementById("lesson-output").textContent.split("\n").length > 10);
    await run.keyUp("ArrowLeft", key.left);
    const panel = await run.page.evaluate(() => {
      const o = document.getElementById("lesson-output");
      return { scroll: o.scrollHeight, height: o.clientHeight };
    });
    check(panel.scroll <= panel.height, `ten lines do not fit: ${JSON.stringify(panel)}`);
    await run.page.click("#lesson-output-clear");
    check((await run.output()).length === 0, "the panel was not cleared");
    await run.page.click("#canvas");
    check((await run.quit()) === 0, "Escape: not status 0");
    return run;
  },

  // On a wide screen the code is beside the running program: following a
  // section link shows that section and leaves the program in view. At
  // 1920 x 1080 and 1366 x 768 the canvas is at its real size (one window
  // pixel a page pixel, on whole pixels); where it is scaled down,
  // "Real size" shows it so in a frame that scrolls, and the pointer
  // reaches each window pixel, one page pixel at a time, up to the far
  // corner.
  async wide() {
    const real = async (run, size) => {
      const c = await run.page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { x: r.left, y: r.top, width: r.width, height: r.height,
                 button: document.getElementById("lesson-real-size").getBoundingClientRect().width };
      });
      check(c.width === 800 && c.height === 600 && Number.isInteger(c.x) && Number.isInteger(c.y) && c.button === 0,
            `${size}: the canvas is not at its real size: ${JSON.stringify(c)}`);
    };
    let run = await Lesson.open("box_overlap", "", { viewport: { width: 1366, height: 768 } });
    await run.firstPass();
    await real(run, "1366 x 768");
    await run.close();
    run = await Lesson.open("box_overlap.fr", "", { viewport: { width: 1280, height: 610 } });
    await run.firstPass();
    const scaled = await run.canvasBox();
    check(scaled.width < 800, `1280 x 610: the canvas is ${scaled.width} wide`);
    await run.page.click("#lesson-real-size");
    const frame = await run.page.evaluate(() => {
      const s = document.getElementById("lesson-stage"), c = document.getElementById("canvas").getBoundingClientRect();
      return { width: c.width, height: c.height, scrolls: s.scrollWidth > s.clientWidth && s.scrollHeight > s.clientHeight,
               outside: s.getBoundingClientRect().bottom > window.innerHeight + 0.5,
               pressed: document.getElementById("lesson-real-size").getAttribute("aria-pressed"),
               focus: document.activeElement.id };
    });
    check(frame.width === 800 && frame.height === 600 && frame.scrolls && !frame.outside && frame.pressed === "true",
          `"Real size" does not show the canvas 1:1 in a frame that scrolls: ${JSON.stringify(frame)}`);
    check(frame.focus === "canvas", `after "Real size" the keys are on ${frame.focus}`);
    for (let x = 110; x <= 135; x++)
      await run.point(x, 300);
    await run.page.evaluate(() => {
      const s = document.getElementById("lesson-stage");
      s.scrollLeft = s.scrollWidth;
      s.scrollTop = s.scrollHeight;
    });
    await run.point(799, 599);
    await run.point(798, 598);
    await run.page.click("#lesson-real-size");
    const back = await run.canvasBox();
    check(back.width === scaled.width, `"Real size" again leaves the canvas ${back.width} wide, not ${scaled.width}`);
    check((await run.quit()) === 0, "Escape: not status 0");
    await run.close();
    run = await Lesson.open("key_limiter.fr", "", { viewport: { width: 1920, height: 1080 } });
    await run.firstPass();
    await real(run, "1920 x 1080");
    const beside = await run.page.evaluate(() => {
      const c = document.getElementById("canvas").getBoundingClientRect();
      const s = document.getElementById("lesson-source").getBoundingClientRect();
      return { canvas: c.right, source: s.left, top: s.top };
    });
    check(beside.source >= beside.canvas && beside.top < 200, `the code is not beside the program: ${JSON.stringify(beside)}`);
    await run.page.click('a[href="#file-1-loop"]');
    await run.until(() => {
      const m = document.getElementById("file-1-loop").getBoundingClientRect();
      return m.top >= 0 && m.bottom <= window.innerHeight;
    });
    const v = await inView(run.page, "#canvas");
    check(v.inside, `following "Boucle" moved the program away: ${JSON.stringify(v)}`);
    await run.page.click("#canvas");
    check((await run.quit()) === 0, "Escape: not status 0");
    return run;
  },

  // --- Small screens and touch ---------------------------------------------
  // From 360 pixels wide up, the page fits the width, the canvas is whole and
  // keeps 4:3, the program still gets window coordinates, and the side
  // column goes under the canvas on a portrait screen, beside it on a
  // landscape one; on a touch screen a tap is a press of button 1.
  async small_screens() {
    const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    let run = null;
    const sizes = [{ width: 360, height: 640, ...phone }, { width: 390, height: 844, ...phone },
                   { width: 844, height: 390, ...phone }, { width: 820, height: 1180, ...phone },
                   { width: 800, height: 600 }, { width: 1024, height: 768 }, { width: 1280, height: 610 }];
    if (!touch)
      console.log(`  small_screens: the phones and the tablet (touch) are left out: ${engine}'s driver emulates no touch screen`);
    for (const viewport of sizes.filter((v) => touch || !v.hasTouch)) {
      if (run)
        await run.close();
      const size = `${viewport.width} x ${viewport.height}`;
      run = await Lesson.open("button_limiter", "", { viewport });
      await run.firstPass();
      const fit = await run.page.evaluate(() => {
        const c = document.getElementById("canvas").getBoundingClientRect();
        const s = document.getElementById("lesson-side").getBoundingClientRect();
        return { inner: window.innerWidth, innerHeight: window.innerHeight, scroll: document.documentElement.scrollWidth,
                 canvas: [c.left, c.right, c.width, c.height], under: s.top >= c.bottom, beside: s.left >= c.right };
      });
      const [left, right, width, height] = fit.canvas;
      check(fit.inner === viewport.width, `${size}: the page is laid out ${fit.inner} pixels wide`);
      check(fit.scroll <= fit.inner, `${size}: the page is ${fit.scroll} pixels wide`);
      check(left >= 0 && right <= fit.inner && height <= fit.innerHeight, `${size}: the canvas is cut: ${fit.canvas}`);
      check(Math.abs((width * 3) / 4 - height) <= 1, `${size}: the canvas is ${width} x ${height}, not 4:3`);
      const portrait = viewport.height > viewport.width;
      check(portrait ? fit.under : fit.beside, `${size}: the side column is not ${portrait ? "under" : "beside"} the canvas`);
      // The pointer, or a finger, at window pixel (600, 450).
      const scale = 800 / width;
      const [cx, cy] = await run.clientPoint(600, 450);
      const lines = await run.count("boutons 1 presse");
      if (viewport.hasTouch)
        await run.page.touchscreen.tap(cx, cy);
      else
        await run.page.mouse.move(cx, cy);
      const near = (s, p) => Math.abs(s.x - p[0]) <= scale + 1 && Math.abs(s.y - p[1]) <= scale + 1;
      await run.until((p) => { const s = window.Module.lessonSeen; return Math.abs(s.x - p[0]) <= p[2] && Math.abs(s.y - p[1]) <= p[2]; },
                      [600, 450, scale + 1]);
      check(near(await run.seen(), [600, 450]), `${size}: the program got ${JSON.stringify(await run.seen())}`);
      if (viewport.hasTouch)
        await run.until((n) => document.getElementById("lesson-output").textContent.split("boutons 1 presse").length - 1 > n, lines);
    }
    return run;
  },

  // On a touch screen the keys a lesson reads are buttons under the canvas,
  // held like keys; the page says where a keyboard or a mouse is needed.
  async touch_keys() {
    const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    let run = await Lesson.open("key_limiter", "", { viewport: phone });
    await run.firstPass();
    const keys = await run.page.evaluate(() => Array.from(document.querySelectorAll("#lesson-touch-keys button"))
      .filter((b) => b.getBoundingClientRect().width > 0).map((b) => b.dataset.code));
    check(JSON.stringify(keys) === JSON.stringify(["ArrowUp", "ArrowRight", "ArrowDown", "ArrowLeft", "Escape"]),
          `the touch keys are ${keys}`);
    const centre = async (code) => run.page.evaluate((c) => {
      const b = document.querySelector(`#lesson-touch-keys button[data-code="${c}"]`);
      b.scrollIntoView({ block: "center" });
      const r = b.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }, code);
    for (const [code, number, line, limit] of [["ArrowLeft", key.left, "touche LEFT pressee", 10], ["ArrowUp", key.up, "touche UP pressee", 1]]) {
      const [x, y] = await centre(code);
      await run.page.touchscreen.touchStart(x, y);
      await run.until((k) => window.Module.lessonSeen.keys.includes(k), number);
      await run.passes(300);
      await run.page.touchscreen.touchEnd();
      await run.until((k) => !window.Module.lessonSeen.keys.includes(k), number);
      const n = await run.count(line);
      check(n === limit, `${code} held by touch: ${n} lines, not ${limit}`);
    }
    const said = await run.page.evaluate(() => document.getElementById("lesson-devices").textContent);
    check(/tap/i.test(said), `the page does not say what a tap does: "${said}"`);
    const [x, y] = await centre("Escape");
    await run.page.touchscreen.tap(x, y);
    check((await run.waitExit()) === 0, "the Escape button: not status 0");
    // button_limiter's page says that buttons 2 and 3 need a mouse; without
    // a touch screen there are no buttons.
    await run.close();
    run = await Lesson.open("button_limiter");
    await run.firstPass();
    const desk = await run.page.evaluate(() => ({ devices: document.getElementById("lesson-devices").textContent,
                                                  shown: document.getElementById("lesson-touch-keys").getBoundingClientRect().height }));
    check(/mouse/.test(desk.devices), `button_limiter says "${desk.devices}"`);
    check(desk.shown === 0, "touch keys shown without a touch screen");
    return run;
  },

  // --- Accessibility --------------------------------------------------------
  // axe-core finds nothing, with the rules of WCAG 2.2 AA (and its own best
  // practices), on any page, in either language, running, ended and with
  // the box, at every size of `screens` (each state at each size in one
  // language or the other, both at 1366 x 768, to keep the run short); the
  // canvas has a name, the status and the panels announce what changes, and
  // no file a page asks for is missing.
  async accessibility() {
    const axe = join(process.env.LESSONS_NODE_MODULES, "axe-core", "axe.min.js");
    const rules = { runOnly: { type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"] },
                    resultTypes: ["violations"] };
    const faults = [];
    let run = null;
    const audit = async (where) => {
      await run.page.addScriptTag({ path: axe });
      const found = await run.page.evaluate(async (options) => (await window.axe.run(document, options))
        .violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")})`), rules);
      for (const f of found)
        faults.push(`${where}: ${f}`);
      if (run.missing.length)
        faults.push(`${where}: missing ${run.missing.join(", ")}`);
    };
    // The state audited at each size; `ready` brings a page (again, when
    // the driver loaded it again to emulate a touch screen) to that state.
    const auditSizes = async (where, l, ready = async () => {}) => {
      let touching = false;
      await ready();
      for (const [i, size] of screens.entries()) {
        if ((size.hasTouch && !touch) || (i !== 1 && i % 2 !== languages.indexOf(l)))
          continue;
        await run.page.setViewport(size);
        if (!!size.hasTouch !== touching) {
          touching = !!size.hasTouch;
          await ready();
        }
        await audit(`${where} at ${screenName(size)}`);
      }
    };
    const running = async () => {
      if (await run.page.$("#lesson-start:not([hidden])"))
        await run.start();
      // Running: the status no longer says "Loading…" (hello_window reads
      // no input, so its first pass is not waited for).
      await run.until(() => !document.getElementById("lesson-status").textContent.endsWith("…"));
    };
    for (const l of languages) {
      run = await Lesson.open(`index${l.suffix}`);
      await auditSizes(`index${l.suffix}`, l);
      await run.close();
      for (const name of programs) {
        run = await Lesson.open(`${name}${l.suffix}`);
        if (await run.page.$("#lesson-start")) {
          await auditSizes(`${name}${l.suffix} (its warning)`, l, () => run.until(() => document.getElementById("lesson-start")));
          await run.close();
          run = await Lesson.open(`${name}${l.suffix}`);
        }
        await auditSizes(`${name}${l.suffix} (running)`, l, running);
        const named = await run.page.evaluate(() => ({
          canvas: document.getElementById("canvas").getAttribute("aria-label") || "",
          live: ["lesson-status", "lesson-output", "lesson-log-text"].filter((id) => {
            const e = document.getElementById(id);
            return !(e.getAttribute("aria-live") || ["status", "log", "alert"].includes(e.getAttribute("role")));
          }) }));
        if (!named.canvas)
          faults.push(`${name}${l.suffix}: the canvas has no name`);
        if (named.live.length)
          faults.push(`${name}${l.suffix}: no live region: ${named.live}`);
        await run.close();
      }
      run = await Lesson.open(`key_limiter${l.suffix}`);
      await auditSizes(`key_limiter${l.suffix} (ended)`, l, async () => {
        await run.firstPass();
        await run.quit();
      });
      await run.close();
      run = await Lesson.open(`sprite_bounce${l.suffix}`, "?without=all_sprites.bmp");
      await auditSizes(`sprite_bounce${l.suffix} (the box)`, l, () => run.until(() => !document.getElementById("lesson-box").hidden));
      if (l.lang === "en")
        await run.close();
    }
    check(faults.length === 0, `${faults.length} faults: ${faults.slice(0, 10).join("; ")}`);
    return run;
  },

  // The highlighter's colours reach the page (served as text/css).
  async highlight() {
    const run = await Lesson.open("key_limiter");
    const css = await run.page.evaluate(() => {
      const sheet = Array.from(document.styleSheets).find((s) => s.href && s.href.endsWith("/highlight.css"));
      const k = document.querySelector("pre.lesson-file .hljs-keyword"), code = document.querySelector("pre.lesson-file code");
      return { rules: sheet ? sheet.cssRules.length : 0, keyword: getComputedStyle(k).color, text: getComputedStyle(code).color };
    });
    check(css.rules > 0 && css.keyword !== css.text, `the code is not coloured: ${JSON.stringify(css)}`);
    return run;
  },

};

// --- The run ---------------------------------------------------------------
// The cases named on the command line (all when none is), each known.
const unknown = only.filter((name) => !(name in cases));
if (unknown.length) {
  console.log(`FAIL no web case named ${unknown.join(", ")}; the cases: ${Object.keys(cases).join(" ")}`);
  process.exit(2);
}
let passed = 0, failed = 0, skipped = 0;
for (const [name, test] of Object.entries(cases)) {
  if (only.length && !only.includes(name))
    continue;
  if ((cannot[engine] || {})[name]) {
    console.log(`skip ${name} in ${engine}: ${cannot[engine][name]}`);
    skipped++;
    continue;
  }
  const start = Date.now();
  let run = null;
  try {
    run = await test();
    if (run.errors.length)
      throw new Error(`errors on the page: ${run.errors.join("; ")}`);
    console.log(`ok ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    passed++;
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
    run = current;
    if (run) {
      const state = await run.page.evaluate(() => ({
        status: document.getElementById("lesson-status").textContent,
        output: document.getElementById("lesson-output").textContent.slice(-2000),
        seen: window.Module.lessonSeen, keys: window.lessonKeyLog.slice(-20),
        focus: document.activeElement && document.activeElement.id })).catch((err) => String(err));
      console.log(`  the page: ${JSON.stringify(state)}`);
      if (run.errors.length)
        console.log(`  errors on the page: ${run.errors.join("; ")}`);
    }
  }
  if (run)
    await run.close().catch(() => {});
  current = null;
}
await browser.close();
if (noWebGL)
  await noWebGL.close();
server.close();
// What ran, counted: a run of one case says one.
console.log(`${engine}: ${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed ? 1 : 0);
