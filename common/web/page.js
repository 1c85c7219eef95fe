// The page's own script: what a lesson's page does around its program
// (the page's words, the output panel and the log, the message box, the
// keys and the pointer by keyboard and by touch, the learner's own sheet,
// the start and the end). common/web/make_pages.mjs puts it into each page,
// inline, where page.html marks its place: the page asks for no other
// file before the program's. A plain browser script, not a module: the
// program's script (Emscripten's) reads what it sets on window.Module.

// Emscripten's own top-level names (out, err, ...) share this scope:
// everything of the page's starts with "lesson". The canvas keeps the id
// "canvas": the library's SDL2 port finds it by that name.
var lessonWords = JSON.parse(document.getElementById("lesson-words").textContent);
var lessonCanvas = document.getElementById("canvas");
var lessonOutput = document.getElementById("lesson-output");
var lessonStatus = document.getElementById("lesson-status");
var lessonBox = document.getElementById("lesson-box");
var lessonLog = document.getElementById("lesson-log");
var lessonKeys = document.getElementById("lesson-keys");
var lessonQuery = new URLSearchParams(location.search);
function lessonWrite(text, className) {
  var line = document.createElement("span");
  if (className)
    line.className = className;
  line.textContent = text + "\n";
  lessonOutput.appendChild(line);
  lessonOutput.scrollTop = lessonOutput.scrollHeight;
}
function lessonSay(text) {
  lessonStatus.textContent = text;
}
document.getElementById("lesson-output-clear").addEventListener("click", function () {
  lessonOutput.textContent = "";
});
document.getElementById("lesson-log-clear").addEventListener("click", function () {
  document.getElementById("lesson-log-text").textContent = "";
});
// The skip link takes the keys to the program, or to the button that
// starts it while a warning is shown.
document.getElementById("lesson-skip").addEventListener("click", function (e) {
  e.preventDefault();
  var to = ["lesson-start", "lesson-motion-start", "lesson-again", "lesson-box-ok", "canvas"].map(function (id) {
    return document.getElementById(id);
  }).find(function (stop) { return stop && stop.offsetParent !== null && stop.tabIndex >= 0; });
  if (to)
    to.focus();
});

// --- The window's title ---------------------------------------------------
// The library sets its window's title through document.title: the tab
// keeps the lesson's title, and the program's goes on the title bar above
// the canvas (the program's name when it sets none, as a desktop shows).
var lessonTabTitle = document.title;
var lessonTitleBar = document.getElementById("lesson-window-title");
Object.defineProperty(document, "title", {
  configurable: true,
  get: function () { return lessonTabTitle; },
  set: function (title) { lessonTitleBar.textContent = title || lessonWords.name; }
});

// --- The picture at its real size ------------------------------------------
// Scaled down, the canvas cannot show each of the program's pixels, nor
// can the pointer reach each one. "Real size" shows it one window pixel
// to a page pixel, in a frame of the same place that scrolls; again, back
// to the whole picture scaled down. The keys go back to the program.
var lessonRealSize = document.getElementById("lesson-real-size");
lessonRealSize.addEventListener("click", function () {
  var real = lessonRealSize.getAttribute("aria-pressed") !== "true";
  lessonRealSize.setAttribute("aria-pressed", String(real));
  document.getElementById("lesson-window").classList.toggle("lesson-real", real);
  lessonCanvas.focus({ preventScroll: true });
});

