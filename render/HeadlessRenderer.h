// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A renderer without a screen, for tests, tools and benchmarks: it records
// every presented picture with its time and keeps the last one.

#include <QImage>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "render/RasterRenderer.h"

namespace lkv {

struct PresentRecord {
    std::chrono::steady_clock::time_point time;
    bool newPicture = false;
    std::uint64_t checksum = 0;  // of the scene's pixels
};

class HeadlessRenderer : public RasterRenderer {
  public:
    using Observer = std::function<void(const PresentRecord&, const QImage& scene)>;

    std::vector<PresentRecord> Records() const;
    std::size_t PresentCount() const;
    std::size_t NewPictureCount() const;
    QImage LastScene() const;
    // Called on the presenting thread, after the record is stored.
    void SetObserver(Observer observer);
    void ClearRecords();
    // The output's pixels, 640 × 480 until set; a change tells the listener.
    void SetOutputSize(QSize size);

    static std::uint64_t Checksum(const QImage& image);

  protected:
    void Present(const QImage& scene, bool newPicture) override;
    QSize OutputPixels() const override;

  private:
    mutable std::mutex lock_;
    std::vector<PresentRecord> records_;
    std::size_t newPictures_ = 0;
    QImage last_;
    Observer observer_;
    QSize output_{640, 480};
};

}  // namespace lkv
