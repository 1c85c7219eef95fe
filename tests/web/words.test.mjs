// Words: French typography on every French page and in README.fr.md's
// generated blocks, and the same signs on every page.
// (The web tests: tests/web/run.sh runs every file of cases in one browser;
// their helpers are tests/web/lesson.mjs's.)
//
//   tests/web/run.sh [case ...]
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { base, cases, check, Lesson, programs, project } from "./lesson.mjs";

cases({
  // French typography on every French page and in README.fr.md's generated
  // blocks: no breakable space before : ; ! ? » or after «, and on the
  // pages no straight apostrophe; and on every
  // page "…" and "×", not "..." and "x".
  async typography() {
    const run = await Lesson.open("index");
    const faults = [];
    const french = /[ \t\n][:;!?»]|«[ \t\n]/;
    const common = /\.\.\.|\d x \d/;
    const pages = ["index", ...programs].flatMap((n) => [n, `${n}.fr`]);
    for (const name of pages) {
      const html = await (await fetch(`${base}/${name}.html`)).text();
      const texts = await run.page.evaluate((text) => {
        const d = new DOMParser().parseFromString(text, "text/html");
        const out = [];
        // The page's words: its text outside the code and the scripts, its
        // title and its labels; and the words its script shows later.
        const walk = (node) => {
          if (["PRE", "CODE", "SCRIPT", "STYLE"].includes(node.nodeName))
            return;
          if (node.nodeType === 3)
            out.push(node.textContent);
          for (const c of node.childNodes)
            walk(c);
          if (node.nodeType === 1)
            for (const a of ["aria-label", "title", "alt"])
              if (node.getAttribute(a))
                out.push(node.getAttribute(a));
        };
        walk(d.documentElement);
        const words = d.getElementById("lesson-words");
        if (words)
          out.push(...Object.values(JSON.parse(words.textContent)).filter((v) => typeof v === "string"));
        return out.map((t) => t.replace(/\s+/g, (m) => (m.includes("\n") ? "\n" : m)));
      }, html);
      for (const t of texts) {
        const inner = ` ${t.trim()} `.replace(/^ | $/g, "");
        // (and the typographic apostrophe, ’, in the page's own French)
        if (name.endsWith(".fr") && (french.test(inner) || inner.includes("'")))
          faults.push(`${name}: "${inner.slice(0, 80)}"`);
        if (common.test(inner))
          faults.push(`${name}: "${inner.slice(0, 80)}"`);
      }
    }
    // README.fr.md: the blocks written from the list, outside `code`.
    const readme = readFileSync(join(project, "README.fr.md"), "utf8");
    for (const [begin, end] of [["<!-- programs:begin -->", "<!-- programs:end -->"], ["<!-- gallery:begin -->", "<!-- gallery:end -->"]]) {
      const block = readme.slice(readme.indexOf(begin) + begin.length, readme.indexOf(end)).replace(/`[^`]*`/g, "`c`");
      for (const line of block.split("\n"))
        if (french.test(line.replace(/^\|/, "")) || common.test(line))
          faults.push(`README.fr.md: "${line.slice(0, 100)}"`);
    }
    check(faults.length === 0, `${faults.length} places without French typography: ${faults.slice(0, 8).join("; ")}`);
    return run;
  },
});
