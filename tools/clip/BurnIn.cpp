// SPDX-License-Identifier: GPL-3.0-or-later
#include "BurnIn.h"

#include "ClipMuxing.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cerrno>

namespace lkv {

namespace {

using namespace clip;

// Cuts stretches out of recordings and joins them into one MP4 with a line of text burnt into the
// pictures. EncodeWithOverlay opens each segment's source, seeks, decodes through a Redrawer made
// for that segment and passes the drawn frames to a single Encoder; audio packets are copied with
// shifted timestamps. Output and encoder are set up from the first segment and serve the whole
// clip. The finished seconds, the last video pts and the last audio dts carry over between
// segments and keep the joined timeline rising. Decoders and encoder hold frames back, so both are
// drained before the file is closed.
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecFreer>;

struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameFreer>;

struct ScalerFreer {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Scaler = std::unique_ptr<SwsContext, ScalerFreer>;

// Draws the line in a dark band along the picture's foot, sized to the picture.
void DrawOverlay(QImage& picture, const QString& line) {
    // The painter ends when this function returns, so the drawing is complete before Redraw reads
    // the pixels.
    QPainter painter(&picture);
    // A height of 1080 gives a band of 67 pixels, a font of 40 and side margins of 22. Pictures
    // lower than 256 pixels get the minimum of 16.
    const int band = std::max(16, picture.height() / 16);
    const QRect foot(0, picture.height() - band, picture.width(), band);
    painter.fillRect(foot, QColor(0, 0, 0, 150));
    QFont font("DejaVu Sans");
    font.setPixelSize(band * 3 / 5);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(foot.adjusted(band / 3, 0, -band / 3, 0), Qt::AlignVCenter | Qt::AlignLeft, line);
}

// Owns the codec context, while stream_ belongs to the output context. The output must therefore
// outlive the use of this object, and Open must succeed before Encode.
class Encoder {
  public:
    bool Open(AVFormatContext* output, const AVStream* source, std::string& error) {
        // Asked for by name first because the preset and crf options below are its own; another
        // H.264 encoder is the fallback.
        const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
        if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
        if (!h264) {
            error = "no H.264 encoder is installed";
            return false;
        }
        context_.reset(avcodec_alloc_context3(h264));
        stream_ = avformat_new_stream(output, nullptr);
        if (!context_ || !stream_) {
            error = "out of memory";
            return false;
        }
        context_->width = source->codecpar->width;
        context_->height = source->codecpar->height;
        // Fixed whatever the source's format is; Redraw converts to it.
        context_->pix_fmt = AV_PIX_FMT_YUV420P;
        // Taking the source's time base lets the source's frame times be expressed without coarser
        // rounding.
        context_->time_base = source->time_base;
        context_->framerate = source->avg_frame_rate;
        context_->sample_aspect_ratio = source->codecpar->sample_aspect_ratio;
        // MP4 keeps the parameter sets in its header instead of in the packets. The encoder must
        // know this before it is opened.
        if (output->oformat->flags & AVFMT_GLOBALHEADER) context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The results are ignored, so an encoder without these options simply runs with its
        // defaults.
        av_opt_set(context_->priv_data, "preset", "veryfast", 0);
        av_opt_set(context_->priv_data, "crf", "20", 0);
        if (const int rc = avcodec_open2(context_.get(), h264, nullptr); rc < 0) {
            error = "the H.264 encoder: " + ErrorText(rc);
            return false;
        }
        // Only after opening does the context hold the header data the muxer needs.
        avcodec_parameters_from_context(stream_->codecpar, context_.get());
        stream_->time_base = context_->time_base;
        return true;
    }

