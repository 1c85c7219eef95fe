// The page at each size: what stays in view on a laptop's screen and a wide
// one, the output panel, small screens and phones.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { bmp, cases, check, engine, inView, key, languages, Lesson, listed, outOfView, screenName, screens, touch } from "./lesson.mjs";

cases({
  // At every size, from 1920 x 1080 to a phone held either way (a small
  // one of 360 x 640 too, in both languages, with button_limiter, the
  // lesson with the most keys on the screen: by touch where the driver
  // emulates it, and in WebKit only held sideways, its window being no
  // narrower than some 450 pixels), the lesson's controls (its keys, the
  // start button of a flashing lesson) and what it prints (the output
  // panel and its newest line, the log) are in view together with the
  // picture, and the keys the program gets do not move the page; where the
  // page's words say the panels or the keys are beside or under the
  // picture, they are. The message box too.
  async layout() {
    let run = null;
    // What the words place, and where.
    const said = [[/beside the picture|à côté de l'image/, ["lesson-output", "lesson-log"], (p, c) => p.left >= c.right],
                  [/(under|below) the picture|sous l'image|en dessous de l'image/, ["lesson-touch-keys"], (p, c) => p.top >= c.bottom]];
    // [size, language, lessons]
    const lessons = ["key_limiter", "mouse_log", "shape_probe"];
    const phone = touch ? { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : {};
    const narrowest = engine === "webkit" ? 450 : 0;
    const tried = [...screens.map((v, i) => [v, languages[i % 2], lessons]),
                   ...[{ width: 360, height: 640 }, { width: 640, height: 360 }].filter((s) => s.width >= narrowest)
                     .flatMap((s) => languages.map((l) => [{ ...s, ...phone }, l, [...lessons, "button_limiter"]]))];
    for (const [viewport, l, names] of tried) {
      if (viewport.hasTouch && !touch)
        continue;
      const size = screenName(viewport);
      for (const name of names) {
        if (run)
          await run.close();
        run = await Lesson.open(`${name}${l.suffix}`, "", { viewport });
        // (WebKit's window is sized from outside: the page may take the
        // size a moment after it opens.)
        const wanted = `${viewport.width} x ${viewport.height}`;
        const inner = await run.until((w) => `${window.innerWidth} x ${window.innerHeight}` === w && w, wanted)
          .catch(() => run.page.evaluate(() => `${window.innerWidth} x ${window.innerHeight}`));
        check(inner === wanted, `${size}: the page is laid out at ${inner}`);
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
    // A tablet of 820 x 1180, held either way round (touch where the
    // driver emulates it): room for 800 x 600 too, beside or above the
    // lesson's controls.
    for (const size of [{ width: 820, height: 1180 }, { width: 1180, height: 820 }]) {
      await run.close();
      const viewport = touch ? { ...size, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : size;
      run = await Lesson.open("box_overlap.fr", "", { viewport });
      await run.firstPass();
      const inner = await run.page.evaluate(() => `${window.innerWidth} x ${window.innerHeight}`);
      check(inner === `${size.width} x ${size.height}`, `${screenName(viewport)}: the page is laid out at ${inner}`);
      await real(run, screenName(viewport));
      const out = await outOfView(run.page, ["#canvas", "#lesson-keys", "#lesson-status", "#lesson-output"]);
      check(!out, `${screenName(viewport)}: ${out}`);
    }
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

  // On a phone, either way round, and a small one, the message box stays
  // inside the picture: a long message (sprite_bounce's for a sheet too
  // large, on the French page) scrolls inside it, and its OK stays in view
  // whole, at least 44 x 44 on a touch screen (Chromium's driver; the
  // others try the same sizes without touch).
  async box_small() {
    const folder = mkdtempSync(join(tmpdir(), "lesson-sheet-"));
    const large = join(folder, "large.bmp");
    writeFileSync(large, bmp(4100, 1, () => [0, 0, 200]));
    const long = "Vérifiez que le fichier all_sprites.bmp est bien dans le dossier du programme, qu'il fait au moins 512 x 256 pixels " +
                 "et au plus 4096 x 4096, qu'il est enregistré en BMP et qu'il n'a pas été coupé en route, puis relancez le programme.";
    // The box inside the picture, OK in view whole in it (44 x 44 by
    // touch), and the text scrolled to its end still above OK.
    const fits = async (run, name) => {
      const box = await run.page.evaluate(() => {
        const rect = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height }; };
        const b = document.getElementById("lesson-box");
        return { box: rect("lesson-box"), stage: rect("lesson-stage"), ok: rect("lesson-box-ok"),
                 scrolls: b.scrollHeight > b.clientHeight, inner: [window.innerWidth, window.innerHeight] };
      });
      const within = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 && a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
      const screen = { left: 0, top: 0, right: box.inner[0], bottom: box.inner[1] };
      check(within(box.box, box.stage), `${name}: the box goes out of the picture: ${JSON.stringify(box)}`);
      check(within(box.ok, box.box) && within(box.ok, screen), `${name}: OK is not in view in its box: ${JSON.stringify(box)}`);
      if (touch)
        check(box.ok.width >= 44 && box.ok.height >= 44, `${name}: OK is ${box.ok.width} x ${box.ok.height}`);
      if (box.scrolls) {
        const end = await run.page.evaluate(() => {
          const b = document.getElementById("lesson-box");
          b.scrollTop = b.scrollHeight;
          const t = document.getElementById("lesson-box-text").getBoundingClientRect();
          const o = document.getElementById("lesson-box-ok").getBoundingClientRect();
          return { text: t.bottom, ok: o.top, box: b.getBoundingClientRect().bottom, okBottom: o.bottom };
        });
        check(end.text <= end.ok + 0.5 && end.okBottom <= end.box + 0.5,
              `${name}: scrolled to its end, the text runs under OK or OK leaves the box: ${JSON.stringify(end)}`);
      }
    };
    const phone = touch ? { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : {};
    let run = null;
    try {
      for (const size of [{ width: 390, height: 844 }, { width: 844, height: 390 }, { width: 360, height: 640 }]) {
        if (run)
          await run.close();
        const viewport = { ...size, ...phone }, name = screenName(viewport);
        run = await Lesson.open("sprite_bounce.fr", "", { viewport });
        await run.firstPass();
        const input = await run.page.$("#lesson-own-sheet");
        await Promise.all([run.page.waitForNavigation(), input.uploadFile(large)]);
        await run.until(() => !document.getElementById("lesson-box").hidden);
        // (WebKitGTK's window is no narrower than some 450 pixels.)
        const inner = await run.page.evaluate(() => [window.innerWidth, window.innerHeight]);
        if (inner[0] !== size.width || inner[1] !== size.height)
          console.log(`  box_small: ${name} is laid out at ${inner.join(" x ")} in ${engine}`);
        const heading = await run.page.evaluate(() => document.getElementById("lesson-box-heading").textContent);
        check(heading === "all_sprites.bmp : image trop grande (4096 x 4096 maximum)", `${name}: the box says "${heading}"`);
        // That message, then a longer one, as a program of the learner's
        // may give the box (through the web shim's own call).
        for (const text of ["", long]) {
          if (text)
            await run.page.evaluate((t) => window.Module.lessonPage.showBox("ERREUR", "all_sprites.bmp : image trop grande (4096 x 4096 maximum)", t), text);
          await fits(run, `${name}${text ? ", a long message" : ""}`);
        }
        await run.page.click("#lesson-box-ok");
        check((await run.waitExit()) === 1, `${name}: not status 1 after OK`);
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    return run;
  },

  // The text log has its own Clear, in the page's language.
  async log_clear() {
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`mouse_log${l.suffix}`);
      await run.firstPass();
      await run.until(() => !document.getElementById("lesson-log").hidden);
      const text = () => run.page.evaluate(() => document.getElementById("lesson-log-text").textContent);
      await run.point(100, 120);
      check((await text()).includes("position souris : 100, 120"), `${l.lang}: the log says ${JSON.stringify(await text())}`);
      const button = await run.page.evaluate(() => {
        const b = document.getElementById("lesson-log-clear");
        return b && !document.getElementById("lesson-log").hidden ? b.textContent : "";
      });
      const word = l.lang === "fr" ? "Effacer" : "Clear";
      check(button === word, `${l.lang}: the log's button is "${button}", not "${word}"`);
      // From the keyboard: a click would take the pointer off the picture,
      // and the program would write where it left.
      await run.page.evaluate(() => document.getElementById("lesson-log-clear").focus());
      await run.press("Enter");
      check((await text()) === "", `${l.lang}: Clear left ${JSON.stringify(await text())}`);
      await run.point(300, 200);
      check((await text()) === "position souris : 300, 200\n", `${l.lang}: after Clear the log says ${JSON.stringify(await text())}`);
      await run.page.evaluate(() => document.getElementById("canvas").focus());
      check((await run.quit()) === 0, `${l.lang}: Escape: not status 0`);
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
      // A canvas shown smaller is offered at its real size.
      const offered = await run.page.evaluate(() => document.getElementById("lesson-real-size").getBoundingClientRect().width > 0);
      check(offered === (width < 800), `${size}: the canvas is ${width} wide and "Real size" is ${offered ? "" : "not "}offered`);
      // The pointer, or a finger (held: a finger lifted takes the pointer
      // away), at window pixel (600, 450).
      const scale = 800 / width;
      const [cx, cy] = await run.clientPoint(600, 450);
      const lines = await run.count("boutons 1 presse");
      if (viewport.hasTouch)
        await run.page.touchscreen.touchStart(cx, cy);
      else
        await run.page.mouse.move(cx, cy);
      const near = (s, p) => Math.abs(s.x - p[0]) <= scale + 1 && Math.abs(s.y - p[1]) <= scale + 1;
      await run.until((p) => { const s = window.Module.lessonSeen; return Math.abs(s.x - p[0]) <= p[2] && Math.abs(s.y - p[1]) <= p[2]; },
                      [600, 450, scale + 1]);
      check(near(await run.seen(), [600, 450]), `${size}: the program got ${JSON.stringify(await run.seen())}`);
      if (viewport.hasTouch) {
        await run.page.touchscreen.touchEnd();
        await run.until((n) => document.getElementById("lesson-output").textContent.split("boutons 1 presse").length - 1 > n, lines);
      }
    }
    return run;
  },

  // On a phone, "Real size" shows the canvas 1:1 in a frame that scrolls:
  // two fingers drag the frame (pressing nothing), one finger is still the
  // pointer and button 1 where the frame has been dragged to, and the
  // buttons under the picture still hold buttons 2 and 3.
  async real_size_touch() {
    const viewport = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    const run = await Lesson.open("button_limiter", "", { viewport });
    await run.firstPass();
    const centre = (selector) => run.page.evaluate((sel) => {
      const r = document.querySelector(sel).getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }, selector);
    await run.page.touchscreen.tap(...(await centre("#lesson-real-size")));
    await run.until(() => document.getElementById("lesson-real-size").getAttribute("aria-pressed") === "true");
    const frame = () => run.page.evaluate(() => {
      const s = document.getElementById("lesson-stage"), r = s.getBoundingClientRect();
      return { left: s.scrollLeft, top: s.scrollTop, x: r.left, y: r.top, width: r.width, height: r.height };
    });
    const start = await frame();
    check(start.left === 0 && start.top === 0 && start.width < 800, `the frame starts at ${JSON.stringify(start)}`);
    // Two fingers on the picture, dragged 150 pixels left and 100 up.
    const at = [[start.x + start.width * 0.4, start.y + start.height * 0.4], [start.x + start.width * 0.6, start.y + start.height * 0.6]];
    const fingers = [];
    for (const [x, y] of at)
      fingers.push(await run.page.touchscreen.touchStart(x, y));
    for (let i = 1; i <= 10; i++)
      for (const [n, finger] of fingers.entries())
        await finger.move(at[n][0] - 15 * i, at[n][1] - 10 * i);
    for (const finger of fingers)
      await finger.end();
    const dragged = await run.until(() => {
      const s = document.getElementById("lesson-stage");
      return Math.abs(s.scrollLeft - 150) <= 1 && Math.abs(s.scrollTop - 100) <= 1 && [s.scrollLeft, s.scrollTop];
    }).catch(async () => frame());
    check(Array.isArray(dragged), `two fingers did not drag the frame 150, 100: ${JSON.stringify(dragged)}`);
    await run.passes(5);
    check((await run.count("boutons 1 presse")) === 0, `two fingers pressed button 1: ${await run.output()}`);
    // One finger, where the drag brought window pixel (300, 250) into view.
    const [x, y] = await run.clientPoint(300, 250);
    const finger = await run.page.touchscreen.touchStart(x, y);
    await run.until(() => window.Module.lessonSeen.x === 300 && window.Module.lessonSeen.y === 250);
    // (Two lines a press: the program reports a held button twice.)
    await run.until(() => document.getElementById("lesson-output").textContent.split("boutons 1 presse").length - 1 === 2);
    await finger.end();
    const moved = await frame();
    check(moved.left === dragged[0] && moved.top === dragged[1], `one finger moved the frame: ${JSON.stringify(moved)}`);
    for (const n of [2, 3]) {
      const hold = await run.page.touchscreen.touchStart(...(await centre(`#lesson-touch-keys button[data-button="${n}"]`)));
      await run.until((b) => document.getElementById("lesson-output").textContent.includes(`boutons ${b} presse`), n);
      await hold.end();
    }
    check((await run.count("boutons 1 presse")) === 2, `button 1 reported ${await run.count("boutons 1 presse")} times, not twice (one press)`);
    return run;
  },
}, { real_size_touch: ["touch"] });
