// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamCopy.h"

#include "ClipMuxing.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

namespace lkv {

namespace {

using namespace clip;

// The two streams a clip keeps: the picture and the sound, when present.
struct StreamPair {
    int video = -1;
    int audio = -1;
};

// FFmpeg reports a missing stream as a negative error code, not necessarily -1, so callers test
// for below zero.
StreamPair FindStreams(AVFormatContext* input) {
    return {av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0),
            av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)};
}

// Compares what one output stream can describe only once: the codec, then the picture size or the
// sound's rate and channel count. CopyStreams also compares the picture's extradata.
bool SameFormat(const AVCodecParameters* a, const AVCodecParameters* b) {
    if (a->codec_id != b->codec_id || a->codec_type != b->codec_type) return false;
    if (a->codec_type == AVMEDIA_TYPE_VIDEO) return a->width == b->width && a->height == b->height;
    return a->sample_rate == b->sample_rate && a->ch_layout.nb_channels == b->ch_layout.nb_channels;
}

// Moves one stream's timestamps onto the clip's timeline, keeping its
// decoding times rising.
class Timeline {
  public:
    // Shifts the times in the source's time base, converts them to the output's, then repairs
    // their order. The muxer rejects decoding times that do not rise: after 9000, a packet at 8990
    // is moved to 9001, and a presentation time below that is raised with it.
    void Place(AVPacket& packet, AVRational from, AVRational to, std::int64_t shiftMicro, int outIndex) {
        const std::int64_t shift = av_rescale_q(shiftMicro, kMicroseconds, from);
        if (packet.pts != AV_NOPTS_VALUE) packet.pts += shift;
        if (packet.dts != AV_NOPTS_VALUE) packet.dts += shift;
        av_packet_rescale_ts(&packet, from, to);
        std::int64_t& last = lastDts_[std::size_t(outIndex)];
        if (packet.dts != AV_NOPTS_VALUE) {
            if (last != AV_NOPTS_VALUE && packet.dts <= last) packet.dts = last + 1;
            if (packet.pts != AV_NOPTS_VALUE && packet.pts < packet.dts) packet.pts = packet.dts;
            last = packet.dts;
        }
        const std::int64_t end = (packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts) + packet.duration;
        // The latest end of either stream, so the next segment starts after both and its sound and
        // picture keep their common offset.
        endMicro_ = std::max(endMicro_, av_rescale_q(end, to, kMicroseconds));
        packet.stream_index = outIndex;
    }
    std::int64_t EndMicro() const { return endMicro_; }

  private:
    // Indexed by output stream; the output has at most two. AV_NOPTS_VALUE means that the stream
    // has had no packet yet.
    std::array<std::int64_t, 2> lastDts_{AV_NOPTS_VALUE, AV_NOPTS_VALUE};
    std::int64_t endMicro_ = 0;
};

}  // namespace

