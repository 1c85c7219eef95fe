// The web benchmark's peer: the least a page can do to show what
// hello_window shows first. SDL2 alone (the SDL2 that the library's port
// runs on in the browser), an 800 x 600 window with an OpenGL ES 2 context,
// one red clear, one swap; then it rests five seconds and ends, as
// hello_window does. bench/web/bench.sh builds it with the lessons' own
// link options and measures both pages' first red frame.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_opengles2.h>

int main(int argc, char **argv)
{
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window *window =
        SDL_CreateWindow("web_peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600, SDL_WINDOW_OPENGL);
    if (!window)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    SDL_Delay(5000);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
