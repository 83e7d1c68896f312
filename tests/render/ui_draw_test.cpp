#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiFixture.h"
#include "render/Screenshot.h"

TEST(UiDraw, DemoPicture) {
    UiFixture f;
    f.Build();
    SDL_Surface* s = RenderOffscreen(f.engine->scene(), 540, 960);
    ASSERT_NE(s, nullptr);
    if (const char* out = std::getenv("DROVASK_PICTURES"))
        IMG_SavePNG(s, (std::string(out) + "/ui_demo.png").c_str());
    SDL_FreeSurface(s);
}
