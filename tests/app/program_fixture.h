#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "tests/support/scripted_platform.h"
#include "tests/support/scripted_video_file.h"

namespace fw::test {

// A program on the scripted platform whose video-file objects are fakes; the fakes it made stay
// listed (in the order made: VideoFileIn, then VideoFileOut) while the program holds them.
class ProgramTest : public ::testing::Test {
  protected:
    std::unique_ptr<app::Program> MakeProgram() {
        return std::make_unique<app::Program>(platform, [this] {
            auto file = std::make_unique<ScriptedVideoFile>();
            if (prepare) prepare(*file);
            made.push_back(file.get());
            return file;
        });
    }
    // Starts a program: its main window is loaded.
    app::Program& Start() {
        program = MakeProgram();
        program->frmMain().Form_Load();
        return *program;
    }
    void Store(const std::string& key, const std::string& value) {
        platform.store.values[MemorySettingsStore::path("KVL Framewright", "VideoSettings", key)] =
            value;
    }
    std::string Stored(const std::string& key) {
        return platform.store.read("KVL Framewright", "VideoSettings", key, "<absent>");
    }
    ScriptedVideoFile& out() { return *made.at(1); }
    app::FrmMain& main() { return program->frmMain(); }

    ScriptedPlatform platform;
    std::function<void(ScriptedVideoFile&)> prepare;
    std::vector<ScriptedVideoFile*> made;
    std::unique_ptr<app::Program> program;
};

}  // namespace fw::test
