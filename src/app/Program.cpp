#include "app/Program.h"

#include <memory>

#include "engine/analytics/FileAnalytics.h"
#include "engine/app/Application.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/core/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "flow/GameScene.h"

namespace Volley {

int RunGame(const ProgramOptions& options) {
    Engine::Random::Shared().Seed(options.Seed);
    Engine::Application application(std::make_unique<Engine::HeadlessPlatform>());
    Engine::PreferenceStore preferences(options.Prefs);
    const Engine::Time& time = application.GetTime();
    Engine::FileAnalytics analytics(options.Analytics, [&time] { return time.UnscaledTime(); });

    {
        GameScene game(application.GetScene());
        game.Start();
        int64_t frames = options.Frames.value_or(-1);
        for (int64_t frame = 0; frames < 0 || frame < frames; ++frame) {
            application.RunFrame();
            if (application.QuitRequested()) {
                break;
            }
        }
    }
    // The services are gone; the scene's objects go with the application.
    application.GetScene().Clear();
    return 0;
}

}  // namespace Volley
