// Input without a mouse: the keyboard alone (the canvas's focus, Tab, the
// browser's shortcuts, the message box's keys), the browser's menu kept off
// the canvas, and the touch screen's keys.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { allButtons, base, cases, check, countColour, engine, green, inTriangle, key, languages, Lesson, muslRand, red } from "./lesson.mjs";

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

  // A learner without a mouse does every "What to try" of the lessons that
  // read the pointer, with the keys alone: the arrows move the program's
  // pointer (10 pixels a press, one with Shift), 1, 2 and 3 hold its
  // buttons; the program never gets those keys, and still gets its own
  // (Enter, Escape). Each page says so, in both languages.
  async keyboard_pointer() {
    let run = null;
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    // The pointer to window pixel (x, y) by the arrows, from where the
    // program last read it: tens first, then ones with Shift.
    const moveTo = async (x, y) => {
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
      await run.until((p) => window.Module.lessonSeen.x === p[0] && window.Module.lessonSeen.y === p[1], [x, y]);
      await run.passes(2);
    };
    const step = async (arrow, shift) => {
      const at = await run.seen();
      if (shift)
        await run.down("Shift");
      await run.press(arrow);
      if (shift)
        await run.up("Shift");
      const by = shift ? 1 : 10, to = [at.x + steps[arrow][0] * by, at.y + steps[arrow][1] * by];
      await run.until((p) => window.Module.lessonSeen.x === p[0] && window.Module.lessonSeen.y === p[1], to);
      await run.passes(2);
    };
    const open = async (name, viewport) => {
      if (run)
        await run.close();
      run = await Lesson.open(name, "", { viewport });
      if (await run.page.$("#lesson-start")) {
        // The keyboard's way to the start button: Tab.
        for (let i = 0; i < 40 && (await run.page.evaluate(() => document.activeElement.id)) !== "lesson-start"; i++)
          await run.press("Tab");
        await run.press("Enter");
      }
      await run.firstPass();
      const focus = await run.page.evaluate(() => document.activeElement.id);
      check(focus === "canvas", `${name}: the canvas does not have the keys (${focus})`);
    };
    // The pages say it, in both languages.
    for (const l of languages)
      for (const name of ["mouse_log", "shape_probe", "box_overlap", "button_limiter"]) {
        const html = await (await fetch(`${base}/${name}${l.suffix}.html`)).text();
        const said = html.replace(/[\u00a0\u202f]/g, " ");
        const arrows = l.lang === "fr" ? "les flèches déplacent le pointeur" : "the arrow keys move the pointer";
        const shift = l.lang === "fr" ? "un avec Maj" : "one with Shift";
        const buttons = l.lang === "fr" ? "les touches 1, 2 et 3 maintiennent les boutons" : "the keys 1, 2 and 3 hold mouse buttons";
        check(said.includes(arrows) && said.includes(shift), `${name}${l.suffix}.html does not say "${arrows}", "${shift}"`);
        check(said.includes(buttons) === (name === "button_limiter"), `${name}${l.suffix}.html: "${buttons}"?`);
      }

    // mouse_log: rest the pointer (no lines), move along one axis, press
    // Enter and move again (no lines: the log is closed).
    await open("mouse_log");
    await run.until(() => !document.getElementById("lesson-log").hidden);
    const logLines = () => run.page.evaluate(() => document.getElementById("lesson-log-text").textContent.split("\n")
                                                     .filter((l) => l !== ""));
    await moveTo(100, 120);
    await run.passes(1000);
    const rested = await logLines();
    check(rested[rested.length - 1] === "position souris : 100, 120", `mouse_log: the last line is ${rested[rested.length - 1]}`);
    await run.passes(1000);
    check((await logLines()).length === rested.length, "mouse_log: lines while the pointer rests");
    await step("ArrowRight", false);
    await step("ArrowRight", true);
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
    await step("ArrowDown", false);
    check((await run.page.evaluate(() => document.getElementById("lesson-log-text").textContent)) === closed,
          "mouse_log: a line after Enter");
    check((await run.quit()) === 0, "mouse_log: Escape: not status 0");

    // shape_probe: the pointer on a corner of the triangle (it repaints),
    // one pixel out (it stops), then Enter held (a new triangle every pass).
    const r = muslRand();
    const t = { x1: (r() % 800) / 2 | 0, y1: ((r() % 600) / 2 | 0) + 300, x2: ((r() % 800) / 2 | 0) + 400,
                y2: ((r() % 600) / 2 | 0) + 300, x3: r() % 800, y3: (r() % 600) / 2 | 0 };
    const cx = Math.floor((t.x1 + t.x2 + t.x3) / 3), cy = Math.floor((t.y1 + t.y2 + t.y3) / 3);
    const out = [[t.x1 - 1, t.y1], [t.x1, t.y1 + 1], [t.x1 - 1, t.y1 + 1], [t.x1 + 1, t.y1 + 1]]
      .find(([x, y]) => x >= 0 && y >= 0 && x < 800 && y < 600 && !inTriangle(x, y, t));
    check(out, `shape_probe: no pixel beside the corner ${t.x1}, ${t.y1} is outside the triangle`);
    await open("shape_probe");
    const frames = async (n) => {
      const colours = [];
      for (let i = 0; i < n; i++) {
        await run.passes(50);
        colours.push((await run.capture()).at(cx, cy).join(","));
      }
      return colours;
    };
    await moveTo(t.x1, t.y1);
    const corner = await frames(4);
    check(new Set(corner).size > 1, `shape_probe: the pointer on a corner, the triangle stays ${corner[0]}`);
    await moveTo(...out);
    const outside = await frames(4);
    check(new Set(outside).size === 1, `shape_probe: one pixel out, the triangle still changes: ${outside}`);
    await run.keyDown("Enter", key.enter);
    const first = await run.capture();
    const next = await run.captureWhen((img) => !img.data.equals(first.data));
    check(!next.data.equals(first.data), "shape_probe: Enter held drew no new triangle");
    await run.keyUp("Enter", key.enter);
    check((await run.quit()) === 0, "shape_probe: Escape: not status 0");

    // box_overlap: an edge of the square exactly on an edge of the
    // rectangle (red), then one pixel away (green), where the square has
    // room in the window.
    const q = muslRand();
    const w = (q() % 200) + 100, h = (q() % 200) + 100;
    const bx = q() % (800 - w), by = q() % (600 - h);
    const whole = ([x, y]) => x >= 0 && y >= 0 && x + 40 < 800 && y + 40 < 600;
    const edges = [[[bx + w, by], [bx + w + 1, by]], [[bx - 40, by], [bx - 41, by]],
                   [[bx, by + h], [bx, by + h + 1]], [[bx, by - 40], [bx, by - 41]]];
    const [onEdge, away] = edges.find(([a, b]) => whole(a) && whole(b));
    await open("box_overlap");
    await moveTo(...onEdge);
    let img = await run.captureWhen((i) => countColour(i, red) === 1600);
    check(countColour(img, red) === 1600, `box_overlap: the square on the edge at ${onEdge} is not red`);
    await moveTo(...away);
    img = await run.captureWhen((i) => countColour(i, green) === 1600);
    check(countColour(img, green) === 1600 && countColour(img, red) === 0,
          `box_overlap: the square one pixel away, at ${away}, is not green`);
    check((await run.quit()) === 0, "box_overlap: Escape: not status 0");

    // button_limiter: each button held (two lines a press), then two held
    // together.
    await open("button_limiter");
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
      console.log(`  keyboard_pointer: two buttons held together are left out: ${engine}'s driver lets go of one key only`);
    } else {
      await hold([1, 3]);
      const both = [await run.count("boutons 1 presse"), await run.count("boutons 3 presse")];
      check(both[0] === 4 && both[1] === 4, `button_limiter: keys 1 and 3 held together: ${both} lines in all, not 4 and 4`);
    }
    check((await run.quit()) === 0, "button_limiter: Escape: not status 0");

    // On a canvas shown smaller than the window (800 x 600 of the page's),
    // Shift and an arrow still reach every window pixel, one by one.
    await open("mouse_log", { width: 800, height: 600 });
    const shown = await run.canvasBox();
    check(shown.width < 800, `the canvas is shown ${shown.width} pixels wide at 800 x 600`);
    await moveTo(300, 200);
    for (let i = 0; i < 4; i++)
      await step("ArrowRight", true);
    for (let i = 0; i < 4; i++)
      await step("ArrowDown", true);
    check((await run.quit()) === 0, "mouse_log: Escape: not status 0");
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
  // buttons under the canvas, held like the keys: two lines a press, and
  // the page says so, in both languages.
  async touch_buttons() {
    const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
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
    }
    for (const number of [2, 3]) {
      const at = await run.page.evaluate((n) => {
        const b = document.querySelector(`#lesson-touch-keys button[data-button="${n}"]`);
        if (!b)
          return null;
        b.scrollIntoView({ block: "center" });
        const r = b.getBoundingClientRect();
        return r.width > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null;
      }, number);
      check(at, `no button ${number} under the canvas`);
      const bit = 1 << (number - 1);
      await run.page.touchscreen.touchStart(...at);
      await run.until((b) => (window.Module.lessonSeen.buttons & b) !== 0, bit);
      await run.passes(300);
      await run.page.touchscreen.touchEnd();
      await run.until((b) => (window.Module.lessonSeen.buttons & b) === 0, bit);
      const n = await run.count(`boutons ${number} presse`);
      check(n === 2, `button ${number} held by touch: ${n} lines, not 2`);
    }
    return run;
  },
}, { touch_keys: ["touch"], touch_buttons: ["touch"] });
