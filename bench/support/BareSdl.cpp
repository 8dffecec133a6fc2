// The floor for a whole-process start: a program that only starts SDL and stops.
#include <SDL.h>

int main(int, char**) {
    if (SDL_Init(0) != 0) return 1;
    SDL_Quit();
    return 0;
}
