#include "png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "video/video_error.h"
#include "work_crew.h"

namespace fw::video {
namespace {

constexpr std::size_t kWindow =
    4 * 1024;  // what a run is primed with: matches reach further back seldom
constexpr int kRowsPerRunAtLeast = 32;  // below this, priming a run costs more than it saves
constexpr int kRunsPerCore = 4;         // runs compress at different speeds: several per core

void put32(Bytes& out, std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

void putChunk(Bytes& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
    put32(out, static_cast<std::uint32_t>(crc));
}

// Where the rows of the picture come from, and how they look in the stream: each row starts with
// its filter byte, 0 (none), as the library's encoder writes them by default.
struct Rows {
    const std::uint8_t* rgb = nullptr;
    int linesize = 0;
    std::size_t rowBytes = 0;  // in the stream, the filter byte included

    // Bytes [from, to) of the stream's rows into `out`.
    void copy(std::size_t from, std::size_t to, std::uint8_t* out) const {
        while (from < to) {
            const std::size_t row = from / rowBytes;
            std::size_t column = from % rowBytes;
            if (column == 0) {
                *out++ = 0;
                ++from;
                column = 1;
            }
            const std::size_t take = std::min(rowBytes - column, to - from);
            std::memcpy(out, rgb + static_cast<std::ptrdiff_t>(row) * linesize + (column - 1),
                        take);
            out += take;
            from += take;
        }
    }
};

// One run of rows as raw deflate data: primed with the bytes before it so that it compresses
// about as well as it would inside the whole stream, ended on a byte boundary (or, for the last
// run, as the stream's final block). The compressor and the buffers are kept between pictures.
class Run {
  public:
    Run() = default;
    ~Run() {
        if (ready_) deflateEnd(&z_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    std::size_t from = 0;  // the run's bytes of the stream's rows
    std::size_t to = 0;
    bool last = false;
    std::string error;
    uLong adler = 1;

    const std::uint8_t* out() const { return out_.data(); }
    std::size_t outSize() const { return outSize_; }

    void compress(const Rows& rows) {
        error.clear();
        outSize_ = 0;
        const int started = ready_ ? deflateReset(&z_)
                                   : deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8,
                                                  Z_DEFAULT_STRATEGY);
        if (started != Z_OK) {
            error = "the compressor cannot start";
            return;
        }
        ready_ = true;
        const std::size_t primed = std::min(from, kWindow);
        if (primed > 0) {
            dictionary_.resize(primed);
            rows.copy(from - primed, from, dictionary_.data());
            deflateSetDictionary(&z_, dictionary_.data(), static_cast<uInt>(primed));
        }
        raw_.resize(to - from);
        rows.copy(from, to, raw_.data());
        adler = adler32(1L, raw_.data(), static_cast<uInt>(raw_.size()));
        const std::size_t bound = deflateBound(&z_, static_cast<uLong>(raw_.size())) + 16;
        if (out_.size() < bound) out_.resize(bound);
        z_.next_in = raw_.data();
        z_.avail_in = static_cast<uInt>(raw_.size());
        z_.next_out = out_.data();
        z_.avail_out = static_cast<uInt>(out_.size());
        const int result = deflate(&z_, last ? Z_FINISH : Z_SYNC_FLUSH);
        const bool done = last ? result == Z_STREAM_END : result == Z_OK && z_.avail_in == 0;
        outSize_ = out_.size() - z_.avail_out;
        if (!done) error = "the picture cannot be compressed";
    }

  private:
    z_stream z_{};
    bool ready_ = false;
    Bytes dictionary_;
    Bytes raw_;
    Bytes out_;
    std::size_t outSize_ = 0;
};

int cores() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

struct PngWriter::State {
    WorkCrew crew{cores() - 1};
    std::vector<std::unique_ptr<Run>> parts;
    Bytes file;
};

PngWriter::PngWriter() : state_(std::make_unique<State>()) {}
PngWriter::~PngWriter() = default;

const Bytes& PngWriter::encode(const std::uint8_t* rgb, int width, int height, int linesize) {
    if (width < 1 || height < 1 || !rgb)
        throw VideoError(kErrorImage, "An empty picture cannot be saved as PNG");
    const Rows rows{rgb, linesize, static_cast<std::size_t>(width) * 3 + 1};
    const int runs = std::clamp(height / kRowsPerRunAtLeast, 1, cores() * kRunsPerCore);
    std::vector<std::unique_ptr<Run>>& parts = state_->parts;
    while (parts.size() < static_cast<std::size_t>(runs)) parts.push_back(std::make_unique<Run>());
    for (int i = 0; i < runs; ++i) {
        Run& part = *parts[static_cast<std::size_t>(i)];
        part.from = rows.rowBytes * static_cast<std::size_t>(height * i / runs);
        part.to = rows.rowBytes * static_cast<std::size_t>(height * (i + 1) / runs);
        part.last = i == runs - 1;
    }
    state_->crew.run(runs, [&](int i) { parts[static_cast<std::size_t>(i)]->compress(rows); });
    for (int i = 0; i < runs; ++i) {
        const std::string& error = parts[static_cast<std::size_t>(i)]->error;
        if (!error.empty()) throw VideoError(kErrorImage, "The PNG file: " + error);
    }

    Bytes& file = state_->file;
    file.clear();
    std::size_t compressed = 0;
    for (int i = 0; i < runs; ++i) compressed += parts[static_cast<std::size_t>(i)]->outSize();
    file.reserve(compressed + 128);
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.insert(file.end(), kSignature, kSignature + 8);
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(),
                  {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    putChunk(file, "IHDR", header.data(), header.size());
    // Square pixels, as the library's encoder states them.
    Bytes physical;
    put32(physical, 1);
    put32(physical, 1);
    physical.push_back(0);
    putChunk(file, "pHYs", physical.data(), physical.size());

    // The zlib stream, in one chunk: its header, the runs' deflate data, the checksum of all the
    // rows.
    put32(file, static_cast<std::uint32_t>(compressed + 6));
    const std::size_t typeAt = file.size();
    static const std::uint8_t kIdat[6] = {'I', 'D', 'A', 'T', 0x78, 0x9c};
    file.insert(file.end(), kIdat, kIdat + 6);
    uLong adler = 1;
    for (int i = 0; i < runs; ++i) {
        const Run& part = *parts[static_cast<std::size_t>(i)];
        file.insert(file.end(), part.out(), part.out() + part.outSize());
        adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.to - part.from));
    }
    put32(file, static_cast<std::uint32_t>(adler));
    put32(file, static_cast<std::uint32_t>(
                    crc32(0L, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt))));
    putChunk(file, "IEND", nullptr, 0);
    return file;
}

}  // namespace fw::video
