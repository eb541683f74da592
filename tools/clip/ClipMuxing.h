// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The libavformat pieces both ways of writing a clip share: owners of the
// contexts and packets, error texts, opening a recording.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <filesystem>
#include <memory>
#include <string>

namespace lkv::clip {

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

struct OutputCloser {
    void operator()(AVFormatContext* c) const {
        if (c->pb) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
using Output = std::unique_ptr<AVFormatContext, OutputCloser>;

struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Packet = std::unique_ptr<AVPacket, PacketFreer>;

std::string ErrorText(int code);

inline constexpr AVRational kMicroseconds{1, AV_TIME_BASE};

// Opens a recording and reads its stream information; on failure, error
// names the file and why.
Input OpenInput(const std::filesystem::path& path, std::string& error);

// Opens out for writing and writes the MP4 header; on failure error says why.
bool BeginOutput(AVFormatContext* output, const std::filesystem::path& out, std::string& error, bool& diskFull);
// Writes the trailer and closes the file, catching a write that failed late.
bool EndOutput(AVFormatContext* output, std::string& error, bool& diskFull);

}  // namespace lkv::clip
