// The page-only texts: the page generator (make_pages.mjs) puts them on the
// lessons' pages, and the web tests (tests/web/lesson.mjs) expect them
// there; both import them from here.
//
// The list's texts (programs/programs.list) are the desktop's. Where a page
// differs (no window close button, no terminal, no native windows), these
// take their place, and the difference is said once, on the page where it
// applies (note).
// (The keys a lesson reads, which a touch screen gets as buttons, come
// from its code, through the list's reader: programs.json.) devices: where
// a keyboard or a mouse is needed. warning: shown before the program starts, which
// it does only when the learner chooses to. moves: its picture moves by itself.
export const pageTexts = {
  skeleton: {
    devices: "Holding \"any other key\" needs a keyboard.",
    devices_fr: "Maintenir « une autre touche » demande un clavier.",
    try: "Hold any other key: nothing happens.",
    try_fr: "Maintenez une autre touche : rien ne se passe.",
    note: "On a desktop, its window's close button does nothing either: the program reads no events. A page has no such button.",
    note_fr: "Sur un bureau, le bouton de fermeture de sa fenêtre ne fait rien non plus : le programme ne lit aucun événement. Une page n'a pas ce bouton.",
  },
  hello_window: {
    devices: "It reads neither the keyboard nor the mouse: it works the same on a touch screen.",
    devices_fr: "Il ne lit ni le clavier ni la souris : il marche de même sur un écran tactile.",
  },
  key_limiter: {
    shows: "Polling the keyboard state with a counter per key: a held arrow key is reported in the output panel a limited number of times per press.",
    shows_fr: "Interroger l'état du clavier avec un compteur par touche : une flèche maintenue est signalée dans le panneau de sortie un nombre limité de fois par appui.",
    note: "On a desktop, the lines go to the terminal; here, to the page's output panel.",
    note_fr: "Sur un bureau, les lignes vont dans le terminal ; ici, dans le panneau de sortie de la page.",
  },
  button_limiter: {
    controls: "Mouse buttons over the picture, Escape quits.",
    controls_fr: "Boutons de la souris sur l'image, Échap quitte.",
    note: "On a desktop, the lines go to the terminal; here, to the page's output panel.",
    note_fr: "Sur un bureau, les lignes vont dans le terminal ; ici, dans le panneau de sortie de la page.",
  },
  mouse_log: {
    shows: "Text output without a console: the log \"Ma console\" gets a line for every new pointer position.",
    shows_fr: "Écrire du texte sans console : le journal « Ma console » reçoit une ligne à chaque nouvelle position du pointeur.",
    note: "On a desktop, \"Ma console\" is a native window of its own; here, the page's log panel.",
    note_fr: "Sur un bureau, « Ma console » est une fenêtre native à part ; ici, le panneau de journal de la page.",
  },
  shape_probe: {
    warning: "Warning: flashing. While the pointer is inside the triangle, it changes colour some 50 times a second, in large swings of brightness: far more than the 3 flashes a second that people with photosensitive epilepsy can safely watch. Start it only if flashing is safe for you; move the pointer out of the triangle to stop it (on a touch screen, lift your finger).",
    warning_fr: "Attention : clignotements. Tant que le pointeur est dans le triangle, celui-ci change de couleur quelque 50 fois par seconde, avec de grands écarts de luminosité : bien plus que les 3 éclairs par seconde que les personnes atteintes d'épilepsie photosensible peuvent regarder sans danger. Ne le lancez que si les clignotements sont sans danger pour vous ; sortez le pointeur du triangle pour les arrêter (sur un écran tactile, levez le doigt).",
    note: "The browser's C library has its own rand(): the first triangle is not the one Linux or Windows shows.",
    note_fr: "La bibliothèque C du navigateur a son propre rand() : le premier triangle n'est pas celui de Linux ou de Windows.",
  },
  box_overlap: {
    note: "The browser's C library has its own rand(): the rectangle is not the one Linux or Windows shows.",
    note_fr: "La bibliothèque C du navigateur a son propre rand() : le rectangle n'est pas celui de Linux ou de Windows.",
  },
  sprite_bounce: {
    moves: true, // its picture moves by itself: with reduced motion asked for, it waits for a click
    try: "Watch a bounce change the spin; start it without its sheet to see the error box, or with a sheet of your own.",
    try_fr: "Regardez un rebond changer la rotation ; lancez-le sans sa planche pour voir la boîte d'erreur, ou avec une planche à vous.",
  },
};
