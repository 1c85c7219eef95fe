// Writes the lessons' web pages (tools/build-web.sh runs it, after the
// programs are built): for each program of programs/programs.list a page in
// English (<name>.html) and one in French (<name>.fr.html), and the index of
// each language (index.html, index.fr.html). A page holds the running
// program (from common/web/page.html), what it shows, its controls and what
// to try in the page's own terms, and the lesson's own files, highlighted
// here, at build time, by highlight.js: the page carries no highlighter.
//
//   node make_pages.mjs <project folder> <out folder> <node_modules with highlight.js>
import { createRequire } from "node:module";
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";

const [root, out, modules] = process.argv.slice(2).map((p) => resolve(p));
const require = createRequire(join(modules, "/"));
const hljs = require("highlight.js/lib/core");
hljs.registerLanguage("cpp", require("highlight.js/lib/languages/cpp"));

// --- The list of programs -------------------------------------------------
const fieldNames = ["name", "kind", "addons", "data", "shows", "controls", "try", "caption", "gallery",
                    "shows_fr", "controls_fr", "try_fr"];
const programs = readFileSync(join(root, "programs", "programs.list"), "utf8").split("\n")
  .filter((line) => /^[a-z]/.test(line))
  .map((line) => Object.fromEntries(line.split("|").map((f, i) => [fieldNames[i], f.trim()])));

// --- What differs on a page -------------------------------------------------
// The list's texts are the desktop's. Where a page differs (no window close
// button, no terminal, no native windows), these take their place, and the
// difference is said once, on the page where it applies (note).
const web = {
  skeleton: {
    try: "Hold any other key: nothing happens.",
    try_fr: "Maintenez une autre touche : rien ne se passe.",
    note: "On a desktop, its window's close button does nothing either: the program reads no events. A page has no such button.",
    note_fr: "Sur un bureau, le bouton de fermeture de sa fenêtre ne fait rien non plus : le programme ne lit aucun événement. Une page n'a pas ce bouton.",
  },
  key_limiter: {
    shows: "Polling the keyboard state with a counter per key: a held arrow key is reported in the output panel a limited number of times per press.",
    shows_fr: "Interroger l'état du clavier avec un compteur par touche : une flèche maintenue est signalée dans le panneau de sortie un nombre limité de fois par appui.",
    note: "On a desktop, the lines go to the terminal; here, to the output panel beside the picture.",
    note_fr: "Sur un bureau, les lignes vont dans le terminal ; ici, dans le panneau de sortie à côté de l'image.",
  },
  button_limiter: {
    controls: "Mouse buttons over the picture, Escape quits.",
    controls_fr: "Boutons de la souris sur l'image, Échap quitte.",
    note: "On a desktop, the lines go to the terminal; here, to the output panel beside the picture.",
    note_fr: "Sur un bureau, les lignes vont dans le terminal ; ici, dans le panneau de sortie à côté de l'image.",
  },
  mouse_log: {
    shows: "Text output without a console: the log \"Ma console\" gets a line for every new pointer position.",
    shows_fr: "Écrire du texte sans console : le journal « Ma console » reçoit une ligne à chaque nouvelle position du pointeur.",
    note: "On a desktop, \"Ma console\" is a native window of its own; here, the log panel beside the picture.",
    note_fr: "Sur un bureau, « Ma console » est une fenêtre native à part ; ici, le panneau de journal à côté de l'image.",
  },
  shape_probe: {
    note: "The browser's C library has its own rand(): the first triangle is not the one Linux or Windows shows.",
    note_fr: "La bibliothèque C du navigateur a son propre rand() : le premier triangle n'est pas celui de Linux ou de Windows.",
  },
  box_overlap: {
    note: "The browser's C library has its own rand(): the rectangle is not the one Linux or Windows shows.",
    note_fr: "La bibliothèque C du navigateur a son propre rand() : le rectangle n'est pas celui de Linux ou de Windows.",
  },
  sprite_bounce: {
    try: "Watch a bounce change the spin; start it without its sheet to see the error box, or with a sheet of your own.",
    try_fr: "Regardez un rebond changer la rotation ; lancez-le sans sa planche pour voir la boîte d'erreur, ou avec une planche à vous.",
  },
};

