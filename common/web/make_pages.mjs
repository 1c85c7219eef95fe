// Writes the lessons' web pages (tools/build-web.sh runs it, after the
// programs are built): for each program of programs/programs.list a page in
// English (<name>.html) and one in French (<name>.fr.html), and the index of
// each language (index.html, index.fr.html). A page holds the running
// program (from common/web/page.html), what it shows, its controls and what
// to try in the page's own terms, and the lesson's own files, highlighted
// here, at build time, by highlight.js: the page carries no highlighter.
//
//   node make_pages.mjs <project folder> <out folder> <node_modules with highlight.js> <programs.json>
import { createRequire } from "node:module";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pageTexts } from "./page_texts.mjs";

const [root, out, modules, listFile] = process.argv.slice(2).map((p) => resolve(p));
const require = createRequire(join(modules, "/"));
const hljs = require("highlight.js/lib/core");
hljs.registerLanguage("cpp", require("highlight.js/lib/languages/cpp"));

// --- The list of programs -------------------------------------------------
// As cmake/ProgramList.cmake read it (its JSON, which tools/build-web.sh has
// it write first): the programs in order, and the pattern of main's section
// marks.
const listing = JSON.parse(readFileSync(listFile, "utf8"));
const programs = listing.programs;
const sectionMark = new RegExp(listing.section_mark);

// --- What differs on a page -------------------------------------------------
// The page-only texts, shared with the web tests.
const web = pageTexts;

