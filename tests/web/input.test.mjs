// Input without a mouse: the keyboard alone (the canvas's focus, Tab, the
// browser's shortcuts, the message box's keys), the browser's menu kept off
// the canvas, and the touch screen's keys; and every lesson's "What to
// try" done by the keyboard alone, then by touch alone (the table `tries`).
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { allButtons, base, black, bmp, cases, check, countColour, engine, green, hasCase, inTriangle, key, languages, Lesson, muslRand,
         pageText, programs, red } from "./lesson.mjs";

cases({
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
      const click = l.lang === "fr" ? "cliquez sur l\u2019image" : "click the picture";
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

  // A learner without a mouse moves the pointer of the lessons that read
  // it with the keys alone: the arrows (10 pixels a press, one with
  // Shift), and 1, 2 and 3 hold its buttons; each page says so, and its
  // keys line says which keys the page keeps from the program, in both
  // languages. (Each lesson's "What to try" by the keyboard alone:
  // keyboard_tries.)
  async keyboard_pointer() {
    for (const l of languages)
      for (const name of programs) {
        const html = await (await fetch(`${base}/${name}${l.suffix}.html`)).text();
        const said = html.replace(/[\u00a0\u202f]/g, " ");
        const words = JSON.parse(said.match(/<script type="application\/json" id="lesson-words">(.*?)<\/script>/s)[1]);
        const devices = said.match(/<p id="lesson-devices"[^>]*>(.*?)<\/p>/s)[1];
        const pointer = ["mouse_log", "shape_probe", "box_overlap", "button_limiter"].includes(name);
        const arrows = l.lang === "fr" ? "les flèches déplacent le pointeur" : "the arrow keys move the pointer";
        const shift = l.lang === "fr" ? "un avec Maj" : "one with Shift";
        const buttons = l.lang === "fr" ? "les touches 1, 2 et 3 maintiennent les boutons" : "the keys 1, 2 and 3 hold mouse buttons";
        check(devices.includes(arrows) === pointer && devices.includes(shift) === pointer,
              `${name}${l.suffix}.html: "${arrows}", "${shift}"? It says "${devices}"`);
        check(devices.includes(buttons) === (name === "button_limiter"), `${name}${l.suffix}.html: "${buttons}"? It says "${devices}"`);
        // The keys line, while the picture has the keys.
        const kept = name === "button_limiter" ? (l.lang === "fr" ? "sauf les flèches et 1, 2 et 3 : la page les garde"
                                                                  : "except the arrows and 1, 2 and 3: the page keeps them")
          : pointer ? (l.lang === "fr" ? "sauf les flèches : la page les garde" : "except the arrows: the page keeps them") : null;
        const except = l.lang === "fr" ? "sauf" : "except";
        check(kept ? words.keysHere.includes(kept) : !words.keysHere.includes(except),
              `${name}${l.suffix}.html: the keys line says "${words.keysHere}"`);
      }
    // On a canvas shown smaller than the window (800 x 600 of the page's),
    // Shift and an arrow still reach every window pixel, one by one.
    const run = await Lesson.open("mouse_log", "", { viewport: { width: 800, height: 600 } });
    await run.firstPass();
    const shown = await run.canvasBox();
    check(shown.width < 800, `the canvas is shown ${shown.width} pixels wide at 800 x 600`);
    const keys = await run.page.evaluate(() => document.getElementById("lesson-keys").textContent);
    check(keys.includes("except the arrows"), `with the picture focused the keys line says "${keys}"`);
    await moveTo(run, 300, 200);
    for (let i = 0; i < 4; i++)
      await step(run, "ArrowRight", true);
    for (let i = 0; i < 4; i++)
      await step(run, "ArrowDown", true);
    check((await run.quit()) === 0, "mouse_log: Escape: not status 0");
    return run;
  },

  // Every lesson's "What to try" by the keyboard alone, then by touch
  // alone: the table `tries` below.
  async keyboard_tries() {
    return doTries("keyboard");
  },
  async touch_tries() {
    return doTries("touch");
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

  // On a touch screen the keys a lesson reads are buttons under the canvas,
  // held like keys; the page says where a keyboard or a mouse is needed.
  // (Holding them, and each lesson's "What to try" by touch: touch_tries.)
  async touch_keys() {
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
    const said = await run.page.evaluate(() => document.getElementById("lesson-devices").textContent);
    check(/tap/i.test(said), `the page does not say what a tap does: "${said}"`);
    const [x, y] = await centre("Escape");
    await run.page.touchscreen.tap(x, y);
    check((await run.waitExit()) === 0, "the Escape button: not status 0");
    // button_limiter's page says what needs a mouse, and the way without
    // one; without a touch screen there are no buttons.
    await run.close();
    run = await Lesson.open("button_limiter");
    await run.firstPass();
    const desk = await run.page.evaluate(() => ({ devices: document.getElementById("lesson-devices").textContent,
                                                  shown: document.getElementById("lesson-touch-keys").getBoundingClientRect().height }));
    check(/mouse/.test(desk.devices), `button_limiter says "${desk.devices}"`);
    check(desk.shown === 0, "touch keys shown without a touch screen");
    return run;
  },

  // On a touch screen, button_limiter's buttons 2 and 3 (and 1) are
  // buttons under the canvas, held like the keys, and the page says so, in
  // both languages, and how to scroll the picture at its real size.
  // (Holding them: touch_tries; the drag: real_size_touch.)
  async touch_buttons() {
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`button_limiter${l.suffix}`, "", { viewport: phone });
      await run.firstPass();
      const said = (await run.page.evaluate(() => document.getElementById("lesson-devices").textContent))
        .replace(/[\u00a0\u202f]/g, " ");
      const names = l.lang === "fr" ? "« Bouton 1 », « Bouton 2 » et « Bouton 3 »" : "\"Button 1\", \"Button 2\" and \"Button 3\"";
      check(said.includes(names), `${l.lang}: the page does not say "${names}": ${said}`);
      // And how a finger scrolls the picture at its real size.
      const drag = l.lang === "fr" ? "faites-la glisser avec deux doigts" : "drag it with two fingers";
      check(said.includes(drag), `${l.lang}: the page does not say "${drag}": ${said}`);
    }
    return run;
  },
}, { touch_keys: ["touch"], touch_buttons: ["touch"], touch_tries: ["touch"] });

