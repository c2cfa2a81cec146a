/*
 * Advances the script, if one is set, into the application's input at each poll.
 */
#include "engine/app/HeadlessPlatform.h"

#include "engine/app/Application.h"
#include "engine/input/ScriptedInputSource.h"

namespace Engine {

void HeadlessPlatform::PollEvents(Application& application) {
    if (_script != nullptr) {
        _script->Step(application.GetInput());
    }
}

}  // namespace Engine
