// Accessibility: axe-core on every page, names and live regions, and a
// program that flashes, which waits for the learner's choice.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { browserWithoutWebGL, cases, check, engine, inView, languages, Lesson, listed, muslRand, programs, project, same, screenName, screens, touch } from "./lesson.mjs";

cases({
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
      // axe once in each page (a page loaded again, to emulate a touch
      // screen, has it no more).
      if (!await run.page.evaluate(() => !!window.axe))
        await run.page.addScriptTag({ path: axe });
      const found = await run.page.evaluate(async (options) => (await window.axe.run(document, options))
        .violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")})`), rules);
      for (const f of found)
        faults.push(`${where}: ${f}`);
      if (run.missing.length)
        faults.push(`${where}: missing ${run.missing.join(", ")}`);
    };
    // The sizes a language's pages are audited at: every other one of
    // `screens` (the touch screens where the driver emulates one), and
    // 1366 x 768 in both.
    const sizesOf = (l) => screens.filter((size, i) => (!size.hasTouch || touch) && (i === 1 || i % 2 === languages.indexOf(l)));
    let touching = false; // whether the page emulates a touch screen
    // A page, opened at the first size it is audited at.
    const open = async (page, sizes, query = "") => {
      run = await Lesson.open(page, query, { viewport: sizes[0] });
      touching = false;
    };
    // The state audited at each size; `ready` brings the page to that state
    // (again, when the driver loaded it again to emulate a touch screen or
    // to stop emulating one). A second state of the same page takes the
    // sizes the other way round, from the size the page has: the page is
    // loaded again only where the touch screen comes or goes.
    const auditSizes = async (where, sizes, ready = async () => {}) => {
      await ready();
      for (const size of sizes) {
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
      const sizes = sizesOf(l), back = sizes.slice().reverse();
      await open(`index${l.suffix}`, sizes);
      await auditSizes(`index${l.suffix}`, sizes);
      await run.close();
      for (const name of programs) {
        // Behind its warning, then running once the learner has chosen to
        // start it; key_limiter running, then ended.
        await open(`${name}${l.suffix}`, sizes);
        const warns = !!(await run.page.$("#lesson-start"));
        if (warns)
          await auditSizes(`${name}${l.suffix} (its warning)`, sizes, () => run.until(() => document.getElementById("lesson-start")));
        await auditSizes(`${name}${l.suffix} (running)`, warns ? back : sizes, running);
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
        if (name === "key_limiter")
          await auditSizes(`key_limiter${l.suffix} (ended)`, warns ? sizes : back, async () => {
            await run.firstPass();
            await run.quit();
          });
        await run.close();
      }
      await open(`sprite_bounce${l.suffix}`, sizes, "?without=all_sprites.bmp");
      await auditSizes(`sprite_bounce${l.suffix} (the box)`, sizes, () => run.until(() => !document.getElementById("lesson-box").hidden));
      if (l.lang === "en")
        await run.close();
    }
    check(faults.length === 0, `${faults.length} faults: ${faults.slice(0, 10).join("; ")}`);
    return run;
  },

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

  // While the message box is open the focus stays in it (Tab and
  // Shift+Tab go round its one button) and Escape closes it; on a touch
  // screen (Chromium's driver) its OK is at least 44 x 44; once it is
  // closed the focus is on the button that starts the program again.
  async box_focus() {
    const viewport = touch ? { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : undefined;
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`sprite_bounce${l.suffix}`, "?without=all_sprites.bmp", { viewport });
      await run.until(() => !document.getElementById("lesson-box").hidden);
      const inBox = () => run.page.evaluate(() => document.getElementById("lesson-box").contains(document.activeElement) &&
                                                   document.activeElement.id);
      for (const shift of [false, false, true]) {
        if (shift)
          await run.down("Shift");
        await run.press("Tab");
        if (shift)
          await run.up("Shift");
        const f = await inBox();
        check(f === "lesson-box-ok", `${l.lang}: ${shift ? "Shift+" : ""}Tab took the focus out of the box (${f})`);
      }
      if (touch) {
        const size = await run.page.evaluate(() => {
          const r = document.getElementById("lesson-box-ok").getBoundingClientRect();
          return [r.width, r.height];
        });
        check(size[0] >= 44 && size[1] >= 44, `${l.lang}: the box's OK is ${size.join(" x ")} on a touch screen`);
      }
      await run.press("Escape");
      check((await run.waitExit()) === 1, `${l.lang}: Escape: not status 1`);
      const f = await run.until(() => document.activeElement && document.activeElement.id === "lesson-again" ? "again"
                                      : document.getElementById("lesson-end").hidden ? "" : document.activeElement.id || document.activeElement.tagName);
      check(f === "again", `${l.lang}: the focus is on ${f} once the box is closed`);
    }
    return run;
  },

  // A skip link, the page's first stop, in its language, takes the keys to
  // the program (or to the button that starts it, behind a warning).
  async skip_link() {
    let run = null;
    for (const l of languages)
      for (const [name, target] of [["shape_probe", "lesson-start"], ["key_limiter", "canvas"]]) {
        if (run)
          await run.close();
        run = await Lesson.open(`${name}${l.suffix}`);
        if (target === "canvas") {
          await run.firstPass();
          // From the top of the page, as after a first Tab.
          await run.page.evaluate(() => document.querySelector("a, button") && document.querySelector("a, button").focus());
        } else {
          await run.until(() => document.readyState === "complete");
          await run.press("Tab");
        }
        const first = await run.page.evaluate(() => ({ id: document.activeElement.id, text: document.activeElement.textContent,
                                                        shown: document.activeElement.getBoundingClientRect().width > 0 }));
        const word = l.lang === "fr" ? "Aller au programme" : "Skip to the program";
        check(first.id === "lesson-skip" && first.text === word && first.shown,
              `${name}${l.suffix}: the first stop is ${JSON.stringify(first)}, not "${word}"`);
        await run.press("Enter");
        const f = await run.until(() => document.activeElement && document.activeElement.id !== "lesson-skip" && (document.activeElement.id || "body"));
        check(f === target, `${name}${l.suffix}: the skip link led to ${f}, not ${target}`);
      }
    await run.page.click("#canvas");
    check((await run.quit()) === 0, "Escape: not status 0");
    return run;
  },

  // With reduced motion asked for, sprite_bounce (whose picture moves all
  // the time) waits for a click, said in the page's language; a lesson
  // that does not move starts at once.
  async reduced_motion() {
    const media = [{ name: "prefers-reduced-motion", value: "reduce" }];
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`sprite_bounce${l.suffix}`, "", { media });
      await run.until(() => document.readyState === "complete");
      const page = await run.page.evaluate(() => {
        const m = document.getElementById("lesson-motion");
        return { started: window.Module.lessonStarted === true, said: m && !m.hidden ? m.textContent : "" };
      });
      check(!page.started, `${l.lang}: it started with reduced motion asked for`);
      check((l.lang === "fr" ? /mouvement/ : /motion/).test(page.said), `${l.lang}: the page says "${page.said}"`);
      await run.page.click("#lesson-motion-start");
      await run.firstPass();
      check((await run.quit()) === 0, `${l.lang}: Escape: not status 0`);
    }
    await run.close();
    run = await Lesson.open("key_limiter", "", { media });
    await run.firstPass();
    check((await run.quit()) === 0, "key_limiter: Escape: not status 0");
    return run;
  },

  // In forced colours the canvas keeps an edge and the title bar stays
  // apart from the page.
  async forced_colours() {
    const run = await Lesson.open("key_limiter", "", { media: [{ name: "forced-colors", value: "active" }] });
    await run.firstPass();
    const look = await run.page.evaluate(() => {
      const stage = getComputedStyle(document.getElementById("lesson-stage"));
      const bar = getComputedStyle(document.getElementById("lesson-window-title"));
      const body = getComputedStyle(document.body);
      return { forced: matchMedia("(forced-colors: active)").matches, page: body.backgroundColor,
               edge: stage.outlineStyle !== "none" && parseFloat(stage.outlineWidth) >= 1 ? stage.outlineColor : "",
               bar: bar.backgroundColor };
    });
    check(look.forced, "the browser does not say forced colours");
    check(look.edge !== "" && look.edge !== look.page, `the canvas has no edge of its own: ${JSON.stringify(look)}`);
    check(look.bar !== look.page, `the title bar is the page's colour: ${JSON.stringify(look)}`);
    check((await run.quit()) === 0, "Escape: not status 0");
    return run;
  },

  // A finger lifted is a pointer gone: shape_probe stops flashing when the
  // finger that was on its triangle lifts (the program sees the pointer on
  // the window's edge, as when a mouse leaves it), and its warning says so,
  // in both languages.
  async finger_lift() {
    const r = muslRand();
    const t = { x1: (r() % 800) / 2 | 0, y1: ((r() % 600) / 2 | 0) + 300, x2: ((r() % 800) / 2 | 0) + 400,
                y2: ((r() % 600) / 2 | 0) + 300, x3: r() % 800, y3: (r() % 600) / 2 | 0 };
    const cx = Math.floor((t.x1 + t.x2 + t.x3) / 3), cy = Math.floor((t.y1 + t.y2 + t.y3) / 3);
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`shape_probe${l.suffix}`, "", { viewport: { width: 1300, height: 1000, hasTouch: true } });
      const warning = await run.page.evaluate(() => document.getElementById("lesson-warning").textContent);
      const lift = l.lang === "fr" ? "sur un écran tactile, levez le doigt" : "on a touch screen, lift your finger";
      check(warning.replace(/[\u00a0\u202f]/g, " ").includes(lift), `${l.lang}: the warning does not say "${lift}": ${warning}`);
    }
    const [x, y] = await run.clientPoint(cx, cy);
    await run.page.touchscreen.tap(...(await run.page.evaluate(() => {
      const b = document.getElementById("lesson-start").getBoundingClientRect();
      return [b.left + b.width / 2, b.top + b.height / 2];
    })));
    await run.firstPass();
    await run.page.touchscreen.touchStart(x, y);
    await run.until((p) => window.Module.lessonSeen.x === p[0] && window.Module.lessonSeen.y === p[1], [cx, cy]);
    const held = await run.capture();
    await run.captureWhen((img) => !same(img.at(cx, cy), held.at(cx, cy)));
    await run.page.touchscreen.touchEnd();
    await run.until(() => window.Module.lessonSeen.buttons === 0);
    const seen = await run.seen();
    check(seen.x === 0 || seen.x === 799 || seen.y === 0 || seen.y === 599,
          `after the lift the program reads the pointer at ${seen.x}, ${seen.y}, not on the window's edge`);
    const colours = [];
    for (let i = 0; i < 4; i++) {
      await run.passes(50);
      colours.push((await run.capture()).at(cx, cy).join(","));
    }
    check(new Set(colours).size === 1, `the triangle still changes colour after the lift: ${colours.join(" → ")}`);
    return run;
  },

  // The flashing warning stays inside the picture's place, its button in
  // view, on a phone and at 400 % zoom (1366 x 768 seen as 342 x 192, 1920 x 1080
  // as 480 x 270), in both languages: it covers neither the title, the keys
  // line, the on-screen keys nor the heading.
  async warning_fits() {
    let run = null;
    const zoom = engine === "webkit" ? {} : { deviceScaleFactor: 4 };
    const sizes = [{ width: 390, height: 844, ...(touch ? { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : {}) },
                   { width: 342, height: 192, ...zoom }, { width: 480, height: 270, ...zoom }];
    // WebKit's window (MiniBrowser's) is no narrower than some 450 pixels.
    const narrowest = engine === "webkit" ? 450 : 0;
    if (narrowest)
      console.log(`  warning_fits: the sizes under ${narrowest} pixels wide are left out: ${engine}'s window is no narrower`);
    for (const viewport of sizes.filter((v) => v.width >= narrowest))
      for (const l of languages) {
        if (run)
          await run.close();
        run = await Lesson.open(`shape_probe${l.suffix}`, "", { viewport });
        await run.until(() => document.readyState === "complete");
        const where = `${l.lang}, ${viewport.width} x ${viewport.height}`;
        // (WebKit's window is sized from outside: the page may take the width a moment later.)
        const inner = await run.until((w) => window.innerWidth === w && w, viewport.width)
          .catch(() => run.page.evaluate(() => window.innerWidth));
        check(inner === viewport.width, `${where}: the page is laid out ${inner} pixels wide`);
        const boxes = await run.page.evaluate(() => Object.fromEntries(
          ["lesson-warning", "lesson-stage", "lesson-window-title", "lesson-keys", "lesson-touch-keys", "lesson-start"]
            .map((id) => [id, document.getElementById(id).getBoundingClientRect().toJSON()])
            .concat([["heading", document.querySelector("h1").getBoundingClientRect().toJSON()]])));
        const w = boxes["lesson-warning"], stage = boxes["lesson-stage"];
        check(w.top >= stage.top && w.bottom <= stage.bottom && w.left >= stage.left && w.right <= stage.right,
              `${where}: the warning (${w.top}..${w.bottom}) runs out of the picture's place (${stage.top}..${stage.bottom})`);
        const b = boxes["lesson-start"];
        check(b.top >= w.top && b.bottom <= w.bottom, `${where}: the start button is not inside the warning`);
        for (const other of ["lesson-window-title", "lesson-keys", "lesson-touch-keys", "heading"]) {
          const o = boxes[other];
          const overlap = o.width > 0 && o.height > 0 && o.left < w.right && w.left < o.right && o.top < w.bottom && w.top < o.bottom;
          check(!overlap, `${where}: the warning covers ${other} (${JSON.stringify(o)})`);
        }
      }
    return run;
  },

  // What is said over the picture once the program has ended ("Start
  // again"), and in a browser that gives the page no WebGL, fits the
  // picture's place as the warning does (its text scrolls inside): on a
  // phone and at 400 % zoom (1920 x 1080 seen as 480 x 270), in both
  // languages; it covers neither the title, the heading nor the keys.
  async end_fits() {
    const noWebGL = await browserWithoutWebGL();
    let run = null;
    const zoom = engine === "webkit" ? {} : { deviceScaleFactor: 4 };
    const sizes = [{ width: 390, height: 844, ...(touch ? { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : {}) },
                   { width: 480, height: 270, ...zoom }];
    // WebKit's window (MiniBrowser's) is no narrower than some 450 pixels.
    const narrowest = engine === "webkit" ? 450 : 0;
    if (narrowest)
      console.log(`  end_fits: the sizes under ${narrowest} pixels wide are left out: ${engine}'s window is no narrower`);
    for (const viewport of sizes.filter((v) => v.width >= narrowest))
      for (const l of languages)
        for (const [id, browser] of [["lesson-over", undefined], ["lesson-problem", noWebGL]]) {
          if (run)
            await run.close();
          run = await Lesson.open(`key_limiter${l.suffix}`, "", { viewport, browser });
          const where = `${l.lang}, ${viewport.width} x ${viewport.height}, #${id}`;
          if (browser) {
            await run.until(() => !document.getElementById("lesson-problem").hidden);
          } else {
            await run.firstPass();
            check((await run.quit()) === 0, `${where}: Escape: not status 0`);
            await run.until(() => !document.getElementById("lesson-over").hidden);
          }
          // (WebKit's window is sized from outside: the page may take the width a moment later.)
          const inner = await run.until((w) => window.innerWidth === w && w, viewport.width)
            .catch(() => run.page.evaluate(() => window.innerWidth));
          check(inner === viewport.width, `${where}: the page is laid out ${inner} pixels wide`);
          const boxes = await run.page.evaluate((shown) => Object.fromEntries(
            [shown, "lesson-stage", "lesson-window-title", "lesson-keys", "lesson-touch-keys"]
              .map((i) => [i, document.getElementById(i).getBoundingClientRect().toJSON()])
              .concat([["heading", document.querySelector("h1").getBoundingClientRect().toJSON()]])), id);
          const w = boxes[id], stage = boxes["lesson-stage"];
          check(w.height > 0 && w.top >= stage.top && w.bottom <= stage.bottom && w.left >= stage.left && w.right <= stage.right,
                `${where}: it (${w.top}..${w.bottom}) runs out of the picture's place (${stage.top}..${stage.bottom})`);
          for (const other of ["lesson-window-title", "lesson-keys", "lesson-touch-keys", "heading"]) {
            const o = boxes[other];
            const overlap = o.width > 0 && o.height > 0 && o.left < w.right && w.left < o.right && o.top < w.bottom && w.top < o.bottom;
            check(!overlap, `${where}: it covers ${other} (${JSON.stringify(o)})`);
          }
          // It lies over the picture (the ended one, dimmed, too): what is
          // at its middle, and at "Start again"'s, is its own.
          const top = await run.page.evaluate((shown) => ["#" + shown, "#lesson-again"].filter((s) => document.querySelector(s)
            .closest("#" + shown)).map((s) => {
            document.querySelector(s).scrollIntoView({ block: "center" });
            const r = document.querySelector(s).getBoundingClientRect();
            const e = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            return document.querySelector(s).contains(e) ? "" : `${s} is under ${e && (e.id || e.tagName)}`;
          }).filter(Boolean), id);
          check(top.length === 0, `${where}: ${top.join(", ")}`);
        }
    return run;
  },
}, { reduced_motion: ["media"], forced_colours: ["media"], finger_lift: ["touch"] });
