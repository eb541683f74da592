// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipMuxing.h"

#include <array>
#include <cerrno>

namespace lkv::clip {

// Opens inputs for reading and starts and finishes outputs through libavformat, turning its
// negative codes into error text. BeginOutput writes the header, so the streams must be added
// before it and packets come after it; EndOutput follows the last packet. Both pass their results
// through Fails, which also tells a full disk or quota from other errors.
std::string ErrorText(int code) {
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    av_strerror(code, text.data(), text.size());
    return text.data();
}

Input OpenInput(const std::filesystem::path& path, std::string& error) {
    AVFormatContext* raw = nullptr;
    if (const int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr); rc < 0) {
        error = path.filename().string() + ": " + ErrorText(rc);
        return {};
    }
    // Owned from here on, so the failure return below also releases the context.
    Input input(raw);
    if (const int rc = avformat_find_stream_info(input.get(), nullptr); rc < 0) {
        error = path.filename().string() + ": " + ErrorText(rc);
        return {};
    }
    return input;
}

namespace {

bool Fails(int rc, std::string& error, bool& diskFull) {
    if (rc >= 0) return false;
    error = ErrorText(rc);
    diskFull = rc == AVERROR(ENOSPC) || rc == AVERROR(EDQUOT);
    return true;
}

}  // namespace

bool BeginOutput(AVFormatContext* output, const std::filesystem::path& out, std::string& error, bool& diskFull) {
    if (Fails(avio_open(&output->pb, out.c_str(), AVIO_FLAG_WRITE), error, diskFull)) return false;
    return !Fails(avformat_write_header(output, nullptr), error, diskFull);
}

bool EndOutput(AVFormatContext* output, std::string& error, bool& diskFull) {
    if (Fails(av_write_trailer(output), error, diskFull)) return false;
    // A failed write is remembered in the I/O context and need not show in the trailer's own
    // result.
    if (Fails(output->pb->error, error, diskFull)) return false;
    return !Fails(avio_closep(&output->pb), error, diskFull);
}

}  // namespace lkv::clip
