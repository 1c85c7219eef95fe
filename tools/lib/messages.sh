# Every line the commands write for a person, in English and in French: the
# language is French when the locale the person chose says so (LC_ALL, else
# LC_MESSAGES, else LANG, starting with "fr"), or when LANGUAGE, the list of
# languages a desktop may set, names French before English (except under
# the C locale, as gettext does); English otherwise. Sourced by the
# commands and by the helpers of tools/lib/ that speak (sourcing it twice
# does no harm: the second time reads nothing). The C++ tools (tools/lib/messages.h) and the build
# (cmake/Messages.cmake) choose their language by the same rule: a change
# to lessons_french goes there too (tests/check_tool_languages.sh checks
# that the three agree).
#
#   say KEY [ARG ...]       the message KEY on standard error, its %s filled
#                           from the arguments, as printf does
#   message KEY [ARG ...]   the same on standard output
#   lessons_french          true when the messages are French
#
# Each message is two lines of the tables below, side by side: its English
# text in en[KEY], its French one in fr[KEY]. A message is added to both.
# French puts a narrow no-break space (U+202F) before ":" ";" "!" "?" and
# inside « », as the README does.

# (Read once: a command sources several helpers that each source this, and
# its tables take a few milliseconds to read each time.)
[ -z "${lessons_messages_read:-}" ] || return 0
lessons_messages_read=1

lessons_french() {
    # The locale that names the messages' language, as gettext reads it.
    local locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}} language
    case $locale in
    # No locale, or the plain C one, asks for the untranslated texts,
    # whatever LANGUAGE says (as gettext does): a script that sets LC_ALL=C
    # to read a command's output gets English.
    "" | C | C.* | POSIX) return 1 ;;
    esac
    # LANGUAGE lists languages by preference ("fr:en") and, as for gettext,
    # comes before the locale: the first of the two we have wins.
    local IFS=:
    for language in ${LANGUAGE:-}; do
        case $language in
        fr*) return 0 ;;
        en*) return 1 ;;
        esac
    done
    case $locale in fr*) return 0 ;; esac
    return 1
}

declare -gA en fr

