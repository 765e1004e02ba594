/*
 * Saves image buffers, planar or RGB24 as viewPicture reads them, as files of many formats. Each
 * save views the picture, converts it with the State's PictureConverter to the pixel format its
 * writer takes, and encodes it with an FFmpeg encoder or with this component's PNG, GIF-palette,
 * EMF or WMF code. writeFile then writes the bytes and removes a file it could not finish. Only
 * the JPEG encoder is kept open across calls, while the size and format stay the same; the other
 * encoders are opened for each picture. Each save runs inside saving, so a VideoError raised on
 * the way comes out naming the file.
 */
#include "video/image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "error_context.h"
#include "ffmpeg_ptr.h"
#include "gif_palette.h"
#include "image_buffer.h"
#include "metafile_writer.h"
#include "picture_converter.h"
#include "png_writer.h"

extern "C" {
#include <libavutil/cpu.h>
}

namespace fw::video {

namespace {

// JPEG quality on the encoder's scale (2 best .. 31 worst): close to what users expect of a
// "high quality" JPEG while keeping the files a sensible size.
constexpr int kJpegQuality = 3;

// Every failure in this file is reported as kErrorImage.
[[noreturn]] void fail(const std::string& what) {
    throw VideoError(kErrorImage, what);
}

// Runs one save; what fails inside it (an encoder, a converter) is told with the file's name.
template <typename Step>
void saving(const std::string& path, Step&& step) {
    // Only VideoError is rewrapped with the path; other exceptions pass through unchanged.
    try {
        step();
    } catch (const VideoError& e) {
        throw namingFile(e, path, "The image file " + path + " cannot be saved");
    }
}

std::filesystem::path nativePath(const std::string& utf8) {
    // The string's bytes are taken as UTF-8 through u8string, so a non-ASCII name reaches the file
    // system as those characters.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Writes the whole file or nothing: a file that could not be completed is removed again.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path target = nativePath(path);
    // Cleared so that an errno left over from earlier is not reported; if the stream sets none,
    // the message carries no reason.
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        const int error = errno;
        fail("Cannot create the image file " + path +
             (error ? ": " + std::generic_category().message(error) : std::string()));
    }
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // close flushes, so a failure in either the write or the flush shows in the check below.
    out.close();
    if (!out) {
        const int error = errno;
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing over the write error.
        std::filesystem::remove(target, ignored);
        fail("Cannot write the image file " + path +
             (error ? ": " + std::generic_category().message(error) : std::string()));
    }
}

const AVCodec* findEncoder(const char* name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) fail(std::string("The image encoder ") + name + " is not available");
    return codec;
}

// Every image encoder gets a 1/25 time base and square pixels. setUp runs before avcodec_open2, so
// its settings take effect. avcodec_open2 takes the option entries it uses and leaves the rest in
// `options`.
CodecContextPtr openEncoder(const AVCodec* codec, int width, int height, AVPixelFormat format,
                            AVDictionary** options, void (*setUp)(AVCodecContext&) = nullptr) {
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) fail("Out of memory");
    context->width = width;
    context->height = height;
    context->pix_fmt = format;
    context->time_base = AVRational{1, 25};
    context->sample_aspect_ratio = AVRational{1, 1};
    if (setUp) setUp(*context);
    const int ret = avcodec_open2(context.get(), codec, options);
    if (ret < 0)
        fail(std::string("The ") + codec->name + " encoder cannot start: " + ffmpegReason(ret));
    return context;
}

// Encodes one picture. An encoder that holds the picture back is flushed, after which it cannot
// take another one: `reusable` tells the caller so.
void encodeOne(AVCodecContext& context, const AVFrame& frame, AVPacket& packet, bool& reusable) {
    // Expects exactly one packet per picture.
    reusable = true;
    int ret = avcodec_send_frame(&context, &frame);
    if (ret < 0) fail(std::string("The picture cannot be encoded: ") + ffmpegReason(ret));
    ret = avcodec_receive_packet(&context, &packet);
    // EAGAIN means the encoder kept the picture. Sending null starts draining, which yields the
    // packet but leaves the context unable to take more frames.
    if (ret == AVERROR(EAGAIN)) {
        reusable = false;
        avcodec_send_frame(&context, nullptr);
        ret = avcodec_receive_packet(&context, &packet);
    }
    if (ret < 0) {
        reusable = false;
        fail(std::string("The picture cannot be encoded: ") + ffmpegReason(ret));
    }
}

void writePacket(AVPacket& packet, const std::string& path) {
    // Releases the packet's data whether writeFile succeeds or throws, so the shared packet is
    // empty for the next save.
    struct Unref {
        AVPacket& p;
        ~Unref() { av_packet_unref(&p); }
    } unref{packet};
    writeFile(path, packet.data, static_cast<std::size_t>(packet.size));
}

}  // namespace

// Holds the converter, PNG writer and packet reused across saves. ImageSaver gives each of its
// threads its own ImageFile, so a State is not shared between threads.
struct ImageFile::State {
    PictureConverter converter;
    PngWriter png;
    PacketPtr packet = makePacket();

