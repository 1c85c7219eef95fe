// The web build's tests, every file of cases (tests/web/*.test.mjs, by
// name), in one node process: one server, one browser. Each case is a test
// of node's own runner (node:test); its reporter says what passed, failed
// and was skipped, and counts them at the end.
//
//   node --test-reporter=spec tests/web/all_cases.mjs <build/web> [case ...]
// with what tests/web/lesson.mjs reads set; tests/web/run.sh sets it.
import { readdirSync } from "node:fs";
import { runCases } from "./lesson.mjs";

for (const file of readdirSync(new URL(".", import.meta.url)).filter((f) => f.endsWith(".test.mjs")).sort())
  await import(`./${file}`);
runCases();
