#include "engine/audio/AudioSystemStart.h"

#include <SDL.h>

namespace Engine {

AudioSystemStart::AudioSystemStart()
    : _worker([this] {
          _started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
          // What the platform kept for this thread (its error message) goes
          // with it: the thread is not one the platform made.
          SDL_TLSCleanup();
          _ready.store(true, std::memory_order_release);
      }) {}

AudioSystemStart::~AudioSystemStart() {
    _worker.join();
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace Engine