// --- What to try, by one means alone ------------------------------------------
// A phone, and a large tablet on its side, on which the picture is at its real
// size: a finger there reaches each of the program's pixels, as the lessons
// that ask for one pixel need (on a phone a finger covers several).
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const tablet = { width: 1366, height: 1024, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

const focused = (run) => run.page.evaluate(() => document.activeElement && document.activeElement.id);
// Until the program has read its pointer at window pixel (x, y), and two
// more passes (the picture is shown).
async function readAt(run, x, y) {
  await run.until((p) => window.Module.lessonSeen.x === p[0] && window.Module.lessonSeen.y === p[1], [x, y]);
  await run.passes(2);
}
// The keyboard's pointer to window pixel (x, y), from where the program
// last read it: tens first, then ones with Shift.
async function moveTo(run, x, y) {
  const from = await run.seen();
  for (const [d, ahead, back] of [[x - from.x, "ArrowRight", "ArrowLeft"], [y - from.y, "ArrowDown", "ArrowUp"]]) {
    const arrow = d > 0 ? ahead : back;
    for (let i = 0; i < Math.floor(Math.abs(d) / 10); i++)
      await run.press(arrow);
    if (Math.abs(d) % 10) {
      await run.down("Shift");
      for (let i = 0; i < Math.abs(d) % 10; i++)
        await run.press(arrow);
      await run.up("Shift");
    }
  }
  await readAt(run, x, y);
}
const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
async function step(run, arrow, shift) {
  const at = await run.seen();
  if (shift)
    await run.down("Shift");
  await run.press(arrow);
  if (shift)
    await run.up("Shift");
  const by = shift ? 1 : 10;
  await readAt(run, at.x + steps[arrow][0] * by, at.y + steps[arrow][1] * by);
}
// Tab (with Shift: backwards) until the element `id` has the focus.
async function tabTo(run, id, back = false) {
  for (let i = 0; i < 80 && (await focused(run)) !== id; i++) {
    if (back)
      await run.down("Shift");
    await run.press("Tab");
    if (back)
      await run.up("Shift");
  }
  check((await focused(run)) === id, `Tab does not reach #${id} (the focus is on "${await focused(run)}")`);
}
// A page by the keyboard: Tab to the start button and Enter where the
// program waits for the learner; then the picture has the keys.
async function openByKeys(open, name, query = "") {
  const run = await open(name, query);
  if (await run.page.$("#lesson-start")) {
    await tabTo(run, "lesson-start");
    await run.press("Enter");
  }
  await run.firstPass();
  check((await focused(run)) === "canvas", `${name}: the canvas does not have the keys (${await focused(run)})`);
  return run;
}
// The middle of an element on the page, scrolled into view.
async function centreOf(run, selector) {
  const at = await run.page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e)
      return null;
    e.scrollIntoView({ block: "center" });
    const r = e.getBoundingClientRect();
    return r.width > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null;
  }, selector);
  check(at, `nothing to touch at ${selector}`);
  return at;
}
const touchKey = (code) => `#lesson-touch-keys button[data-code="${code}"]`;
async function tap(run, selector) {
  await run.page.touchscreen.tap(...(await centreOf(run, selector)));
}
// A key under the picture held by a finger until the program has read it
// down for `passes` passes, then lifted until it reads it up.
async function holdTouchKey(run, code, number, passes) {
  const finger = await run.page.touchscreen.touchStart(...(await centreOf(run, touchKey(code))));
  await run.until((k) => window.Module.lessonSeen.keys.includes(k), number);
  await run.passes(passes);
  await finger.end();
  await run.until((k) => !window.Module.lessonSeen.keys.includes(k), number);
}
// The page's picker asked for (the file picker itself is the browser's,
// which no driver shows), then given the file the learner picks in it.
async function pickSheet(run, ask, path) {
  await run.page.evaluate(() => {
    window.lessonPicked = 0;
    document.getElementById("lesson-own-sheet").click = () => { window.lessonPicked++; };
  });
  await ask();
  await run.until(() => window.lessonPicked > 0);
  const input = await run.page.$("#lesson-own-sheet");
  await navigate(run, () => input.uploadFile(path));
}
// What `action` does takes the page to another: the page it leaves is
// marked first, so that a driver that looks for the next page only once
// the action has begun (WebDriver) tells it from the one it left.
async function navigate(run, action) {
  await run.page.evaluate(() => { window.lessonLeaving = true; });
  await Promise.all([run.page.waitForNavigation({ marked: "lessonLeaving" }), action()]);
}
// shape_probe's first triangle (musl's rand(), seeded as srand(1)), its
// middle, and a pixel beside its first corner outside it.
function firstTriangle() {
  const r = muslRand();
  const t = { x1: (r() % 800) / 2 | 0, y1: ((r() % 600) / 2 | 0) + 300, x2: ((r() % 800) / 2 | 0) + 400,
              y2: ((r() % 600) / 2 | 0) + 300, x3: r() % 800, y3: (r() % 600) / 2 | 0 };
  const middle = [Math.floor((t.x1 + t.x2 + t.x3) / 3), Math.floor((t.y1 + t.y2 + t.y3) / 3)];
  const out = [[t.x1 - 1, t.y1], [t.x1, t.y1 + 1], [t.x1 - 1, t.y1 + 1], [t.x1 + 1, t.y1 + 1]]
    .find(([x, y]) => x >= 0 && y >= 0 && x < 800 && y < 600 && !inTriangle(x, y, t));
  check(out, `shape_probe: no pixel beside the corner ${t.x1}, ${t.y1} is outside the triangle`);
  return { t, middle, out };
}
// The colour of the triangle's middle, `n` times, 50 passes apart.
async function colours(run, [x, y], n) {
  const seen = [];
  for (let i = 0; i < n; i++) {
    await run.passes(50);
    seen.push((await run.capture()).at(x, y).join(","));
  }
  return seen;
}
// box_overlap's rectangle, and a place of the square with an edge on one
// of its edges, and one a pixel away, where the square has room.
function boxEdges() {
  const q = muslRand();
  const w = (q() % 200) + 100, h = (q() % 200) + 100;
  const bx = q() % (800 - w), by = q() % (600 - h);
  const whole = ([x, y]) => x >= 0 && y >= 0 && x + 40 < 800 && y + 40 < 600;
  const edges = [[[bx + w, by], [bx + w + 1, by]], [[bx - 40, by], [bx - 41, by]],
                 [[bx, by + h], [bx, by + h + 1]], [[bx, by - 40], [bx, by - 41]]];
  return edges.find(([a, b]) => whole(a) && whole(b));
}
// A sheet of the learner's: a green figure on a magenta background in each
// of the 8 x 4 cells of 64 x 64.
const figure = [20, 220, 60];
function ownSheet() {
  const folder = mkdtempSync(join(tmpdir(), "lesson-try-"));
  const path = join(folder, "mine.bmp");
  writeFileSync(path, bmp(512, 256, (x, y) => ((x % 64) >= 16 && (x % 64) < 48 && (y % 64) >= 16 && (y % 64) < 48
                                                ? figure : [255, 0, 255])));
  return { path, remove: () => rmSync(folder, { recursive: true, force: true }) };
}
// The coin moves by itself: two pictures with a coin, not the same.
async function watchCoin(run) {
  const coloured = (img) => countColour(img, black) < 800 * 600 - 20;
  const first = await run.captureWhen(coloured);
  const second = await run.captureWhen((img) => coloured(img) && !img.data.equals(first.data));
  check(!first.data.equals(second.data), "sprite_bounce: the coin does not move");
}
const holds = [["ArrowUp", key.up, "touche UP pressee", 1], ["ArrowRight", key.right, "touche RIGHT pressee", 2],
               ["ArrowDown", key.down, "touche DOWN pressee", 3], ["ArrowLeft", key.left, "touche LEFT pressee", 10]];

