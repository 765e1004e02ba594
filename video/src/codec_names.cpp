/*
 * Maps FFmpeg codec ids to names for display and to WAVE format tags. Names come from a fixed
 * table of common codecs first, then from the codec descriptor's long name, then its short name,
 * and finally "Unknown". Tags are looked up in libavformat's RIFF audio tag table.
 */
#include "codec_names.h"

#include <map>

#include "ffmpeg_ptr.h"

namespace fw::video {

std::string knownCodecName(int codecId) {
    // FFmpeg's long names are technical ("MP3 (MPEG audio layer 3)"); the common codecs get the
    // short names users see elsewhere.
    static const std::map<AVCodecID, const char*> names = {
        {AV_CODEC_ID_MPEG4, "MPEG-4 Part 2"},
        {AV_CODEC_ID_MPEG1VIDEO, "MPEG-1 Video"},
        {AV_CODEC_ID_MPEG2VIDEO, "MPEG-2 Video"},
        {AV_CODEC_ID_WMV1, "Windows Media Video 7"},
        {AV_CODEC_ID_WMV2, "Windows Media Video 8"},
        {AV_CODEC_ID_WMV3, "Windows Media Video 9"},
        {AV_CODEC_ID_VC1, "VC-1"},
        {AV_CODEC_ID_H264, "H.264 / AVC"},
        {AV_CODEC_ID_HEVC, "H.265 / HEVC"},
        {AV_CODEC_ID_MJPEG, "Motion JPEG"},
        {AV_CODEC_ID_RAWVIDEO, "Uncompressed video"},
        {AV_CODEC_ID_MP3, "MP3"},
        {AV_CODEC_ID_MP2, "MPEG Audio Layer 2"},
        {AV_CODEC_ID_MP1, "MPEG Audio Layer 1"},
        {AV_CODEC_ID_PCM_S16LE, "PCM 16-bit"},
        {AV_CODEC_ID_PCM_S16BE, "PCM 16-bit big-endian"},
        {AV_CODEC_ID_PCM_U8, "PCM 8-bit"},
        {AV_CODEC_ID_PCM_S24LE, "PCM 24-bit"},
        {AV_CODEC_ID_PCM_ALAW, "A-law"},
        {AV_CODEC_ID_PCM_MULAW, "u-law"},
        {AV_CODEC_ID_ADPCM_MS, "Microsoft ADPCM"},
        {AV_CODEC_ID_ADPCM_IMA_WAV, "IMA ADPCM"},
        {AV_CODEC_ID_GSM_MS, "GSM 6.10"},
        {AV_CODEC_ID_WMAV1, "Windows Media Audio 1"},
        {AV_CODEC_ID_WMAV2, "Windows Media Audio 2"},
        {AV_CODEC_ID_AC3, "AC-3"},
        {AV_CODEC_ID_AAC, "AAC"},
    };
    const auto id = static_cast<AVCodecID>(codecId);
    if (auto found = names.find(id); found != names.end()) return found->second;
    // An id missing from the table falls back to FFmpeg's descriptor; an empty long name is
    // skipped in favour of the short name.
    if (const AVCodecDescriptor* desc = avcodec_descriptor_get(id)) {
        if (desc->long_name && *desc->long_name) return desc->long_name;
        if (desc->name) return desc->name;
    }
    return "Unknown";
}

// Only the RIFF audio table is searched, in a null-terminated list. av_codec_get_tag returns 0
// when no entry matches, so video codecs get 0.
std::int32_t waveFormatTag(int codecId) {
    const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    return static_cast<std::int32_t>(av_codec_get_tag(tables, static_cast<AVCodecID>(codecId)));
}

}  // namespace fw::video
