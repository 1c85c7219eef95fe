// The web build's tests: each lesson's page in headless Chromium (Debian's,
// driven through its DevTools protocol by puppeteer-core), served from
// build/web on 127.0.0.1 by this script. As on the desktop, every wait is
// for a condition: what the program last read (the page's lessonSeen, which
// the web shim updates each time the program yields), a line in the output
// panel, a pixel of the canvas, the program's end. Never a fixed time.
//
//   node tests/web/web_test.mjs <build/web> [case ...]
// with LESSONS_NODE_MODULES (where puppeteer-core and pngjs are) and
// LESSONS_CHROMIUM (the browser) set; tests/web/run.sh sets both.
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { readFileSync, readdirSync, existsSync, mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const require = createRequire(join(process.env.LESSONS_NODE_MODULES, "/"));
const puppeteer = require("puppeteer-core");
const { PNG } = require("pngjs");

const site = process.argv[2];
const only = process.argv.slice(3);
const timeout = 60000; // only limits a failure

// --- The server: the folder, on the loopback address only ----------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png" };
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  const file = join(site, path);
  if (!file.startsWith(site) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// --- The browser ------------------------------------------------------------
// No GPU here: WebGL on the software renderer. The network flags keep
// Chromium from calling out (the machine has no network).
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--disable-quic", "--window-size=1300,1000"];
if (process.getuid?.() === 0)
  args.push("--no-sandbox"); // Chromium refuses to start as root with its sandbox
const browser = await puppeteer.launch({ executablePath: process.env.LESSONS_CHROMIUM, headless: true, args,
                                         defaultViewport: { width: 1300, height: 1000 } });

// --- What a test uses ------------------------------------------------------
// The library's key codes, as the web shim reports them.
const key = { a: 1, enter: 67, space: 75, escape: 59, left: 82, right: 83, up: 84, down: 85 };

let current = null; // the lesson a case opened last, for the report of a failure

class Lesson {
  static async open(name, query = "", viewport = null) {
    const lesson = new Lesson();
    current = lesson;
    lesson.page = await browser.newPage();
    if (viewport)
      await lesson.page.setViewport(viewport);
    lesson.errors = [];
    lesson.page.on("pageerror", (e) => lesson.errors.push(String(e)));
    // The keys the page received, for the report of a failure.
    await lesson.page.evaluateOnNewDocument(() => {
      window.lessonKeyLog = [];
      for (const type of ["keydown", "keyup"])
        window.addEventListener(type, (e) => window.lessonKeyLog.push(`${type} ${e.code}`), true);
    });
    lesson.started = Date.now();
    await lesson.page.goto(`${base}/${name}.html${query}`);
    return lesson;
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
  async keyDown(name, code) {
    await this.page.keyboard.down(name);
    await this.until((k) => window.Module.lessonSeen.keys.includes(k), code);
  }
  async keyUp(name, code) {
    await this.page.keyboard.up(name);
    await this.until((k) => !window.Module.lessonSeen.keys.includes(k), code);
  }
  output() {
    return this.page.evaluate(() => document.getElementById("lesson-output").textContent.split("\n")
                                                      .filter((l) => l !== ""));
  }
  count(line) {
    return this.output().then((lines) => lines.filter((l) => l === line).length);
  }
  async canvasBox() {
    return this.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
  }
  // Moves the pointer to (x, y) of the canvas and waits until the program
  // has read it there, then for two more passes (the picture is shown).
  async point(x, y) {
    const c = await this.canvasBox();
    // The middle of the pixel, wherever the page put the canvas.
    await this.page.mouse.move(c.x + x + 0.5, c.y + y + 0.5);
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
  exitStatus() {
    return this.page.evaluate(() => window.Module.lessonExitStatus);
  }
  async waitExit() {
    return this.until(() => window.Module.lessonExitStatus !== undefined && { status: window.Module.lessonExitStatus })
      .then((v) => v.status);
  }
  // Escape held until the program has ended; its exit status.
  async quit() {
    await this.page.keyboard.down("Escape");
    const status = await this.waitExit();
    await this.page.keyboard.up("Escape");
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

// The programs, in the list's order (the first field of each line).
const programs = readFileSync(new URL("../../programs/programs.list", import.meta.url), "utf8").split("\n")
  .filter((l) => l.trim() && !l.startsWith("#")).map((l) => l.split("|")[0].trim());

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
  // language, and each index linked to the other.
  async index() {
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`index${l.suffix}`);
      const page = await run.page.evaluate(() => ({
        lang: document.documentElement.lang,
        other: Array.from(document.querySelectorAll("a[hreflang]")).map((a) => a.getAttribute("href")),
        rows: Array.from(document.querySelectorAll("tr")).slice(1).map((tr) => ({
          link: tr.querySelector("a") && tr.querySelector("a").getAttribute("href"),
          picture: tr.querySelector("img") ? tr.querySelector("img").naturalWidth : 0 })) }));
      check(page.lang === l.lang, `index${l.suffix}.html has lang="${page.lang}"`);
      check(page.other.includes(`index${l.other}.html`), `index${l.suffix}.html links ${page.other}, not the other language`);
      check(JSON.stringify(page.rows.map((r) => r.link)) === JSON.stringify(programs.map((p) => `${p}${l.suffix}.html`)),
            `the table links ${page.rows.map((r) => r.link)}`);
      check(page.rows.every((r) => r.picture > 0), "a picture is missing");
    }
    return run;
  },

  // Every page of both languages, read without running it: its language,
  // its words, the previous, next and index links and the other language's
  // page, and the lesson's files shown byte for byte, with a link to each
  // marked section of main().
  async pages() {
    const run = await Lesson.open("index");
    const list = readFileSync(join(project, "programs", "programs.list"), "utf8").split("\n")
      .filter((l) => /^[a-z]/.test(l)).map((l) => l.split("|").map((f) => f.trim()));
    for (const l of languages)
      for (const [i, name] of programs.entries()) {
        const html = await (await fetch(`${base}/${name}${l.suffix}.html`)).text();
        const page = await run.page.evaluate((text) => {
          const d = new DOMParser().parseFromString(text, "text/html");
          const href = (sel) => d.querySelector(sel) && d.querySelector(sel).getAttribute("href");
          return { lang: d.documentElement.lang, prev: href("a[rel=prev]"), next: href("a[rel=next]"),
                   other: href("nav a[hreflang]"), index: d.querySelector("nav a").getAttribute("href"),
                   text: d.getElementById("lesson-side").textContent,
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
        // In French, the list's French text of what it shows (or the page's own).
        const shows = list[i][l.lang === "fr" ? 9 : 4];
        if (!["key_limiter", "mouse_log"].includes(name))
          check(page.text.includes(shows), `${where} does not show "${shows}"`);
        const expected = lessonFiles(name);
        check(JSON.stringify(page.files.map((f) => f[0])) === JSON.stringify(expected.map((f) => f[0])),
              `${where} shows ${page.files.map((f) => f[0])}`);
        for (const [k, [label, path]] of expected.entries())
          check(page.files[k][1] === readFileSync(path, "utf8"), `${where}: ${label} differs from the file`);
        check(page.marks.length === 0, `${where}: links to no place: ${page.marks}`);
        const marked = (readFileSync(expected[0][1], "utf8").match(/^ {4}\/\/ (Start-up|Loop|Draw and show|Teardown) -+$/gm) || []).length;
        check(marked >= 3 && page.sections === marked, `${where}: ${page.sections} section marks, main.cpp has ${marked}`);
      }
    return run;
  },

  // At 1366 x 768, the canvas and a new line of the output panel are in
  // view, and the keys the program gets do not scroll the page; at
  // 1920 x 1080 (the French page) too.
  async layout() {
    let run = null;
    for (const [viewport, suffix] of [[{ width: 1366, height: 768 }, ""], [{ width: 1920, height: 1080 }, ".fr"]]) {
      if (run)
        await run.close();
      run = await Lesson.open(`key_limiter${suffix}`, "", viewport);
      await run.firstPass();
      for (const [name, code] of [["ArrowUp", key.up], ["ArrowDown", key.down], ["Space", key.space]]) {
        await run.keyDown(name, code);
        await run.passes(100);
        await run.keyUp(name, code);
      }
      await run.until(() => document.getElementById("lesson-output").textContent.includes("touche DOWN pressee"));
      const size = `${viewport.width} x ${viewport.height}`;
      for (const sel of ["#canvas", "#lesson-output", "#lesson-output span:last-child", "#lesson-status"]) {
        const v = await inView(run.page, sel);
        check(v.inside, `${size}: ${sel} is not in view: ${JSON.stringify(v)}`);
      }
      const status = await run.page.evaluate(() => document.getElementById("lesson-status").textContent);
      check(status === (suffix ? "En cours." : "Running."), `${size}: the status says "${status}"`);
    }
    // The log panel and the message box, in view at 1366 x 768 too.
    await run.close();
    run = await Lesson.open("mouse_log", "", { width: 1366, height: 768 });
    await run.until(() => !document.getElementById("lesson-log").hidden);
    await run.point(300, 200);
    const log = await inView(run.page, "#lesson-log");
    check(log.inside, `the log panel is not in view: ${JSON.stringify(log)}`);
    await run.close();
    run = await Lesson.open("sprite_bounce", "?without=all_sprites.bmp", { width: 1366, height: 768 });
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
    try {
      for (const [n, heading] of [["small", "all_sprites.bmp : image trop petite (512 x 256 minimum)"],
                                  ["broken", "al_load_bitmap()"], ["other", null]]) {
        if (run)
          await run.close();
        run = await Lesson.open("sprite_bounce");
        await run.firstPass();
        const input = await run.page.$("#lesson-own-sheet");
        await Promise.all([run.page.waitForNavigation(), input.uploadFile(join(folder, `${n}.bmp`))]);
        check(run.page.url().endsWith("?sheet=mine"), `the page went to ${run.page.url()}`);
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
      rmSync(folder, { recursive: true, force: true });
    }
    return run;
  },

  async hello_window() {
    const run = await Lesson.open("hello_window");
    const img = await run.captureWhen((i) => countColour(i, red) === 800 * 600);
    console.log(`  hello_window: first frame ${Date.now() - run.started} ms after the page was asked for`);
    check(countColour(img, red) === 800 * 600, `${800 * 600 - countColour(img, red)} pixels are not pure red`);
    const status = await run.waitExit();
    const seconds = (Date.now() - run.started) / 1000;
    check(status === 0, `exit status ${status}`);
    check(seconds >= 5, `it ended after ${seconds} s`);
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
    check((await run.exitStatus()) === undefined, "another key ended it");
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
    const run = await Lesson.open("sprite_bounce", "?without=all_sprites.bmp");
    await run.until(() => !document.getElementById("lesson-box").hidden);
    const box = await run.page.evaluate(() => [document.getElementById("lesson-box-title").textContent,
                                               document.getElementById("lesson-box-heading").textContent]);
    check(box[0] === "ERREUR" && box[1] === "al_load_bitmap()", `the box says ${JSON.stringify(box)}`);
    check((await run.output())[0] === "ERREUR: al_load_bitmap()", `the panel says ${(await run.output())[0]}`);
    check((await run.exitStatus()) === undefined, "it ended before OK");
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
    for (const [button, number] of [["left", 1], ["right", 2], ["middle", 3]]) {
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
};

// --- The run ---------------------------------------------------------------
// What each page weighs, as served (its script, wasm and data; gzip -9).
for (const name of programs) {
  let bytes = 0, packed = 0;
  for (const ext of [".js", ".wasm", ".data"])
    if (existsSync(join(site, name + ext))) {
      const b = readFileSync(join(site, name + ext));
      bytes += b.length;
      packed += gzipSync(b, { level: 9 }).length;
    }
  console.log(`  ${name}: ${bytes} bytes, ${packed} with gzip -9`);
}
let failed = 0;
for (const [name, test] of Object.entries(cases)) {
  if (only.length && !only.includes(name))
    continue;
  const start = Date.now();
  let run = null;
  try {
    run = await test();
    if (run.errors.length)
      throw new Error(`errors on the page: ${run.errors.join("; ")}`);
    console.log(`ok ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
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
server.close();
console.log(failed ? `${failed} web test(s) failed` : "every web test passed");
process.exit(failed ? 1 : 0);