// Each lesson's "What to try" (`try`: its page's words, those of
// programs/programs.list or the page's own in common/web/page_texts.mjs),
// done by the keyboard alone and by touch alone, with the outcome it
// promises: one row a lesson, each run `async (open) => lesson` (`open` as
// Lesson.open, which closes the lesson opened before), or the name of the
// case that does it already. A lesson of the list with no row, a row
// without a run, or a row for words the page no longer says, fails.
const tries = {
  skeleton: {
    try: "Hold any other key: nothing happens.",
    keyboard: "skeleton", // lessons.test.mjs: a, Space and Enter held, then Escape
    // A touch screen has no key but the lesson's own to hold (Escape): a
    // phone shows its keyboard for a text field only, and the page says
    // that holding another key needs one. A finger held on the picture
    // does nothing either.
    async touch(open) {
      const run = await open("skeleton", "", { viewport: phone });
      await run.firstPass();
      const said = await run.page.evaluate(() => document.getElementById("lesson-devices").textContent);
      check(said.includes("needs a keyboard"), `skeleton: the page says "${said}"`);
      const finger = await run.page.touchscreen.touchStart(...(await run.clientPoint(400, 300)));
      await run.passes(300);
      await finger.end();
      await run.passes(100);
      check((await run.exitStatus()) === null, "skeleton: a finger on the picture ended it");
      await tap(run, touchKey("Escape"));
      check((await run.waitExit()) === 0, "skeleton: the Escape button: not status 0");
      return run;
    },
  },
  hello_window: {
    try: "Press keys, click: it still ends after five seconds.",
    async keyboard(open) {
      const run = await open("hello_window");
      await run.captureWhen((i) => countColour(i, red) === 800 * 600);
      check((await focused(run)) === "canvas", `hello_window: the canvas does not have the keys (${await focused(run)})`);
      for (const k of ["a", "Space", "Enter", "ArrowUp", "Escape"])
        await run.press(k);
      check((await run.waitExit()) === 0, "hello_window: not status 0");
      const seconds = (Date.now() - run.started) / 1000;
      check(seconds >= 5, `hello_window: it ended after ${seconds} s`);
      return run;
    },
    async touch(open) {
      // (A tablet, where the picture is at its real size: the test reads
      // its pixels one for one.)
      const run = await open("hello_window", "", { viewport: tablet });
      await run.captureWhen((i) => countColour(i, red) === 800 * 600);
      for (const [x, y] of [[100, 100], [400, 300], [700, 500]])
        await run.page.touchscreen.tap(...(await run.clientPoint(x, y)));
      check((await run.waitExit()) === 0, "hello_window: not status 0");
      const seconds = (Date.now() - run.started) / 1000;
      check(seconds >= 5, `hello_window: it ended after ${seconds} s`);
      return run;
    },
  },
  key_limiter: {
    try: "Hold Up (one line), Right (two), Down (three), Left (ten), release and press again.",
    keyboard: "key_limiter", // lessons.test.mjs: each arrow held twice, then Escape
    async touch(open) {
      const run = await open("key_limiter", "", { viewport: phone });
      await run.firstPass();
      for (const press of [1, 2])
        for (const [code, number, line, limit] of holds) {
          await holdTouchKey(run, code, number, 300);
          const n = await run.count(line);
          check(n === limit * press, `key_limiter: ${code} held by touch, press ${press}: ${n} lines in all, not ${limit * press}`);
        }
      await tap(run, touchKey("Escape"));
      check((await run.waitExit()) === 0, "key_limiter: the Escape button: not status 0");
      return run;
    },
  },
  button_limiter: {
    try: "Hold a button (1 left, 2 right, 3 middle): two lines per press, hold several.",
    async keyboard(open) {
      const run = await openByKeys(open, "button_limiter");
      const hold = async (names) => {
        for (const n of names)
          await run.down(String(n));
        await run.until((bits) => (window.Module.lessonSeen.buttons & bits) === bits, names.reduce((b, n) => b | (1 << (n - 1)), 0));
        const keys = (await run.seen()).keys;
        check(keys.length === 0, `button_limiter: the program saw the keys ${keys} held for its buttons`);
        await run.passes(1000);
        for (const n of names)
          await run.up(String(n));
        await run.until(() => window.Module.lessonSeen.buttons === 0);
      };
      for (const n of [1, 2, 3]) {
        await hold([n]);
        const lines = await run.count(`boutons ${n} presse`);
        check(lines === 2, `button_limiter: key ${n}: ${lines} lines, not 2`);
      }
      // (WebKitWebDriver lets go of one key only of two held together.)
      if (engine === "webkit") {
        console.log(`  keyboard_tries: button_limiter: two buttons held together are left out: ${engine}'s driver lets go of one key only`);
      } else {
        await hold([1, 3]);
        const both = [await run.count("boutons 1 presse"), await run.count("boutons 3 presse")];
        check(both[0] === 4 && both[1] === 4, `button_limiter: keys 1 and 3 held together: ${both} lines in all, not 4 and 4`);
      }
      check((await run.quit()) === 0, "button_limiter: Escape: not status 0");
      return run;
    },
    async touch(open) {
      const run = await open("button_limiter", "", { viewport: phone });
      await run.firstPass();
      const button = (n) => `#lesson-touch-keys button[data-button="${n}"]`;
      // Each held by a finger of its own, together.
      const hold = async (numbers) => {
        const bits = numbers.reduce((b, n) => b | (1 << (n - 1)), 0), fingers = [];
        for (const n of numbers)
          fingers.push(await run.page.touchscreen.touchStart(...(await centreOf(run, button(n)))));
        await run.until((b) => (window.Module.lessonSeen.buttons & b) === b, bits);
        await run.passes(300);
        for (const f of fingers)
          await f.end();
        await run.until(() => window.Module.lessonSeen.buttons === 0);
      };
      for (const n of [1, 2, 3]) {
        await hold([n]);
        const lines = await run.count(`boutons ${n} presse`);
        check(lines === 2, `button_limiter: button ${n} held by touch: ${lines} lines, not 2`);
      }
      await hold([1, 3]);
      const both = [await run.count("boutons 1 presse"), await run.count("boutons 3 presse")];
      check(both[0] === 4 && both[1] === 4, `button_limiter: buttons 1 and 3 held together by touch: ${both} lines in all, not 4 and 4`);
      await tap(run, touchKey("Escape"));
      check((await run.waitExit()) === 0, "button_limiter: the Escape button: not status 0");
      return run;
    },
  },
  mouse_log: {
    try: "Click the window first (the log takes the keys), rest the pointer (no lines), move along one axis, press Enter and move again.",
    async keyboard(open) {
      const run = await openByKeys(open, "mouse_log");
      await run.until(() => !document.getElementById("lesson-log").hidden);
      // The keys elsewhere, then back to the picture: Tab and Shift+Tab.
      await run.press("Tab");
      check((await focused(run)) !== "canvas", "mouse_log: Tab did not leave the canvas");
      await tabTo(run, "canvas", true);
      const logLines = () => run.page.evaluate(() => document.getElementById("lesson-log-text").textContent.split("\n")
                                                       .filter((l) => l !== ""));
      await moveTo(run, 100, 120);
      await run.passes(1000);
      const rested = await logLines();
      check(rested[rested.length - 1] === "position souris : 100, 120", `mouse_log: the last line is ${rested[rested.length - 1]}`);
      await run.passes(1000);
      check((await logLines()).length === rested.length, "mouse_log: lines while the pointer rests");
      await step(run, "ArrowRight", false);
      await step(run, "ArrowRight", true);
      // An arrow held: the pointer moves, and the program does not see the key.
      await run.down("ArrowRight");
      await run.until(() => window.Module.lessonSeen.x > 111);
      check(!(await run.seen()).keys.includes(key.right), "mouse_log: the program saw the arrow the pointer took");
      await run.up("ArrowRight");
      await run.passes(2);
      const along = (await logLines()).slice(rested.length);
      check(along.length >= 3 && along.every((line) => / 120$/.test(line)) && along[1] === "position souris : 111, 120",
            `mouse_log: moving along x gave ${JSON.stringify(along)}`);
      await run.keyDown("Enter", key.enter);
      await run.until(() => document.getElementById("lesson-log").hidden);
      await run.keyUp("Enter", key.enter);
      const closed = await run.page.evaluate(() => document.getElementById("lesson-log-text").textContent);
      await step(run, "ArrowDown", false);
      check((await run.page.evaluate(() => document.getElementById("lesson-log-text").textContent)) === closed,
            "mouse_log: a line after Enter");
      check((await run.quit()) === 0, "mouse_log: Escape: not status 0");
      return run;
    },
    async touch(open) {
      const run = await open("mouse_log", "", { viewport: phone });
      await run.firstPass();
      await run.until(() => !document.getElementById("lesson-log").hidden);
      const logLines = () => run.page.evaluate(() => document.getElementById("lesson-log-text").textContent.split("\n")
                                                       .filter((l) => l !== ""));
      // A finger on the picture, resting.
      const [x, y] = await run.clientPoint(100, 120);
      const finger = await run.page.touchscreen.touchStart(x, y);
      await run.until(() => window.Module.lessonSeen.buttons & 1);
      await run.passes(1000);
      const at = await run.seen(), rested = await logLines();
      check(rested[rested.length - 1] === `position souris : ${at.x}, ${at.y}`,
            `mouse_log: the finger rests at ${at.x}, ${at.y}; the last line is ${rested[rested.length - 1]}`);
      await run.passes(1000);
      check((await logLines()).length === rested.length, "mouse_log: lines while the finger rests");
      // Along x.
      for (const dx of [10, 20, 30]) {
        const from = (await run.seen()).x;
        await finger.move(x + dx, y);
        await run.until((was) => window.Module.lessonSeen.x > was, from);
      }
      await run.passes(2);
      const along = (await logLines()).slice(rested.length);
      check(along.length >= 3 && along.every((line) => line.endsWith(`, ${at.y}`)),
            `mouse_log: a finger moved along x gave ${JSON.stringify(along)}`);
      await finger.end();
      await run.until(() => (window.Module.lessonSeen.buttons & 1) === 0);
      await holdTouchKey(run, "Enter", key.enter, 2);
      await run.until(() => document.getElementById("lesson-log").hidden);
      const closed = await run.page.evaluate(() => document.getElementById("lesson-log-text").textContent);
      // (On a phone one page pixel is some two of the window's.)
      const again = await run.page.touchscreen.touchStart(...(await run.clientPoint(300, 200)));
      await run.until(() => Math.abs(window.Module.lessonSeen.x - 300) <= 3);
      await again.move(...(await run.clientPoint(350, 200)));
      await run.until(() => Math.abs(window.Module.lessonSeen.x - 350) <= 3);
      await again.end();
      await run.passes(2);
      check((await run.page.evaluate(() => document.getElementById("lesson-log-text").textContent)) === closed,
            "mouse_log: a line after Enter");
      await tap(run, touchKey("Escape"));
      check((await run.waitExit()) === 0, "mouse_log: the Escape button: not status 0");
      return run;
    },
  },
  shape_probe: {
    try: "Put the pointer on an edge or a corner, hold Enter for a new triangle every pass.",
    async keyboard(open) {
      const { t, middle, out } = firstTriangle();
      const run = await openByKeys(open, "shape_probe");
      await moveTo(run, t.x1, t.y1);
      const corner = await colours(run, middle, 4);
      check(new Set(corner).size > 1, `shape_probe: the pointer on a corner, the triangle stays ${corner[0]}`);
      await moveTo(run, ...out);
      const outside = await colours(run, middle, 4);
      check(new Set(outside).size === 1, `shape_probe: one pixel out, the triangle still changes: ${outside}`);
      await run.keyDown("Enter", key.enter);
      const first = await run.capture();
      const next = await run.captureWhen((img) => !img.data.equals(first.data));
      check(!next.data.equals(first.data), "shape_probe: Enter held drew no new triangle");
      await run.keyUp("Enter", key.enter);
      check((await run.quit()) === 0, "shape_probe: Escape: not status 0");
      return run;
    },
    async touch(open) {
      const { t, middle, out } = firstTriangle();
      const run = await open("shape_probe", "", { viewport: tablet });
      await tap(run, "#lesson-start");
      await run.firstPass();
      const shown = await run.canvasBox();
      check(shown.width === 800, `shape_probe: the picture is shown ${shown.width} pixels wide on the tablet`);
      const finger = await run.page.touchscreen.touchStart(...(await run.clientPoint(t.x1, t.y1)));
      await readAt(run, t.x1, t.y1);
      const corner = await colours(run, middle, 4);
      check(new Set(corner).size > 1, `shape_probe: a finger on a corner, the triangle stays ${corner[0]}`);
      await finger.move(...(await run.clientPoint(...out)));
      await readAt(run, ...out);
      const outside = await colours(run, middle, 4);
      check(new Set(outside).size === 1, `shape_probe: a finger one pixel out, the triangle still changes: ${outside}`);
      await finger.end();
      const enter = await run.page.touchscreen.touchStart(...(await centreOf(run, touchKey("Enter"))));
      await run.until((k) => window.Module.lessonSeen.keys.includes(k), key.enter);
      const first = await run.capture();
      const next = await run.captureWhen((img) => !img.data.equals(first.data));
      check(!next.data.equals(first.data), "shape_probe: Enter held by touch drew no new triangle");
      await enter.end();
      await run.until((k) => !window.Module.lessonSeen.keys.includes(k), key.enter);
      await tap(run, touchKey("Escape"));
      check((await run.waitExit()) === 0, "shape_probe: the Escape button: not status 0");
      return run;
    },
  },
  box_overlap: {
    try: "Bring an edge exactly onto an edge (red), then one pixel away (green).",
    async keyboard(open) {
      const [onEdge, away] = boxEdges();
      const run = await openByKeys(open, "box_overlap");
      await moveTo(run, ...onEdge);
      let img = await run.captureWhen((i) => countColour(i, red) === 1600);
      check(countColour(img, red) === 1600, `box_overlap: the square on the edge at ${onEdge} is not red`);
      await moveTo(run, ...away);
      img = await run.captureWhen((i) => countColour(i, green) === 1600);
      check(countColour(img, green) === 1600 && countColour(img, red) === 0,
            `box_overlap: the square one pixel away, at ${away}, is not green`);
      check((await run.quit()) === 0, "box_overlap: Escape: not status 0");
      return run;
    },
    async touch(open) {
      const [onEdge, away] = boxEdges();
      const run = await open("box_overlap", "", { viewport: tablet });
      await run.firstPass();
      const finger = await run.page.touchscreen.touchStart(...(await run.clientPoint(...onEdge)));
      await readAt(run, ...onEdge);
      let img = await run.captureWhen((i) => countColour(i, red) === 1600);
      check(countColour(img, red) === 1600, `box_overlap: the square under the finger on the edge at ${onEdge} is not red`);
      await finger.move(...(await run.clientPoint(...away)));
      await readAt(run, ...away);
      img = await run.captureWhen((i) => countColour(i, green) === 1600);
      check(countColour(img, green) === 1600 && countColour(img, red) === 0,
            `box_overlap: the square under the finger one pixel away, at ${away}, is not green`);
      await finger.end();
      await tap(run, touchKey("Escape"));
      check((await run.waitExit()) === 0, "box_overlap: the Escape button: not status 0");
      return run;
    },
  },
  sprite_bounce: {
    try: "Watch a bounce change the spin; start it without its sheet to see the error box, or with a sheet of your own.",
    async keyboard(open) {
      let run = await openByKeys(open, "sprite_bounce");
      await watchCoin(run);
      await tabTo(run, "lesson-without");
      await navigate(run, () => run.press("Enter"));
      await run.until(() => !document.getElementById("lesson-box").hidden);
      check((await focused(run)) === "lesson-box-ok", `sprite_bounce: the box's OK does not have the focus (${await focused(run)})`);
      await run.press("Enter");
      check((await run.waitExit()) === 1, "sprite_bounce: without its sheet, OK: not status 1");
      const sheet = ownSheet();
      try {
        await tabTo(run, "lesson-pick");
        await pickSheet(run, () => run.press("Enter"), sheet.path);
      } finally {
        sheet.remove();
      }
      await run.firstPass();
      const img = await run.captureWhen((i) => countColour(i, figure) > 100);
      check(countColour(img, figure) > 100, "sprite_bounce: the learner's figure is not on the canvas");
      check((await focused(run)) === "canvas", `sprite_bounce: the canvas does not have the keys (${await focused(run)})`);
      check((await run.quit()) === 0, "sprite_bounce: Escape: not status 0");
      return run;
    },
    async touch(open) {
      const run = await open("sprite_bounce", "", { viewport: tablet });
      await watchCoin(run);
      await navigate(run, () => tap(run, "#lesson-without"));
      await run.until(() => !document.getElementById("lesson-box").hidden);
      await tap(run, "#lesson-box-ok");
      check((await run.waitExit()) === 1, "sprite_bounce: without its sheet, OK: not status 1");
      const sheet = ownSheet();
      try {
        await pickSheet(run, () => tap(run, "#lesson-pick"), sheet.path);
      } finally {
        sheet.remove();
      }
      const img = await run.captureWhen((i) => countColour(i, figure) > 100);
      check(countColour(img, figure) > 100, "sprite_bounce: the learner's figure is not on the canvas");
      await tap(run, touchKey("Escape"));
      check((await run.waitExit()) === 0, "sprite_bounce: the Escape button: not status 0");
      return run;
    },
  },
};

