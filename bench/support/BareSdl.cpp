// The floor for a whole-process start: a program that only starts SDL, says so and stops.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    if (SDL_Init(0) != 0) return 1;
    std::puts("started");
    std::fflush(stdout);
    SDL_Quit();
    return 0;
}
