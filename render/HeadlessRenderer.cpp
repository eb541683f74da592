// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/HeadlessRenderer.h"

#include <cstring>

namespace lkv {

// Keeps presented scenes in memory instead of showing them. Present hashes the scene before taking
// the lock, stores record and pixels under it, and calls the observer after letting go. The
// readers take the same lock and return copies, so their results stay unchanged by later presents.
std::uint64_t HeadlessRenderer::Checksum(const QImage& image) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over the visible bytes
    const int rowBytes = image.width() * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        // Each step takes eight bytes, and a short last word is filled up with zeros: a 12-byte
        // row gives words of 8 and 4 bytes. Row padding stays out of the hash.
        for (int x = 0; x < rowBytes; x += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, row + x, std::min(8, rowBytes - x));
            hash = (hash ^ word) * 1099511628211ull;
        }
    }
    return hash;
}

void HeadlessRenderer::Present(const QImage& scene, bool newPicture) {
    PresentRecord record{std::chrono::steady_clock::now(), newPicture, Checksum(scene)};
    Observer observer;
    {
        std::lock_guard guard(lock_);
        records_.push_back(record);
        if (newPicture) ++newPictures_;
        // The buffer is allocated anew only when size or format changes.
        if (last_.size() != scene.size() || last_.format() != scene.format())
            last_ = scene.copy();
        else
            std::memcpy(last_.bits(), scene.constBits(), std::size_t(scene.sizeInBytes()));
        observer = observer_;
    }
    // Called on a copy with lock_ free, so the observer may itself call Records or SetObserver.
    if (observer) observer(record, scene);
}

std::vector<PresentRecord> HeadlessRenderer::Records() const {
    std::lock_guard guard(lock_);
    return records_;
}

std::size_t HeadlessRenderer::PresentCount() const {
    std::lock_guard guard(lock_);
    return records_.size();
}

std::size_t HeadlessRenderer::NewPictureCount() const {
    std::lock_guard guard(lock_);
    return newPictures_;
}

QImage HeadlessRenderer::LastScene() const {
    std::lock_guard guard(lock_);
    return last_.copy();
}

void HeadlessRenderer::SetObserver(Observer observer) {
    std::lock_guard guard(lock_);
    observer_ = std::move(observer);
}

void HeadlessRenderer::SetOutputSize(QSize size) {
    {
        std::lock_guard guard(lock_);
        output_ = size;
    }
    // lock_ must be free here, because a listener that asks for PictureSizeFor gets to
    // OutputPixels, which takes it.
    NotifyOutputChanged();
}

QSize HeadlessRenderer::OutputPixels() const {
    std::lock_guard guard(lock_);
    return output_;
}

void HeadlessRenderer::ClearRecords() {
    std::lock_guard guard(lock_);
    records_.clear();
    newPictures_ = 0;
}

}  // namespace lkv