// --- The keys ----------------------------------------------------------------
// The program gets the keys only while its canvas has the focus (the
// library's SDL2 port listens on the canvas: the web shim asks it to).
// Tab, the function keys and the browser's shortcuts (with Ctrl, Alt or
// the command key) go to the browser, never to the program. A key still
// held when the focus goes is let go for the program, as a desktop does
// when its window loses the keyboard.
var lessonHeld = {};
function lessonBrowserKey(e) {
  return e.code === "Tab" || /^F[0-9]+$/.test(e.code) || e.ctrlKey || e.altKey || e.metaKey;
}
function lessonKey(type, code) {
  lessonCanvas.dispatchEvent(new KeyboardEvent(type, { code: code, key: code, bubbles: true, cancelable: true }));
}
window.addEventListener("keydown", function (e) {
  if (e.target !== lessonCanvas)
    return;
  if (lessonBrowserKey(e)) {
    e.stopPropagation();
    return;
  }
  if (lessonPointerKey(e, true)) {
    e.stopPropagation();
    e.preventDefault();
    return;
  }
  lessonHeld[e.code] = true;
  // Keys meant for the program never move the page.
  if (["Space", "PageUp", "PageDown", "Home", "End"].includes(e.code))
    e.preventDefault();
}, true);
window.addEventListener("keyup", function (e) {
  if (e.target !== lessonCanvas)
    return;
  if (lessonPointerKey(e, false)) {
    e.stopPropagation();
    e.preventDefault();
    return;
  }
  delete lessonHeld[e.code];
}, true);
function lessonShowKeys() {
  var here = document.activeElement === lessonCanvas;
  lessonKeys.textContent = here ? lessonWords.keysHere : lessonWords.keysElsewhere;
  lessonKeys.className = here ? "" : "lesson-elsewhere";
}
lessonCanvas.addEventListener("focus", lessonShowKeys);
lessonCanvas.addEventListener("blur", function () {
  for (var code in lessonHeld)
    lessonKey("keyup", code);
  lessonHeld = {};
  for (var button in lessonButtonKeysHeld)
    lessonLetGo(Number(button));
  lessonButtonKeysHeld = {};
  lessonShowKeys();
});
lessonShowKeys();
lessonCanvas.addEventListener("mousedown", function () { lessonCanvas.focus({ preventScroll: true }); });
// The right button is the program's: the browser's menu stays away.
lessonCanvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

// --- The pointer from the keyboard ------------------------------------------
// Where the lesson reads the pointer, a learner without a mouse moves it
// with the arrow keys: 10 window pixels a press, one with Shift, so that
// every pixel can be reached; where it reads the mouse's buttons, the keys
// 1, 2 and 3 hold buttons 1, 2 and 3. These keys are the page's: the
// program never gets them (a lesson that reads the arrows gets no pointer
// from them). The pointer goes on from wherever the program last read it.
var lessonSteps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
var lessonButtonKeys = { Digit1: 1, Digit2: 2, Digit3: 3, Numpad1: 1, Numpad2: 2, Numpad3: 3 };
var lessonButtonKeysHeld = {};
var lessonPointerAt = null; // where the keys last put it (window pixels)
// The browser's numbers of the library's buttons 1 (left), 2 (right) and
// 3 (middle).
var lessonBrowserButton = { 1: 0, 2: 2, 3: 1 };
function lessonPointerKey(e, down) {
  var step = lessonWords.pointerKeys && lessonSteps[e.code];
  var button = lessonWords.buttonKeys && lessonButtonKeys[e.code];
  if (!step && !button)
    return false;
  if (!Module.lessonSeen || Module.lessonExitStatus !== undefined)
    return true;
  if (step && down) {
    var at = lessonPointerAt || [Module.lessonSeen.x, Module.lessonSeen.y];
    var by = e.shiftKey ? 1 : 10;
    lessonPointerAt = [Math.min(Math.max(at[0] + step[0] * by, 0), lessonCanvas.width - 1),
                       Math.min(Math.max(at[1] + step[1] * by, 0), lessonCanvas.height - 1)];
    Module.lessonPointerTo = lessonPointerAt; // the web shim moves it there
  } else if (button && down && !e.repeat && !lessonButtonKeysHeld[button]) {
    lessonButtonKeysHeld[button] = true;
    lessonMouse("mousedown", lessonPointerClient(), button);
  } else if (button && !down && lessonButtonKeysHeld[button]) {
    delete lessonButtonKeysHeld[button];
    lessonLetGo(button);
  }
  return true;
}
// A move of the mouse, or of a finger: the keys go on from there.
lessonCanvas.addEventListener("mousemove", function () { lessonPointerAt = null; });
// The page point over the program's pointer.
function lessonPointerClient() {
  var r = lessonCanvas.getBoundingClientRect(), seen = Module.lessonSeen || { x: 0, y: 0 };
  var at = lessonPointerAt || [seen.x, seen.y];
  return { clientX: r.left + ((at[0] + 0.5) * r.width) / lessonCanvas.width,
           clientY: r.top + ((at[1] + 0.5) * r.height) / lessonCanvas.height };
}
// A button let go once the program has read it down (a press shorter than
// a pass would not be seen).
function lessonLetGo(button) {
  lessonSeenSoon(function (seen) { return (seen.buttons & (1 << (button - 1))) !== 0; },
                 function () { lessonMouse("mouseup", lessonPointerClient(), button); });
}

