#pragma once
// A surface with SDL's software renderer on it, the picture the drawing benchmarks draw into.
#include <SDL.h>

struct SoftwareTarget {
    explicit SoftwareTarget(int w = 540, int h = 960)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {}
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    void Clear(SDL_Color c = {0, 0, 0, 255}) const {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderClear(renderer);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};