// The page's own words, in each language.
const words = {
  en: {
    lang: "en", suffix: "", other: "fr", colon: ": ", otherName: "Français", title: "Allegro lessons in the browser",
    index: "All the lessons", previous: "Previous", next: "Next", controls: "Controls:", try: "Try:",
    loading: "Loading...", running: "Running.",
    ended: "The program has ended (exit status @STATUS@). Reload the page to start it again.",
    output: "Output (standard output and standard error)", source: "The lesson's code",
    sections: { "Start-up": "Start-up", Loop: "Loop", "Draw and show": "Draw and show", Teardown: "Teardown" },
    shared: "shared by every program",
    atHome: "On your own computer, in the project's folder:",
    without: "Start it without its sheet", mine: "Use my own sheet (a BMP file of at least 512 x 256):",
    mineNote: "The file stays on your computer: the page reads it and hands it to the program as all_sprites.bmp.",
    mineTooBig: "This file is too large to hand to the page (at most @MAX@ MB).",
    intro: "@COUNT@ small programs, each showing one technique. Pick one: its page runs it, with what it prints beside the picture, and its code below. A message box or a text log, which a desktop shows in windows of their own, is drawn by the page.",
    table: ["#", "Program", "Picture", "What it shows", "Controls", "Try"],
    // How many programs the list holds, in words up to twenty.
    numbers: ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Eleven", "Twelve",
              "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"],
  },
  fr: {
    lang: "fr", suffix: ".fr", other: "en", colon: " : ", otherName: "English", title: "Les leçons Allegro dans le navigateur",
    index: "Toutes les leçons", previous: "Précédente", next: "Suivante", controls: "Commandes :",
    try: "À essayer :", loading: "Chargement...", running: "En cours.",
    ended: "Le programme est terminé (code de sortie @STATUS@). Rechargez la page pour le relancer.",
    output: "Sortie (sortie standard et erreur standard)", source: "Le code de la leçon",
    sections: { "Start-up": "Démarrage", Loop: "Boucle", "Draw and show": "Dessin", Teardown: "Fin" },
    shared: "commun à tous les programmes",
    atHome: "Sur votre ordinateur, dans le dossier du projet :",
    without: "Le lancer sans sa planche", mine: "Utiliser ma propre planche (un fichier BMP d'au moins 512 x 256) :",
    mineNote: "Le fichier reste sur votre ordinateur : la page le lit et le donne au programme sous le nom all_sprites.bmp.",
    mineTooBig: "Ce fichier est trop gros pour la page (@MAX@ Mo au plus).",
    intro: "@COUNT@ petits programmes, chacun montre une technique. Choisissez-en un : sa page le lance, avec ce qu'il écrit à côté de l'image, et son code en dessous. Une boîte de message ou un journal, qu'un bureau montre dans des fenêtres à part, sont dessinés par la page.",
    table: ["#", "Programme", "Image", "Ce qu'il montre", "Commandes", "À essayer"],
    numbers: ["Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf", "Dix", "Onze", "Douze",
              "Treize", "Quatorze", "Quinze", "Seize", "Dix-sept", "Dix-huit", "Dix-neuf", "Vingt"],
  },
};

const escape = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
// A text of the list or of the table above, in a language ("" or "_fr").
function text(program, field, language) {
  const key = language === "fr" ? `${field}_fr` : field;
  const own = web[program.name] || {};
  return own[key] !== undefined ? own[key] : program[key] || "";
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
    const m = /^ {4}\/\/ (Start-up|Loop|Draw and show|Teardown) -+$/.exec(line);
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
              `<pre class="lesson-file" data-file="${escape(file.label)}"><code class="hljs language-cpp">${html}</code></pre>\n`;
  });
  return `<section id="lesson-source">\n<h2>${escape(w.source)}</h2>\n<ul class="lesson-files">\n${nav}</ul>\n${blocks}</section>`;
}

