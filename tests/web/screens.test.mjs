// The page at each size: what stays in view on a laptop's screen and a wide
// one, the output panel, small screens and phones.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { cases, check, engine, inView, key, languages, Lesson, touch } from "./lesson.mjs";

cases({
  // At 1366 x 768, the canvas and a new line of the output panel are in
  // view, and the keys the program gets do not scroll the page; at
  // 1920 x 1080 (the French page) too.
  async layout() {
    let run = null;
    for (const [viewport, suffix] of [[{ width: 1366, height: 768 }, ""], [{ width: 1920, height: 1080 }, ".fr"]]) {
      if (run)
        await run.close();
      run = await Lesson.open(`key_limiter${suffix}`, "", { viewport });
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
    run = await Lesson.open("mouse_log", "", { viewport: { width: 1366, height: 768 } });
    await run.until(() => !document.getElementById("lesson-log").hidden);
    await run.point(300, 200);
    const log = await inView(run.page, "#lesson-log");
    check(log.inside, `the log panel is not in view: ${JSON.stringify(log)}`);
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
  // section link shows that section and leaves the program in view.
  async wide() {
    const run = await Lesson.open("key_limiter.fr", "", { viewport: { width: 1920, height: 1080 } });
    await run.firstPass();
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
  // column goes under the canvas on a narrow screen; on a touch screen a tap
  // is a press of button 1.
  async small_screens() {
    const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    let run = null;
    const sizes = [{ width: 360, height: 640, ...phone }, { width: 390, height: 844, ...phone },
                   { width: 800, height: 600 }, { width: 1024, height: 768 }, { width: 1280, height: 610 }];
    if (!touch)
      console.log(`  small_screens: the phones (360 and 390 wide, touch) are left out: ${engine}'s driver emulates no touch screen`);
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
      const narrow = viewport.width <= 800;
      check(narrow ? fit.under : fit.beside, `${size}: the side column is not ${narrow ? "under" : "beside"} the canvas`);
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
});
