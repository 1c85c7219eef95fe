// A sprite sheet of the learner's own, picked on the page: the sheets it
// refuses, the one it shows, and what the page says of the sheet that runs.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { bmp, cases, check, countColour, delayData, Lesson } from "./lesson.mjs";

// The server's delay of the programs' data files, in milliseconds (a case
// may make them arrive late, as on a slow network).
let dataDelay = 0;
delayData(() => dataDelay);

cases({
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
});
