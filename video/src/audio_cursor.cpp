/*
 * Hands out a file's audio as blocks of 16-bit PCM. It decodes through a StreamReader opened on
 * the first read and converts each frame with a PcmConverter into a byte FIFO. Sample numbers,
 * taken from the index's mapping of time stamps, give each block its time and decide where a seek
 * lands. seek only records the target sample; the next read seeks the demuxer a little earlier,
 * decodes forward and trims the frame that spans the target. It falls back to decoding from the
 * start when the demuxer lands late or cannot seek.
 */
#include "audio_cursor.h"

#include <algorithm>

#include "buffers.h"
#include "ffmpeg_ptr.h"
#include "pcm_converter.h"
#include "stream_reader.h"

namespace fw::video {

AudioCursor::AudioCursor(std::string path, int stream, const AudioIndex& index, int sampleRate,
                         int channels, std::shared_ptr<SharedDemuxer> shared)
    : path_(std::move(path)),
      stream_(stream),
      index_(index),
      sampleRate_(sampleRate),
      channels_(channels),
      shared_(std::move(shared)) {}

AudioCursor::~AudioCursor() = default;

// At 44100 Hz with no offset, sample 66150 is at 1500 ms.
std::int64_t AudioCursor::msOfSample(std::int64_t sample) const {
    return av_rescale(sample, 1000, sampleRate_) + offsetMs_;
}

void AudioCursor::startSeek() {
    seekPending_ = false;
    // Start a little before the sample asked for: decoders such as MP3 rebuild their state from
    // the packets before it.
    const std::int64_t preroll = std::max<std::int64_t>(sampleRate_ / 5, 4096);
    // At 44100 Hz the preroll is 8820 samples, about 200 ms; at 8000 Hz the floor of 4096 samples
    // applies.
    const std::int64_t time = index_.seekTime(std::max<std::int64_t>(seekSample_ - preroll, 0));
    // Once a seek has fallen back, it keeps reading from the start instead of trying the demuxer
    // again.
    if (rewound_ || time < 0 || !reader_->seek(time, true)) {
        rewound_ = true;
        reader_->rewind();
    }
}

void AudioCursor::compact() {
    // Consumed bytes are removed only when they make up at least half the buffer, so each erase
    // moves no more bytes than it frees.
    if (fifoStart_ > 0 && fifoStart_ * 2 >= fifo_.size()) {
        fifo_.erase(fifo_.begin(), fifo_.begin() + static_cast<std::ptrdiff_t>(fifoStart_));
        fifoStart_ = 0;
    }
}

void AudioCursor::fill(size_t bytes) {
    while (fifo_.size() - fifoStart_ < bytes && !decoderEnded_) {
        const AVFrame* frame = reader_->next();
        if (!frame) {
            decoderEnded_ = true;
            break;
        }
        const std::int64_t ts = frame->best_effort_timestamp != AV_NOPTS_VALUE
                                    ? frame->best_effort_timestamp
                                    : frame->pts;
        // The frame's first sample, counted like the index counts them.
        const std::int64_t first = ts != AV_NOPTS_VALUE ? index_.sampleAt(ts) : -1;
        compact();
        if (!anchored_ && seekSample_ >= 0) {
            const std::int64_t at = first >= 0 ? first : seekSample_;
            if (at > seekSample_ && !rewound_) {
                // The demuxer landed after the sample asked for: read from the start.
                rewound_ = true;
                // With rewound_ now set, startSeek rewinds rather than seeking, and decoding
                // resumes from the first frame.
                startSeek();
                continue;
            }
            // Frames that end at or before the target are skipped without being converted.
            if (at + frame->nb_samples <= seekSample_) continue;
            const size_t before = fifo_.size();
            const int made = pcm_->convert(*frame, fifo_);
            // The samples before the target are cut from what was just converted. A frame at
            // sample 900 for a target of 1000 loses 100 samples, and the FIFO starts at 1000.
            // After a rewind, a frame starting past the target loses none and the FIFO starts at
            // its own sample.
            const std::int64_t drop =
                std::min<std::int64_t>(std::max<std::int64_t>(seekSample_ - at, 0), made);
            fifo_.erase(fifo_.begin() + static_cast<std::ptrdiff_t>(before),
                        fifo_.begin() + static_cast<std::ptrdiff_t>(before + drop * frameBytes()));
            fifoSample_ = std::max(at, seekSample_);
            anchored_ = true;
            seekSample_ = -1;
            continue;
        }
        if (!anchored_) {
            // Without a seek, the first frame sets the count: its index sample, or 0 when it has
            // no time stamp.
            fifoSample_ = std::max<std::int64_t>(first, 0);
            anchored_ = true;
        }
        pcm_->convert(*frame, fifo_);
    }
}

Bytes AudioCursor::read(int blockBytes) {
    if (index_.totalSamples <= 0 || ended_) return {};
    if (!reader_) {
        // The shared demuxer is handed over on this first open only.
        reader_ = std::make_unique<StreamReader>(path_, stream_, false, std::move(shared_));
        pcm_ = std::make_unique<PcmConverter>(sampleRate_, channels_);
    }
    // Deferring the demuxer seek to the read means several seeks in a row cost only one.
    if (seekPending_) startSeek();
    const size_t unit = static_cast<size_t>(frameBytes());
    // For stereo a unit is 4 bytes: asking for 4097 gives 4096, and asking for 2 gives 4.
    const size_t want = std::max<size_t>(static_cast<size_t>(blockBytes) / unit, 1) * unit;
    fill(want);
    const size_t have = (fifo_.size() - fifoStart_) / unit * unit;
    // Nothing whole left once decoding has ended marks the end, and later reads return empty until
    // a seek.
    if (have == 0) {
        ended_ = true;
        return {};
    }
    const size_t take = std::min(have, want);
    // The block is stamped with its first sample's time, and positionMs_ then moves to the sample
    // after its last.
    Bytes block = packAudio(fifo_.data() + fifoStart_, static_cast<int>(take), sampleRate_,
                            channels_, msOfSample(fifoSample_));
    fifoStart_ += take;
    fifoSample_ += static_cast<std::int64_t>(take / unit);
    positionMs_ = msOfSample(fifoSample_);
    return block;
}

void AudioCursor::seek(std::int64_t positionMs) {
    positionMs_ = positionMs;
    fifo_.clear();
    fifoStart_ = 0;
    anchored_ = false;
    decoderEnded_ = false;
    rewound_ = false;
    // Positions before the offset clamp to sample 0. At 44100 Hz with no offset, 2000 ms is sample
    // 88200.
    const std::int64_t sample =
        av_rescale(std::max<std::int64_t>(positionMs - offsetMs_, 0), sampleRate_, 1000);
    // A target at or past the last sample ends the stream at once, leaving no seek to run.
    if (sample >= index_.totalSamples) {
        ended_ = true;
        seekPending_ = false;
        seekSample_ = -1;
        return;
    }
    ended_ = false;
    seekSample_ = sample;
    seekPending_ = true;
}

}  // namespace fw::video
