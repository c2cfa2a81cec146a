#pragma once
// SoundRecipe: an authored sound, one JSON file of layers
//   {"type": "SoundRecipe", "layers": [{"wave": "noise", ...}, ...]}
// (the layer fields are described in content/SynthVoiceFieldKind.h). The
// game renders each recipe once into an AudioClip when it loads.
#include <vector>

#include "engine/audio/SynthVoice.h"
#include "engine/content/Asset.h"

namespace Engine {

template <class T>
class AssetDescription;

class SoundRecipe final : public Asset {
public:
    SoundRecipe() = default;
    explicit SoundRecipe(std::vector<SynthVoice> layers) : _layers(std::move(layers)) {}

    const std::vector<SynthVoice>& Layers() const { return _layers; }

    static void Describe(AssetDescription<SoundRecipe>& description);

private:
    std::vector<SynthVoice> _layers;
};

}  // namespace Engine
