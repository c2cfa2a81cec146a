#pragma once
// VideoSystemStart: starts the platform's video system for a window and
// holds it started while it lives, ahead of the window itself. What the
// platform does once when video starts (on Linux, looking for the session's
// message bus, which may start a helper process) then happens before the
// program starts any worker thread: a process copied while other threads
// allocate can hang in builds with checked allocators. Throws
// std::runtime_error with the video system's message when it cannot start.
namespace Engine {

class VideoSystemStart {
public:
    VideoSystemStart();
    ~VideoSystemStart();
    VideoSystemStart(const VideoSystemStart&) = delete;
    VideoSystemStart& operator=(const VideoSystemStart&) = delete;
};

}  // namespace Engine