    // The JPEG encoder stays open while pictures keep their size and format.
    CodecContextPtr jpeg;
    // The size and format the open JPEG encoder was made for, compared before each reuse.
    int jpegWidth = 0, jpegHeight = 0, jpegFormat = AV_PIX_FMT_NONE;
    // Gives frames sent to the kept encoder increasing times; it restarts at 0 with each new
    // encoder.
    std::int64_t jpegPts = 0;

    AVPacket& freshPacket() {
        // A packet that could not be allocated when the State was made is reported here, at the
        // first save that needs one.
        if (!packet) fail("Out of memory");
        return *packet;
    }

    // Converts, encodes with a new encoder and writes, for the formats that gain nothing from
    // keeping an encoder.
    void save(const Bytes& image, const std::string& path, const char* encoder,
              AVPixelFormat format, AVDictionary** options = nullptr) {
        const PictureView picture = viewPicture(image);
        const AVCodec* codec = findEncoder(encoder);
        AVFrame& frame = converter.convert(picture, format, kErrorImage);
        // The encoder is sized to the picture and freed at the end of this call, so whether it
        // could be reused does not matter.
        CodecContextPtr context =
            openEncoder(codec, picture.width, picture.height, format, options);
        bool reusable = false;
        AVPacket& packet = freshPacket();
        encodeOne(*context, frame, packet, reusable);
        writePacket(packet, path);
    }
};

ImageFile::ImageFile() : state_(std::make_unique<State>()) {}
ImageFile::~ImageFile() = default;

// BMP, TGA and Sun raster are given BGR24, while TIFF and PCX are given RGB24.
void ImageFile::SaveBMP(const Bytes& image, const std::string& path) {
    saving(path, [&] { state_->save(image, path, "bmp", AV_PIX_FMT_BGR24); });
}

void ImageFile::SavePNG(const Bytes& image, const std::string& path) {
    saving(path, [&] {
        const PictureView picture = viewPicture(image);
        const AVFrame& rgb = state_->converter.convert(picture, AV_PIX_FMT_RGB24, kErrorImage);
        // The converter's line size is passed so any row padding is skipped. `file` refers to the
        // writer's own bytes, valid until its next encode.
        const Bytes& file = state_->png.encode(rgb.data[0], rgb.width, rgb.height, rgb.linesize[0]);
        writeFile(path, file.data(), file.size());
    });
}

void ImageFile::SaveTIFF(const Bytes& image, const std::string& path) {
    saving(path, [&] { state_->save(image, path, "tiff", AV_PIX_FMT_RGB24); });
}

void ImageFile::SavePCX(const Bytes& image, const std::string& path) {
    saving(path, [&] { state_->save(image, path, "pcx", AV_PIX_FMT_RGB24); });
}

void ImageFile::SaveTGA(const Bytes& image, const std::string& path) {
    saving(path, [&] { state_->save(image, path, "targa", AV_PIX_FMT_BGR24); });
}

void ImageFile::SaveRAS(const Bytes& image, const std::string& path) {
    saving(path, [&] { state_->save(image, path, "sunrast", AV_PIX_FMT_BGR24); });
}

// A raw code stream (it starts with the SOC marker), not the boxed JP2 file format that both
// encoders write by default.
void ImageFile::SaveJ2K(const Bytes& image, const std::string& path) {
    saving(path, [&] {
        // libopenjpeg is used when it is present, and the built-in jpeg2000 encoder otherwise;
        // both are asked for a raw stream.
        const bool openjpeg = avcodec_find_encoder_by_name("libopenjpeg") != nullptr;
        AVDictionary* options = nullptr;
        struct Free {
            AVDictionary*& d;
            ~Free() { av_dict_free(&d); }
        } free{options};
        av_dict_set(&options, "format", "j2k", 0);
        if (openjpeg) {
            // Each resolution level halves the picture; small pictures cannot take the default six.
            const PictureView picture = viewPicture(image);
            // Counts levels while the smaller side still halves to at least one pixel. A 40x30
            // picture gives 30 >> 1 = 15, 7, 3, 1, then 0 at 5, so 5 levels; a side of 64 or more
            // gives 6; a one-pixel side gives 1.
            int levels = 1;
            while (levels < 6 && (std::min(picture.width, picture.height) >> levels) > 0) ++levels;
            av_dict_set_int(&options, "numresolution", levels, 0);
        }
        state_->save(image, path, openjpeg ? "libopenjpeg" : "jpeg2000", AV_PIX_FMT_RGB24,
                     &options);
    });
}