// The page's own words, each in English and in French side by side
// ([English, French]); words.en and words.fr are each language's.
const words = byLanguage({
  lang: ["en", "fr"],
  suffix: ["", ".fr"],
  other: ["fr", "en"],
  colon: [": ", " : "],
  otherName: ["Français", "English"],
  title: ["Allegro lessons in the browser", "Les leçons Allegro dans le navigateur"],
  index: ["All the lessons", "Toutes les leçons"],
  previous: ["Previous", "Précédente"],
  next: ["Next", "Suivante"],
  controls: ["Controls:", "Commandes :"],
  try: ["Try:", "À essayer :"],
  loading: ["Loading…", "Chargement…"],
  running: ["Running.", "En cours."],
  ended: ["The program has ended (exit status @STATUS@).",
          "Le programme est terminé (code de sortie @STATUS@)."],
  again: ["Start again",
          "Relancer"],
  waiting: ["Not started: read the warning on the picture first.",
            "Pas encore lancé : lisez d'abord l'avertissement sur l'image."],
  start: ["I have read the warning: start the program", "J'ai lu l'avertissement : lancer le programme"],
  motionWaiting: ["Not started: this browser asks for less motion.",
                  "Pas encore lancé : ce navigateur demande moins de mouvement."],
  motionStart: ["Start the program",
                "Lancer le programme"],
  failed: ["The program stopped on an error of the page: @ERROR@",
           "Le programme s'est arrêté sur une erreur de la page : @ERROR@"],
  notStarted: ["Not started.", "Pas lancé."],
  noWebGL: ["Cannot start: this browser gives the page no WebGL.",
            "Impossible de lancer : ce navigateur ne donne pas de WebGL à la page."],
  noWebGLText: ["This browser cannot show the lesson: the library draws with WebGL, which this browser does not give the page (switched off, or not offered for this computer's graphics). Try: turning on hardware acceleration in the browser's settings and reloading; another browser (@BROWSERS@); or the lesson on your own computer: tools/run.sh @NAME@.",
                "Ce navigateur ne peut pas montrer la leçon : la bibliothèque dessine avec WebGL, que ce navigateur ne donne pas à la page (désactivé, ou refusé pour la carte graphique de cet ordinateur). À essayer : activer l'accélération matérielle dans les réglages du navigateur puis recharger ; un autre navigateur (@BROWSERS@) ; ou la leçon sur votre ordinateur : tools/run.sh @NAME@."],
  or: [" or ",
       " ou "],
  keysHere: ["The keys go to the program while its picture has the focus (the yellow frame). Tab leaves it.",
             "Les touches vont au programme tant que son image a le focus (le cadre jaune). Tab en sort."],
  // Where the page drives the pointer from the keyboard, the keys it keeps.
  keysHerePointer: ["The keys go to the program while its picture has the focus (the yellow frame), except the arrows: the page keeps them to move the pointer. Tab leaves it.",
                    "Les touches vont au programme tant que son image a le focus (le cadre jaune), sauf les flèches : la page les garde pour déplacer le pointeur. Tab en sort."],
  keysHerePointerButtons: ["The keys go to the program while its picture has the focus (the yellow frame), except the arrows and 1, 2 and 3: the page keeps them to move the pointer and hold the mouse's buttons. Tab leaves it.",
                           "Les touches vont au programme tant que son image a le focus (le cadre jaune), sauf les flèches et 1, 2 et 3 : la page les garde pour déplacer le pointeur et maintenir les boutons de la souris. Tab en sort."],
  keysHereButtons: ["The keys go to the program while its picture has the focus (the yellow frame), except 1, 2 and 3: the page keeps them to hold the mouse's buttons. Tab leaves it.",
                    "Les touches vont au programme tant que son image a le focus (le cadre jaune), sauf 1, 2 et 3 : la page les garde pour maintenir les boutons de la souris. Tab en sort."],
  keysElsewhere: ["The keys go to the page now, not to the program: click the picture (or Tab to it) to give them back.",
                  "Les touches vont maintenant à la page, pas au programme : cliquez sur l'image (ou allez-y avec Tab) pour les lui rendre."],
  devices: ["Keyboard and mouse; on a touch screen, a tap is a press of button 1 and the keys are buttons on the screen.",
            "Clavier et souris ; sur un écran tactile, toucher l'image appuie sur le bouton 1 et les touches sont des boutons à l'écran."],
  devicesTouch: ["On this touch screen: a tap on the picture is a press of mouse button 1, and the buttons named after keys are the keys it reads, held while your finger is on them.",
                 "Sur cet écran tactile : toucher l'image est un appui du bouton 1 de la souris, et les boutons qui portent le nom d'une touche sont les touches qu'il lit, maintenues tant que votre doigt y reste."],
  keysPointer: ["Without a mouse, the arrow keys move the pointer: 10 pixels a press, one with Shift.",
                "Sans souris, les flèches déplacent le pointeur : 10 pixels par appui, un avec Maj."],
  keysPointerButtons: ["Without a mouse, the arrow keys move the pointer (10 pixels a press, one with Shift) and the keys 1, 2 and 3 hold mouse buttons 1, 2 and 3.",
                       "Sans souris, les flèches déplacent le pointeur (10 pixels par appui, un avec Maj) et les touches 1, 2 et 3 maintiennent les boutons 1, 2 et 3 de la souris."],
  keysButtons: ["Without a mouse, the keys 1, 2 and 3 hold mouse buttons 1, 2 and 3.",
                "Sans souris, les touches 1, 2 et 3 maintiennent les boutons 1, 2 et 3 de la souris."],
  touchPointer: ["Lifting your finger takes the pointer out of the picture, as a mouse leaving it.",
                 "Lever le doigt sort le pointeur de l'image, comme une souris qui la quitte."],
  touchButtons: ["The on-screen buttons \"Button 1\", \"Button 2\" and \"Button 3\" hold the mouse's buttons while your finger is on them: hold several with several fingers.",
                 "Les boutons « Bouton 1 », « Bouton 2 » et « Bouton 3 » à l'écran maintiennent les boutons de la souris tant que votre doigt y reste : maintenez-en plusieurs avec plusieurs doigts."],
  touchRealSize: ["Where the picture is shown smaller, \"Real size\" in its title bar shows it unscaled: drag it with two fingers to see the rest.",
                  "Là où l'image est réduite, « Taille réelle » dans sa barre de titre la montre sans réduction : faites-la glisser avec deux doigts pour voir le reste."],
  canvas: ["The program's window (800 × 600)", "La fenêtre du programme (800 × 600)"],
  realSize: ["Real size",
             "Taille réelle"],
  touchKeys: ["The keys the program reads", "Les touches que lit le programme"],
  touchKeysButtons: ["The keys and the mouse buttons the program reads",
                     "Les touches et les boutons de souris que lit le programme"],
  buttonName: ["Button @N@",
               "Bouton @N@"],
  lessons: ["Lessons", "Leçons"],
  languages: ["Other language",
              "Autre langue"],
  skip: ["Skip to the program",
         "Aller au programme"],
  clear: ["Clear", "Effacer"],
  keyNames: {
    ArrowUp: ["Up", "Haut"], ArrowRight: ["Right", "Droite"], ArrowDown: ["Down", "Bas"],
    ArrowLeft: ["Left", "Gauche"], Enter: ["Enter", "Entrée"], Escape: ["Escape", "Échap"]
  },
  sheetDrawn: ["Sheet: the drawn one (all_sprites.bmp, which the build made).",
               "Planche : la planche dessinée (all_sprites.bmp, que produit la compilation du projet)."],
  sheetMine: ["Sheet: your file “@FILE@”, as all_sprites.bmp.",
              "Planche : votre fichier « @FILE@ », sous le nom all_sprites.bmp."],
  sheetConverted: ["Sheet: your picture “@FILE@”, converted to a BMP for the program (which reads BMP only), as all_sprites.bmp.",
                   "Planche : votre image « @FILE@ », convertie en BMP pour le programme (qui ne lit que le BMP), sous le nom all_sprites.bmp."],
  sheetNone: ["Sheet: none (started without all_sprites.bmp).", "Planche : aucune (lancé sans all_sprites.bmp)."],
  back: ["Start it again with the drawn sheet", "Le relancer avec la planche dessinée"],
  mineEmpty: ["The file @FILE@ is empty: pick a BMP, PNG or JPEG sheet (the program was not started with it).",
              "Le fichier @FILE@ est vide : choisissez une planche BMP, PNG ou JPEG (le programme n'a pas été lancé avec)."],
  mineNoPicture: ["The file @FILE@ is neither a BMP nor a picture this browser reads: pick a BMP, PNG or JPEG sheet (the program was not started with it).",
                  "Le fichier @FILE@ n'est ni un BMP ni une image que ce navigateur sait lire : choisissez une planche BMP, PNG ou JPEG (le programme n'a pas été lancé avec)."],
  mineNotKept: ["This browser would not keep the file for the page (its storage is off or full): the program was not started with it.",
                "Ce navigateur n'a pas voulu garder le fichier pour la page (stockage désactivé ou plein) : le programme n'a pas été lancé avec."],
  mineUnreadable: ["The file @FILE@ could not be read: pick it again, or another (the program was not started with it).",
                   "Le fichier @FILE@ n'a pas pu être lu : choisissez-le à nouveau, ou un autre (le programme n'a pas été lancé avec)."],
  mineGone: ["This tab holds no sheet of yours any more: pick the file again.",
             "Cet onglet ne garde plus de planche à vous : choisissez à nouveau le fichier."],
  output: ["Output (standard output and standard error)", "Sortie (sortie standard et erreur standard)"],
  source: ["The lesson's code", "Le code de la leçon"],
  sections: {
    "Start-up": ["Start-up", "Démarrage"], Loop: ["Loop", "Boucle"], "Draw and show": ["Draw and show", "Dessin"],
    Teardown: ["Teardown", "Fin"]
  },
  shared: ["shared by every program", "commun à tous les programmes"],
  atHome: ["On your own computer, in the project's folder:", "Sur votre ordinateur, dans le dossier du projet :"],
  without: ["Start it without its sheet", "Le lancer sans sa planche"],
  mine: ["Use my own sheet (a BMP, PNG or JPEG picture of at least 512 x 256):",
         "Utiliser ma propre planche (une image BMP, PNG ou JPEG d'au moins 512 x 256) :"],
  pick: ["Choose a file...",
         "Choisir un fichier..."],
  mineNote: ["The file stays on your computer: the page reads it, turns a PNG or a JPEG into a BMP (the program reads BMP only; a transparent pixel becomes black), and hands it to the program as all_sprites.bmp.",
             "Le fichier reste sur votre ordinateur : la page le lit (une image PNG ou JPEG est d'abord convertie en BMP, le seul format que lit le programme ; un pixel transparent y devient noir) et le donne au programme sous le nom all_sprites.bmp."],
  mineTooBig: ["This file is too large for the page (at most @MAX@ MB, as a BMP).",
               "Ce fichier est trop gros pour la page (@MAX@ Mo au plus, en BMP)."],
  sheetIs: ["A sheet is a picture of 8 x 4 cells of 64 x 64 pixels (512 x 256; the program reads no more): the animation's first frame at the top left, then the next ones along each row, row by row. Each cell's top-left pixel is its transparent colour: every pixel of that colour in the cell is left out when the sprite is drawn.",
            "Une planche est une image de 8 x 4 cases de 64 x 64 pixels (512 x 256 ; le programme n'en lit pas plus) : la première image de l'animation en haut à gauche, puis les suivantes le long de chaque rangée, rangée après rangée. Le pixel en haut à gauche de chaque case donne sa couleur transparente : tout pixel de cette couleur dans la case est laissé de côté quand le sprite est dessiné."],
  download: ["Download the drawn sheet (all_sprites.bmp) to start from",
             "Télécharger la planche dessinée (all_sprites.bmp) comme point de départ"],
  motion: ["This lesson's picture moves all the time, and this browser asks for less motion: it starts only when you choose.",
           "L'image de cette leçon bouge sans cesse, et ce navigateur demande moins de mouvement : elle ne se lance que quand vous le choisissez."],
  intro: ["@COUNT@ small programs, each showing one technique. Pick one: its page runs it, with what it prints, and shows its code. A message box or a text log, which a desktop shows in windows of their own, is drawn by the page.",
          "@COUNT@ petits programmes, chacun montre une technique. Choisissez-en un : sa page le lance, avec ce qu'il écrit, et montre son code. Une boîte de message ou un journal, qu'un bureau montre dans des fenêtres à part, sont dessinés par la page."],
});

