// SPDX-License-Identifier: GPL-3.0-or-later
#include "CameraBoxGraft.h"

#include "media/BoxHeader.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace lkv {

namespace {

// Copies an MP4 with extra boxes slipped in behind its leading "ftyp", then corrects the chunk
// offsets this has moved. GraftBoxes walks the source's top-level boxes and lets FindOffsetTables
// note where the tables in "moov" lie; the target is not opened until that has succeeded. It then
// writes "ftyp", the new boxes and the rest in order, and finally overwrites the tables in the
// copy with raised values. Errors travel as text, with diskFull set beside them when space or
// quota ran out.
constexpr std::size_t kCopyChunk = 1 << 20;
constexpr int kMaxBoxes = 100'000;  // far beyond any clip's tree

// A table of chunk offsets: where its entries start and how wide they are.
struct OffsetTable {
    // A position in the source file; in the copy the same entry lies further back by the size of
    // the inserted boxes.
    std::uint64_t entriesAt = 0;
    std::uint32_t count = 0;
    bool wide = false;  // "co64"
};

// These boxes hold nothing but other boxes and lead down to the sample tables. Others are stepped
// over as a whole.
bool IsContainer(FourCC type) {
    for (const char* t : {"moov", "trak", "mdia", "minf", "stbl", "edts", "dinf"})
        if (type == MakeFourCC(t)) return true;
    return false;
}

// Every "stco" and "co64" of the file's "moov".
std::optional<std::vector<OffsetTable>> FindOffsetTables(const ByteSource& file, std::uint64_t pos, std::uint64_t end,
                                                         int& budget) {
    std::vector<OffsetTable> tables;
    while (pos + 8 <= end) {
        // The budget is shared by all levels of the recursion, so it limits the boxes of the whole
        // tree and with them the depth.
        if (--budget < 0) return std::nullopt;
        auto box = ReadBoxHeader(file, pos);
        if (!box) return std::nullopt;
        // Size 0 means that the box reaches to the end of what encloses it.
        if (box->size == 0) box->size = end - pos;
        // A size below the header's length could keep the walk from advancing. The upper bound is
        // compared with the room left, since pos + size could overflow.
        if (box->size < box->headerLength || box->size > end - pos) return std::nullopt;
        const std::uint64_t body = pos + box->headerLength;
        if (IsContainer(box->type)) {
            auto inner = FindOffsetTables(file, body, pos + box->size, budget);
            if (!inner) return std::nullopt;
            tables.insert(tables.end(), inner->begin(), inner->end());
        } else if (box->type == MakeFourCC("stco") || box->type == MakeFourCC("co64")) {
            // Four bytes of version and flags, then the entry count; the entries start at body +
            // 8.
            std::array<std::byte, 8> head{};
            if (!file.ReadExact(body, head)) return std::nullopt;
            OffsetTable t{body + 8, LoadBE32(head.data() + 4), box->type == MakeFourCC("co64")};
            // The entries must fit in their box: three entries of "stco" need 12 bytes, of "co64"
            // 24. This also bounds what GraftBoxes allocates for them.
            if (t.entriesAt + std::uint64_t(t.count) * (t.wide ? 8 : 4) > pos + box->size) return std::nullopt;
            tables.push_back(t);
        }
        pos += box->size;
    }
    return tables;
}

void StoreBE32(std::byte* p, std::uint32_t v) {
    for (int i = 3; i >= 0; --i, v >>= 8) p[i] = std::byte(v & 0xFF);
}
void StoreBE64(std::byte* p, std::uint64_t v) {
    for (int i = 7; i >= 0; --i, v >>= 8) p[i] = std::byte(v & 0xFF);
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Gives up ownership, so that close can be called by hand and its result checked.
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::string ErrnoText(int error, bool* diskFull) {
    if (diskFull) *diskFull = error == ENOSPC || error == EDQUOT;
    return std::strerror(error);
}

// Writes at a given position, which lets GraftBoxes append and later go back to the tables with
// the same function. Interrupted calls are repeated and short writes continued; a write of nothing
// counts as failure, or the loop might not end.
bool WriteAll(int fd, std::span<const std::byte> bytes, std::uint64_t at) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(std::size_t(n));
        at += std::uint64_t(n);
    }
    return true;
}

}  // namespace

