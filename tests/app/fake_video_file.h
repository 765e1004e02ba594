/*
 * Stands in for a video file in tests that pick codecs and profiles. The test sets the three name
 * lists, and each count is simply that list's size. Every Set call stores a 1-based index and
 * appends a string such as "wmv 2" to selections, so a test can check both the final choice and
 * the order of calls. Each name getter reads its list at index minus one with at().
 * ConfigureAVICodec counts its calls and throws a VideoError with kErrorNoSettings when
 * configureFails is true.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "video/video_error.h"
#include "video/video_file.h"

namespace fw::test {

// A video-file object whose codec lists are given by the test; it records the codec and profile
// selections made on it ("avi 1", "wmv 2", "rm 3") in order.
class FakeVideoFile : public video::VideoFile {
  public:
    std::vector<std::string> aviCodecs{"Codec A", "Codec B"};
    std::vector<std::string> wmvProfiles{"Profile A", "Profile B", "Profile C"};
    std::vector<std::string> rmCodecs{"Real A", "Real B", "Real C"};
    bool configureFails = false;
    // Incremented before the failure check, so failing calls are counted as well.
    int configureCalls = 0;
    // Stores every Set call in order, repeats included, using the form kind plus a space plus the
    // index.
    std::vector<std::string> selections;

    std::int32_t AVICodecCount() override { return static_cast<int>(aviCodecs.size()); }
    std::int32_t AVICodecIndex() override { return avi_; }
    void SetAVICodecIndex(std::int32_t index) override {
        avi_ = index;
        selections.push_back("avi " + std::to_string(index));
    }
    // An index of 0 (no choice made yet) turns into a huge size_t after subtracting one, so at()
    // throws std::out_of_range rather than returning a name.
    std::string VideoCodecName() override { return aviCodecs.at(static_cast<size_t>(avi_ - 1)); }
    void ConfigureAVICodec() override {
        ++configureCalls;
        if (configureFails) throw video::VideoError(video::kErrorNoSettings, "no settings");
    }
    std::int32_t WMVProfileCount() override { return static_cast<int>(wmvProfiles.size()); }
    std::int32_t WMVProfileIndex() override { return wmv_; }
    void SetWMVProfileIndex(std::int32_t index) override {
        wmv_ = index;
        selections.push_back("wmv " + std::to_string(index));
    }
    std::string WMVProfileName() override { return wmvProfiles.at(static_cast<size_t>(wmv_ - 1)); }
    std::int32_t RMCodecCount() override { return static_cast<int>(rmCodecs.size()); }
    std::int32_t RMCodecIndex() override { return rm_; }
    void SetRMCodecIndex(std::int32_t index) override {
        rm_ = index;
        selections.push_back("rm " + std::to_string(index));
    }
    std::string RMCodecName() override { return rmCodecs.at(static_cast<size_t>(rm_ - 1)); }
    void Close() override {}

  private:
    // All three indices start at 0, which matches no list entry until a Set call stores one.
    int avi_ = 0;
    int wmv_ = 0;
    int rm_ = 0;
};

}  // namespace fw::test
