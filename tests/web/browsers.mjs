// How the web tests (tests/web/web_test.mjs) and the web benchmark
// (bench/web/web_bench.mjs) start a browser engine, the same way for both.
//
// LESSONS_ENGINE names the engine: "chromium" (Debian's, driven through its
// DevTools protocol) or "firefox" (Debian's Firefox ESR, through WebDriver
// BiDi), both by puppeteer-core; LESSONS_BROWSER is its executable.
// Chromium: no GPU here, so WebGL on the software renderer; the network
// flags keep it from calling out (the machine has no network). Firefox
// needs an X server for WebGL (tests/web/run.sh gives it Xvfb), headless or
// not. WebKitGTK has no headless mode and only a W3C WebDriver
// (WebKitWebDriver, LESSONS_WEBDRIVER): it runs under Xvfb through
// tests/web/webdriver_page.mjs.
import { createRequire } from "node:module";
import { join } from "node:path";
import { launchWebDriver } from "./webdriver_page.mjs";

// The npm packages, from LESSONS_NODE_MODULES (run.sh installs them there).
export const require = createRequire(join(process.env.LESSONS_NODE_MODULES, "/"));
export const engine = process.env.LESSONS_ENGINE || "chromium";

const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--disable-quic", "--window-size=1300,1000"];
// Chromium refuses to start as root with its sandbox; run.sh says when
// another user has none to use (a container, a chroot).
if (process.getuid?.() === 0 || process.env.LESSONS_CHROMIUM_NO_SANDBOX)
  args.push("--no-sandbox");

// A new browser process, with a profile of its own. `withoutWebGL`: the
// browser as one whose WebGL is switched off.
export function launch(withoutWebGL = false) {
  if (engine === "webkit")
    return launchWebDriver(require("selenium-webdriver"), require("pngjs").PNG,
                           { driver: process.env.LESSONS_WEBDRIVER, browser: process.env.LESSONS_BROWSER,
                             args: withoutWebGL ? ["--enable-webgl=false"] : [] });
  const puppeteer = require("puppeteer-core");
  return puppeteer.launch(engine === "firefox"
    ? { browser: "firefox", executablePath: process.env.LESSONS_BROWSER, headless: true,
        extraPrefsFirefox: withoutWebGL ? { "webgl.disabled": true } : {}, defaultViewport: { width: 1300, height: 1000 } }
    : { executablePath: process.env.LESSONS_BROWSER, headless: true,
        args: [...args, ...(withoutWebGL ? ["--disable-webgl"] : [])], defaultViewport: { width: 1300, height: 1000 } });
}