std::vector<std::byte> VendorTagBox() {
    std::vector<std::byte> box(64, std::byte{' '});
    StoreBE32(box.data(), 64);
    std::memcpy(box.data() + 4, "free", 4);
    // Fills bytes 51 to 60; the last three of the 64 stay spaces.
    std::memcpy(box.data() + 51, "Corelogic", 10);  // with its zero byte
    return box;
}

// The two paths must name different files, because to is emptied while from still has to be read.
std::string GraftBoxes(const std::filesystem::path& from, const std::filesystem::path& to,
                       std::span<const std::byte> boxes, bool* diskFull) {
    if (diskFull) *diskFull = false;
    const FileSource source(from, FileLock::Shared);
    if (!source.IsOpen()) return "the clip's media cannot be read again";
    const auto ftyp = ReadBoxHeader(source, 0);
    if (!ftyp || ftyp->type != MakeFourCC("ftyp") || ftyp->size < 8 || ftyp->size > source.Size())
        return "the clip's media has no file type box";

    // The movie box and its offset tables, wherever the muxer put them.
    std::vector<OffsetTable> tables;
    for (std::uint64_t pos = ftyp->size; pos + 8 <= source.Size();) {
        auto box = ReadBoxHeader(source, pos);
        if (!box) break;
        if (box->size == 0) box->size = source.Size() - pos;
        if (box->size < box->headerLength || box->size > source.Size() - pos) return "the clip's media is malformed";
        if (box->type == MakeFourCC("moov")) {
            int budget = kMaxBoxes;
            auto found = FindOffsetTables(source, pos + box->headerLength, pos + box->size, budget);
            if (!found) return "the clip's movie box is malformed";
            tables = std::move(*found);
        }
        pos += box->size;
    }

    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.get() < 0) return ErrnoText(errno, diskFull);

    const std::uint64_t delta = boxes.size();
    std::vector<std::byte> chunk(kCopyChunk);
    std::uint64_t written = 0;
    // Copies [pos, end) of the source behind what is written so far.
    const auto copy = [&](std::uint64_t pos, std::uint64_t end) -> std::string {
        while (pos < end) {
            // Full chunks of 1 MiB, the last one shorter.
            const auto part = std::span(chunk).first(std::size_t(std::min<std::uint64_t>(kCopyChunk, end - pos)));
            if (!source.ReadExact(pos, part)) return "the clip's media cannot be read again";
            if (!WriteAll(out.get(), part, written)) return ErrnoText(errno, diskFull);
            pos += part.size();
            written += part.size();
        }
        return {};
    };
    if (auto error = copy(0, ftyp->size); !error.empty()) return error;
    if (!WriteAll(out.get(), boxes, written)) return ErrnoText(errno, diskFull);
    written += delta;
    if (auto error = copy(ftyp->size, source.Size()); !error.empty()) return error;

    // Chunk offsets count from the file's start, so each moves by the boxes' size.
    for (const OffsetTable& t : tables) {
        const std::size_t width = t.wide ? 8 : 4;
        std::vector<std::byte> entries(std::size_t(t.count) * width);
        // Read from the source again, since the copy is open for writing only.
        if (!source.ReadExact(t.entriesAt, entries)) return "the clip's offsets cannot be read";
        for (std::size_t i = 0; i < t.count; ++i) {
            std::byte* p = entries.data() + i * width;
            if (t.wide) {
                StoreBE64(p, LoadBE64(p) + delta);
            } else {
                const std::uint64_t moved = std::uint64_t(LoadBE32(p)) + delta;
                // The sum is formed in 64 bits so that this shows: 4,294,967,000 + 1,000 exceeds
                // the 32-bit limit of 4,294,967,295 and would otherwise wrap to a wrong place.
                if (moved > UINT32_MAX) return "the clip is too large for its offset table";
                StoreBE32(p, std::uint32_t(moved));
            }
        }
        if (!WriteAll(out.get(), entries, t.entriesAt + delta)) return ErrnoText(errno, diskFull);
    }
    // Write errors the system has put off appear here or at the close, so both are checked before
    // success is reported.
    if (::fsync(out.get()) != 0) return ErrnoText(errno, diskFull);
    // Released first, or the destructor would close the descriptor a second time.
    if (::close(out.Release()) != 0) return ErrnoText(errno, diskFull);
    return {};
}

}  // namespace lkv
