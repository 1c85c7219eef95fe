// The web benchmark's driver: the first red frame of hello_window's page
// and of the bare SDL2 page (peer.c, peer.html), each in a browser process
// of its own, started afresh for every run, the two pages in turns (one
// first, then the other first). The time is the page's own clock from its
// navigation start (performance.now()) when a frame first shows the canvas
// red: a small script, put first in each page as it is served, copies the
// middle pixel of the canvas that the page made its WebGL context on, at
// every frame (requestAnimationFrame), until it is red. Its canvases keep their drawing buffer (the lessons' page asks for
// that already), so that the copy sees what the frame showed.
//
//   node bench/web/web_bench.mjs <build/web> <peer folder> <runs>
// with what tests/web/browsers.mjs reads (LESSONS_ENGINE, ...) set;
// bench/web/bench.sh sets it. Prints, for each page, one line of figures
// separated by tabs (bench.sh words them): the page, the median, the
// fastest and slowest run in ms, the number of runs, and the median time at
// which the page asked for its script.
import { createServer } from "node:http";
import { readFileSync, existsSync, statSync } from "node:fs";
import { extname, join, normalize } from "node:path";
import { launch } from "../../tests/web/browsers.mjs";

const [site, peerSite, runsText] = process.argv.slice(2);
const runs = Number(runsText);
const timeout = 60000; // only limits a failure

const probe = `<script>
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext, drawn = null, pen = null;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (!/webgl/.test(type))
      return getContext.call(this, type, attributes);
    var context = getContext.call(this, type, Object.assign({}, attributes, { preserveDrawingBuffer: true }));
    if (context)
      drawn = this;
    return context;
  };
  function look() {
    // Only once the page has its WebGL context: a copy before would start
    // the browser's graphics process itself (in Chromium, half a second),
    // earlier than the page would.
    var canvas = drawn;
    if (canvas && canvas.width > 0 && canvas.height > 0) {
      if (!pen) {
        var copy = document.createElement("canvas");
        copy.width = copy.height = 1;
        pen = copy.getContext("2d", { willReadFrequently: true });
      }
      pen.clearRect(0, 0, 1, 1);
      pen.drawImage(canvas, canvas.width / 2, canvas.height / 2, 1, 1, 0, 0, 1, 1);
      var p = pen.getImageData(0, 0, 1, 1).data;
      if (p[0] === 255 && p[1] === 0 && p[2] === 0) {
        window.benchFirstRed = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
})();
</script>`;

// --- The server: the two folders, on the loopback address only ----------
const types = { ".html": "text/html", ".css": "text/css", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".svg": "image/svg+xml" };
const server = createServer((request, response) => {
  let path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
  let root = site;
  if (path.startsWith("/peer/")) {
    root = peerSite;
    path = path.slice("/peer".length);
  }
  const file = join(root, path);
  if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  let body = readFileSync(file);
  if (extname(file) === ".html")
    body = body.toString("utf8").replace(/<head>/i, `<head>${probe}`);
  response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                            "Cache-Control": "no-store" });
  response.end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}`;

const pages = { hello_window: `${base}/hello_window.html`, web_peer: `${base}/peer/peer.html` };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The view every engine shows the pages in, as the web tests give it
// (tests/web/lesson.mjs): WebKitGTK's window would otherwise keep its own
// size (1024 wide here), in which the lesson's page shows its canvas scaled
// down and the bare page an 800 x 600 canvas in a smaller window than in
// the other two engines.
const viewport = { width: 1300, height: 1000 };

// One run: a fresh browser, the page, its first red frame, the browser gone.
async function once(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(url);
    const start = Date.now();
    for (;;) {
      const seen = await page.evaluate(() => window.benchFirstRed === undefined ? null : {
        red: window.benchFirstRed,
        script: (performance.getEntriesByType("resource").find((e) => /\.js$/.test(e.name)) || {}).startTime ?? null,
      });
      if (seen)
        return seen;
      if (Date.now() - start > timeout)
        throw new Error(`${url}: no red frame after ${timeout / 1000} s`);
      await sleep(20);
    }
  } finally {
    await browser.close();
  }
}

const times = { hello_window: [], web_peer: [] };
for (let i = 0; i < runs; i++) {
  const order = i % 2 === 0 ? ["hello_window", "web_peer"] : ["web_peer", "hello_window"];
  for (const name of order)
    times[name].push(await once(pages[name]));
}
server.close();

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
for (const [name, seen] of Object.entries(times)) {
  const red = seen.map((s) => s.red);
  const script = seen.map((s) => s.script).filter((s) => s !== null);
  console.log([name, median(red).toFixed(0), Math.min(...red).toFixed(0), Math.max(...red).toFixed(0), red.length,
               script.length ? median(script).toFixed(0) : "-"].join("\t"));
}
