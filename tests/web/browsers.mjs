// How the web tests (tests/web/lesson.mjs) and the web benchmark
// (bench/web/web_bench.mjs) start a browser engine, the same way for both.
//
// LESSONS_ENGINE names the engine, a line of tests/web/engines.list (which
// says which driver drives it and what that driver can do); LESSONS_BROWSER
// is its executable. Chromium (Debian's, through its DevTools protocol)
// and Firefox ESR (through WebDriver BiDi) are driven by puppeteer-core.
// Chromium: no GPU here, so WebGL on the software renderer; the network
// flags keep it from calling out (the machine has no network). Firefox
// needs an X server for WebGL (tests/web/run.sh gives it Xvfb), headless or
// not. WebKitGTK has no headless mode and only a W3C WebDriver
// (WebKitWebDriver, or LESSONS_WEBDRIVER): it runs under Xvfb through
// tests/web/webdriver_page.mjs.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { launchWebDriver } from "./webdriver_page.mjs";

// The npm packages, from LESSONS_NODE_MODULES (run.sh installs them there).
export const require = createRequire(join(process.env.LESSONS_NODE_MODULES, "/"));

// The engines' table: one line an engine, fields between "|" (the file
// says what each is).
export const engines = readFileSync(new URL("./engines.list", import.meta.url), "utf8").split("\n")
  .filter((line) => line.trim() !== "" && !line.startsWith("#"))
  .map((line) => {
    const [id, name, packages, browser, driver, screen, does] = line.split("|").map((f) => f.trim());
    return { id, name, packages, browser, driver, screen, does: new Set(does.split(/\s+/).filter((w) => w !== "")) };
  });
export const engine = process.env.LESSONS_ENGINE || engines[0].id;
const row = engines.find((e) => e.id === engine);
if (!row)
  throw new Error(`no engine "${engine}" in tests/web/engines.list: ${engines.map((e) => e.id).join(", ")}`);
// What its driver can do ("touch", "all-buttons", ...).
export const does = row.does;

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--disable-quic", "--window-size=1300,1000"];
// Chromium refuses to start as root with its sandbox; run.sh says when
// another user has none to use (a container, a chroot).
if (process.getuid?.() === 0 || process.env.LESSONS_CHROMIUM_NO_SANDBOX)
  args.push("--no-sandbox");

// Each driver of the table's, as it starts its browser: `withoutWebGL`,
// as one whose WebGL is switched off.
const viewport = { width: 1300, height: 1000 };
const launchers = {
  "puppeteer-core chrome": (withoutWebGL) => require("puppeteer-core").launch({
    executablePath: process.env.LESSONS_BROWSER, headless: true,
    args: [...args, ...(withoutWebGL ? ["--disable-webgl"] : [])], defaultViewport: viewport }),
  "puppeteer-core firefox": (withoutWebGL) => require("puppeteer-core").launch({
    browser: "firefox", executablePath: process.env.LESSONS_BROWSER, headless: true,
    extraPrefsFirefox: withoutWebGL ? { "webgl.disabled": true } : {}, defaultViewport: viewport }),
  "selenium-webdriver WebKitWebDriver": (withoutWebGL) => launchWebDriver(
    require("selenium-webdriver"), require("pngjs").PNG,
    { driver: process.env.LESSONS_WEBDRIVER || row.driver.split(" ")[1], browser: process.env.LESSONS_BROWSER,
      args: withoutWebGL ? ["--enable-webgl=false"] : [] }),
};
if (!launchers[row.driver])
  throw new Error(`tests/web/browsers.mjs has no way to start "${row.driver}" (${engine})`);

// A new browser process, with a profile of its own.
export function launch(withoutWebGL = false) {
  return launchers[row.driver](withoutWebGL);
}
