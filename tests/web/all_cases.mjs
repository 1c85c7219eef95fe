// The web build's tests, every file of cases (tests/web/*.test.mjs, by
// name), in one node process: one server, one browser. Each case is a test
// of node's own runner (node:test); its reporter says what passed, failed
// and was skipped, and counts them at the end.
//
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]
// with what tests/web/lesson.mjs reads set; tests/web/run.sh sets it.
import { readdirSync } from "node:fs";
import { runCases } from "./lesson.mjs";

// LESSONS_WEB_FILES names some of them (pages for tests/web/pages.test.mjs,
// ...): only those run.
const files = readdirSync(new URL(".", import.meta.url)).filter((f) => f.endsWith(".test.mjs")).sort();
const named = (process.env.LESSONS_WEB_FILES || "").split(" ").filter(Boolean);
const unknown = named.filter((name) => !files.includes(`${name}.test.mjs`));
if (unknown.length) {
  console.log(`FAIL no file of web cases named ${unknown.join(", ")}: ${files.join(" ")}`);
  process.exit(2);
}
for (const file of files.filter((f) => !named.length || named.includes(f.replace(/\.test\.mjs$/, ""))))
  await import(`./${file}`);
runCases();