// The first segment creates the output and fixes its format; each later one must match it and is
// appended where the timeline ends. Errors return at once with the output unfinished, which the
// owners close, so removing the file is left to the caller.
StreamCopyResult CopyStreams(std::span<const ClipSource> sources, std::span<const ClipSegment> segments,
                             const std::filesystem::path& out, const ClipProgress& progress) {
    StreamCopyResult result;
    if (segments.empty()) {
        result.error = "the stretch holds no recorded moment";
        return result;
    }
    double totalSeconds = 0;
    for (const ClipSegment& s : segments) totalSeconds += s.toSeconds - s.fromSeconds;

    Output output;
    AVCodecParameters* firstVideo = nullptr;  // owned by the output's streams
    AVCodecParameters* firstAudio = nullptr;
    int outVideo = -1, outAudio = -1;
    Timeline timeline;
    Packet packet(av_packet_alloc());
    double doneSeconds = 0;

    for (std::size_t n = 0; n < segments.size(); ++n) {
        const ClipSegment& segment = segments[n];
        Input input = OpenInput(sources[segment.source].path, result.error);
        if (!input) return result;
        const StreamPair streams = FindStreams(input.get());
        if (streams.video < 0) {
            result.error = sources[segment.source].path.filename().string() + ": no picture";
            return result;
        }
        AVStream* inVideo = input->streams[streams.video];
        AVStream* inAudio = streams.audio >= 0 ? input->streams[streams.audio] : nullptr;

        if (!output) {
            AVFormatContext* raw = nullptr;
            if (const int rc = avformat_alloc_output_context2(&raw, nullptr, "mp4", out.c_str()); rc < 0) {
                result.error = ErrorText(rc);
                return result;
            }
            output.reset(raw);
            for (AVStream* in : {inVideo, inAudio}) {
                if (!in) continue;
                AVStream* o = avformat_new_stream(output.get(), nullptr);
                if (!o || avcodec_parameters_copy(o->codecpar, in->codecpar) < 0) {
                    result.error = "out of memory";
                    return result;
                }
                // The tag belongs to the source's container; zero lets the MP4 muxer pick its own.
                o->codecpar->codec_tag = 0;
                o->time_base = in->time_base;
                (in == inVideo ? outVideo : outAudio) = o->index;
            }
            firstVideo = output->streams[outVideo]->codecpar;
            if (outAudio >= 0) firstAudio = output->streams[outAudio]->codecpar;
            if (!BeginOutput(output.get(), out, result.error, result.diskFull)) return result;
        } else {
            // Either both have sound or neither has, because a stream cannot be added or left out
            // once the header is written.
            const bool audioMatches = (firstAudio == nullptr) == (inAudio == nullptr) &&
                                      (!inAudio || SameFormat(firstAudio, inAudio->codecpar));
            // The extradata hold the decoder's setup and are stored once for the whole clip, so
            // pictures made with another setup would not decode. The sizes are compared first,
            // which keeps std::equal within both buffers.
            const bool extraMatches =
                firstVideo->extradata_size == inVideo->codecpar->extradata_size &&
                std::equal(firstVideo->extradata, firstVideo->extradata + firstVideo->extradata_size,
                           inVideo->codecpar->extradata);
            if (!SameFormat(firstVideo, inVideo->codecpar) || !audioMatches || !extraMatches) {
                result.error = sources[segment.source].path.filename().string() +
                               ": recorded in another format; it cannot be joined without re-encoding";
                return result;
            }
        }

        const std::int64_t fromMicro = std::int64_t(segment.fromSeconds * AV_TIME_BASE);
        const std::int64_t toMicro = std::int64_t(segment.toSeconds * AV_TIME_BASE);
        if (fromMicro > 0) {
            // Seeking expects the stream's own timestamps, which need not begin at zero, so its
            // start time is added. The backward flag lands on a key frame at or before the target.
            const std::int64_t target = av_rescale_q(fromMicro, kMicroseconds, inVideo->time_base) +
                                        (inVideo->start_time != AV_NOPTS_VALUE ? inVideo->start_time : 0);
            av_seek_frame(input.get(), streams.video, target, AVSEEK_FLAG_BACKWARD);
        }

        // The segment's picture starts at its first key frame; the sound from there.
        std::optional<std::int64_t> startMicro;
        // Taken once before the loop, because EndMicro grows with each packet placed and the whole
        // segment must move by one fixed amount.
        const std::int64_t shiftBase = timeline.EndMicro();
        bool videoDone = false, audioDone = inAudio == nullptr;
        while (!(videoDone && audioDone)) {
            const int rc = av_read_frame(input.get(), packet.get());
            if (rc == AVERROR_EOF) break;
            if (rc < 0) {
                result.error = sources[segment.source].path.filename().string() + ": " + ErrorText(rc);
                return result;
            }
            const bool isVideo = packet->stream_index == streams.video;
            const bool isAudio = inAudio && packet->stream_index == streams.audio;
            AVStream* in = isVideo ? inVideo : inAudio;
            // This test must come before any use of in, which is null for a foreign packet in a
            // recording without sound.
            if ((!isVideo && !isAudio) || packet->pts == AV_NOPTS_VALUE) {
                av_packet_unref(packet.get());
                continue;
            }
            const std::int64_t origin = in->start_time != AV_NOPTS_VALUE ? in->start_time : 0;
            const std::int64_t ptsMicro = av_rescale_q(packet->pts - origin, in->time_base, kMicroseconds);
            if (isVideo && !startMicro) {
                // Pictures before the first key frame cannot be decoded on their own and are
                // dropped. Sound is dropped too until startMicro is set.
                if (!(packet->flags & AV_PKT_FLAG_KEY)) {
                    av_packet_unref(packet.get());
                    continue;
                }
                startMicro = ptsMicro;
                if (n == 0) result.firstSourceStart = double(ptsMicro) / AV_TIME_BASE;
            }
            const bool past = ptsMicro >= toMicro;
            // Each stream reaches its end separately, as their packets are interleaved; reading
            // goes on until both have passed it or the file ends.
            if (past) (isVideo ? videoDone : audioDone) = true;
            if (past || !startMicro || ptsMicro < *startMicro) {
                av_packet_unref(packet.get());
                continue;
            }
            // Takes the raw timestamp to its place in the clip: with 10 seconds already written, a
            // segment start of 12 and a stream origin of 1, the shift is -3, so a raw time of 13
            // lands at 10.
            const std::int64_t shift = shiftBase - *startMicro - av_rescale_q(origin, in->time_base, kMicroseconds);
            timeline.Place(*packet, in->time_base, output->streams[isVideo ? outVideo : outAudio]->time_base, shift,
                           isVideo ? outVideo : outAudio);
            // The call takes over the packet's data and leaves it blank, so this path needs no
            // unref before the next read.
            if (const int wrc = av_interleaved_write_frame(output.get(), packet.get()); wrc < 0) {
                result.error = ErrorText(wrc);
                result.diskFull = wrc == AVERROR(ENOSPC);
                return result;
            }
            if (isVideo && progress) {
                const double at = doneSeconds + double(ptsMicro - *startMicro) / AV_TIME_BASE;
                // The clamp is needed because a segment that starts at an earlier key frame runs
                // longer than planned and could pass 1. A callback that returns false cancels, and
                // no trailer is written.
                if (!progress(std::clamp(at / totalSeconds, 0.0, 1.0))) {
                    result.cancelled = true;
                    return result;
                }
            }
        }
        doneSeconds += segment.toSeconds - segment.fromSeconds;
    }

    if (!EndOutput(output.get(), result.error, result.diskFull)) return result;
    // The length really written, which may exceed the requested one when the copy began at an
    // earlier key frame.
    result.seconds = double(timeline.EndMicro()) / AV_TIME_BASE;
    return result;
}

}  // namespace lkv
