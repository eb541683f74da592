// SPDX-License-Identifier: GPL-3.0-or-later
// Sound: decoding and resampling to signed 16-bit, mixing into SDL's output
// at the engine's volume, and the audio clock that is the master of playback.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/time.h>
}

#include "player/EngineState.h"

namespace lkv::engine {

namespace {

// Carries sound from the packet queue to SDL's device and derives the audio clock from what was
// handed over. OpenAudioComponent settles the output format with SDL, fills the target fields of
// VideoState and then starts the device. From there SDL calls AudioCallback on its own thread; it
// asks DecodeAudio for bytes, which takes packets from audioQueue and passes each decoded frame to
// ConvertFrame. The buffer, its index and audioClock carry over from one callback to the next.
// CloseAudioComponent has to stop the device before it frees anything the callback uses.
constexpr int kOutputSamples = 1024;

// Overwrites layout even when the result is false. FFmpeg has no native layout for some counts,
// such as 9, and then yields an unspecified order, which is refused here.
bool DefaultLayout(AVChannelLayout& layout, int channels) {
    av_channel_layout_uninit(&layout);
    av_channel_layout_default(&layout, channels);
    return layout.order == AV_CHANNEL_ORDER_NATIVE && layout.nb_channels == channels;
}

// SDL_AUDIO_CHANNELS comes first, and a count accepted from it skips the reduction at the end.
// Zero, text that is not a number or a count without a native layout falls through to the
// decoder's layout, then to the default for the stream's channel count.
void ChooseLayout(AVChannelLayout& layout, const AVCodecContext* context, const AVCodecParameters* par) {
    if (const char* env = std::getenv("SDL_AUDIO_CHANNELS")) {
        const int wanted = std::atoi(env);
        if (wanted > 0 && DefaultLayout(layout, wanted)) return;
    }
    if (context->ch_layout.nb_channels == par->ch_layout.nb_channels && context->ch_layout.nb_channels > 0 &&
        context->ch_layout.order == AV_CHANNEL_ORDER_NATIVE) {
        av_channel_layout_copy(&layout, &context->ch_layout);
    } else {
        DefaultLayout(layout, par->ch_layout.nb_channels);
    }
    // The stereo downmix pair is taken out of the mask, so that only the remaining channels are
    // counted.
    if (layout.order == AV_CHANNEL_ORDER_NATIVE && (layout.u.mask & (AV_CH_STEREO_LEFT | AV_CH_STEREO_RIGHT))) {
        const std::uint64_t mask = layout.u.mask & ~(AV_CH_STEREO_LEFT | AV_CH_STEREO_RIGHT);
        av_channel_layout_uninit(&layout);
        av_channel_layout_from_mask(&layout, mask);
    }
    // Brings the count down to 1, 2, 4 or 6: 3 becomes 2, 5 becomes 4, and 8 goes through 7 to 6.
    int count = layout.nb_channels;
    while (count == 3 || count == 5 || count >= 7) DefaultLayout(layout, --count);
}

// A frame without a valid layout gets the default for its channel count, or mono when even the
// count is missing.
void FrameLayout(AVChannelLayout& layout, const AVFrame* frame) {
    if (frame->ch_layout.nb_channels > 0 && av_channel_layout_check(&frame->ch_layout))
        av_channel_layout_copy(&layout, &frame->ch_layout);
    else
        DefaultLayout(layout, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : 1);
}

// Converts one decoded frame into the current buffer; bytes or −1 to drop it.
int ConvertFrame(VideoState& vs, AVFrame* frame) {
    AVChannelLayout layout{};
    FrameLayout(layout, frame);
    const AVSampleFormat format = AVSampleFormat(frame->format);
    const bool differs = format != vs.sourceFormat || frame->sample_rate != vs.sourceRate ||
                         av_channel_layout_compare(&layout, &vs.sourceLayout) != 0;
    // The resampler is kept from frame to frame and rebuilt only when the input changes. A frame
    // already in the target format leaves it null, which selects the direct path below.
    if (differs) {
        swr_free(&vs.resampler);
        const bool sameAsTarget = format == AV_SAMPLE_FMT_S16 && frame->sample_rate == vs.targetRate &&
                                  av_channel_layout_compare(&layout, &vs.targetLayout) == 0;
        if (!sameAsTarget) {
            if (swr_alloc_set_opts2(&vs.resampler, &vs.targetLayout, AV_SAMPLE_FMT_S16, vs.targetRate, &layout, format,
                                    frame->sample_rate, 0, nullptr) < 0 ||
                swr_init(vs.resampler) < 0) {
                char from[64] = "", to[64] = "";
                av_channel_layout_describe(&layout, from, sizeof from);
                av_channel_layout_describe(&vs.targetLayout, to, sizeof to);
                std::fprintf(stderr,
                             "Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d "
                             "Hz %s %d channels!\n",
                             frame->sample_rate, av_get_sample_fmt_name(format), layout.nb_channels, vs.targetRate,
                             av_get_sample_fmt_name(AV_SAMPLE_FMT_S16), vs.targetLayout.nb_channels);
                swr_free(&vs.resampler);
                av_channel_layout_uninit(&layout);
                return -1;
            }
        }
        vs.sourceFormat = format;
        vs.sourceRate = frame->sample_rate;
        av_channel_layout_uninit(&vs.sourceLayout);
        av_channel_layout_copy(&vs.sourceLayout, &layout);
    }
    av_channel_layout_uninit(&layout);

    int bytes = 0;
    if (vs.resampler) {
        const int channels = vs.targetLayout.nb_channels;
        // Samples per channel, not bytes: swr_convert counts that way, and each sample takes two
        // bytes in each channel.
        const int maxSamples = kAudioBufferBytes / channels / 2;
        std::uint8_t* out = vs.audioConverted.data();
        const int samples = swr_convert(vs.resampler, &out, maxSamples,
                                        const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        if (samples < 0) {
            std::fputs("audio_resample() failed\n", stderr);
            return -1;
        }
        // A completely filled buffer suggests that the resampler still holds output; initializing
        // it again keeps that remainder from piling up.
        if (samples == maxSamples) {
            std::fputs("warning: audio buffer is probably too small\n", stderr);
            swr_init(vs.resampler);
        }
        vs.audioBuffer = vs.audioConverted.data();
        bytes = samples * channels * 2;
    } else {
        // Points into the decoded frame without a copy. The frame stays intact until the next
        // avcodec_receive_frame, which the callback reaches only after using up this buffer.
        vs.audioBuffer = frame->data[0];
        bytes = av_samples_get_buffer_size(nullptr, frame->ch_layout.nb_channels, frame->nb_samples, format, 1);
    }
    if (bytes < 0) return -1;
    // audioClock stands for the end of the converted data. At 48000 Hz stereo, 192000 bytes a
    // second, a frame of 1024 samples is 4096 bytes and moves it by about 0.0213 s.
    vs.audioClock = vs.audioClock + double(bytes) / double(vs.targetBytesPerSecond);
    return bytes;
}

// Returns the byte count of the next converted frame, or -1 when there is nothing to play: paused,
// queue aborted or no packet obtained. One packet may give several frames, so the decoder is
// emptied before another packet is taken.
int DecodeAudio(VideoState& vs) {
    for (;;) {
        if (vs.audioPacketPending) {
            // An empty packet, as PutEndPackets queues, is sent as null, which makes the decoder
            // give out the frames it still holds.
            const int sent = avcodec_send_packet(vs.audioCodec, vs.audioPacket->size > 0 ? vs.audioPacket : nullptr);
            // EAGAIN means the decoder wants its frames taken first, so the packet stays pending
            // and is sent again. After any other result, errors included, it is released.
            if (sent != AVERROR(EAGAIN)) {
                vs.audioPacketPending = false;
                av_packet_unref(vs.audioPacket);
            }
        }
        const int received = avcodec_receive_frame(vs.audioCodec, vs.audioFrame);
        if (received == 0) {
            const int bytes = ConvertFrame(vs, vs.audioFrame);
            if (bytes >= 0) return bytes;
            continue;
        }
        if (vs.audioPacketPending) continue;
        if (vs.paused || vs.audioQueue.Aborted()) return -1;
        const int got = vs.audioQueue.Get(vs.audioPacket);
        if (got <= 0) return -1;
        // Resetting the decoder drops frames from before the flush and lets it accept packets
        // again after it was drained.
        if (IsFlushPacket(vs.audioPacket)) {
            ReleaseQueuedPacket(vs.audioPacket);
            avcodec_flush_buffers(vs.audioCodec);
            continue;
        }
        // The packet's time replaces the running sum. Without a timestamp the clock simply goes on
        // from the bytes converted.
        if (vs.audioPacket->pts != AV_NOPTS_VALUE)
            vs.audioClock = av_q2d(vs.audioStream->time_base) * double(vs.audioPacket->pts);
        vs.audioPacketPending = true;
    }
}

void AudioCallback(void* opaque, Uint8* stream, int length) {
    auto& vs = *static_cast<VideoState*>(opaque);
    const std::int64_t callbackTime = av_gettime_relative();
    vs.callbackTime = callbackTime;
    std::memset(stream, 0, std::size_t(length));  // SDL2 hands over an unset buffer
    // At any other speed the zeroed buffer goes out as silence. No packet is taken, and the clock
    // fields below keep their last values.
    if (vs.playbackSpeed.load() != 1.0) return;
    const int volume = State().volume;
    std::int64_t realBytes = 0;
    while (length > 0) {
        if (vs.audioBufferIndex >= vs.audioBufferSize) {
            const int size = DecodeAudio(vs);
            // The reader is notified only on the change from sound to none, not for each silent
            // buffer that follows. ApplyEndRule reads audioDry to tell whether the sound has run
            // out.
            if (vs.audioDry.exchange(size < 0) != (size < 0) && size < 0) NotifyReader(vs);
            if (size < 0) {
                // A null buffer marks silence: the loop advances as usual but mixes nothing. The
                // size is rounded down to whole sample frames.
                vs.audioBuffer = nullptr;
                vs.audioBufferSize = (int(sizeof vs.silence) / vs.targetFrameSize) * vs.targetFrameSize;
            } else {
                vs.audioBufferSize = size;
            }
            vs.audioBufferIndex = 0;
        }
        const int count = std::min(length, vs.audioBufferSize - vs.audioBufferIndex);
        if (vs.audioBuffer) {
            // Mixing adds to what is in the stream, which is why it had to be zeroed first.
            SDL_MixAudioFormat(stream, vs.audioBuffer + vs.audioBufferIndex, AUDIO_S16SYS, Uint32(count), volume);
            realBytes += count;
        }
        length -= count;
        stream += count;
        vs.audioBufferIndex += count;
    }
    const int unsent = vs.audioBuffer ? vs.audioBufferSize - vs.audioBufferIndex : 0;
    const double bytesPerSecond = vs.targetBytesPerSecond;
    const double clock = vs.audioClock;
    // What is heard now lies behind the decoded end by the unsent bytes and two device buffers.
    // With 4096-byte buffers, 1024 bytes unsent and 192000 bytes a second, that is 9216 / 192000 =
    // 0.048 s.
    vs.audioPts = clock - double(2 * vs.hardwareBufferSize + unsent) / bytesPerSecond;
    // With the callback's time subtracted, adding a later time on the same clock gives the
    // position at that moment.
    vs.audioPtsDrift = vs.audioPts - double(callbackTime) / 1000000.0;
    // Silence leaves these fields alone, so consumedTime remains the moment real sound was last
    // handed over; the end rule measures from it.
    if (realBytes > 0) {
        vs.samplesConsumed += realBytes / vs.targetFrameSize;
        vs.consumedPosition = clock - double(unsent) / bytesPerSecond;
        vs.consumedTime = callbackTime;
    }
}

}  // namespace

// Does nothing without an open device. While paused, SDL does not call AudioCallback, so queue and
// clock stand still.
void PauseAudioOutput(VideoState& vs, bool pause) {
    if (vs.audioDevice) SDL_PauseAudioDevice(vs.audioDevice, pause ? 1 : 0);
}

// On failure everything acquired here is released and audioCodec is not set, so
// CloseAudioComponent has nothing to do.
bool OpenAudioComponent(VideoState& vs, int streamIndex) {
    AVStream* stream = vs.formatContext->streams[streamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return false;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return false;
    auto fail = [&] {
        avcodec_free_context(&context);
        return false;
    };
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) return fail();
    context->pkt_timebase = stream->time_base;
    context->workaround_bugs = 1;
    context->error_concealment = 3;

    // Owned by this function until it is handed to targetLayout; every exit before that must
    // release it.
    AVChannelLayout layout{};
    ChooseLayout(layout, context, stream->codecpar);
    const int rate = context->sample_rate;
    if (rate < 1 || layout.nb_channels < 1) {
        std::fputs("Invalid sample rate or channel count!\n", stderr);
        av_channel_layout_uninit(&layout);
        return fail();
    }
    if (avcodec_open2(context, codec, nullptr) < 0) {
        av_channel_layout_uninit(&layout);
        return fail();
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Uint8(layout.nb_channels);
    wanted.silence = 0;
    wanted.samples = kOutputSamples;
    wanted.callback = AudioCallback;
    wanted.userdata = &vs;
    SDL_AudioSpec granted{};
    // Opens the default output device, paused. SDL may change rate and channel count, so the
    // target fields must come from granted, not wanted.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        std::fprintf(stderr, "SDL_OpenAudio: %s\n", SDL_GetError());
        av_channel_layout_uninit(&layout);
        return fail();
    }
    auto failDevice = [&](const char* format, int value) {
        std::fprintf(stderr, format, value);
        SDL_CloseAudioDevice(device);
        av_channel_layout_uninit(&layout);
        return fail();
    };
    if (granted.format != AUDIO_S16SYS)
        return failDevice("SDL advised audio format %d is not supported!\n", granted.format);
    if (granted.channels != wanted.channels && !DefaultLayout(layout, granted.channels))
        return failDevice("SDL advised channel count %d is not supported!\n", granted.channels);

    vs.audioConverted.assign(kAudioBufferBytes, 0);
    vs.audioPacket = av_packet_alloc();
    vs.audioFrame = av_frame_alloc();
    if (!vs.audioPacket || !vs.audioFrame ||
        !vs.audioQueue.Init(StreamPacketQueue::kAudio, &State().endFlags[vs.slot & 1])) {
        av_packet_free(&vs.audioPacket);
        av_frame_free(&vs.audioFrame);
        SDL_CloseAudioDevice(device);
        av_channel_layout_uninit(&layout);
        return fail();
    }
    vs.audioQueue.SetTakeListener([&vs] { NotifyReader(vs); });
    vs.hardwareBufferSize = int(granted.size);
    vs.targetRate = granted.freq;
    av_channel_layout_uninit(&vs.targetLayout);
    // A plain struct copy, so layout must not be released after this line.
    vs.targetLayout = layout;  // takes ownership
    // Two bytes per sample: stereo gives 4 bytes per frame, and at 48000 Hz 192000 bytes per
    // second.
    vs.targetFrameSize = 2 * vs.targetLayout.nb_channels;
    vs.targetBytesPerSecond = vs.targetRate * vs.targetFrameSize;
    // Starting with source equal to target lets frames already in that format play without a
    // resampler.
    vs.sourceFormat = AV_SAMPLE_FMT_S16;
    vs.sourceRate = vs.targetRate;
    av_channel_layout_copy(&vs.sourceLayout, &vs.targetLayout);
    vs.audioBufferSize = vs.audioBufferIndex = 0;
    // About 0.794, the factor whose twentieth power is 0.01.
    vs.audioDiffCoefficient = std::exp(std::log(0.01) / 20);
    vs.audioDiffCount = 0;
    vs.audioDiffThreshold = 2.0 * kOutputSamples / rate;
    vs.audioPacketPending = false;
    vs.audioCodec = context;
    vs.audioStream = stream;
    vs.audioStreamIndex = streamIndex;
    vs.audioDevice = device;
    stream->discard = AVDISCARD_DEFAULT;
    vs.hasAudio = 1;
    // Must stay after the assignments above: the callback may run at once and uses the codec,
    // queue and target fields.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

// A second call returns at once, because freeing the codec context sets audioCodec to null.
void CloseAudioComponent(VideoState& vs) {
    if (!vs.audioCodec) return;
    vs.audioQueue.Abort();
    // Closing the device waits for a running callback to finish. The queue is aborted first so
    // that DecodeAudio gives up, and only afterwards can packet, frame and codec be freed.
    if (vs.audioDevice) SDL_CloseAudioDevice(vs.audioDevice);
    vs.audioDevice = 0;
    vs.audioQueue.Destroy();
    swr_free(&vs.resampler);
    av_packet_free(&vs.audioPacket);
    av_frame_free(&vs.audioFrame);
    vs.audioConverted = {};
    av_channel_layout_uninit(&vs.sourceLayout);
    av_channel_layout_uninit(&vs.targetLayout);
    avcodec_free_context(&vs.audioCodec);
    vs.audioStream = nullptr;
}

}  // namespace lkv::engine
