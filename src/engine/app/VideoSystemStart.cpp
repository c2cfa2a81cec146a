#include "engine/app/VideoSystemStart.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string>

namespace Engine {

VideoSystemStart::VideoSystemStart() {
    // As the window's device does: the platform's own choice of driver.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    }
}

VideoSystemStart::~VideoSystemStart() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace Engine
