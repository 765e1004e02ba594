#include "app/program.h"

namespace fw::app {

// Kept apart from program.cpp so that models tested with scripted video files do not need the
// component's implementation.
Program::Program(ui::Platform& platform)
    : Program(platform, [] { return std::make_unique<video::VideoFile>(); }) {}

}  // namespace fw::app
