// The web tests' way into an engine that only W3C WebDriver drives
// (WebKitGTK, Safari's engine, through its WebKitWebDriver): the few calls
// of puppeteer's Page that the web tests (tests/web/lesson.mjs) make, done
// with selenium-webdriver from npm. What WebDriver has no way to do (touch
// emulation, preload scripts, page-error and network events) is left out,
// and the web tests say which cases that leaves out.
//
// One browser session serves every page a run opens, one after the other:
// a new page is the same window, and closing a page leaves it blank.
import { readFileSync } from "node:fs";
import { spawn } from "node:child_process";
import { createServer } from "node:net";

// A free port on the loopback address, for the driver.
function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// `selenium` and `PNG` are the caller's selenium-webdriver and pngjs.
export async function launchWebDriver(selenium, PNG, { driver, browser, args = [] }) {
  const { Builder, Key, Button, Origin, By } = selenium;
  const port = await freePort();
  const process = spawn(driver, [`--port=${port}`], { stdio: ["ignore", "ignore", "inherit"] });
  const caps = { browserName: "MiniBrowser",
                 "webkitgtk:browserOptions": { binary: browser, args: ["--automation", ...args] } };
  // The driver answers once it listens: the session is asked for until then.
  let session = null;
  for (let tries = 0; !session; tries++) {
    try {
      session = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(caps).build();
    } catch (e) {
      if (tries > 100 || process.exitCode !== null)
        throw e;
      await sleep(100);
    }
  }
  const keys = { ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
                 Escape: Key.ESCAPE, Enter: Key.RETURN, Space: " ", Tab: Key.TAB, F5: Key.F5, Control: Key.CONTROL,
                 Shift: Key.SHIFT };
  const key = (name) => keys[name] || name;
  const buttons = { left: Button.LEFT, right: Button.RIGHT, middle: Button.MIDDLE };
  const run = (fn, args) => session.executeScript(`return (${fn}).apply(null, arguments)`, ...args);

  const page = {
    onLoad: [],
    on() {}, // no page-error or network events through WebDriver
    evaluateOnNewDocument(fn) {
      page.onLoad.push(fn); // run once the page has loaded, not before its scripts
    },
    async goto(url) {
      await session.get(url);
      for (const fn of page.onLoad)
        await run(fn, []);
    },
    evaluate(fn, ...args) {
      return run(fn, args);
    },
    async waitForFunction(fn, options, ...args) {
      const start = Date.now();
      for (;;) {
        const value = await run(fn, args);
        if (value)
          return { jsonValue: async () => value };
        if (Date.now() - start > options.timeout)
          throw new Error(`Waiting failed: ${options.timeout}ms exceeded`);
        await sleep(options.polling || 20);
      }
    },
    // The window's outer size, set so that its inside is the size asked.
    // The page takes the window's new size a moment after the window has
    // it, later on a loaded machine: its inside is read once it has changed
    // and then stayed the same for three reads, so that the window's frame
    // (the outside less the inside) is not taken from the size before.
    // The frame found once is kept: the next size is asked for with it at
    // the first try (and found again if the inside still comes out wrong).
    frame: { width: 0, height: 0 },
    async setViewport({ width, height }) {
      if (page.size === `${width}x${height}`)
        return;
      page.size = `${width}x${height}`;
      const inside = () => run(() => [window.innerWidth, window.innerHeight], []);
      const browserWindow = session.manage().window();
      let outer = { width: width + page.frame.width, height: height + page.frame.height };
      for (let i = 0; i < 5; i++) {
        const was = await browserWindow.getRect();
        const before = await inside();
        await browserWindow.setRect(outer);
        const rect = await browserWindow.getRect();
        const resized = rect.width !== was.width || rect.height !== was.height;
        let inner = await inside();
        for (let same = 0, start = Date.now(); same < 3 && Date.now() - start < 5000;) {
          await sleep(50);
          const now = await inside();
          const moved = !resized || now[0] !== before[0] || now[1] !== before[1];
          same = moved && now[0] === inner[0] && now[1] === inner[1] ? same + 1 : 0;
          inner = now;
        }
        if (inner[0] === width && inner[1] === height) {
          page.frame = { width: rect.width - width, height: rect.height - height };
          return;
        }
        // (Never smaller than the inside asked: the window's frame adds to it.)
        outer = { width: Math.max(width, width + rect.width - inner[0]), height: Math.max(height, height + rect.height - inner[1]) };
      }
    },
    keyboard: {
      down: (name) => session.actions().keyDown(key(name)).perform(),
      up: (name) => session.actions().keyUp(key(name)).perform(),
      press: (name) => session.actions().keyDown(key(name)).keyUp(key(name)).perform(),
    },
    mouse: {
      move: (x, y) => session.actions().move({ origin: Origin.VIEWPORT, x: Math.round(x), y: Math.round(y) }).perform(),
      down: ({ button = "left" } = {}) => session.actions().press(buttons[button]).perform(),
      up: ({ button = "left" } = {}) => session.actions().release(buttons[button]).perform(),
      click: (x, y) => session.actions().move({ origin: Origin.VIEWPORT, x: Math.round(x), y: Math.round(y) })
        .press().release().perform(),
    },
    // The view's picture, cut to `clip` (pngjs, from the caller).
    async screenshot({ clip }) {
      const whole = PNG.sync.read(Buffer.from(await session.takeScreenshot(), "base64"));
      const part = new PNG({ width: clip.width, height: clip.height });
      PNG.bitblt(whole, part, clip.x, clip.y, clip.width, clip.height, 0, 0);
      return PNG.sync.write(part);
    },
    click: async (selector) => (await session.findElement(By.css(selector))).click(),
    async $(selector) {
      const found = await session.findElements(By.css(selector));
      return found.length ? { uploadFile: (path) => found[0].sendKeys(path) } : null;
    },
    // `marked`: the name of a mark the caller put on the page it leaves
    // before starting what leaves it; the next page is the first without
    // it. (Without one, the page is told by its address, read here: a
    // navigation done before that read is not seen.)
    async waitForNavigation({ marked } = {}) {
      const from = marked ? null : await session.getCurrentUrl();
      const start = Date.now();
      const arrived = async () => (marked ? await run((m) => !window[m], [marked]).catch(() => false)
                                          : (await session.getCurrentUrl()) !== from) &&
                                  (await run(() => document.readyState, []).catch(() => "")) === "complete";
      while (!(await arrived())) {
        if (Date.now() - start > 60000)
          throw new Error("no navigation");
        await sleep(20);
      }
      for (const fn of page.onLoad)
        await run(fn, []);
    },
    addScriptTag: ({ path }) => session.executeScript(readFileSync(path, "utf8")),
    // Every key and button let go in the driver too, the tab's session
    // storage emptied (a new page would have none), and the window blank.
    async close() {
      page.onLoad = [];
      await session.actions().clear().catch(() => {});
      await session.executeScript("sessionStorage.clear()").catch(() => {});
      await session.get("about:blank");
    },
  };
  return {
    newPage: async () => page,
    async close() {
      await session.quit().catch(() => {});
      process.kill();
    },
  };
}
