// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.

/* wintool: what a Windows program's windows say, read from inside Wine by
 * the tests of the Windows build, which cannot read a window's controls
 * through X. Test-only; cross-built with MinGW-w64 by the Windows build
 * (tests/windows/CMakeLists.txt), for tests/windows/run.sh.
 *
 *   wintool texts <title>   the top-level window of that title, then every
 *                           window inside it: "class<TAB>text" a line each,
 *                           line breaks in a text shown as \n. Status 1 when
 *                           no such window exists.
 *   wintool foreground      the title of the window that has the keyboard
 *                           (Windows' foreground window).
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static void print_text(HWND w)
{
    wchar_t class_name[128];
    GetClassNameW(w, class_name, 128);
    LRESULT length = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0);
    wchar_t *text = calloc((size_t)length + 1, sizeof *text);
    if (!text)
        exit(2);
    SendMessageW(w, WM_GETTEXT, (WPARAM)length + 1, (LPARAM)text);
    /* UTF-8 out, whatever the console's code page. */
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char *utf8 = malloc((size_t)bytes);
    if (!utf8)
        exit(2);
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, bytes, NULL, NULL);
    char class_utf8[256];
    WideCharToMultiByte(CP_UTF8, 0, class_name, -1, class_utf8, sizeof class_utf8, NULL, NULL);
    printf("%s\t", class_utf8);
    /* A line ends in "\r\n" in an edit control, in "\r" in a rich one. */
    for (const char *c = utf8; *c; c++) {
        if (*c == '\r' && c[1] == '\n')
            continue;
        if (*c == '\r' || *c == '\n')
            fputs("\\n", stdout);
        else
            putchar(*c);
    }
    putchar('\n');
    free(utf8);
    free(text);
}

static void print_title(HWND w)
{
    wchar_t title[512];
    char utf8[1024];
    GetWindowTextW(w, title, 512);
    WideCharToMultiByte(CP_UTF8, 0, title, -1, utf8, sizeof utf8, NULL, NULL);
    printf("%s\n", utf8);
}

static BOOL CALLBACK each_child(HWND w, LPARAM unused)
{
    (void)unused;
    print_text(w);
    return TRUE;
}

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "foreground") == 0) {
        HWND w = GetForegroundWindow();
        if (!w)
            return 1;
        print_title(w);
        fflush(stdout);
        return 0;
    }
    if (argc != 3 || strcmp(argv[1], "texts") != 0) {
        fprintf(stderr, "usage: wintool texts <window title> | wintool foreground\n");
        return 2;
    }
    wchar_t title[512];
    MultiByteToWideChar(CP_ACP, 0, argv[2], -1, title, 512);
    HWND top = FindWindowW(NULL, title);
    if (!top)
        return 1;
    print_text(top);
    EnumChildWindows(top, each_child, 0);
    fflush(stdout);
    return 0;
}