message() {
    local key=$1 text
    shift
    if lessons_french; then text=${fr[$key]:-}; else text=${en[$key]:-}; fi
    if [ -z "$text" ]; then
        echo "messages.sh: no message '$key'" >&2
        return 2
    fi
    # (--: a text may begin with "-", as "--only needs a part" does.)
    # shellcheck disable=SC2059 # the table's text is the format, on purpose
    printf -- "$text\n" "$@"
}
say() {
    message "$@" >&2
}
# joined <and|or> <word ...>: the words as a sentence lists them, "a, b and
# c" ("a, b et c" in French).
joined() {
    local joint
    joint=$(message "list_$1")
    shift
    local out=$1
    [ $# -gt 0 ] && shift
    while [ $# -gt 1 ]; do
        out+=", $1"
        shift
    done
    [ $# -eq 0 ] || out+=" $joint $1"
    printf '%s\n' "$out"
}

# --- Usage, for every command ---------------------------------------------
# A refusal: the command's name, then what is wrong.
en[command_says]="%s: %s"
fr[command_says]="%s : %s"
en[unknown_option]="unknown option '%s'"
fr[unknown_option]="option inconnue « %s »"
en[unexpected_argument]="unexpected argument '%s'"
fr[unexpected_argument]="argument en trop « %s »"
# The last joint of a list (joined).
en[list_and]="and"
fr[list_and]="et"
en[list_or]="or"
fr[list_or]="ou"

# --- tools/run.sh -----------------------------------------------------------
en[usage_run]="usage: tools/run.sh [program]   (sprite_bounce when none is named)
       tools/run.sh --without-sheet [program]   (started without its data files, to see its error box)
       tools/run.sh --gdb [program]   (started under the debugger gdb, which shows where it crashed)"
fr[usage_run]="utilisation : tools/run.sh [programme]   (sprite_bounce si aucun n'est nommé)
              tools/run.sh --without-sheet [programme]   (lancé sans ses fichiers de données, pour voir sa boîte d'erreur)
              tools/run.sh --gdb [programme]   (lancé sous le débogueur gdb, qui montre où il a planté)"
en[one_program]="one program at a time: '%s'"
fr[one_program]="un seul programme à la fois : « %s »"
en[no_program]="No program named '%s'. The programs are:"
fr[no_program]="Aucun programme ne s'appelle « %s ». Les programmes sont :"
en[no_program_line]="programs/%s/ has no line in programs/programs.list: add one (twelve fields, as \"Changing a program\" in README.md says) and its start-up to programs/startup.list."
fr[no_program_line]="programs/%s/ n'a pas de ligne dans programs/programs.list : ajoutez-en une (douze champs, comme le dit « Modifier un programme » dans README.fr.md) et son démarrage à programs/startup.list."
en[program_reads_no_data]="%s reads no data file: --without-sheet is for a program that does, such as sprite_bounce"
fr[program_reads_no_data]="%s ne lit aucun fichier de données : --without-sheet sert à un programme qui en lit, comme sprite_bounce"
en[running_without_data]="%s starts without %s, from an empty folder: it should show its error box."
fr[running_without_data]="%s démarre sans %s, depuis un dossier vide : il devrait montrer sa boîte d'erreur."
en[for_build]="the build"
fr[for_build]="la construction"
en[display_unset]="DISPLAY is not set"
fr[display_unset]="DISPLAY est vide"
en[no_x_server]="no X server runs on display %s"
fr[no_x_server]="aucun serveur X ne tourne sur l'affichage %s"
en[no_desktop]="No desktop could be reached (%s): start the program from a terminal of your desktop; see \"When something fails\" in README.md."
fr[no_desktop]="Aucun bureau n'est joignable (%s) : lancez le programme depuis un terminal de votre bureau ; voir « Quand quelque chose échoue » dans README.fr.md."
# A program ended by a signal: the signal, and what it most often means.
en[program_signal]="%s ended on signal SIG%s: %s. See \"When a program crashes\" in README.md."
fr[program_signal]="%s s'est arrêté sur le signal SIG%s : %s. Voir « Quand un programme plante » dans README.fr.md."
en[signal_SEGV]="a segmentation fault, a read or a write outside the program's memory (a null or dangling pointer, an index out of bounds)"
fr[signal_SEGV]="une erreur de segmentation, une lecture ou une écriture hors de la mémoire du programme (un pointeur nul ou périmé, un indice hors limites)"
en[signal_ABRT]="aborted (a failed assertion, or abort())"
fr[signal_ABRT]="abandon (une assertion fausse, ou abort())"
en[signal_FPE]="an arithmetic error (an integer division by zero)"
fr[signal_FPE]="une erreur arithmétique (une division entière par zéro)"
en[signal_BUS]="a bus error (a memory access the machine cannot make)"
fr[signal_BUS]="une erreur de bus (un accès à la mémoire que la machine ne peut pas faire)"
en[signal_ILL]="an illegal instruction"
fr[signal_ILL]="une instruction illégale"
en[signal_TRAP]="a trap (a breakpoint, or __builtin_trap())"
fr[signal_TRAP]="un piège (un point d'arrêt, ou __builtin_trap())"
en[signal_KILL]="killed (by another program, or by the system when memory ran out)"
fr[signal_KILL]="tué (par un autre programme, ou par le système faute de mémoire)"
en[signal_TERM]="asked to end by another program"
fr[signal_TERM]="un autre programme lui a demandé de finir"
en[signal_other]="a signal the program does not handle"
fr[signal_other]="un signal que le programme ne traite pas"
en[for_debugger]="the debugger (gdb)"
fr[for_debugger]="le débogueur (gdb)"

# --- tools/program.sh ---------------------------------------------------------
en[usage_program]="usage: tools/program.sh new <name> [addon ...]   (a program of your own, from programs/template/)
       tools/program.sh rename <name> <new name>
       tools/program.sh remove <name>   (its folder and pictures kept in build/removed/)"
fr[usage_program]="utilisation : tools/program.sh new <nom> [module ...]   (un programme à vous, fait du modèle programs/template/)
              tools/program.sh rename <nom> <nouveau nom>
              tools/program.sh remove <nom>   (son dossier et ses images gardés dans build/removed/)"
en[unknown_subcommand]="unknown command '%s': new, rename or remove"
fr[unknown_subcommand]="commande inconnue « %s » : new, rename ou remove"
en[program_needs_names]="%s needs %s"
fr[program_needs_names]="%s : il manque %s"
en[program_one_name]="a program's name"
fr[program_one_name]="le nom d'un programme"
en[program_two_names]="the program's name and its new one"
fr[program_two_names]="le nom du programme et son nouveau nom"
en[program_exists]="There is a program named %s already (line %s of programs/programs.list): choose another name."
fr[program_exists]="Il y a déjà un programme nommé %s (ligne %s de programs/programs.list) : choisissez un autre nom."
en[program_folder_exists]="programs/%s/ exists already, with no line in programs/programs.list: choose another name, or move that folder away first."
fr[program_folder_exists]="programs/%s/ existe déjà, sans ligne dans programs/programs.list : choisissez un autre nom, ou déplacez d'abord ce dossier."
en[program_is_lesson]="%s is one of the lessons, with tests of its own (tests/%s_test.cpp): tools/program.sh renames and removes only programs of your own."
fr[program_is_lesson]="%s est une des leçons, avec ses propres tests (tests/%s_test.cpp) : tools/program.sh ne renomme et ne retire que vos propres programmes."
en[program_not_writable]="%s cannot be written, so nothing was changed: make it writable, or copy the project to a folder of your own."
fr[program_not_writable]="%s ne peut pas être modifié, donc rien n'a été changé : rendez-le modifiable, ou copiez le projet dans un dossier à vous."
en[program_made]="Made %s: programs/%s/ from the template, its line in programs/programs.list and its start-up in programs/startup.list; the READMEs list it.
Next: write its texts on its line, in place of each \"(to write)\" and \"(à écrire)\", then tools/run.sh %s builds and starts it."
fr[program_made]="%s est fait : programs/%s/ d'après le modèle, sa ligne dans programs/programs.list et son démarrage dans programs/startup.list ; les README le listent.
Ensuite : écrivez ses textes sur sa ligne, à la place de chaque « (to write) » et « (à écrire) », puis tools/run.sh %s le construit et le lance."
en[program_renamed]="Renamed %s to %s: its folder, its lines in programs/programs.list and programs/startup.list, its pictures in docs/ and the READMEs."
fr[program_renamed]="%s est renommé %s : son dossier, ses lignes dans programs/programs.list et programs/startup.list, ses images dans docs/ et les README."
en[program_removed]="Removed %s from programs/programs.list, programs/startup.list and the READMEs; its folder and its pictures are kept in %s (delete it when you no longer need them)."
fr[program_removed]="%s est retiré de programs/programs.list, programs/startup.list et des README ; son dossier et ses images sont gardés dans %s (effacez-le quand vous n'en avez plus besoin)."

# --- tools/lib/packages.sh --------------------------------------------------
en[packages_missing_elsewhere]="These packages are missing: %s
This command installs them on Debian or Ubuntu only; see \"Other systems\" in README.md for the others."
fr[packages_missing_elsewhere]="Ces paquets manquent : %s
Cette commande ne les installe que sous Debian ou Ubuntu ; pour les autres systèmes, voir « Autres systèmes » dans README.fr.md."
en[packages_ask_root]="These packages are missing; install them as root (su asks for root's password), then start the command again:
  su -c '%s'"
fr[packages_ask_root]="Ces paquets manquent ; installez-les en root (su demande le mot de passe de root), puis relancez la commande :
  su -c '%s'"
en[installing]="Installing for %s: %s (details in %s)"
fr[installing]="Installation pour %s : %s (détails dans %s)"
en[install_failed]="Installing %s failed; apt-get's output is in %s (its end above)."
fr[install_failed]="L'installation de %s a échoué ; la sortie d'apt-get est dans %s (sa fin ci-dessus)."
en[install_waiting]="Waiting for the installation of %s to end (details in %s)."
fr[install_waiting]="En attente de la fin de l'installation de %s (détails dans %s)."
en[install_goes_on]="The installation of %s goes on in the background to its end (details in %s)."
fr[install_goes_on]="L'installation de %s se poursuit en arrière-plan jusqu'à sa fin (détails dans %s)."
# What the packages are for, in "Installing for ...".
en[for_command]="this command"
fr[for_command]="cette commande"
en[for_tests]="the build and the tests (Xvfb, XTEST, GoogleTest)"
fr[for_tests]="la construction et les tests (Xvfb, XTEST, GoogleTest)"
en[for_wayland_tests]="the Wayland tests and the gallery (mutter, openbox)"
fr[for_wayland_tests]="les tests sous Wayland et la galerie (mutter, openbox)"
en[for_windows_tests]="the Windows tests (Wine)"
fr[for_windows_tests]="les tests sous Windows (Wine)"
# An engine of tests/web/engines.list, by its name.
en[for_web_tests_in]="the web tests in %s"
fr[for_web_tests_in]="les tests des pages web dans %s"
en[for_web_tests_in_xvfb]="the web tests in %s (and a virtual X server)"
fr[for_web_tests_in_xvfb]="les tests des pages web dans %s (et un serveur X virtuel)"
en[for_web_tests_driver]="the web tests' driver and the JavaScript linter (from npm)"
fr[for_web_tests_driver]="le pilote des tests des pages web et le vérificateur du JavaScript (de npm)"

# --- tools/lib/configure.sh -------------------------------------------------
en[configured_elsewhere]="%s was configured for %s; configuring it afresh for %s."
fr[configured_elsewhere]="%s avait été configuré pour %s ; il est configuré à nouveau pour %s."
en[configured_for_make]="%s was made for make; it is made afresh for Ninja, which is installed and builds faster (everything is built once again)."
fr[configured_for_make]="%s avait été fait pour make ; il est refait pour Ninja, qui est installé et construit plus vite (tout est reconstruit une fois)."
# A failed build's last line: its first error, the file from the project's top.
en[build_failed_at]="The build failed; its first error is at %s: %s. See \"If the build fails\" in README.md."
fr[build_failed_at]="La construction a échoué ; sa première erreur est en %s : %s. Voir « Si la construction échoue » dans README.fr.md."
en[build_failed]="The build failed; its first error: %s. See \"If the build fails\" in README.md."
fr[build_failed]="La construction a échoué ; sa première erreur : %s. Voir « Si la construction échoue » dans README.fr.md."
en[build_failed_unnamed]="The build failed (its messages above). See \"If the build fails\" in README.md."
fr[build_failed_unnamed]="La construction a échoué (ses messages ci-dessus). Voir « Si la construction échoue » dans README.fr.md."

# --- tools/lib/xvfb.sh, tools/lib/wayland.sh, tools/lib/programs.sh ----------
en[xvfb_failed]="The virtual X server (Xvfb) did not start."
fr[xvfb_failed]="Le serveur X virtuel (Xvfb) n'a pas démarré."
en[x11_folder_mode]="mutter needs /tmp/.X11-unix with mode 1777; as root: chmod 1777 /tmp/.X11-unix"
fr[x11_folder_mode]="mutter a besoin de /tmp/.X11-unix en mode 1777 ; en root : chmod 1777 /tmp/.X11-unix"
en[mutter_failed]="The Wayland compositor (mutter) did not start; it wrote:"
fr[mutter_failed]="Le compositeur Wayland (mutter) n'a pas démarré ; il a écrit :"
en[no_field]="program_field: no field '%s'"
fr[no_field]="program_field : aucun champ « %s »"

# --- tools/gallery.sh -------------------------------------------------------
en[usage_gallery]="usage: tools/gallery.sh [program ...]
       tools/gallery.sh --binary <gallery> --out <folder> [program ...]"
fr[usage_gallery]="utilisation : tools/gallery.sh [programme ...]
              tools/gallery.sh --binary <galerie> --out <dossier> [programme ...]"
en[needs_value]="%s needs a value"
fr[needs_value]="il manque une valeur après %s"
en[not_in_list]="No program named '%s' in programs/programs.list."
fr[not_in_list]="Aucun programme ne s'appelle « %s » dans programs/programs.list."
en[for_gallery]="the gallery (the build and the test harness)"
fr[for_gallery]="la galerie (la construction et le banc de test)"
en[for_gallery_frames]="the gallery (a window manager for the frames)"
fr[for_gallery_frames]="la galerie (un gestionnaire de fenêtres pour les cadres)"
en[pictures_failed]="Some pictures could not be taken (above); README.md and README.fr.md left as they were."
fr[pictures_failed]="Certaines images n'ont pas pu être prises (ci-dessus) ; README.md et README.fr.md restent tels quels."
en[pictures_done]="Pictures in %s; README.md and README.fr.md updated."
fr[pictures_done]="Images dans %s ; README.md et README.fr.md mis à jour."

# --- tools/build-web.sh -----------------------------------------------------
en[usage_web]="usage: tools/build-web.sh <allegro source archive> <SDL2 source archive>
  for example allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz (or set ALLEGRO_SOURCE and SDL_SOURCE)"
fr[usage_web]="utilisation : tools/build-web.sh <archive des sources d'Allegro> <archive des sources de SDL2>
  par exemple allegro-5.2.11.3.tar.gz SDL2-2.30.12.tar.gz (ou bien réglez ALLEGRO_SOURCE et SDL_SOURCE)"
en[two_archives_at_most]="two archives at most: '%s'"
fr[two_archives_at_most]="deux archives au plus : « %s »"
en[name_two_archives]="name an Allegro and an SDL2 source archive"
fr[name_two_archives]="nommez une archive des sources d'Allegro et une de SDL2"
en[no_allegro_archive]="no such archive: %s
Download allegro-5.2.11.3.tar.gz from Allegro's release page, https://github.com/liballeg/allegro5/releases (under \"Assets\"), and put it in the project's top folder, %s; see \"Try it in your browser\" in README.md."
fr[no_allegro_archive]="aucune archive ne s'appelle ainsi : %s
Téléchargez allegro-5.2.11.3.tar.gz depuis la page des versions d'Allegro, https://github.com/liballeg/allegro5/releases (sous « Assets »), et mettez-la dans le dossier principal du projet, %s ; voir « L'essayer dans le navigateur » dans README.fr.md."
en[no_sdl_archive]="no such archive: %s
Download SDL2-2.30.12.tar.gz from SDL's release page, https://github.com/libsdl-org/SDL/releases (release 2.30.12, under \"Assets\"), and put it in the project's top folder, %s; see \"Try it in your browser\" in README.md."
fr[no_sdl_archive]="aucune archive ne s'appelle ainsi : %s
Téléchargez SDL2-2.30.12.tar.gz depuis la page des versions de SDL, https://github.com/libsdl-org/SDL/releases (version 2.30.12, sous « Assets »), et mettez-la dans le dossier principal du projet, %s ; voir « L'essayer dans le navigateur » dans README.fr.md."
en[for_web]="the web build (Emscripten)"
fr[for_web]="la construction pour le navigateur (Emscripten)"
en[for_web_pages]="the web pages (highlight.js and the Closure compiler, from npm)"
fr[for_web_pages]="les pages web (highlight.js et le compilateur Closure, de npm)"
en[npm_failed]="npm could not install the page tools: %s"
fr[npm_failed]="npm n'a pas pu installer les outils des pages : %s"
en[building_sdl]="Building %s for the browser (once; several minutes)"
fr[building_sdl]="Construction de %s pour le navigateur (une fois ; plusieurs minutes)"
en[sdl_checks_kept_here]="  SDL2's configure checks: from common/web/sdl-checks.cmake (the same archive, compiler and settings)"
fr[sdl_checks_kept_here]="  Les vérifications de configuration de SDL2 : reprises de common/web/sdl-checks.cmake (même archive, même compilateur, mêmes réglages)"
en[sdl_checks_written]="  SDL2's configure checks are in %s (copy it to common/web/sdl-checks.cmake to skip them next time)"
fr[sdl_checks_written]="  Les vérifications de configuration de SDL2 sont dans %s (copiez-le dans common/web/sdl-checks.cmake pour les sauter la prochaine fois)"
en[allegro_checks_written]="  Allegro's configure checks are in %s (copy it to common/web/allegro-checks.cmake to skip them next time)"
fr[allegro_checks_written]="  Les vérifications de configuration d'Allegro sont dans %s (copiez-le dans common/web/allegro-checks.cmake pour les sauter la prochaine fois)"
en[sdl_configure_failed]="SDL2's configure step failed: %s"
fr[sdl_configure_failed]="La configuration de SDL2 a échoué : %s"
en[sdl_build_failed]="SDL2's build failed: %s"
fr[sdl_build_failed]="La construction de SDL2 a échoué : %s"
en[web_build_failed]="The web build failed: %s"
fr[web_build_failed]="La construction pour le navigateur a échoué : %s"
en[weights]="Each page's weight (its .js, .wasm and .data):"
fr[weights]="Le poids de chaque page (son .js, son .wasm et son .data) :"
en[weight_page]="page"
fr[weight_page]="page"
en[weight_bytes]="bytes"
fr[weight_bytes]="octets"
en[weight_packed]="gzip -9 bytes"
fr[weight_packed]="octets gzip -9"
en[web_done]="Web pages in %s (index.html, index.fr.html); serve the folder, for example: python3 -m http.server -d \"%s\""
fr[web_done]="Les pages web sont dans %s (index.html, index.fr.html) ; servez le dossier, par exemple : python3 -m http.server -d \"%s\""

# --- tools/build-windows.sh -------------------------------------------------
en[usage_windows]="usage: tools/build-windows.sh <allegro source archive, for example allegro-5.2.11.3.tar.gz>
  (or set ALLEGRO_SOURCE)"
fr[usage_windows]="utilisation : tools/build-windows.sh <archive des sources d'Allegro, par exemple allegro-5.2.11.3.tar.gz>
  (ou bien réglez ALLEGRO_SOURCE)"
en[one_archive]="one archive: '%s'"
fr[one_archive]="une seule archive : « %s »"
en[name_allegro_archive]="name an Allegro source archive"
fr[name_allegro_archive]="nommez une archive des sources d'Allegro"
en[no_windows_archive]="no such archive: %s
Download allegro-5.2.11.3.tar.gz from Allegro's release page, https://github.com/liballeg/allegro5/releases (under \"Assets\"), and put it in the project's top folder, %s."
fr[no_windows_archive]="aucune archive ne s'appelle ainsi : %s
Téléchargez allegro-5.2.11.3.tar.gz depuis la page des versions d'Allegro, https://github.com/liballeg/allegro5/releases (sous « Assets »), et mettez-la dans le dossier principal du projet, %s."
en[for_windows]="the Windows build (MinGW-w64)"
fr[for_windows]="la construction pour Windows (MinGW-w64)"
en[windows_done]="Windows programs in %s; the zip is %s"
fr[windows_done]="Les programmes pour Windows sont dans %s ; le zip est %s"

# --- bench/bench.sh ---------------------------------------------------------
en[usage_bench]="usage: bench/bench.sh [--quick] [--soak] [--only libraries|first_frame|sprite_bounce|pointer|pass_rates|keys]"
fr[usage_bench]="utilisation : bench/bench.sh [--quick] [--soak] [--only libraries|first_frame|sprite_bounce|pointer|pass_rates|keys]"
en[only_needs_part]="--only needs a part"
fr[only_needs_part]="il manque une partie après --only"
en[no_part]="no part named '%s'"
fr[no_part]="aucune partie ne s'appelle « %s »"
en[for_bench]="the benchmark"
fr[for_bench]="le banc d'essai"
# --- bench/loop.sh ----------------------------------------------------------
en[usage_bench_loop]="usage: bench/loop.sh [--runs N]
  (default: 9 runs; tools/run.sh hello_window beside the bare g++ line, in turns)"
fr[usage_bench_loop]="utilisation : bench/loop.sh [--runs N]
  (par défaut : 9 essais ; tools/run.sh hello_window à côté de la simple ligne g++, à tour de rôle)"
en[bench_loop_not_started]="the program did not start: %s"
fr[bench_loop_not_started]="le programme n'a pas démarré : %s"
en[bench_loop_title]="Seconds from the command's start to the program's start (hello_window; the median of %s runs each, in turns):"
fr[bench_loop_title]="Secondes du début de la commande au démarrage du programme (hello_window ; la médiane de %s essais chacun, à tour de rôle) :"
en[bench_loop_rerun]="rerun, nothing changed"
fr[bench_loop_rerun]="relance, rien de changé"
en[bench_loop_edit]="rerun after a one-line edit"
fr[bench_loop_edit]="relance après une ligne changée"
en[bench_loop_first]="first build, fresh clone"
fr[bench_loop_first]="première construction, clone neuf"
en[bench_loop_ratio]="ratio"
fr[bench_loop_ratio]="rapport"
en[bench_loop_target]="target"
fr[bench_loop_target]="objectif"
en[bench_loop_met]="met"
fr[bench_loop_met]="atteint"
en[bench_loop_not_met]="not met"
fr[bench_loop_not_met]="non atteint"
# --- bench/web/bench.sh -----------------------------------------------------
en[usage_bench_web]="usage: bench/web/bench.sh [--runs N] [allegro source archive] [SDL2 source archive]
  (defaults: 10 runs, \$ALLEGRO_SOURCE and \$SDL_SOURCE; LESSONS_WEB_ENGINES chooses the browsers)"
fr[usage_bench_web]="utilisation : bench/web/bench.sh [--runs N] [archive des sources d'Allegro] [archive des sources de SDL2]
  (par défaut : 10 essais, \$ALLEGRO_SOURCE et \$SDL_SOURCE ; LESSONS_WEB_ENGINES choisit les navigateurs)"
en[runs_needs_number]="--runs needs a number of runs"
fr[runs_needs_number]="il manque un nombre d'essais après --runs"
en[runs_not_number]="--runs needs a number of runs, not '%s'"
fr[runs_not_number]="--runs attend un nombre d'essais, pas « %s »"
en[for_bench_web]="the web benchmark (the browsers)"
fr[for_bench_web]="le banc d'essai des pages web (les navigateurs)"
en[bench_web_npm_failed]="npm could not install the browsers' drivers: %s"
fr[bench_web_npm_failed]="npm n'a pas pu installer les pilotes des navigateurs : %s"
en[bench_web_title]="First red frame, in ms from the page's navigation start (%s runs per page, each in a new browser process, the two pages in turns):"
fr[bench_web_title]="Première image rouge, en ms depuis le début de la navigation de la page ( %s essais par page, chacun dans un nouveau processus du navigateur, les deux pages à tour de rôle) :"
en[bench_web_engine]="== %s"
fr[bench_web_engine]="== %s"
en[bench_web_median]="median"
fr[bench_web_median]="médiane"
en[bench_web_fastest]="fastest"
fr[bench_web_fastest]="minimum"
en[bench_web_slowest]="slowest"
fr[bench_web_slowest]="maximum"
en[bench_web_runs]="runs"
fr[bench_web_runs]="essais"
en[bench_web_script]="script asked"
fr[bench_web_script]="script demandé"
en[bench_web_ratio]="  hello_window / bare SDL2 page: %s (target <= 1.20: %s)"
fr[bench_web_ratio]="  hello_window / page SDL2 nue : %s (objectif <= 1.20 : %s)"
en[bench_web_met]="met"
fr[bench_web_met]="atteint"
en[bench_web_not_met]="not met"
fr[bench_web_not_met]="non atteint"
en[bench_web_weights]="Weights, in bytes once compressed (gzip -9):"
fr[bench_web_weights]="Poids, en octets une fois compressés (gzip -9) :"
en[bench_web_total]="together"
fr[bench_web_total]="ensemble"
en[bench_web_weight_ratio]="  hello_window / bare SDL2 page: %s"
fr[bench_web_weight_ratio]="  hello_window / page SDL2 nue : %s"
en[bench_web_weight_target]="  hello_window: %s bytes (target <= 200000: %s)"
fr[bench_web_weight_target]="  hello_window : %s octets (objectif <= 200000 : %s)"

# --- data/place_data.cmake (during the build) -------------------------------
en[keeping_own]="Keeping your own %s (delete it to get the drawn %s back)"
fr[keeping_own]="Votre propre %s est gardé (effacez-le pour retrouver la version dessinée de %s)"
en[not_a_file]="%s is no ordinary file (a folder, a pipe?) and no program can read it: delete it to get the drawn %s back"
fr[not_a_file]="%s n'est pas un fichier ordinaire (un dossier, un tube ?) et aucun programme ne peut le lire : effacez-le pour retrouver la version dessinée de %s"
# --- edges: odd folders, read-only or busy build folders, odd arguments ----
en[edges_unbuildable_path]="This folder's path holds %s, which CMake or make cannot build in: rename the folder, or move the project to another one (%s)."
fr[edges_unbuildable_path]="Le chemin de ce dossier contient %s, avec lequel CMake ou make ne savent pas construire : renommez le dossier, ou déplacez le projet dans un autre (%s)."
en[edges_character]="the character '%s'"
fr[edges_character]="le caractère « %s »"
en[edges_characters]="the characters '%s'"
fr[edges_characters]="les caractères « %s »"
en[edges_double_quote]='a double quote (")'
fr[edges_double_quote]='un guillemet double (")'
en[edges_tab]="a tab"
fr[edges_tab]="une tabulation"
en[edges_line_break]="a line break"
fr[edges_line_break]="un saut de ligne"
en[edges_read_only_build]="The build folder %s is read-only, so nothing can be built there: make it writable, or copy the project to a folder of your own."
fr[edges_read_only_build]="Le dossier de construction %s est en lecture seule, rien ne peut y être construit : rendez-le modifiable, ou copiez le projet dans un dossier à vous."
en[edges_waiting]="Another command is building in %s; waiting for it to finish."
fr[edges_waiting]="Une autre commande construit dans %s ; attente de la fin de celle-ci."
en[edges_empty_name]="a program's name cannot be empty"
fr[edges_empty_name]="le nom d'un programme ne peut pas être vide"
en[edges_no_gallery]="No gallery program at %s: give the gallery built by the test build (build/test/bin/gallery)."
fr[edges_no_gallery]="Pas de programme gallery à l'emplacement %s : donnez celui de la construction des tests (build/test/bin/gallery)."
en[edges_folder_not_archive]="%s is a folder, not a source archive (a .tar.gz file)."
fr[edges_folder_not_archive]="%s est un dossier, pas une archive de sources (un fichier .tar.gz)."
en[edges_not_archive]="%s is not a source archive (a .tar.gz file that tar can read)."
fr[edges_not_archive]="%s n'est pas une archive de sources (un fichier .tar.gz que tar sait lire)."

# --- The web tests (tests/web/run.sh) ----------------------------------------
en[web_tests_no_build]="No web build in %s: run tools/build-web.sh first."
fr[web_tests_no_build]="Pas de construction web dans %s : lancez d'abord tools/build-web.sh."
en[web_tests_engine]="== Web tests in %s"
fr[web_tests_engine]="== Tests web dans %s"
en[web_tests_engine_time]="   %s: %s s"
fr[web_tests_engine_time]="   %s : %s s"
en[web_tests_unknown_engine]="unknown browser engine '%s' (%s)"
fr[web_tests_unknown_engine]="moteur de navigateur inconnu « %s » (%s)"
en[web_tests_unknown_case]="FAIL: no web case named %s; the cases: %s"
fr[web_tests_unknown_case]="ÉCHEC : aucun cas web nommé %s ; les cas : %s"
en[web_tests_driver_unpinned]="%s, the driver of %s (tests/web/engines.list), has no version in tests/web/package.json"
fr[web_tests_driver_unpinned]="%s, le pilote de %s (tests/web/engines.list), n'a pas de version dans tests/web/package.json"

# --- tools/lib/programs.sh (the list's one reader is CMake's) ---------------
en[for_list]="reading programs/programs.list (CMake)"
fr[for_list]="la lecture de programs/programs.list (CMake)"
# --- test.sh (and its lanes' helpers) -------------------------------------
en[test_usage]="usage: tools/test.sh [--fast]   (--fast: the lanes marked fast only: the normal build and the Wayland tests)"
fr[test_usage]="utilisation : tools/test.sh [--fast]   (--fast : seulement les voies marquées rapides : la construction normale et les tests sous Wayland)"
en[test_lane_start]="== %s: %s"
fr[test_lane_start]="== %s : %s"
en[test_lane_test]="the normal build (warnings as errors) and its tests, each test program under an X server of its own"
fr[test_lane_test]="la construction normale (avertissements en erreurs) et ses tests, chaque programme de test sous son propre serveur X"
en[test_lane_sanitize]="the build with AddressSanitizer and UndefinedBehaviorSanitizer, and its tests"
fr[test_lane_sanitize]="la construction avec AddressSanitizer et UndefinedBehaviorSanitizer, et ses tests"
en[test_lane_wayland]="the normal build's Wayland tests, under GNOME's compositor (mutter, with Xwayland)"
fr[test_lane_wayland]="les tests Wayland de la construction normale, sous le compositeur de GNOME (mutter, avec Xwayland)"
en[test_lane_allegro]="the normal build's tests against an Allegro built from %s"
fr[test_lane_allegro]="les tests de la construction normale avec un Allegro construit depuis %s"
en[test_lane_windows]="the Windows build (MinGW-w64, Allegro built statically from %s), its checks, and its tests under Wine"
fr[test_lane_windows]="la construction pour Windows (MinGW-w64, Allegro construit en statique depuis %s), ses vérifications et ses tests sous Wine"
en[test_lane_web]="the web build (Emscripten, Allegro from %s on SDL2 from %s), and its pages tested in %s"
fr[test_lane_web]="la construction pour le navigateur (Emscripten, Allegro depuis %s sur SDL2 depuis %s) et ses pages testées dans %s"
en[test_lane_web_assertions]="the same web programs linked with Emscripten's runtime checks (-sASSERTIONS=1), their pages tested in %s"
fr[test_lane_web_assertions]="les mêmes programmes pour le navigateur liés avec les vérifications d'Emscripten à l'exécution (-sASSERTIONS=1), leurs pages testées dans %s"
en[test_not_an_archive]="ALLEGRO_SOURCES names '%s', which is not a file. Its archives are separated by blanks: name each by a path without any (for example from the top folder)."
fr[test_not_an_archive]="ALLEGRO_SOURCES nomme « %s », qui n'est pas un fichier. Ses archives sont séparées par des blancs : nommez chacune par un chemin qui n'en contient pas (par exemple depuis le dossier principal)."
en[test_lane_skipped]="== %s: skipped (set %s to source archives to run it)"
fr[test_lane_skipped]="== %s : sautée (donnez à %s des archives de sources pour la lancer)"
en[test_lane_time]="== %s: %d s"
fr[test_lane_time]="== %s : %d s"
# The line that ends every lane is read by CI: it keeps this one form in
# every language.
en[test_lane_counts]="%d passed, %d failed"
fr[test_lane_counts]="%d passed, %d failed"
en[test_step_failed]="FAIL: %s ended with status %d"
fr[test_step_failed]="ÉCHEC : %s a fini avec le code %d"
en[test_built_ahead]="(built ahead, in the background at the lowest priority, while the lanes before it ran: %d s)"
fr[test_built_ahead]="(construit d'avance, en arrière-plan à la priorité la plus basse, pendant les voies d'avant : %d s)"
en[test_summary]="== The lanes:"
fr[test_summary]="== Les voies :"
en[test_summary_row]="  %-22s %5d s   %s"
fr[test_summary_row]="  %-22s %5d s   %s"
en[test_interrupted]="== Interrupted: what this run started is stopped."
fr[test_interrupted]="== Interrompu : ce que ce lancement avait démarré est arrêté."
en[test_x_running]="FAIL: the X server with process id %s, which this run started, is still running"
fr[test_x_running]="ÉCHEC : le serveur X de numéro de processus %s, démarré par ce lancement, tourne encore"
en[test_x_stale]="FAIL: %s was left behind by an X server this run started"
fr[test_x_stale]="ÉCHEC : %s a été laissé par un serveur X que ce lancement avait démarré"
en[test_wine_left]="FAIL: %s was left behind by the Wine server this run started"
fr[test_wine_left]="ÉCHEC : %s a été laissé par le serveur Wine que ce lancement avait démarré"
en[test_no_sandbox]="Chromium has no usable sandbox here (a container or a chroot, without root): it runs with --no-sandbox; it opens only the pages this run built, served on 127.0.0.1."
fr[test_no_sandbox]="Chromium n'a pas de bac à sable utilisable ici (un conteneur ou un chroot, sans root) : il tourne avec --no-sandbox ; il n'ouvre que les pages construites par ce lancement, servies sur 127.0.0.1."
en[test_no_test_build]="No test build in %s: run tools/test.sh first."
fr[test_no_test_build]="Pas de construction de test dans %s : lancez d'abord tools/test.sh."
en[usage_windows_tests]="usage: tests/windows/run.sh <test preset> <test build>   (tools/test.sh's windows lane: tests/windows/run.sh windows build/test)"
fr[usage_windows_tests]="utilisation : tests/windows/run.sh <préréglage de test> <construction de test>   (la voie windows de tools/test.sh : tests/windows/run.sh windows build/test)"
en[test_no_windows_build]="No Windows build in %s: run tools/build-windows.sh first."
fr[test_no_windows_build]="Pas de construction pour Windows dans %s : lancez d'abord tools/build-windows.sh."
en[test_zip_lacks]="The zip %s holds no allegro-lessons/skeleton.exe."
fr[test_zip_lacks]="Le zip %s ne contient pas allegro-lessons/skeleton.exe."
en[test_making_wine_prefix]="Making a Wine prefix in %s"
fr[test_making_wine_prefix]="Création d'un préfixe Wine dans %s"