    // Sends a frame (none: the end) and writes what the encoder gives back.
    int Encode(AVFormatContext* output, const AVFrame* frame, AVPacket* packet) {
        int rc = avcodec_send_frame(context_.get(), frame);
        while (rc >= 0) {
            // One frame may yield no packet or several, so the loop drains the encoder until it
            // wants more input or, after the final null frame, reports its end. Both count as
            // success.
            rc = avcodec_receive_packet(context_.get(), packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
            if (rc < 0) return rc;
            // Writing the header may replace the time base requested in Open, so packet times are
            // converted to the one the stream has now.
            av_packet_rescale_ts(packet, context_->time_base, stream_->time_base);
            packet->stream_index = stream_->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            rc = av_interleaved_write_frame(output, packet);
        }
        return rc;
    }

    const AVCodecContext* context() const { return context_.get(); }
    int index() const { return stream_->index; }

  private:
    Codec context_;
    AVStream* stream_ = nullptr;
};

// The picture of one source: decoded, drawn on, converted back.
class Redrawer {
  public:
    bool Open(const AVStream* stream, std::string& error) {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        // An unknown codec leaves the decoder null, so the next check covers both that and a
        // failed allocation.
        decoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
        if (!decoder_ || avcodec_parameters_to_context(decoder_.get(), stream->codecpar) < 0) {
            error = "no decoder for the recording's picture";
            return false;
        }
        // Zero lets libavcodec choose the number of threads. Threaded decoding can hold back more
        // pictures, which the drain at the segment's end collects.
        decoder_->thread_count = 0;
        if (const int rc = avcodec_open2(decoder_.get(), codec, nullptr); rc < 0) {
            error = ErrorText(rc);
            return false;
        }
        return true;
    }
    AVCodecContext* decoder() { return decoder_.get(); }

