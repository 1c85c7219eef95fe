// Each lesson running in its page, as its desktop test drives it: what it
// draws, what it prints, the keys and buttons it reads, its end.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { join } from "node:path";
import { allButtons, black, blue, cases, check, countColour, delayData, engine, green, inTriangle, key, Lesson, muslRand, PNG, red, same, sheetBackgrounds, site } from "./lesson.mjs";

// The server's delay of the programs' data files, in milliseconds (a case
// may make them arrive late, as on a slow network).
let dataDelay = 0;
delayData(() => dataDelay);

cases({
  // Red for five seconds. The tab keeps the lesson's title, and the
  // program's window title is shown above the canvas, as its window's
  // title bar; once ended, its last picture stays, dimmed, under the status.
  async hello_window() {
    const run = await Lesson.open("hello_window");
    const img = await run.captureWhen((i) => countColour(i, red) === 800 * 600);
    console.log(`  hello_window: first frame ${Date.now() - run.started} ms after the page was asked for`);
    check(countColour(img, red) === 800 * 600, `${800 * 600 - countColour(img, red)} pixels are not pure red`);
    const t = await run.page.evaluate(() => {
      const b = document.getElementById("lesson-window-title").getBoundingClientRect();
      const c = document.getElementById("canvas").getBoundingClientRect();
      return { tab: document.querySelector("title").textContent, bar: document.getElementById("lesson-window-title").textContent,
               above: b.bottom <= c.top + 0.5 && b.height >= 16, width: Math.round(b.width) };
    });
    check(t.tab === "2. hello_window - Allegro lessons in the browser", `the tab's title is "${t.tab}"`);
    check(t.bar === "Premier programme !", `the title bar says "${t.bar}"`);
    check(t.above && t.width === 800, `the title bar is not above the canvas: ${JSON.stringify(t)}`);
    const status = await run.waitExit();
    const seconds = (Date.now() - run.started) / 1000;
    check(status === 0, `exit status ${status}`);
    check(seconds >= 5, `it ended after ${seconds} s`);
    // The end: the picture, dimmed, with the status over it.
    const c = await run.page.evaluate(() => {
      const r = document.getElementById("lesson-stage").getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    });
    check(c.width === 800 && c.height === 600, `the picture is ${c.width} x ${c.height} once ended`);
    const clip = { x: Math.round(c.x), y: Math.round(c.y), width: 800, height: 600 };
    const png = PNG.sync.read(await run.page.screenshot({ clip }));
    const corner = [png.data[0], png.data[1], png.data[2]];
    check(corner[0] > 40 && corner[0] < 200 && corner[1] < 20 && corner[2] < 20, `the corner is ${corner}, not dimmed red`);
    const end = await run.page.evaluate(() => {
      const e = document.getElementById("lesson-end");
      const r = e.getBoundingClientRect(), c = document.getElementById("lesson-stage").getBoundingClientRect();
      return { text: e.textContent, shown: !e.hidden && r.top >= c.top && r.bottom <= c.bottom,
               status: document.getElementById("lesson-status").textContent };
    });
    check(end.shown && end.text === end.status && end.status.includes("exit status 0"),
          `the end is not said over the picture: ${JSON.stringify(end)}`);
    return run;
  },

  async skeleton() {
    const run = await Lesson.open("skeleton");
    await run.firstPass();
    // The page keeps answering while the loop runs.
    check((await run.page.evaluate(() => 6 * 7)) === 42, "the page does not answer");
    for (const [name, code] of [["a", key.a], ["Space", key.space], ["Enter", key.enter]]) {
      await run.keyDown(name, code);
      await run.passes(100);
      await run.keyUp(name, code);
    }
    check((await run.exitStatus()) === null, "another key ended it");
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async sprite_bounce() {
    const backgrounds = sheetBackgrounds(join(site, "..", "web-build", "programs", "bin", "all_sprites.bmp"));
    const run = await Lesson.open("sprite_bounce");
    const coloured = (img) => countColour(img, black) < 800 * 600 - 20;
    const first = await run.captureWhen(coloured);
    console.log(`  sprite_bounce: first frame ${Date.now() - run.started} ms after the page was asked for`);
    const second = await run.captureWhen((img) => coloured(img) && !img.data.equals(first.data));
    for (const img of [first, second]) {
      let lit = 0, background = 0, minX = 800, minY = 600, maxX = -1, maxY = -1;
      for (let y = 0; y < 600; y++)
        for (let x = 0; x < 800; x++) {
          const c = img.at(x, y);
          background += backgrounds.has(c.join(","));
          if (!same(c, black)) {
            lit++;
            minX = Math.min(minX, x), maxX = Math.max(maxX, x), minY = Math.min(minY, y), maxY = Math.max(maxY, y);
          }
        }
      check(background === 0, `${background} pixels of a background colour on the canvas`);
      check(lit > 20, "no coin on the canvas");
      check(maxX - minX <= 63 && maxY - minY <= 63, "more than one coin's size lit");
    }
    check(!first.data.equals(second.data), "the coin did not move");
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async sprite_bounce_without_sheet() {
    dataDelay = 1500; // the drawn sheet arrives after the program has started
    const run = await Lesson.open("sprite_bounce", "?without=all_sprites.bmp");
    await run.until(() => !document.getElementById("lesson-box").hidden);
    dataDelay = 0;
    const box = await run.page.evaluate(() => [document.getElementById("lesson-box-title").textContent,
                                               document.getElementById("lesson-box-heading").textContent]);
    check(box[0] === "ERREUR" && box[1] === "al_load_bitmap()", `the box says ${JSON.stringify(box)}`);
    check((await run.output())[0] === "ERREUR: al_load_bitmap()", `the panel says ${(await run.output())[0]}`);
    check((await run.exitStatus()) === null, "it ended before OK");
    await run.page.click("#lesson-box-ok");
    const status = await run.waitExit();
    check(status === 1, `exit status ${status} after OK`);
    return run;
  },

  async key_limiter() {
    const run = await Lesson.open("key_limiter");
    await run.firstPass();
    const holds = [["ArrowUp", key.up, "touche UP pressee", 1], ["ArrowRight", key.right, "touche RIGHT pressee", 2],
                   ["ArrowDown", key.down, "touche DOWN pressee", 3], ["ArrowLeft", key.left, "touche LEFT pressee", 10]];
    for (const press of [1, 2])
      for (const [name, code, line, limit] of holds) {
        await run.keyDown(name, code);
        await run.passes(1000); // held on for many passes after the last line
        await run.keyUp(name, code);
        const n = await run.count(line);
        check(n === limit * press, `${name}, press ${press}: ${n} lines in all, not ${limit * press}`);
      }
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async button_limiter() {
    const run = await Lesson.open("button_limiter");
    await run.firstPass();
    await run.point(400, 300);
    // The browser's left, right and middle buttons: the library's 1, 2, 3.
    if (!allButtons)
      console.log(`  button_limiter: the left button only: ${engine}'s driver lets go of every button as the left one`);
    for (const [button, number] of [["left", 1], ["right", 2], ["middle", 3]].slice(0, allButtons ? 3 : 1)) {
      const bit = 1 << (number - 1);
      await run.page.mouse.down({ button });
      await run.until((b) => (window.Module.lessonSeen.buttons & b) !== 0, bit);
      await run.passes(1000);
      await run.page.mouse.up({ button });
      await run.until((b) => (window.Module.lessonSeen.buttons & b) === 0, bit);
      const n = await run.count(`boutons ${number} presse`);
      check(n === 2, `button ${number}: ${n} lines, not 2`);
    }
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async mouse_log() {
    const run = await Lesson.open("mouse_log");
    await run.firstPass();
    await run.until(() => !document.getElementById("lesson-log").hidden);
    const title = await run.page.evaluate(() => document.getElementById("lesson-log-title").textContent);
    check(title === "Ma console", `the log is titled ${title}`);
    const logLines = () => run.page.evaluate(() => document.getElementById("lesson-log-text").textContent.split("\n"));
    for (const [x, y] of [[100, 120], [300, 200], [650, 450]]) {
      await run.point(x, y);
      await run.passes(1000); // at rest: no more lines
      const lines = await logLines();
      const line = `position souris : ${x}, ${y}`;
      check(lines.filter((l) => l === line).length === 1, `not one line "${line}" in ${JSON.stringify(lines)}`);
      check(lines[lines.length - 2] === line, `the last line is ${lines[lines.length - 2]}, not ${line}`);
    }
    await run.keyDown("Enter", key.enter);
    await run.until(() => document.getElementById("lesson-log").hidden);
    await run.keyUp("Enter", key.enter);
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async shape_probe() {
    const r = muslRand();
    const t = { x1: (r() % 800) / 2 | 0, y1: ((r() % 600) / 2 | 0) + 300, x2: ((r() % 800) / 2 | 0) + 400,
                y2: ((r() % 600) / 2 | 0) + 300, x3: r() % 800, y3: (r() % 600) / 2 | 0 };
    const b = r() % 256, g = r() % 256, rd = r() % 256;
    const cx = Math.floor((t.x1 + t.x2 + t.x3) / 3), cy = Math.floor((t.y1 + t.y2 + t.y3) / 3);
    const outside = [[2, 2], [797, 2], [2, 597], [797, 597]].find(([x, y]) => !inTriangle(x, y, t));
    const run = await Lesson.open("shape_probe");
    await run.start();
    await run.firstPass();
    const first = await run.captureWhen((img) => !same(img.at(cx, cy), black));
    check(same(first.at(cx, cy), [rd, g, b]), `the triangle is ${first.at(cx, cy)}, not musl's first ${[rd, g, b]}`);
    check(same(first.at(...outside), black), "outside the triangle is not black");
    await run.point(cx, cy);
    const changed = await run.captureWhen((img) => !same(img.at(cx, cy), [rd, g, b]));
    check(!same(changed.at(cx, cy), [rd, g, b]), "the triangle did not react to the pointer inside it");
    await run.point(...outside);
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },

  async box_overlap() {
    const r = muslRand();
    const w = (r() % 200) + 100, h = (r() % 200) + 100;
    const x = r() % (800 - w), y = r() % (600 - h);
    const clear = [[2, 2], [755, 2], [2, 555], [755, 555]]
      .find(([sx, sy]) => sx + 40 < x || sx > x + w || sy + 40 < y || sy > y + h);
    const run = await Lesson.open("box_overlap");
    await run.firstPass();
    await run.point(...clear);
    let img = await run.captureWhen((i) => same(i.at(clear[0] + 20, clear[1] + 20), green));
    let minX = 800, minY = 600, maxX = -1, maxY = -1;
    for (let py = 0; py < 600; py++)
      for (let px = 0; px < 800; px++)
        if (same(img.at(px, py), blue))
          minX = Math.min(minX, px), maxX = Math.max(maxX, px), minY = Math.min(minY, py), maxY = Math.max(maxY, py);
    check(minX === x && minY === y && maxX === x + w - 1 && maxY === y + h - 1,
          `the rectangle spans ${[minX, minY, maxX, maxY]}, not musl's ${[x, y, x + w - 1, y + h - 1]}`);
    check(countColour(img, green) === 1600, "the square away from the rectangle is not green");
    await run.point(x + (w >> 1) - 20, y + (h >> 1) - 20);
    img = await run.captureWhen((i) => countColour(i, red) === 1600);
    check(countColour(img, red) === 1600, "the square over the rectangle is not red");
    const status = await run.quit();
    check(status === 0, `Escape: exit status ${status}`);
    return run;
  },
});