// --- A touch screen ----------------------------------------------------------
// A finger on the canvas is the pointer, and a tap a press of button 1,
// held until the program has read it (a program reads the buttons' state
// once a pass, and a tap is shorter than some passes). A finger lifted is
// a pointer gone: the program sees the pointer leave its window, by the
// nearest edge, as a mouse leaving it would (shape_probe then stops
// flashing). The keys the lesson reads, and the mouse's buttons 1, 2 and 3
// where it reads them, are buttons under the canvas, held as long as the
// finger is.
function lessonSeenSoon(test, then) {
  var start = Date.now();
  (function wait() {
    if (Module.lessonExitStatus !== undefined || !Module.lessonSeen || test(Module.lessonSeen) || Date.now() - start > 1000)
      then();
    else
      setTimeout(wait, 10);
  })();
}
// A mouse event of the library's button `button` (1 when not said) at a
// page point.
function lessonMouse(type, at, button) {
  var number = lessonBrowserButton[button || 1];
  lessonCanvas.dispatchEvent(new MouseEvent(type, { clientX: at.clientX, clientY: at.clientY, button: number,
                                                    buttons: type === "mouseup" ? 0 : 1 << ((button || 1) - 1),
                                                    bubbles: true, cancelable: true }));
}
// The pointer out of the window by the edge nearest to page point `at`,
// two page pixels beyond it (out even once rounded): the library's port
// takes it to that edge's last pixel, and the program reads it there, as
// it does when a mouse leaves the canvas.
function lessonLeave(at) {
  var r = lessonCanvas.getBoundingClientRect(), x = at.clientX, y = at.clientY;
  var out = [[x - r.left, r.left - 2, y], [r.right - x, r.right + 2, y],
             [y - r.top, x, r.top - 2], [r.bottom - y, x, r.bottom + 2]]
    .reduce(function (a, b) { return b[0] < a[0] ? b : a; });
  lessonCanvas.dispatchEvent(new MouseEvent("mouseleave", { clientX: out[1], clientY: out[2] }));
}
var lessonTouchShown = false;
var lessonTouchKeys = document.getElementById("lesson-touch-keys");
function lessonShowTouch() {
  if (lessonTouchShown)
    return;
  lessonTouchShown = true;
  document.body.classList.add("lesson-touch");
  if (lessonTouchKeys)
    lessonTouchKeys.hidden = false;
  document.getElementById("lesson-devices").textContent = lessonWords.devicesTouch;
}
// Once the program has ended (or cannot start), no keys to press.
function lessonHideTouch() {
  lessonTouchShown = true;
  if (lessonTouchKeys)
    lessonTouchKeys.hidden = true;
}
if (navigator.maxTouchPoints > 0 || matchMedia("(any-pointer: coarse)").matches)
  lessonShowTouch();