    // The decoded frame with the line drawn on, as the encoder takes it.
    AVFrame* Redraw(const AVFrame* decoded, const QString& line, const AVCodecContext* encoder) {
        const int w = encoder->width, h = encoder->height;
        // The image is reused between frames. The first conversion overwrites the whole picture,
        // so the previous line does not show through.
        if (picture_.size() != QSize(w, h)) picture_ = QImage(w, h, QImage::Format_RGB32);
        // The call reuses the old scaler or frees it and makes a new one. Ownership is given up
        // with release() first, otherwise reset() would free the old scaler again.
        toRgb_.reset(sws_getCachedContext(toRgb_.release(), decoded->width, decoded->height,
                                          AVPixelFormat(decoded->format), w, h, AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr,
                                          nullptr, nullptr));
        fromRgb_.reset(sws_getCachedContext(fromRgb_.release(), w, h, AV_PIX_FMT_BGRA, w, h, encoder->pix_fmt,
                                            SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!toRgb_ || !fromRgb_) return nullptr;
        // On a little-endian machine Format_RGB32 lies in memory as blue, green, red and a filler
        // byte, which is the BGRA layout the scalers are told.
        std::uint8_t* rgb[1] = {picture_.bits()};
        const int rgbStride[1] = {int(picture_.bytesPerLine())};
        sws_scale(toRgb_.get(), decoded->data, decoded->linesize, 0, decoded->height, rgb, rgbStride);
        DrawOverlay(picture_, line);
        if (!out_) {
            out_.reset(av_frame_alloc());
            out_->format = encoder->pix_fmt;
            out_->width = w;
            out_->height = h;
            if (!out_ || av_frame_get_buffer(out_.get(), 0) < 0) return nullptr;
        }
        // The encoder may still hold the previous picture in its queue. This gives the frame a
        // fresh buffer in that case, so that drawing does not alter a picture waiting to be
        // encoded.
        if (av_frame_make_writable(out_.get()) < 0) return nullptr;
        const std::uint8_t* source[1] = {picture_.constBits()};
        sws_scale(fromRgb_.get(), source, rgbStride, 0, h, out_->data, out_->linesize);
        // Still owned by this object and overwritten by the next call; the caller has to set its
        // pts.
        return out_.get();
    }

  private:
    Codec decoder_;
    Scaler toRgb_, fromRgb_;
    QImage picture_;
    Frame out_;
};

}  // namespace

// Segments are taken in the order given, and each segment's source must be a valid index into
// sources. result.seconds is set only on full success; a cancelled run sets cancelled and leaves
// no error text.
StreamCopyResult EncodeWithOverlay(std::span<const ClipSource> sources, std::span<const ClipSegment> segments,
                                   const std::filesystem::path& out, const OverlayText& text,
                                   const ClipProgress& progress) {
    StreamCopyResult result;
    if (segments.empty()) {
        result.error = "the stretch holds no recorded moment";
        return result;
    }
    double total = 0;
    for (const ClipSegment& s : segments) total += s.toSeconds - s.fromSeconds;
    result.firstSourceStart = segments.front().fromSeconds;

    Output output;
    Encoder encoder;
    AVStream* outAudio = nullptr;
    Packet packet(av_packet_alloc()), encoded(av_packet_alloc());
    Frame decoded(av_frame_alloc());
    double done = 0;  // seconds of the clip before this segment
    std::int64_t lastVideoPts = AV_NOPTS_VALUE;
    std::int64_t lastAudioDts = AV_NOPTS_VALUE;

    for (std::size_t n = 0; n < segments.size(); ++n) {
        const ClipSegment& segment = segments[n];
        const auto& path = sources[segment.source].path;
        Input input = OpenInput(path, result.error);
        if (!input) return result;
        const int videoIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const int audioIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // A source must have a picture, but sound is optional.
        if (videoIndex < 0) {
            result.error = path.filename().string() + ": no picture";
            return result;
        }
        AVStream* inVideo = input->streams[videoIndex];
        AVStream* inAudio = audioIndex >= 0 ? input->streams[audioIndex] : nullptr;

        if (!output) {
            AVFormatContext* raw = nullptr;
            if (const int rc = avformat_alloc_output_context2(&raw, nullptr, "mp4", out.c_str()); rc < 0) {
                result.error = ErrorText(rc);
                return result;
            }
            output.reset(raw);
            if (!encoder.Open(output.get(), inVideo, result.error)) return result;
            if (inAudio) {
                outAudio = avformat_new_stream(output.get(), nullptr);
                if (!outAudio || avcodec_parameters_copy(outAudio->codecpar, inAudio->codecpar) < 0) {
                    result.error = "out of memory";
                    return result;
                }
                // The tag of the source's container may not be valid in MP4; zero lets the muxer
                // choose one.
                outAudio->codecpar->codec_tag = 0;
                outAudio->time_base = inAudio->time_base;
            }
            // The header describes the streams, so it can be written only after the encoder is
            // open and both streams are set up.
            if (!BeginOutput(output.get(), out, result.error, result.diskFull)) return result;
        } else if (inVideo->codecpar->width != encoder.context()->width ||
                   inVideo->codecpar->height != encoder.context()->height) {
            // Redraw could scale such a picture, but it is refused instead of being stretched to
            // the first segment's size.
            result.error = path.filename().string() + ": recorded at another size";
            return result;
        }

        // A new decoder for each segment, so no reference pictures from the previous one are
        // carried over.
        Redrawer redrawer;
        if (!redrawer.Open(inVideo, result.error)) return result;
        const std::int64_t fromMicro = std::int64_t(segment.fromSeconds * AV_TIME_BASE);
        const std::int64_t toMicro = std::int64_t(segment.toSeconds * AV_TIME_BASE);
        // Segment times count from the recording's start, while stream timestamps may begin
        // elsewhere, and differently for picture and sound.
        const auto origin = [](const AVStream* s) { return s->start_time != AV_NOPTS_VALUE ? s->start_time : 0; };
        // Lands on a key frame at or before the start, because decoding cannot begin in between.
        // The pictures before the start are decoded too and dropped in takeFrames.
        if (fromMicro > 0)
            av_seek_frame(input.get(), videoIndex,
                          av_rescale_q(fromMicro, kMicroseconds, inVideo->time_base) + origin(inVideo),
                          AVSEEK_FLAG_BACKWARD);

        // Clip time of a source timestamp, in microseconds.
        const auto clipMicro = [&](std::int64_t ts, const AVStream* s) {
            // With 4 s already done and a segment starting at 10 s, a frame at 12.5 s of the
            // source falls at 12.5 - 10 + 4 = 6.5 s of the clip.
            return av_rescale_q(ts - origin(s), s->time_base, kMicroseconds) - fromMicro +
                   std::int64_t(done * AV_TIME_BASE);
        };
        const auto takeFrames = [&]() -> int {
            for (;;) {
                // Takes every picture the decoder has ready. Returns 0 when it needs more input or
                // is drained, AVERROR_EXIT when the user cancels, and another negative code on
                // failure.
                const int rc = avcodec_receive_frame(redrawer.decoder(), decoded.get());
                if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
                if (rc < 0) return rc;
                const std::int64_t ts = decoded->best_effort_timestamp;
                const std::int64_t at = ts == AV_NOPTS_VALUE ? -1 : clipMicro(ts, inVideo);
                // Turns clip time back into source time, in the example above 6.5 - 4 + 10 = 12.5
                // s. Without a timestamp the value means nothing, and the next line tests for that
                // first.
                const std::int64_t local = at - std::int64_t(done * AV_TIME_BASE) + fromMicro;
                // The end is exclusive, so a picture exactly at toMicro is left out and adjoining
                // segments do not show it twice.
                if (ts == AV_NOPTS_VALUE || local < fromMicro || local >= toMicro) {
                    av_frame_unref(decoded.get());
                    continue;
                }
                AVFrame* drawn = redrawer.Redraw(decoded.get(), text(double(at) / AV_TIME_BASE), encoder.context());
                av_frame_unref(decoded.get());
                if (!drawn) return AVERROR(ENOMEM);
                drawn->pts = av_rescale_q(at, kMicroseconds, encoder.context()->time_base);
                // The encoder needs rising times, but rounding or a join may repeat one: a second
                // 9000 becomes 9001.
                if (lastVideoPts != AV_NOPTS_VALUE && drawn->pts <= lastVideoPts) drawn->pts = lastVideoPts + 1;
                lastVideoPts = drawn->pts;
                if (const int wrc = encoder.Encode(output.get(), drawn, encoded.get()); wrc < 0) return wrc;
                if (progress && !progress(std::clamp(double(at) / AV_TIME_BASE / total, 0.0, 1.0)))
                    return AVERROR_EXIT;
            }
        };

        for (bool videoDone = false; !videoDone;) {
            const int rc = av_read_frame(input.get(), packet.get());
            if (rc == AVERROR_EOF) break;
            if (rc < 0) {
                result.error = path.filename().string() + ": " + ErrorText(rc);
                return result;
            }
            int wrc = 0;
            if (packet->stream_index == videoIndex) {
                // Packets come in decoding order, so one past the end may precede pictures shown
                // before it. With an end at 20 s, reading stops at the first video packet at 21 s
                // or later, which also leaves room for sound stored behind the picture.
                if (packet->pts != AV_NOPTS_VALUE &&
                    av_rescale_q(packet->pts - origin(inVideo), inVideo->time_base, kMicroseconds) >=
                        toMicro + AV_TIME_BASE)
                    videoDone = true;  // well past the end, B-frames included
                else if (avcodec_send_packet(redrawer.decoder(), packet.get()) >= 0)
                    wrc = takeFrames();
            } else if (inAudio && packet->stream_index == audioIndex && packet->pts != AV_NOPTS_VALUE) {
                const std::int64_t local = av_rescale_q(packet->pts - origin(inAudio), inAudio->time_base, kMicroseconds);
                // Sound is kept or dropped by whole packets, so its cut may differ from the
                // picture's by up to a packet's length.
                if (local >= fromMicro && local < toMicro) {
                    // One shift for pts and dts keeps their distance. At 48,000 ticks per second,
                    // a packet at 12 s (576,000) that belongs at 6 s (288,000) is shifted by
                    // -288,000.
                    const std::int64_t shift = av_rescale_q(clipMicro(packet->pts, inAudio), kMicroseconds,
                                                            inAudio->time_base) - packet->pts;
                    packet->pts += shift;
                    if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
                    av_packet_rescale_ts(packet.get(), inAudio->time_base, outAudio->time_base);
                    if (packet->dts != AV_NOPTS_VALUE) {
                        // The muxer refuses a dts that does not rise, which can happen where
                        // segments meet. The pts is then raised if needed, as it may not lie
                        // before the dts.
                        if (lastAudioDts != AV_NOPTS_VALUE && packet->dts <= lastAudioDts) packet->dts = lastAudioDts + 1;
                        if (packet->pts < packet->dts) packet->pts = packet->dts;
                        lastAudioDts = packet->dts;
                    }
                    packet->stream_index = outAudio->index;
                    wrc = av_interleaved_write_frame(output.get(), packet.get());
                }
            }
            av_packet_unref(packet.get());
            if (wrc == AVERROR_EXIT) {
                result.cancelled = true;
                return result;
            }
            if (wrc < 0) {
                result.error = ErrorText(wrc);
                result.diskFull = wrc == AVERROR(ENOSPC);
                return result;
            }
        }
        avcodec_send_packet(redrawer.decoder(), nullptr);  // the pictures it still holds
        // Pictures drained here pass the same range check and may still be cancelled by the
        // progress callback.
        if (const int wrc = takeFrames(); wrc < 0) {
            result.cancelled = wrc == AVERROR_EXIT;
            if (!result.cancelled) result.error = ErrorText(wrc);
            return result;
        }
        // Adds the nominal length, not the last frame's time, so picture and sound of the next
        // segment start from the same offset.
        done += segment.toSeconds - segment.fromSeconds;
    }
    // The null frame makes the encoder give out the pictures it still queues; they must be written
    // before the trailer.
    if (const int rc = encoder.Encode(output.get(), nullptr, encoded.get()); rc < 0) {
        result.error = ErrorText(rc);
        result.diskFull = rc == AVERROR(ENOSPC);
        return result;
    }
    if (!EndOutput(output.get(), result.error, result.diskFull)) return result;
    result.seconds = done;
    return result;
}

}  // namespace lkv
