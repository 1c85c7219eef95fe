// Names the page and the web shim share (common/web/page.html,
// common/web/web_shim.cpp): the Closure compiler, which shortens every
// other name of the program's script, leaves these as they are.
/** @type {*} */ var lessonShared;
lessonShared.lessonSeen;
lessonShared.lessonPage;
lessonShared.lessonExitStatus;
lessonShared.lessonPointerTo;
lessonShared.ended;
lessonShared.closing;
lessonShared.showBox;
lessonShared.boxOpen;
lessonShared.openLog;
lessonShared.appendLog;
lessonShared.closeLog;
lessonShared.keyboardReads;
lessonShared.mouseReads;
lessonShared.keys;
lessonShared.x;
lessonShared.y;
lessonShared.buttons;
lessonShared.FS;
lessonShared.mkdir;
lessonShared.chdir;
lessonShared.writeFile;
