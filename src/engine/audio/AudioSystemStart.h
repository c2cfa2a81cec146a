#pragma once
// AudioSystemStart: starts the platform's audio system (its drivers found,
// its sound cards listed) on a worker thread, so that the thread that draws
// the frames never waits for it. While it lives it holds the audio system
// started: an AudioDevice opened once Ready() reads true opens its output at
// once, and one that cannot open any output closes without waiting for the
// platform's sound-card watcher to stop (a tenth of a second with no sound
// card). For the platform's own choice of driver only: a device that names
// its driver (or the silent headless one) must not be opened while this
// holds the system, since the driver is picked when the system starts.
#include <atomic>
#include <thread>

namespace Engine {

class AudioSystemStart {
public:
    // Starts the worker.
    AudioSystemStart();
    // Waits for the worker, then lets the audio system go (after every
    // device opened meanwhile has closed: destroy those first).
    ~AudioSystemStart();
    AudioSystemStart(const AudioSystemStart&) = delete;
    AudioSystemStart& operator=(const AudioSystemStart&) = delete;

    // The worker has finished, whether or not the audio system could start.
    bool Ready() const { return _ready.load(std::memory_order_acquire); }

private:
    std::atomic<bool> _ready{false};
    bool _started = false;
    std::thread _worker;
};

}  // namespace Engine