// A table of [English, French] pairs as one table per language.
function byLanguage(table) {
  const pick = (value, i) =>
    Array.isArray(value) && value.every((v) => typeof v === "string") ? value[i]
      : Array.isArray(value) ? value.map((v) => pick(v, i))
        : Object.fromEntries(Object.entries(value).map(([k, v]) => [k, pick(v, i)]));
  return { en: pick(table, 0), fr: pick(table, 1) };
}

// The texts are written with plain spaces; here they are set as each
// language sets them, by the rules of tools/lib/words.list that the list's
// reader hands on (the READMEs' blocks are set by the same rules): on every
// page "…" and "512 × 256", and in French a narrow no-break space (U+202F)
// before : ; ! ? and inside « ». On the pages only, the French apostrophe
// between two letters is the typographic one ("l’image"): the READMEs keep
// the straight one, which every terminal and editor shows alike.
const typesetting = listing.typesetting.map(({ language, pattern, replacement }) =>
  ({ language, pattern: new RegExp(pattern, "g"), replacement: replacement.replace(/\\(\d)/g, "$$$1") }));
function typeset(value, language) {
  if (typeof value !== "string")
    return Array.isArray(value) ? value.map((v) => typeset(v, language)) : value && Object.fromEntries(Object.entries(value).map(([k, v]) => [k, typeset(v, language)]));
  const set = typesetting.reduce((t, rule) =>
    rule.language === "every" || rule.language === language ? t.replace(rule.pattern, rule.replacement) : t, value);
  return language === "fr" ? set.replace(/(\p{L})'(?=\p{L})/gu, "$1\u2019") : set;
}
for (const language of Object.keys(words))
  words[language] = typeset(words[language], language);

const escape = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
// A text of the list or of the table above, in a language ("" or "_fr"),
// set in that language.
function text(program, field, language) {
  const key = language === "fr" ? `${field}_fr` : field;
  const own = web[program.name] || {};
  return typeset(own[key] !== undefined ? own[key] : program[key] || "", language);
}
const fill = (template, fields) =>
  Object.entries(fields).reduce((page, [name, value]) => page.split(`@${name}@`).join(value), template);

// --- The lesson's files ------------------------------------------------------
// main.cpp first, then the folder's other files by name; the shared error
// routine last.
function lessonFiles(name) {
  const folder = join(root, "programs", name);
  const others = readdirSync(folder).filter((f) => f !== "main.cpp" && /\.(cpp|h)$/.test(f)).sort();
  return [...["main.cpp", ...others].map((f) => ({ label: f, path: join(folder, f), shared: false })),
          { label: "common/fatal_error.cpp", path: join(root, "common", "fatal_error.cpp"), shared: true }];
}

// The file highlighted, with a mark (an empty element the page can jump to)
// at the start of each marked section of main(): "    // Loop ------".
function highlighted(file, id, language) {
  const source = readFileSync(file.path, "utf8");
  const lines = source.split("\n");
  const html = hljs.highlight(source, { language: "cpp", ignoreIllegals: true }).value.split("\n");
  const marks = [];
  lines.forEach((line, i) => {
    const m = sectionMark.exec(line);
    if (m) {
      const anchor = `${id}-${m[1].toLowerCase().replace(/ /g, "-")}`;
      html[i] = `<span class="lesson-mark" id="${anchor}"></span>` + html[i];
      marks.push([anchor, words[language].sections[m[1]]]);
    }
  });
  return { html: html.join("\n"), marks };
}

function sourceSection(name, language) {
  const w = words[language];
  const files = lessonFiles(name);
  let nav = "", blocks = "";
  files.forEach((file, n) => {
    const id = `file-${n + 1}`;
    const { html, marks } = highlighted(file, id, language);
    nav += `<li><a href="#${id}">${escape(file.label)}</a>${file.shared ? ` (${w.shared})` : ""}`;
    if (marks.length)
      nav += w.colon + marks.map(([anchor, label]) => `<a href="#${anchor}">${escape(label)}</a>`).join(" · ");
    nav += "</li>\n";
    blocks += `<h3 id="${id}">${escape(file.label)}</h3>\n` +
              `<pre class="lesson-file" data-file="${escape(file.label)}"><code class="hljs language-cpp" tabindex="0">${html}</code></pre>\n`;
  });
  return `<section id="lesson-source">\n<h2>${escape(w.source)}</h2>\n<ul class="lesson-files">\n${nav}</ul>\n${blocks}</section>`;
}

// --- The pages ----------------------------------------------------------------
// The page, with its script (page.js, a file of its own for the linter)
// inline in its place: the page asks for nothing before the program's files.
const template = readFileSync(join(root, "common", "web", "page.html"), "utf8")
  .replace("@PAGE_SCRIPT@", () => readFileSync(join(root, "common", "web", "page.js"), "utf8").replace(/\n$/, ""));
mkdirSync(join(out, "pictures"), { recursive: true });
const sheetMax = 8; // MB: the largest sheet the page keeps (in the browser's IndexedDB) for the program
// The library's codes of the keys a touch screen gets as buttons: the page
// waits until the program has read a key down before it lets it go.
const allegroKeys = { Escape: 59, Enter: 67, ArrowLeft: 82, ArrowRight: 83, ArrowUp: 84, ArrowDown: 85 };

for (const language of ["en", "fr"]) {
  const w = words[language];
  const page = (name) => `${name}${w.suffix}.html`;
  const other = words[w.other];
  programs.forEach((program, i) => {
    const name = program.name;
    const links = [`<a href="${page("index")}">${escape(w.index)}</a>`];
    if (i > 0)
      links.push(`<a rel="prev" href="${page(programs[i - 1].name)}">← ${escape(w.previous)}${w.colon}${programs[i - 1].name}</a>`);
    if (i + 1 < programs.length)
      links.push(`<a rel="next" href="${page(programs[i + 1].name)}">${escape(w.next)}${w.colon}${programs[i + 1].name} →</a>`);
    links.push(`<a hreflang="${other.lang}" lang="${other.lang}" href="${name}${other.suffix}.html">${w.otherName}</a>`);
    const note = text(program, "note", language);
    let extra = "";
    if (program.data.includes("all_sprites.bmp")) {
      extra = `<p class="lesson-sheet" id="lesson-sheet-used"></p>\n` +
              `<p class="lesson-sheet"><a id="lesson-back" href="${page(name)}" hidden>${escape(w.back)}</a></p>\n` +
              `<p class="lesson-sheet"><a id="lesson-without" href="${page(name)}?without=all_sprites.bmp">${escape(w.without)}</a></p>\n` +
              // The browser's own file button speaks the browser's language:
              // the page's button, in the page's, opens the same picker.
              `<p class="lesson-sheet"><span id="lesson-mine-label">${escape(w.mine)}</span> ` +
              `<button type="button" id="lesson-pick" aria-describedby="lesson-mine-label">${escape(w.pick)}</button>` +
              `<input type="file" id="lesson-own-sheet" accept=".bmp,image/bmp,image/png,image/jpeg,image/*" hidden>` +
              `<br><small>${escape(w.mineNote)}</small></p>\n` +
              `<p class="lesson-sheet">${escape(w.sheetIs)} <a href="all_sprites.bmp" download>${escape(w.download)}</a></p>`;
    }
    // A lesson whose picture moves by itself waits for a click when the
    // browser asks for less motion (page.html reads the request).
    const motion = (web[name] || {}).moves ? `<div id="lesson-motion" role="region" aria-labelledby="lesson-motion-text" hidden>` +
                                              `<p id="lesson-motion-text">${escape(w.motion)}</p>` +
                                              `<button type="button" id="lesson-motion-start">${escape(w.motionStart)}</button></div>` : "";
    const warning = text(program, "warning", language);
    const keys = program.keys; // the keys its code reads (the list's reader finds them)
    // Whether its code reads the pointer and the mouse's buttons (the
    // list's reader finds that too): the keys then drive them, the arrows
    // unless the lesson reads an arrow itself, and a touch screen gets
    // buttons 1, 2 and 3 beside the keys.
    const pointerKeys = program.pointer && !keys.some((k) => k.startsWith("Arrow"));
    const buttonKeys = program.buttons;
    const mouseButtons = program.buttons ? [1, 2, 3] : [];
    const touchKeys = keys.map((k) => `<button type="button" data-code="${k}" data-key="${allegroKeys[k]}">` +
                                      `${escape(w.keyNames[k])}</button>`).join("") +
                      mouseButtons.map((n) => `<button type="button" data-button="${n}">` +
                                              `${escape(w.buttonName.replace("@N@", n))}</button>`).join("");
    const devices = text(program, "devices", language);
    const keysDevices = pointerKeys ? (buttonKeys ? w.keysPointerButtons : w.keysPointer) : buttonKeys ? w.keysButtons : "";
    const touchDevices = [program.pointer ? w.touchPointer : "", program.buttons ? w.touchButtons : "", w.touchRealSize];
    // The words the page's script shows, in this page's language.
    const pageWords = {
      name, running: w.running, ended: w.ended, loading: w.loading, waiting: w.waiting, failed: w.failed,
      notStarted: w.notStarted, noWebGL: w.noWebGL, noWebGLText: w.noWebGLText.replace("@NAME@", name), or: w.or,
      motionWaiting: w.motionWaiting,
      keysHere: pointerKeys ? (buttonKeys ? w.keysHerePointerButtons : w.keysHerePointer) : buttonKeys ? w.keysHereButtons : w.keysHere,
      keysElsewhere: w.keysElsewhere, pointerKeys, buttonKeys,
      devicesTouch: [keys.length ? w.devicesTouch : "", ...touchDevices, devices, keysDevices].filter(Boolean).join(" "),
      sheetDrawn: w.sheetDrawn, sheetMine: w.sheetMine, sheetConverted: w.sheetConverted, sheetNone: w.sheetNone,
      mineEmpty: w.mineEmpty, mineUnreadable: w.mineUnreadable, mineNoPicture: w.mineNoPicture, mineNotKept: w.mineNotKept,
      mineGone: w.mineGone, sheetMax,
      mineTooBig: w.mineTooBig.replace("@MAX@", String(sheetMax)),
    };
    // The page's script for a sheet of the learner's, only where the
    // program reads one.
    const own = extra ? template : template.replace(/ *\/\/ sheet:begin\n[^]*?\/\/ sheet:end\n/, "");
    writeFileSync(join(out, page(name)), fill(own, {
      LANG: w.lang, NAME: name, NUMBER: String(i + 1), NAV: links.join(" · "),
      SHOWS: escape(text(program, "shows", language)), CONTROLS: escape(text(program, "controls", language)),
      TRY: escape(text(program, "try", language)), NOTE: note ? `<p class="lesson-note">${escape(note)}</p>` : "",
      EXTRA: extra, WORD_CONTROLS: escape(w.controls), WORD_TRY: escape(w.try), WORD_OUTPUT: escape(w.output),
      WORD_LOADING: escape(w.loading), WORD_CLEAR: escape(w.clear), WORD_CANVAS: escape(w.canvas), WORD_REAL_SIZE: escape(w.realSize),
      WORD_LESSONS: escape(w.lessons), WORD_SKIP: escape(w.skip), WORD_AGAIN: escape(w.again),
      // No group at all for a lesson that reads no key and no button.
      TOUCH_KEYS: keys.length || mouseButtons.length ? `<div id="lesson-touch-keys" role="group" aria-label="${escape(mouseButtons.length ? w.touchKeysButtons : w.touchKeys)}" hidden>${touchKeys}</div>` : "",
      DEVICES: escape([keys.length ? w.devices : "", devices, keysDevices].filter(Boolean).join(" ")),
      WARNING: warning ? `<div id="lesson-warning" role="region" aria-labelledby="lesson-warning-text">` +
                         `<p id="lesson-warning-text">${escape(warning)}</p>` +
                         `<button type="button" id="lesson-start">${escape(w.start)}</button></div>${motion}` : motion,
      // The program's script and wasm, asked for while the page is still
      // read, so that they come as early as they can: the script preloaded,
      // the wasm fetched by the page itself and handed to the runtime
      // (page.html; WebKit downloads a preloaded wasm a second time). Not
      // for a lesson that starts only when the learner chooses to (it asks
      // for nothing before then). The mark "lesson-wasm" in the page's
      // timeline (the browser's developer tools show it) is the moment the
      // page asked: the browser may start the download itself a little
      // later, when it is busy.
      PRELOAD: warning ? "" : `<link rel="preload" href="${name}.js" as="script">\n` +
                              `<script>performance.mark("lesson-wasm");` +
                              `var lessonWasm = fetch("${name}.wasm", { credentials: "same-origin" });</script>`,
      AT_HOME: `${escape(w.atHome)} <code>tools/run.sh ${name}</code>`, TITLE: escape(w.title),
      // JSON inside a script element: no "<" that could end it.
      WORDS: JSON.stringify(pageWords).replace(/</g, "\\u003c"),
      // Last, so that nothing in the code is taken for a field.
      SOURCE: sourceSection(name, language),
    }));
  });

  // The index: a card per lesson, side by side as the width allows, one
  // under the other on a phone.
  let cards = "";
  programs.forEach((program, i) => {
    const name = program.name;
    let picture = "";
    if (existsSync(join(root, "docs", `${name}.png`))) {
      copyFileSync(join(root, "docs", `${name}.png`), join(out, "pictures", `${name}.png`));
      picture = `<a href="${page(name)}"><img src="pictures/${name}.png" alt="${name}" width="200"></a>`;
    }
    cards += `<li class="lesson-card"><h2><a href="${page(name)}">${i + 1}. ${name}</a></h2>${picture}` +
             `<p>${escape(text(program, "shows", language))}</p>` +
             `<p><strong>${escape(w.controls)}</strong> ${escape(text(program, "controls", language))}</p>` +
             `<p><strong>${escape(w.try)}</strong> ${escape(text(program, "try", language))}</p></li>\n`;
  });
  writeFileSync(join(out, page("index")), `<!doctype html>
<html lang="${w.lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${escape(w.title)}</title>
<link rel="icon" href="favicon.svg" type="image/svg+xml">
<style>
  body { font-family: sans-serif; background: #222; color: #eee; margin: 1em; }
  a { color: #9cf; }
  :focus-visible { outline: 3px solid #fc3; outline-offset: 2px; }
  .lessons { list-style: none; margin: 0; padding: 0; display: grid; gap: 1em;
             grid-template-columns: repeat(auto-fill, minmax(min(100%, 20em), 1fr)); }
  .lesson-card { border: 1px solid #555; padding: 0 0.8em 0.4em; min-width: 0; overflow-wrap: break-word; }
  .lesson-card h2 { font-size: 1.15em; margin: 0.6em 0; }
  .lesson-card h2 a { display: inline-block; padding: 3px 0; }
  img { display: block; width: 100%; max-width: 400px; height: auto; }
</style>
</head>
<body>
<nav aria-label="${escape(w.languages)}"><a hreflang="${other.lang}" lang="${other.lang}" href="index${other.suffix}.html">${w.otherName}</a></nav>
<main>
<h1>${escape(w.title)}</h1>
<p>${escape(fill(w.intro, { COUNT: listing.numbers[language][programs.length - 1] || String(programs.length) }))}</p>
<ul class="lessons">
${cards}</ul>
</main>
</body>
</html>
`);
}

// The pages' icon (a browser asks for one): a red window, as hello_window's.
writeFileSync(join(out, "favicon.svg"), '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 12">' +
              '<rect width="16" height="12" fill="#445"/><rect y="2" width="16" height="10" fill="#d00"/></svg>\n');

// The highlighter's colours, the one file of it the pages need.
copyFileSync(join(modules, "highlight.js", "styles", "github-dark.css"), join(out, "highlight.css"));