void ImageFile::SaveJPEG(const Bytes& image, const std::string& path) {
    saving(path, [&] {
        State& s = *state_;
        const PictureView picture = viewPicture(image);
        const AVCodec* codec = findEncoder("mjpeg");
        // The full-range layout nearest to the picture's own, as a plain command-line run picks it.
        static constexpr AVPixelFormat kJpegFormats[] = {AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVJ422P,
                                                         AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_NONE};
        // Picks, from the full-range layouts listed, the one that loses least from the picture's
        // own format.
        const AVPixelFormat format = avcodec_find_best_pix_fmt_of_list(
            kJpegFormats, static_cast<AVPixelFormat>(picture.pixelFormat), 0, nullptr);

        // The frame belongs to the converter and is overwritten by its next convert.
        AVFrame& frame = s.converter.convert(picture, format, kErrorImage);
        // A new encoder is opened when none is open, after one was dropped for failing or
        // draining, or when the size or format changed.
        if (!s.jpeg || s.jpegWidth != picture.width || s.jpegHeight != picture.height ||
            s.jpegFormat != format) {
            // Frees the old encoder before the new one opens, so both are never alive at once.
            s.jpeg.reset();
            s.jpeg = openEncoder(
                codec, picture.width, picture.height, format, nullptr, [](AVCodecContext& c) {
                    c.color_range = AVCOL_RANGE_JPEG;
                    c.flags |= AV_CODEC_FLAG_QSCALE;
                    // Quality in lambda units; with AV_CODEC_FLAG_QSCALE the encoder uses this
                    // fixed quantizer instead of a bit rate.
                    c.global_quality = FF_QP2LAMBDA * kJpegQuality;
                    // Slices in parallel: frame threads would hold pictures back.
                    c.thread_type = FF_THREAD_SLICE;
                    // One thread per 16 rows, within the core count and 1..16. A 120-row picture
                    // gives (120 + 15) / 16 = 8, which becomes 4 on four cores.
                    c.thread_count =
                        std::clamp(std::min(av_cpu_count(), (c.height + 15) / 16), 1, 16);
                });
            s.jpegWidth = picture.width;
            s.jpegHeight = picture.height;
            s.jpegFormat = format;
            s.jpegPts = 0;
        }
        // Keeps the times sent to a kept encoder increasing.
        frame.pts = s.jpegPts++;
        // In qscale mode the picture's own quality sets its quantizer.
        frame.quality = s.jpeg->global_quality;
        bool reusable = false;
        AVPacket& packet = s.freshPacket();
        try {
            encodeOne(*s.jpeg, frame, packet, reusable);
        } catch (...) {
            // An encoder that failed midway is dropped, so the next save opens a fresh one.
            s.jpeg.reset();
            throw;
        }
        // A drained encoder cannot take another picture, so the next save reopens it.
        if (!reusable) s.jpeg.reset();
        writePacket(packet, path);
    });
}

void ImageFile::SaveGIF(const Bytes& image, const std::string& path) {
    saving(path, [&] {
        State& s = *state_;
        const PictureView picture = viewPicture(image);
        const AVCodec* codec = findEncoder("gif");
        const AVFrame& rgb = s.converter.convert(picture, AV_PIX_FMT_RGB24, kErrorImage);
        // Reduces the RGB picture to a 256-colour palette plus one index byte per pixel, stored
        // width bytes per row.
        const IndexedPicture indexed =
            fitPalette(rgb.data[0], rgb.width, rgb.height, rgb.linesize[0]);

        FramePtr frame = makeFrame();
        if (!frame) fail("Out of memory");
        frame->format = AV_PIX_FMT_PAL8;
        frame->width = picture.width;
        frame->height = picture.height;
        // The PAL8 buffer has the index rows in data[0] and a 256-entry palette in data[1].
        int ret = av_frame_get_buffer(frame.get(), 0);
        if (ret < 0) fail("Out of memory: " + ffmpegReason(ret));
        // Copied row by row, because the frame's line size may exceed the width.
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0],
                        indexed.indices.data() + static_cast<std::size_t>(y) * picture.width,
                        static_cast<std::size_t>(picture.width));
        std::memcpy(frame->data[1], indexed.palette.data(), 256 * 4);

        CodecContextPtr context =
            openEncoder(codec, picture.width, picture.height, AV_PIX_FMT_PAL8, nullptr);
        bool reusable = false;
        AVPacket& packet = s.freshPacket();
        encodeOne(*context, *frame, packet, reusable);
        writePacket(packet, path);
    });
}

void ImageFile::SaveEMF(const Bytes& image, const std::string& path) {
    saving(path, [&] {
        const PictureView picture = viewPicture(image);
        // The metafile writer takes BGR24 rows with the converter's line size; its result is
        // written in one piece.
        const AVFrame& bgr = state_->converter.convert(picture, AV_PIX_FMT_BGR24, kErrorImage);
        const Bytes file = writeEmf(bgr.data[0], bgr.width, bgr.height, bgr.linesize[0]);
        writeFile(path, file.data(), file.size());
    });
}

void ImageFile::SaveWMF(const Bytes& image, const std::string& path) {
    saving(path, [&] {
        const PictureView picture = viewPicture(image);
        // Same path as SaveEMF, with the WMF writer.
        const AVFrame& bgr = state_->converter.convert(picture, AV_PIX_FMT_BGR24, kErrorImage);
        const Bytes file = writeWmf(bgr.data[0], bgr.width, bgr.height, bgr.linesize[0]);
        writeFile(path, file.data(), file.size());
    });
}

}  // namespace fw::video