// At its real size the picture is in a frame that scrolls, and one finger
// is the pointer: two fingers on the picture drag it, as a map on a page
// does. There a first finger presses button 1 only once it is clear that no
// second one follows (a moment, or as soon as it lifts or moves away), so
// that two fingers press nothing.
var lessonStage = document.getElementById("lesson-stage");
var lessonPan = null; // the fingers' middle and the frame's scroll when they came
var lessonPressSoon = null; // a first finger's press, not sent yet
var lessonFingerDown = null; // where the first finger pressed button 1, until it lifts
function lessonMiddle(touches) {
  var x = 0, y = 0;
  for (var i = 0; i < touches.length; i++) {
    x += touches[i].clientX;
    y += touches[i].clientY;
  }
  return { clientX: x / touches.length, clientY: y / touches.length };
}
function lessonPressNow() {
  if (!lessonPressSoon)
    return;
  clearTimeout(lessonPressSoon.timer);
  lessonFingerDown = lessonPressSoon.at;
  lessonPressSoon = null;
  lessonMouse("mousedown", lessonFingerDown);
}
// The first finger's press let go and its pointer out of the window.
function lessonLift(at) {
  if (lessonPressSoon) {
    clearTimeout(lessonPressSoon.timer);
    lessonPressSoon = null;
    lessonLeave(at);
    return;
  }
  lessonFingerDown = null;
  lessonSeenSoon(function (seen) { return (seen.buttons & 1) !== 0; }, function () {
    lessonMouse("mouseup", at);
    lessonLeave(at);
  });
}
function lessonFinger(e) {
  // Before the library's own handlers, which would see a touch only.
  e.stopPropagation();
  e.preventDefault();
  lessonShowTouch();
  var touch = e.changedTouches[0];
  var fingers = e.targetTouches;
  var real = lessonStage.parentNode.classList.contains("lesson-real");
  if (lessonPan || (real && e.type === "touchstart" && fingers.length > 1)) {
    // Two fingers: the pointer is let go and the frame follows them.
    if (!lessonPan) {
      var first = lessonPressSoon ? lessonPressSoon.at : lessonFingerDown;
      if (lessonPressSoon || lessonFingerDown)
        lessonLift(first || touch);
    }
    if (!fingers.length) {
      lessonPan = null;
      return;
    }
    var middle = lessonMiddle(fingers);
    if (!lessonPan || e.type !== "touchmove" || lessonPan.fingers !== fingers.length)
      lessonPan = { at: middle, left: lessonStage.scrollLeft, top: lessonStage.scrollTop, fingers: fingers.length };
    lessonStage.scrollLeft = lessonPan.left - (middle.clientX - lessonPan.at.clientX);
    lessonStage.scrollTop = lessonPan.top - (middle.clientY - lessonPan.at.clientY);
    return;
  }
  if (fingers.length > 1 && e.type === "touchstart")
    return; // (a second finger on the picture scaled down: the first is the pointer)
  var at = { clientX: touch.clientX, clientY: touch.clientY };
  if (e.type === "touchstart") {
    lessonCanvas.focus({ preventScroll: true });
    lessonMouse("mousemove", at);
    if (real)
      lessonPressSoon = { at: at, timer: setTimeout(lessonPressNow, 150) };
    else
      lessonMouse("mousedown", lessonFingerDown = at);
  } else if (e.type === "touchmove") {
    if (lessonPressSoon && Math.hypot(at.clientX - lessonPressSoon.at.clientX, at.clientY - lessonPressSoon.at.clientY) > 8)
      lessonPressNow();
    lessonMouse("mousemove", at);
  } else if (!fingers.length) {
    // A tap shorter than the moment: pressed now, let go once read.
    lessonPressNow();
    lessonLift(at);
  }
}
for (var lessonType of ["touchstart", "touchmove", "touchend", "touchcancel"])
  window.addEventListener(lessonType, function (e) { if (e.target === lessonCanvas) lessonFinger(e); },
                          { capture: true, passive: false });
document.querySelectorAll("#lesson-touch-keys button").forEach(function (button) {
  var code = button.dataset.code, number = Number(button.dataset.key), mouseButton = Number(button.dataset.button);
  button.addEventListener("pointerdown", function (e) {
    e.preventDefault();
    button.setPointerCapture(e.pointerId);
    button.classList.add("lesson-held");
    if (mouseButton)
      lessonMouse("mousedown", lessonPointerClient(), mouseButton);
    else
      lessonKey("keydown", code);
  });
  function release() {
    if (!button.classList.contains("lesson-held"))
      return;
    button.classList.remove("lesson-held");
    if (mouseButton)
      lessonLetGo(mouseButton);
    else
      lessonSeenSoon(function (seen) { return seen.keys.includes(number); }, function () { lessonKey("keyup", code); });
  }
  button.addEventListener("pointerup", release);
  button.addEventListener("pointercancel", release);
  button.addEventListener("contextmenu", function (e) { e.preventDefault(); });
});

