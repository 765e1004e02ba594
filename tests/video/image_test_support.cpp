/*
 * Decodes a saved image back to RGB with the ffprobe and ffmpeg tools, and reads a file whole.
 * decodeImage first asks ffprobe for the size as "WxH", then has ffmpeg write the first frame as
 * raw rgb24. It gives nullopt when either command fails, when the size text does not parse, or
 * when the byte count is not width * height * 3.
 */
#include "image_test_support.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "clips.h"

namespace fw::test {

std::optional<DecodedImage> decodeImage(const std::string& path) {
    std::string size;
    if (runCommand("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of "
                   "csv=p=0:s=x " +
                       shellQuote(path),
                   &size) != 0)
        return std::nullopt;
    DecodedImage image;
    char x = 0;
    std::istringstream in(size);
    if (!(in >> image.width >> x >> image.height) || x != 'x') return std::nullopt;
    std::string raw;
    if (runCommand(
            "ffmpeg -v error -i " + shellQuote(path) + " -frames:v 1 -f rawvideo -pix_fmt rgb24 -",
            &raw) != 0)
        return std::nullopt;
    // A 64x48 picture must yield exactly 9216 bytes; any other count means the size and the pixels
    // disagree.
    if (raw.size() != static_cast<std::size_t>(image.width) * image.height * 3) return std::nullopt;
    image.rgb.assign(raw.begin(), raw.end());
    return image;
}

// A file that cannot be opened yields an empty vector.
std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fw::test