// --- The pages ----------------------------------------------------------------
const template = readFileSync(join(root, "common", "web", "page.html"), "utf8");
mkdirSync(join(out, "pictures"), { recursive: true });
const sheetMax = 8; // MB: what the page hands over through the browser's session storage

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
    const own = web[name] || {};
    const note = language === "fr" ? own.note_fr : own.note;
    let extra = "";
    if (program.data.split(/\s+/).includes("all_sprites.bmp")) {
      extra = `<p class="lesson-sheet"><a id="lesson-without" href="${page(name)}?without=all_sprites.bmp">${escape(w.without)}</a></p>\n` +
              `<p class="lesson-sheet"><label for="lesson-own-sheet">${escape(w.mine)}</label> ` +
              `<input type="file" id="lesson-own-sheet" accept=".bmp,image/bmp"><br><small>${escape(w.mineNote)}</small></p>`;
    }
    writeFileSync(join(out, page(name)), fill(template, {
      LANG: w.lang, NAME: name, NUMBER: String(i + 1), NAV: links.join(" · "),
      SHOWS: escape(text(program, "shows", language)), CONTROLS: escape(text(program, "controls", language)),
      TRY: escape(text(program, "try", language)), NOTE: note ? `<p class="lesson-note">${escape(note)}</p>` : "",
      EXTRA: extra, WORD_CONTROLS: escape(w.controls), WORD_TRY: escape(w.try), WORD_OUTPUT: escape(w.output),
      WORD_LOADING: escape(w.loading), WORD_RUNNING: JSON.stringify(w.running), WORD_ENDED: JSON.stringify(w.ended),
      WORD_TOO_BIG: JSON.stringify(w.mineTooBig.replace("@MAX@", String(sheetMax))), SHEET_MAX: String(sheetMax),
      AT_HOME: `${escape(w.atHome)} <code>tools/run.sh ${name}</code>`, TITLE: escape(w.title),
      // Last, so that nothing in the code is taken for a field.
      SOURCE: sourceSection(name, language),
    }));
  });

  // The index: the lessons' table.
  let rows = "";
  programs.forEach((program, i) => {
    const name = program.name;
    let picture = "";
    if (existsSync(join(root, "docs", `${name}.png`))) {
      copyFileSync(join(root, "docs", `${name}.png`), join(out, "pictures", `${name}.png`));
      picture = `<a href="${page(name)}"><img src="pictures/${name}.png" alt="${name}" width="200"></a>`;
    }
    rows += `<tr><td>${i + 1}</td><td><a href="${page(name)}">${name}</a></td><td>${picture}</td>` +
            `<td>${escape(text(program, "shows", language))}</td><td>${escape(text(program, "controls", language))}</td>` +
            `<td>${escape(text(program, "try", language))}</td></tr>\n`;
  });
  writeFileSync(join(out, page("index")), `<!doctype html>
<html lang="${w.lang}">
<head>
<meta charset="utf-8">
<title>${escape(w.title)}</title>
<style>
  body { font-family: sans-serif; background: #222; color: #eee; margin: 1em; }
  a { color: #9cf; }
  td, th { border-top: 1px solid #555; padding: 0.4em; vertical-align: top; text-align: left; }
  table { border-collapse: collapse; }
</style>
</head>
<body>
<p><a hreflang="${other.lang}" lang="${other.lang}" href="index${other.suffix}.html">${w.otherName}</a></p>
<h1>${escape(w.title)}</h1>
<p>${escape(fill(w.intro, { COUNT: w.numbers[programs.length - 1] || String(programs.length) }))}</p>
<table>
<tr>${w.table.map((h) => `<th>${escape(h)}</th>`).join("")}</tr>
${rows}</table>
</body>
</html>
`);
}

// The highlighter's colours, the one file of it the pages need.
copyFileSync(join(modules, "highlight.js", "styles", "github-dark.css"), join(out, "highlight.css"));
