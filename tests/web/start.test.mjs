// The start: what a page asks for and when, and what it says in a browser
// without WebGL.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { browserWithoutWebGL, cases, check, countColour, earlyScripts, engine, key, languages, Lesson, red, touch } from "./lesson.mjs";

cases({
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
    // by its preload link, the wasm by the page's own request (the moment
    // the page asked, its mark: a busy WebKit may start the download itself
    // after the page is read).
    const files = await run.page.evaluate(() => {
      const read = performance.getEntriesByType("navigation")[0].domInteractive;
      const asked = performance.getEntriesByName("lesson-wasm", "mark")[0];
      return performance.getEntriesByType("resource").filter((e) => /hello_window\.(js|wasm)$/.test(e.name))
        .map((e) => ({ file: e.name.replace(/.*\//, ""), by: e.initiatorType,
                       early: (e.name.endsWith(".wasm") ? (asked ? asked.startTime : Infinity) : e.startTime) < read }));
    });
    for (const [file, by] of [["hello_window.js", "link"], ["hello_window.wasm", "fetch"]]) {
      const got = files.filter((f) => f.file === file);
      check(got.length === 1 && got[0].by === by && got[0].early,
            `${file} was not asked for once, early, by the page: ${JSON.stringify(got)}`);
    }
    if (!earlyScripts) {
      console.log("  start_up: the contexts are not counted: WebDriver runs no script before the page's own");
    } else {
      const contexts = (await run.page.evaluate(() => window.lessonContexts)).filter((c) => /webgl/.test(c));
      check(contexts.length > 0 && contexts.every((c) => c.endsWith(" on canvas")),
            `the WebGL contexts asked for: ${JSON.stringify(contexts)}`);
    }
    return run;
  },

  // (The title bar and the ended program's picture: hello_window above.)
  // Without WebGL the page says, in its language, within seconds, that this
  // browser cannot show the lesson and what to try (another browser than
  // this one); the status says so.
  async no_webgl() {
    const noWebGL = await browserWithoutWebGL();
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
      // No stop on the empty canvas, no word of clicking it, and another
      // browser than this one suggested.
      const quiet = await run.page.evaluate(() => {
        const c = document.getElementById("canvas"), k = document.getElementById("lesson-keys");
        return { stop: c.tabIndex >= 0, focused: document.activeElement === c, keys: k.hidden ? "" : k.textContent };
      });
      check(!quiet.stop && !quiet.focused, `${name}${l.suffix}: the empty canvas takes the focus`);
      check(!/click|cliquez/i.test(quiet.keys), `${name}${l.suffix}: the keys line says "${quiet.keys}"`);
      const inUse = { chromium: "Chromium", firefox: "Firefox", webkit: "Safari" }[engine];
      check(!problem.includes(inUse), `${name}${l.suffix}: the page suggests ${inUse}, the browser in use: "${problem}"`);
    }
    return run;
  },

  // Once a program has ended: a button starts it again, with the focus on
  // it, and the on-screen keys are gone (on a touch screen, which only
  // Chromium's driver emulates). A lesson that reads no key has no group of
  // keys at all.
  async start_again() {
    const viewport = touch ? { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : undefined;
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`key_limiter${l.suffix}`, "", { viewport });
      await run.firstPass();
      check((await run.quit()) === 0, `${l.lang}: Escape: not status 0`);
      const end = await run.page.evaluate(() => {
        const b = document.getElementById("lesson-again"), k = document.getElementById("lesson-touch-keys");
        return { button: b && b.getBoundingClientRect().width > 0 ? b.textContent : "",
                 focus: document.activeElement && document.activeElement.id, keys: k ? k.getBoundingClientRect().height : 0,
                 status: document.getElementById("lesson-status").textContent };
      });
      const word = l.lang === "fr" ? "Relancer" : "Start again";
      check(end.button === word, `${l.lang}: no "${word}" button once ended: ${JSON.stringify(end)}`);
      check(end.focus === "lesson-again", `${l.lang}: the focus is on "${end.focus}" once ended`);
      check(end.keys === 0, `${l.lang}: the on-screen keys are still shown once ended`);
      check(!/reload|rechargez/i.test(end.status), `${l.lang}: the status says "${end.status}"`);
      await run.page.evaluate(() => { window.lessonBefore = true; });
      await run.page.click("#lesson-again");
      await run.until(() => !window.lessonBefore && window.Module && window.Module.lessonExitStatus === undefined &&
                            window.Module.lessonSeen && window.Module.lessonSeen.keyboardReads > 0);
      await run.keyDown("ArrowUp", key.up);
      await run.keyUp("ArrowUp", key.up);
      await run.until(() => document.getElementById("lesson-output").textContent.includes("touche UP pressee"));
      check((await run.quit()) === 0, `${l.lang}: started again, Escape: not status 0`);
    }
    await run.close();
    run = await Lesson.open("hello_window", "", { viewport });
    const empty = await run.page.evaluate(() => Array.from(document.querySelectorAll("[role=group]"))
      .filter((g) => !g.querySelector("button")).map((g) => g.id));
    check(empty.length === 0, `hello_window has an empty group of keys: ${empty}`);
    return run;
  },
});
