// Accessibility: axe-core on every page, names and live regions, and a
// program that flashes, which waits for the learner's choice.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { cases, check, inView, languages, Lesson, listed, programs, project } from "./lesson.mjs";

cases({
  // axe-core finds nothing on any page, in either language, running, ended
  // and with the box; the canvas has a name, the status and the panels
  // announce what changes, and no file a page asks for is missing.
  async accessibility() {
    const axe = join(process.env.LESSONS_NODE_MODULES, "axe-core", "axe.min.js");
    const faults = [];
    let run = null;
    const audit = async (where) => {
      await run.page.addScriptTag({ path: axe });
      const found = await run.page.evaluate(async () => (await window.axe.run(document, { resultTypes: ["violations"] }))
        .violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")})`));
      for (const f of found)
        faults.push(`${where}: ${f}`);
      if (run.missing.length)
        faults.push(`${where}: missing ${run.missing.join(", ")}`);
    };
    for (const l of languages) {
      run = await Lesson.open(`index${l.suffix}`);
      await audit(`index${l.suffix}`);
      await run.close();
      for (const name of programs) {
        run = await Lesson.open(`${name}${l.suffix}`);
        if (await run.page.$("#lesson-start")) {
          await audit(`${name}${l.suffix} (its warning)`);
          await run.start();
        }
        // Running: the status no longer says "Loading…" (hello_window reads
        // no input, so its first pass is not waited for).
        await run.until(() => !document.getElementById("lesson-status").textContent.endsWith("…"));
        await audit(`${name}${l.suffix} (running)`);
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
      await run.firstPass();
      await run.quit();
      await audit(`key_limiter${l.suffix} (ended)`);
      await run.close();
      run = await Lesson.open(`sprite_bounce${l.suffix}`, "?without=all_sprites.bmp");
      await run.until(() => !document.getElementById("lesson-box").hidden);
      await audit(`sprite_bounce${l.suffix} (the box)`);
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
});
