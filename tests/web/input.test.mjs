// Input without a mouse: the keyboard alone (the canvas's focus, Tab, the
// browser's shortcuts, the message box's keys), the browser's menu kept off
// the canvas, and the touch screen's keys.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { allButtons, cases, check, engine, key, languages, Lesson } from "./lesson.mjs";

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
}, { touch_keys: ["touch"] });
