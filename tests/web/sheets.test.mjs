// A sprite sheet of the learner's own, picked on the page: the sheets it
// refuses, the one it shows, and what the page says of the sheet that runs.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { bmp, cases, check, countColour, delayData, engine, languages, Lesson, PNG, site } from "./lesson.mjs";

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

  // A sheet of up to 8 MB is kept for the page's next start (a 6 MB one
  // runs); a larger file is refused with the limit said, in the page's
  // language.
  async sheet_store() {
    const folder = mkdtempSync(join(tmpdir(), "lesson-sheet-"));
    const magenta = [255, 0, 255], figure = [20, 220, 60];
    // 1600 x 1300 pixels (6.2 MB), its top-left 512 x 256 a sheet.
    const drawing = (x, y) => (x < 512 && y < 256 && (x % 64) >= 16 && (x % 64) < 48 && (y % 64) >= 16 && (y % 64) < 48
      ? figure : magenta);
    let run = null;
    try {
      writeFileSync(join(folder, "grande.bmp"), bmp(1600, 1300, drawing));
      writeFileSync(join(folder, "trop.bmp"), Buffer.alloc(9 * 1024 * 1024, 7));
      for (const l of languages) {
        if (run)
          await run.close();
        run = await Lesson.open(`sprite_bounce${l.suffix}`);
        await run.firstPass();
        const input = await run.page.$("#lesson-own-sheet");
        await input.uploadFile(join(folder, "trop.bmp"));
        await run.until(() => document.querySelector("#lesson-output .lesson-error") !== null);
        const line = (await run.output()).pop().replace(/[\u00a0\u202f]/g, " ");
        check(line.includes(l.lang === "fr" ? "8 Mo" : "8 MB"), `${l.lang}: a 9 MB file gets "${line}"`);
        await Promise.all([run.page.waitForNavigation(), input.uploadFile(join(folder, "grande.bmp"))]);
        const img = await run.captureWhen((i) => countColour(i, figure) > 100);
        check(countColour(img, figure) > 100, `${l.lang}: the 6 MB sheet is not on the canvas: ${(await run.output()).join(" / ")}`);
        check(countColour(img, magenta) === 0, `${l.lang}: the 6 MB sheet's background is on the canvas`);
        check((await run.quit()) === 0, "Escape: not status 0");
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    return run;
  },

  // A PNG or a JPEG sheet: the page turns it into a BMP for the program,
  // which reads BMP only, and says so. The picker is a button of the
  // page's own (Chromium's driver alone answers the file chooser it opens).
  async sheet_picture() {
    const folder = mkdtempSync(join(tmpdir(), "lesson-sheet-"));
    const magenta = [255, 0, 255], figure = [20, 220, 60];
    const drawing = (x, y) => ((x % 64) >= 16 && (x % 64) < 48 && (y % 64) >= 16 && (y % 64) < 48 ? figure : magenta);
    const png = new PNG({ width: 512, height: 256 });
    for (let y = 0; y < 256; y++)
      for (let x = 0; x < 512; x++)
        png.data.set([...drawing(x, y), 255], (y * 512 + x) * 4);
    writeFileSync(join(folder, "planche.png"), PNG.sync.write(png));
    // Near a colour: a JPEG keeps colours only roughly.
    const countNear = (img, c) => {
      let n = 0;
      for (let i = 0; i < img.data.length; i += 4)
        n += Math.abs(img.data[i] - c[0]) + Math.abs(img.data[i + 1] - c[1]) + Math.abs(img.data[i + 2] - c[2]) < 60;
      return n;
    };
    let run = null;
    try {
      for (const [l, file] of [[languages[0], "planche.png"], [languages[1], "planche.jpg"]]) {
        if (run)
          await run.close();
        run = await Lesson.open(`sprite_bounce${l.suffix}`);
        await run.firstPass();
        if (file.endsWith(".jpg")) {
          // The same drawing, as this browser writes a JPEG.
          const jpeg = await run.page.evaluate(() => {
            const c = document.createElement("canvas");
            c.width = 512, c.height = 256;
            const g = c.getContext("2d");
            g.fillStyle = "rgb(255, 0, 255)";
            g.fillRect(0, 0, 512, 256);
            g.fillStyle = "rgb(20, 220, 60)";
            for (let i = 0; i < 32; i++)
              g.fillRect((i % 8) * 64 + 16, Math.floor(i / 8) * 64 + 16, 32, 32);
            return c.toDataURL("image/jpeg", 0.95).split(",")[1];
          });
          writeFileSync(join(folder, file), Buffer.from(jpeg, "base64"));
        }
        const pick = await run.page.evaluate(() => {
          const b = document.getElementById("lesson-pick"), i = document.getElementById("lesson-own-sheet");
          return { button: b ? b.textContent : "", native: i.getBoundingClientRect().width };
        });
        const word = l.lang === "fr" ? "Choisir un fichier…" : "Choose a file…";
        check(pick.button === word && pick.native === 0, `${l.lang}: the picker is ${JSON.stringify(pick)}, not "${word}" alone`);
        if (engine === "chromium" && file.endsWith(".png")) {
          const [chooser] = await Promise.all([run.page.waitForFileChooser(), run.page.click("#lesson-pick")]);
          await Promise.all([run.page.waitForNavigation(), chooser.accept([join(folder, file)])]);
        } else {
          const input = await run.page.$("#lesson-own-sheet");
          await Promise.all([run.page.waitForNavigation(), input.uploadFile(join(folder, file))]);
        }
        const said = await run.until(() => document.getElementById("lesson-sheet-used").textContent);
        check(said.includes(file) && (l.lang === "fr" ? /converti.*BMP/ : /converted.*BMP/).test(said),
              `${l.lang}: the page says "${said}"`);
        const img = await run.captureWhen((i) => countNear(i, figure) > 300);
        check(countNear(img, figure) > 300, `${l.lang}: the ${file}'s figure is not on the canvas: ${(await run.output()).join(" / ")}`);
        if (file.endsWith(".png"))
          check(countColour(img, magenta) === 0, `${l.lang}: the PNG's background is on the canvas`);
        check((await run.quit()) === 0, "Escape: not status 0");
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    return run;
  },

  // sprite_bounce's page says what a sheet is (the facts its code slices
  // by) and offers the drawn sheet, the build's own, to start from.
  async sheet_help() {
    const drawn = readFileSync(join(site, "..", "web-build", "programs", "bin", "all_sprites.bmp"));
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`sprite_bounce${l.suffix}`);
      await run.firstPass();
      const page = await run.page.evaluate(() => ({
        text: document.getElementById("lesson-side").textContent.replace(/[\u00a0\u202f]/g, " "),
        href: document.querySelector("a[download]") ? document.querySelector("a[download]").href : "" }));
      const facts = l.lang === "fr" ? ["8 × 4 cases de 64 × 64", "512 × 256", "pixel en haut à gauche", "transparente"]
                                    : ["8 × 4 cells of 64 × 64", "512 × 256", "top-left pixel", "transparent"];
      for (const f of facts)
        check(page.text.includes(f), `${l.lang}: the page does not say "${f}"`);
      // "the build" said as a French writer says it.
      check(!page.text.includes("faite par la construction"), `${l.lang}: "faite par la construction"`);
      check(page.href.endsWith("/all_sprites.bmp"), `${l.lang}: no download of the drawn sheet (${page.href})`);
      const got = Buffer.from(await (await fetch(page.href)).arrayBuffer());
      check(got.equals(drawn), `${l.lang}: the download is not the build's all_sprites.bmp`);
    }
    check((await run.quit()) === 0, "Escape: not status 0");
    return run;
  },
});
