// ESLint's settings for the project's JavaScript: its recommended rules, on
// the page generator and the page's own script, the web tests and the web
// benchmark. tests/check_lint.sh runs it; its packages are in build/lint
// (from tests/lint/package.json), not in the tree.
import { createRequire } from "node:module";

const require = createRequire(new URL("build/lint/package.json", import.meta.url));
const js = require("@eslint/js");
const globals = require("globals");

export default [
  // Closure Compiler's declarations of the program's script, not code.
  { ignores: ["common/web/closure_externs.js", "build/**", "**/node_modules/**"] },
  js.configs.recommended,
  {
    files: ["**/*.mjs"],
    languageOptions: { ecmaVersion: "latest", sourceType: "module", globals: { ...globals.node } },
  },
  // The page's own script: a plain script in the browser, whose Module the
  // program's script (Emscripten's) reads.
  {
    files: ["common/web/page.js"],
    languageOptions: { ecmaVersion: 2020, sourceType: "script", globals: { ...globals.browser } },
  },
  // The web tests and the benchmark hand functions to the browser to run in
  // the page (page.evaluate, waitForFunction): those see the page's globals.
  {
    files: ["tests/web/**/*.mjs", "bench/web/**/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
