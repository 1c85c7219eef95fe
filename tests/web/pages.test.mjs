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
  // language, and each index linked to the other; on a phone (360 and 390
  // pixels wide) a lesson's card reads across the screen, nothing scrolls
  // sideways and no text is cut.
  async index() {
    let run = null;
    for (const [l, viewport] of [[languages[0], null], [languages[1], null], [languages[1], { width: 360, height: 640 }],
                                 [languages[0], { width: 390, height: 844 }]]) {
      if (run)
        await run.close();
      run = await Lesson.open(`index${l.suffix}`, "", viewport ? { viewport } : {});
      const page = await run.page.evaluate(() => ({
        lang: document.documentElement.lang, nav: document.querySelector("nav").getAttribute("aria-label"),
        other: Array.from(document.querySelectorAll("a[hreflang]")).map((a) => a.getAttribute("href")),
        cards: Array.from(document.querySelectorAll(".lessons > li")).map((li) => ({
          link: li.querySelector("a") && li.querySelector("a").getAttribute("href"),
          picture: li.querySelector("img") ? li.querySelector("img").naturalWidth : 0,
          width: li.getBoundingClientRect().width, right: li.getBoundingClientRect().right })),
        wide: document.documentElement.scrollWidth, inner: window.innerWidth,
        // Any box whose content is wider than the box (a sideways scroller, a cut text).
        cut: Array.from(document.querySelectorAll("main *"))
          .filter((e) => getComputedStyle(e).display !== "inline" && e.scrollWidth > e.clientWidth + 1)
          .map((e) => `${e.tagName}.${e.className} ${e.scrollWidth} > ${e.clientWidth}`) }));
      const where = `index${l.suffix}.html${viewport ? ` at ${viewport.width} x ${viewport.height}` : ""}`;
      check(page.lang === l.lang, `${where} has lang="${page.lang}"`);
      // Its links bar is named in its own language.
      const nav = l.lang === "fr" ? "Autre langue" : "Other language";
      check(page.nav === nav, `${where}'s nav is named "${page.nav}", not "${nav}"`);
      check(page.other.includes(`index${l.other}.html`), `${where} links ${page.other}, not the other language`);
      check(JSON.stringify(page.cards.map((r) => r.link)) === JSON.stringify(programs.map((p) => `${p}${l.suffix}.html`)),
            `${where}: the lessons link ${page.cards.map((r) => r.link)}`);
      check(page.cards.every((r) => r.picture > 0), `${where}: a picture is missing`);
      if (viewport) {
        check(page.wide <= page.inner, `${where}: the page is ${page.wide} pixels wide`);
        check(page.cut.length === 0, `${where}: cut or scrolling sideways: ${page.cut.slice(0, 3).join("; ")}`);
        check(page.cards.every((c) => c.width >= page.inner - 60 && c.right <= page.inner),
              `${where}: a card does not read across the screen: ${page.cards.map((c) => Math.round(c.width))}`);
      }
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