// --- The message box ------------------------------------------------------
// As on a desktop: OK has the focus and keeps it while the box is open
// (Tab goes round the box's one button, a click elsewhere gives it
// back); Enter or Space on it, or Escape, closes it.
var lessonBoxOk = document.getElementById("lesson-box-ok");
function lessonCloseBox() {
  lessonBox.hidden = true;
  lessonCanvas.focus({ preventScroll: true });
}
lessonBoxOk.addEventListener("click", lessonCloseBox);
lessonBox.addEventListener("keydown", function (e) {
  if (e.key === "Escape") {
    e.preventDefault();
    lessonCloseBox();
  } else if (e.key === "Tab") {
    e.preventDefault();
    lessonBoxOk.focus({ preventScroll: true });
  }
});
document.addEventListener("focusin", function (e) {
  if (!lessonBox.hidden && !lessonBox.contains(e.target))
    lessonBoxOk.focus({ preventScroll: true });
});

// --- The sheet ----------------------------------------------------------------
// (On sprite_bounce's page only: make_pages.mjs leaves this part out of a
// page whose program reads no sheet.)
var lessonMine = null; // this tab's own sheet, when the page starts with it
var lessonSheetRead = function (then) { then(); };
// sheet:begin
// A sheet of the learner's own: read here, turned into a BMP when it is
// another kind of picture (the program reads BMP only), kept in the
// browser's IndexedDB (nothing leaves the computer; a tab's session
// storage holds only some 5 MB of text, IndexedDB a whole sheet) under a
// name this tab keeps, and handed to the program as all_sprites.bmp when
// the page starts again with ?sheet=mine.
// use(store) asks; done() once all is written.
function lessonSheets(mode, use, failed, done) {
  var open;
  try {
    open = indexedDB.open("lesson-sheets", 1);
  } catch {
    failed();
    return;
  }
  open.onupgradeneeded = function () { open.result.createObjectStore("sheets"); };
  open.onerror = failed;
  open.onsuccess = function () {
    var db = open.result, asking = db.transaction("sheets", mode);
    asking.oncomplete = function () {
      db.close();
      if (done)
        done();
    };
    asking.onabort = function () {
      db.close();
      failed();
    };
    use(asking.objectStore("sheets"));
  };
}
// This tab's name for its sheet (the tab's session storage keeps it).
function lessonTabName(make) {
  try {
    var name = sessionStorage.getItem("lesson-sheet-id");
    if (!name && make) {
      name = Date.now() + "-" + Math.random().toString(36).slice(2);
      sessionStorage.setItem("lesson-sheet-id", name);
    }
    return name;
  } catch {
    return null;
  }
}
// A picture the browser reads, as a 24-bit BMP of the same size, rows
// from the bottom up (a transparent pixel becomes black).
function lessonToBmp(file, then, failed) {
  createImageBitmap(file, { colorSpaceConversion: "none", premultiplyAlpha: "none" }).then(function (picture) {
    var width = picture.width, height = picture.height;
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var drawing = canvas.getContext("2d");
    drawing.drawImage(picture, 0, 0);
    var rgba = drawing.getImageData(0, 0, width, height).data;
    var stride = Math.ceil(width * 3 / 4) * 4, size = 54 + stride * height;
    var bytes = new Uint8Array(size), header = new DataView(bytes.buffer);
    bytes[0] = 0x42; bytes[1] = 0x4D; // "BM"
    header.setUint32(2, size, true);
    header.setUint32(10, 54, true); // where the pixels start
    header.setUint32(14, 40, true); // the size of this header
    header.setInt32(18, width, true);
    header.setInt32(22, height, true);
    header.setUint16(26, 1, true); // one plane
    header.setUint16(28, 24, true); // bits per pixel
    header.setUint32(34, stride * height, true);
    for (var y = 0; y < height; y++)
      for (var x = 0; x < width; x++) {
        var from = (y * width + x) * 4, to = 54 + (height - 1 - y) * stride + x * 3, alpha = rgba[from + 3] / 255;
        bytes[to] = rgba[from + 2] * alpha;
        bytes[to + 1] = rgba[from + 1] * alpha;
        bytes[to + 2] = rgba[from] * alpha;
      }
    then(bytes);
  }, failed);
}
var lessonSheetInput = document.getElementById("lesson-own-sheet");
if (lessonSheetInput) {
  document.getElementById("lesson-pick").addEventListener("click", function () { lessonSheetInput.click(); });
  lessonSheetInput.addEventListener("change", function () {
    var file = lessonSheetInput.files[0];
    if (!file)
      return;
    var said = function (words) { return words.replace("@" + "FILE@", file.name); };
    var tooBig = lessonWords.sheetMax * 1024 * 1024;
    if (file.size === 0) {
      lessonWrite(said(lessonWords.mineEmpty), "lesson-error");
      return;
    }
    if (file.size > tooBig) {
      lessonWrite(lessonWords.mineTooBig, "lesson-error");
      return;
    }
    var keep = function (bytes, converted) {
      if (bytes.length > tooBig) {
        lessonWrite(lessonWords.mineTooBig, "lesson-error");
        return;
      }
      var tab = lessonTabName(true), notKept = function () { lessonWrite(lessonWords.mineNotKept, "lesson-error"); };
      if (!tab)
        return notKept();
      lessonSheets("readwrite", function (sheets) {
        sheets.put({ name: file.name, converted: converted, bytes: bytes, time: Date.now() }, tab);
        // The sheets of tabs gone for a day are let go.
        sheets.openCursor().onsuccess = function (e) {
          var cursor = e.target.result;
          if (!cursor)
            return;
          if (cursor.key !== tab && cursor.value.time < Date.now() - 86400000)
            cursor.delete();
          cursor.continue();
        };
      }, notKept, function () { location.search = "?sheet=mine"; });
    };
    var reader = new FileReader();
    reader.onerror = function () {
      lessonWrite(said(lessonWords.mineUnreadable), "lesson-error");
    };
    reader.onload = function () {
      var bytes = new Uint8Array(reader.result);
      if (bytes[0] === 0x42 && bytes[1] === 0x4D) // "BM": a BMP, handed over as it is
        keep(bytes, false);
      else
        lessonToBmp(file, function (bmp) { keep(bmp, true); },
                    function () { lessonWrite(said(lessonWords.mineNoPicture), "lesson-error"); });
    };
    reader.readAsArrayBuffer(file);
  });
}
var lessonSheetUsed = document.getElementById("lesson-sheet-used");
// Then: the sheet of this tab's, when the page is to start with it.
function lessonReadMine(then) {
  var tab = lessonQuery.get("sheet") === "mine" && lessonTabName(false);
  if (!tab)
    return then();
  lessonSheets("readonly", function (sheets) {
    sheets.get(tab).onsuccess = function (e) {
      lessonMine = e.target.result || null;
      then();
    };
  }, then);
}
function lessonSaySheet() {
  lessonSheetUsed.textContent = lessonQuery.get("without") ? lessonWords.sheetNone
    : lessonMine ? (lessonMine.converted ? lessonWords.sheetConverted : lessonWords.sheetMine).replace("@" + "FILE@", lessonMine.name)
    : lessonQuery.get("sheet") === "mine" ? "" : lessonWords.sheetDrawn;
  document.getElementById("lesson-back").hidden = !(lessonQuery.get("without") || lessonQuery.get("sheet"));
  if (document.getElementById("lesson-back").hidden)
    document.getElementById("lesson-back").removeAttribute("href");
}

