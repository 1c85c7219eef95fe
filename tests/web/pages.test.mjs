// The pages as a browser gets them, read without running a program: both
// indexes, every lesson's page (its words, its links, its files byte for
// byte), the code's colours.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { readFileSync } from "node:fs";
import { base, cases, check, languages, Lesson, lessonFiles, listing, pageText, programs } from "./lesson.mjs";

cases({
  // Both indexes: every lesson in order, with its picture, in the index's
  // language, and each index linked to the other.
  async index() {
    let run = null;
    for (const l of languages) {
      if (run)
        await run.close();
      run = await Lesson.open(`index${l.suffix}`);
      const page = await run.page.evaluate(() => ({
        lang: document.documentElement.lang, nav: document.querySelector("nav").getAttribute("aria-label"),
        other: Array.from(document.querySelectorAll("a[hreflang]")).map((a) => a.getAttribute("href")),
        rows: Array.from(document.querySelectorAll("tr")).slice(1).map((tr) => ({
          link: tr.querySelector("a") && tr.querySelector("a").getAttribute("href"),
          picture: tr.querySelector("img") ? tr.querySelector("img").naturalWidth : 0 })) }));
      check(page.lang === l.lang, `index${l.suffix}.html has lang="${page.lang}"`);
      // Its links bar is named in its own language.
      const nav = l.lang === "fr" ? "Autre langue" : "Other language";
      check(page.nav === nav, `index${l.suffix}.html's nav is named "${page.nav}", not "${nav}"`);
      check(page.other.includes(`index${l.other}.html`), `index${l.suffix}.html links ${page.other}, not the other language`);
      check(JSON.stringify(page.rows.map((r) => r.link)) === JSON.stringify(programs.map((p) => `${p}${l.suffix}.html`)),
            `the table links ${page.rows.map((r) => r.link)}`);
      check(page.rows.every((r) => r.picture > 0), "a picture is missing");
    }
    return run;
  },

  // Every page of both languages, read without running it: its language,
  // its words, the previous, next and index links and the other language's
  // page, and the lesson's files shown byte for byte, with a link to each
  // marked section of main().
  async pages() {
    const run = await Lesson.open("index");
    for (const l of languages)
      for (const [i, name] of programs.entries()) {
        const html = await (await fetch(`${base}/${name}${l.suffix}.html`)).text();
        const page = await run.page.evaluate((text) => {
          const d = new DOMParser().parseFromString(text, "text/html");
          const href = (sel) => d.querySelector(sel) && d.querySelector(sel).getAttribute("href");
          return { lang: d.documentElement.lang, prev: href("a[rel=prev]"), next: href("a[rel=next]"),
                   other: href("nav a[hreflang]"), index: d.querySelector("nav a").getAttribute("href"),
                   // Read with the typography's spaces and signs as plain ones.
                   text: d.getElementById("lesson-side").textContent.replace(/[\u00a0\u202f]/g, " ")
                     .replace(/…/g, "...").replace(/×/g, "x").replace(/\u2019/g, "'"),
                   files: Array.from(d.querySelectorAll("pre.lesson-file")).map((p) => [p.dataset.file, p.textContent]),
                   marks: Array.from(d.querySelectorAll(".lesson-files a")).map((a) => a.getAttribute("href").slice(1))
                     .filter((id) => !d.getElementById(id)),
                   sections: d.querySelectorAll(".lesson-mark").length };
        }, html);
        const where = `${name}${l.suffix}.html`;
        check(page.lang === l.lang, `${where} has lang="${page.lang}"`);
        check(page.index === `index${l.suffix}.html`, `${where} links the index as ${page.index}`);
        check(page.prev === (i > 0 ? `${programs[i - 1]}${l.suffix}.html` : null), `${where}: previous is ${page.prev}`);
        check(page.next === (i + 1 < programs.length ? `${programs[i + 1]}${l.suffix}.html` : null),
              `${where}: next is ${page.next}`);
        check(page.other === `${name}${l.other}.html`, `${where}: the other language is ${page.other}`);
        const words = l.lang === "fr" ? ["Commandes :", "À essayer :", "Sur votre ordinateur", `tools/run.sh ${name}`]
                                      : ["Controls:", "Try:", "On your own computer", `tools/run.sh ${name}`];
        for (const w of words)
          check(page.text.includes(w), `${where} does not say "${w}"`);
        // What it shows, in the page's language: the page's own text or the list's.
        const shows = pageText(name, l.lang === "fr" ? "shows_fr" : "shows");
        check(page.text.includes(shows), `${where} does not show "${shows}"`);
        const expected = lessonFiles(name);
        check(JSON.stringify(page.files.map((f) => f[0])) === JSON.stringify(expected.map((f) => f[0])),
              `${where} shows ${page.files.map((f) => f[0])}`);
        for (const [k, [label, path]] of expected.entries())
          check(page.files[k][1] === readFileSync(path, "utf8"), `${where}: ${label} differs from the file`);
        check(page.marks.length === 0, `${where}: links to no place: ${page.marks}`);
        const marked = (readFileSync(expected[0][1], "utf8").match(new RegExp(listing.section_mark, "gm")) || []).length;
        check(marked >= 3 && page.sections === marked, `${where}: ${page.sections} section marks, main.cpp has ${marked}`);
      }
    return run;
  },

  // The highlighter's colours reach the page (served as text/css).
  async highlight() {
    const run = await Lesson.open("key_limiter");
    const css = await run.page.evaluate(() => {
      const sheet = Array.from(document.styleSheets).find((s) => s.href && s.href.endsWith("/highlight.css"));
      const k = document.querySelector("pre.lesson-file .hljs-keyword"), code = document.querySelector("pre.lesson-file code");
      return { rules: sheet ? sheet.cssRules.length : 0, keyword: getComputedStyle(k).color, text: getComputedStyle(code).color };
    });
    check(css.rules > 0 && css.keyword !== css.text, `the code is not coloured: ${JSON.stringify(css)}`);
    return run;
  },
});
