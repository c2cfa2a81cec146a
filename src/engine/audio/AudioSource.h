#pragma once
// AudioSource: a component that plays one clip (Play, Stop, loop, volume) and
// any number of overlapping one-shots on the audio device of its scene's
// engine context; with none there, it is silent. Disabling the component or
// deactivating its object stops everything it plays.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioGroup.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioClip;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    // Takes effect at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
    // 0..1; applies at once to everything the source plays.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    // Playback rate factor (1: as recorded) of everything the source plays,
    // at once.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    AudioGroup Group() const { return _group; }
    // Takes effect at the next Play or one-shot.
    void SetGroup(AudioGroup group) { _group = group; }

    // Starts the clip from the beginning, cutting off its previous playback;
    // one-shots go on. Does nothing while the component is not active and enabled.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays `clip` once at volume × volumeScale (0..1) beside whatever plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

    // The clip started by Play is sounding.
    bool IsPlaying() const;
    // Sounds of this source now playing: the clip and each one-shot.
    int PlayingVoices() const;

protected:
    void OnDisable() override { Stop(); }

private:
    AudioDevice* Device() const;

    std::shared_ptr<const AudioClip> _clip;
    AudioDevice::Voice _voice;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    AudioGroup _group = AudioGroup::Sound;
};

}  // namespace Engine