lessonSheetRead = function (then) {
  lessonReadMine(function () {
    lessonSaySheet();
    then();
  });
};
// sheet:end

// --- The program ----------------------------------------------------------------
// The library draws with WebGL; a capture of the canvas keeps what the
// program drew last (the picture an ended program leaves), so the canvas
// keeps its drawing buffer between frames.
// A browser without WebGL (switched off, or refused for the computer's
// graphics) is found out when the program asks for its context, on its
// own canvas: the page says so, and the program ends there. No context is
// made before, only to find out: the first one can start a whole graphics
// process (more than half a second in Chromium).
var lessonGetContext = lessonCanvas.getContext;
lessonCanvas.getContext = function (type, attributes) {
  attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
  var context = lessonGetContext.call(this, type, attributes);
  if (!context && type === "webgl")
    context = lessonGetContext.call(this, "experimental-webgl", attributes);
  if (!context && /webgl/.test(type)) {
    Module.lessonExitStatus = -1;
    // Nothing left to give the keys to: the empty canvas takes no focus,
    // and no line says to click it.
    lessonCanvas.removeAttribute("tabindex");
    lessonCanvas.blur();
    lessonKeys.hidden = true;
    lessonHideTouch();
    lessonProblem(lessonWords.noWebGL, lessonWords.noWebGLText.replace("@" + "BROWSERS@", lessonOtherBrowsers()));
    // Without a context the library's SDL2 port goes on and fails in
    // Emscripten's GL code (a TypeError on "getParameter"). "unwind" is
    // what Emscripten's runtime throws itself to leave a program's code
    // for the page: it stops the program here, without an error.
    throw "unwind";
  }
  return context;
};
// The browsers to suggest: those of another engine than this one.
function lessonOtherBrowsers() {
  var agent = navigator.userAgent;
  var names = [["Firefox", /Firefox\//], ["Chromium", /Chrome\//], ["Safari", /^(?!.*Chrome\/).*Safari\//], ["Edge", /Chrome\//]]
    .filter(function (b) { return !b[1].test(agent); }).map(function (b) { return b[0]; });
  return names.slice(0, -1).join(", ") + lessonWords.or + names[names.length - 1];
}
function lessonKeepPicture() {
  if (lessonCanvas.hidden || lessonCanvas.width === 0)
    return;
  var last = document.getElementById("lesson-last");
  last.getContext("2d").drawImage(lessonCanvas, 0, 0, last.width, last.height);
  last.hidden = false;
  lessonCanvas.hidden = true;
}
function lessonProblem(status, text) {
  lessonSay(status);
  var problem = document.getElementById("lesson-problem");
  problem.textContent = text;
  problem.hidden = false;
}
// An error that stops the program's script (the library's port, the
// browser) ends the run: the status says so instead of "Running." for ever.
window.addEventListener("error", function (e) {
  if (Module.lessonExitStatus !== undefined || !Module.lessonStarted)
    return;
  Module.lessonExitStatus = -1;
  lessonSay(lessonWords.failed.replace("@" + "ERROR@", e.message || String(e.error)));
});
function lessonStart() {
  for (var id of ["lesson-warning", "lesson-motion"])
    if (document.getElementById(id))
      document.getElementById(id).hidden = true;
  if (lessonQuery.get("sheet") === "mine" && !lessonMine) {
    lessonSay(lessonWords.notStarted);
    lessonWrite(lessonWords.mineGone, "lesson-error");
    return;
  }
  Module.lessonStarted = true;
  lessonSay(lessonWords.loading);
  var script = document.createElement("script");
  script.src = lessonWords.name + ".js";
  document.body.appendChild(script);
}

// The wasm that the page asked for while it was read (lessonWasm, in the
// head), compiled as it arrives and handed to the runtime, which would
// otherwise ask for it only once its script runs.
function lessonInstantiate(imports, received) {
  window.lessonWasm.then(function (response) {
    var copy = response.clone();
    return WebAssembly.instantiateStreaming(response, imports).catch(function () {
      // (A server that does not say application/wasm.)
      return copy.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    });
  }).then(function (result) {
    received(result.instance, result.module);
  }, function (e) {
    Module.lessonExitStatus = -1;
    lessonSay(lessonWords.failed.replace("@" + "ERROR@", String(e)));
  });
  return {};
}

var Module = {
  canvas: lessonCanvas,
  instantiateWasm: window.lessonWasm ? lessonInstantiate : undefined,
  print: function (text) { lessonWrite(text); },
  printErr: function (text) { lessonWrite(text, "lesson-error"); },
  preRun: [function () {
    // The program reads its data from the folder it starts in, "/", where
    // the build's files arrive as they download (maybe after this runs).
    // ?without=all_sprites.bmp starts it in an empty folder instead, to
    // see what it does when its data is missing (as tools/run.sh
    // --without-sheet does); a sheet of the learner's starts it in a
    // folder that holds that sheet alone.
    if (lessonQuery.get("without")) {
      Module.FS.mkdir("/without");
      Module.FS.chdir("/without");
    } else if (lessonMine) {
      Module.FS.mkdir("/mine");
      Module.FS.writeFile("/mine/all_sprites.bmp", lessonMine.bytes);
      Module.FS.chdir("/mine");
    }
  }],
  onRuntimeInitialized: function () {
    lessonSay(lessonWords.running);
    lessonCanvas.focus({ preventScroll: true });
  },
  onExit: function (status) { Module.lessonPage.ended(status); },
  lessonPage: {
    // The program is about to close its window: its last picture stays.
    closing: function () { lessonKeepPicture(); },
    ended: function (status) {
      if (Module.lessonExitStatus !== undefined)
        return;
      lessonKeepPicture();
      Module.lessonExitStatus = status;
      lessonKeys.hidden = true;
      lessonHideTouch();
      var text = lessonWords.ended.replace("@" + "STATUS@", status);
      lessonSay(text);
      var end = document.getElementById("lesson-end");
      end.textContent = text;
      end.hidden = false;
      document.getElementById("lesson-over").hidden = false;
      // The keys had the program (or its box): "Start again" takes them.
      var focus = document.activeElement;
      if (!focus || focus === document.body || focus === lessonCanvas || lessonBox.contains(focus))
        document.getElementById("lesson-again").focus({ preventScroll: true });
    },
    showBox: function (title, heading, text) {
      document.getElementById("lesson-box-title").textContent = title;
      document.getElementById("lesson-box-heading").textContent = heading;
      document.getElementById("lesson-box-text").textContent = text;
      lessonBox.hidden = false;
      document.getElementById("lesson-box-ok").focus({ preventScroll: true });
    },
    boxOpen: function () { return !lessonBox.hidden; },
    openLog: function (id, title) {
      document.getElementById("lesson-log-title").textContent = title;
      document.getElementById("lesson-log-text").textContent = "";
      lessonLog.dataset.log = id;
      lessonLog.hidden = false;
    },
    appendLog: function (id, text) {
      var log = document.getElementById("lesson-log-text");
      log.textContent += text;
      log.scrollTop = log.scrollHeight;
    },
    closeLog: function () { lessonLog.hidden = true; }
  }
};

// Once ended, the program starts again with the page.
document.getElementById("lesson-again").addEventListener("click", function () { location.reload(); });
// On a short screen the page opens at the lesson (see the style).
if (matchMedia("(max-height: 420px), (max-aspect-ratio: 1/1) and (max-height: 800px)").matches)
  document.getElementById("lesson-run").scrollIntoView();

// A lesson whose picture flashes waits for the learner to read its
// warning and choose to start it; one whose picture moves by itself waits
// too when the browser asks for less motion; every other starts at once
// (once this tab's own sheet is read, when it starts with one).
lessonSheetRead(function () {
  var motion = document.getElementById("lesson-motion");
  if (document.getElementById("lesson-start")) {
    lessonSay(lessonWords.waiting);
    document.getElementById("lesson-start").addEventListener("click", lessonStart);
  } else if (motion && matchMedia("(prefers-reduced-motion: reduce)").matches) {
    motion.hidden = false;
    lessonSay(lessonWords.motionWaiting);
    document.getElementById("lesson-motion-start").addEventListener("click", lessonStart);
  } else {
    lessonStart();
  }
});
