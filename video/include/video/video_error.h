#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace fw::video {

// Error numbers the callers test.
inline constexpr std::uint32_t kErrorCannotOpen = 0x80040303;    // a file cannot be opened
inline constexpr std::uint32_t kErrorCannotCreate = 0x80040306;  // an output cannot be created
// Other failures of the component.
inline constexpr std::uint32_t kErrorGeneric = 0x80040300;
inline constexpr std::uint32_t kErrorBadBuffer = 0x80040301;   // not a buffer this component made
inline constexpr std::uint32_t kErrorNotOpen = 0x80040302;     // no file open in that role
inline constexpr std::uint32_t kErrorNoSettings = 0x80040304;  // codec has no settings dialog
inline constexpr std::uint32_t kErrorEncode = 0x80040305;      // encoding or writing failed
inline constexpr std::uint32_t kErrorImage = 0x80040307;       // an image could not be saved

// The one exception type that leaves the video component: a number and a description in words a
// user understands (with the library's reason where there is one).
class VideoError : public std::runtime_error {
  public:
    VideoError(std::uint32_t number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    std::uint32_t number() const { return number_; }
    std::string description() const { return what(); }

  private:
    std::uint32_t number_;
};

}  // namespace fw::video
