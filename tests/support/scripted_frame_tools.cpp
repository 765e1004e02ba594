/*
 * Builds recording versions of the extraction window's transform, image writer and preview. Each
 * holds a reference to one FrameToolsScript and writes into it what it is asked to do, so a test
 * reads the calls, saves and shown frame from the script afterwards. FrameToolsScript::tools hands
 * out factories that capture the script by pointer, so the script must outlive every tool made
 * from them. The writer's deferred failures pass through the script's pendingFailure: a SaveBehind
 * stores one, and the next Save, SaveBehind or Finish throws it.
 */
#include "tests/support/scripted_frame_tools.h"

namespace fw::test {

namespace {

class Transform : public extract::FrameTransform {
  public:
    explicit Transform(FrameToolsScript& script) : script_(script) {}
    void SetFrame(const video::Bytes& frame) override {
        script_.calls.push_back("SetFrame");
        frame_ = frame;
    }
    video::Bytes GetImage() override {
        script_.calls.push_back("GetImage");
        // Example: the frame {1, 2, 3} becomes {0xEE, 1, 2, 3}; an empty frame gives the single
        // byte 0xEE.
        video::Bytes image(frame_.size() + 1, 0xEE);
        for (std::size_t i = 0; i < frame_.size(); ++i) image[i + 1] = frame_[i];
        return image;
    }

  private:
    FrameToolsScript& script_;
    video::Bytes frame_;
};

class Writer : public extract::ImageWriter {
  public:
    explicit Writer(FrameToolsScript& script) : script_(script) {}
    void Save(extract::ImageFormat format, const video::Bytes& image,
              const std::string& path) override {
        script_.calls.push_back("Save " + path);
        // A failure left by an earlier SaveBehind is raised before this save's own failure is
        // checked, so a deferred error shows up on the next writer call.
        raisePending();
        if (script_.saveFailure) throw *script_.saveFailure;
        script_.saves.push_back({format, image, path});
    }
    void SaveBehind(extract::ImageFormat format, const video::Bytes& image,
                    const std::string& path) override {
        // Without savesBehind, this call acts as Save: it is recorded as "Save <path>" and fails
        // at once.
        if (!script_.savesBehind) return Save(format, image, path);
        script_.calls.push_back("SaveBehind " + path);
        ++script_.savesBehindCalled;
        raisePending();
        // Example with failFromSave 2: the first SaveBehind records its save, the second stores
        // the disk-full error instead, and the third throws that error from raisePending.
        if (script_.failFromSave > 0 && script_.savesBehindCalled >= script_.failFromSave)
            script_.pendingFailure = video::VideoError(video::kErrorImage, "disk full");
        else if (script_.saveFailure)
            script_.pendingFailure = script_.saveFailure;
        else
            script_.saves.push_back({format, image, path});
    }
    void Finish() override {
        script_.calls.push_back("Finish");
        raisePending();
    }

  private:
    void raisePending() {
        if (!script_.pendingFailure) return;
        const video::VideoError failure = *script_.pendingFailure;
        // Cleared before the throw, so each deferred failure is raised only once.
        script_.pendingFailure.reset();
        throw failure;
    }

    FrameToolsScript& script_;
};

class Preview : public extract::FramePreview {
  public:
    explicit Preview(FrameToolsScript& script) : script_(script) {}
    void Clear() override {
        script_.calls.push_back("Clear");
        script_.shown.clear();
    }
    void ShowFrame(const video::Bytes& frame) override {
        script_.calls.push_back("ShowFrame");
        script_.shown = frame;
    }
    int ViewSize() const override { return script_.viewSize; }
    void SetViewSize(int size) override {
        script_.calls.push_back("ViewSize " + std::to_string(size));
        script_.viewSize = size;
    }

  private:
    FrameToolsScript& script_;
};

}  // namespace

extract::FrameTools FrameToolsScript::tools() {
    extract::FrameTools tools;
    // transforms counts calls of this factory, one per transform the window asks for.
    tools.makeTransform = [this] {
        ++transforms;
        return std::make_unique<Transform>(*this);
    };
    tools.makeImageWriter = [this] { return std::make_unique<Writer>(*this); };
    tools.makePreview = [this] { return std::make_unique<Preview>(*this); };
    return tools;
}

}  // namespace fw::test