// One means' run of every lesson, in the list's order: each lesson's
// outcome is said (the run goes on to the next after a failure), and the
// case fails if one failed.
async function doTries(means) {
  const missing = programs.filter((name) => !(tries[name] || {})[means]);
  check(missing.length === 0, `no ${means} run of "What to try" for ${missing.join(", ")}`);
  const changed = programs.filter((name) => tries[name].try !== pageText(name, "try"));
  check(changed.length === 0, `"What to try" is no longer what the runs do: ${changed.map((n) => `${n}: "${pageText(n, "try")}"`)}`);
  const failed = [];
  let run = null;
  const open = async (...args) => {
    if (run)
      await run.close();
    run = await Lesson.open(...args);
    return run;
  };
  for (const name of programs) {
    const how = tries[name][means];
    if (typeof how === "string") {
      check(hasCase(how), `${name}: no case "${how}" for its ${means} run`);
      console.log(`  ${means}_tries: ${name}: the case ${how}`);
      continue;
    }
    try {
      await how(open);
      check(run.errors.length === 0, `errors on the page: ${run.errors.join("; ")}`);
      console.log(`  ${means}_tries: ${name}: passed`);
    } catch (e) {
      failed.push(name);
      console.log(`  ${means}_tries: ${name}: failed: ${e.message}`);
      if (run)
        console.log(`  ${means}_tries: ${name}: the page: ${JSON.stringify(await run.page.evaluate(() => ({
          status: document.getElementById("lesson-status").textContent, focus: document.activeElement && document.activeElement.id,
          seen: window.Module && window.Module.lessonSeen, keys: window.lessonKeyLog.slice(-10) })).catch(String))}`);
    }
  }
  check(failed.length === 0, `"What to try" by ${means} failed for ${failed.join(", ")}`);
  return run;
}
