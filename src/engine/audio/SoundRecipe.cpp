/*
 * Declares the one field of a sound recipe, a list of layers that must not be empty.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/content/AssetDescription.h"
#include "engine/content/SynthVoiceFieldKind.h"

namespace Engine {

void SoundRecipe::Describe(AssetDescription<SoundRecipe>& description) {
    description.Field("layers", &SoundRecipe::_layers).Required().NonEmpty();
}

}  // namespace Engine
