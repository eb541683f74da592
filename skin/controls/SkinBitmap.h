#pragma once
// A skin picture as the controls borrow it: the opaque image and, made once
// per bitmap, the same image with every magenta pixel transparent.

#include <QImage>
#include <QRgb>

#include <memory>

namespace lkv {

inline constexpr QRgb kMagentaKey = 0xFFFF00FF;  // RGB(255, 0, 255), opaque

class SkinBitmap {
 public:
  SkinBitmap() = default;
  explicit SkinBitmap(const QImage& image);

  bool isNull() const { return !data_; }
  explicit operator bool() const { return !isNull(); }
  int width() const;
  int height() const;
  // Copies share one picture, like borrowed handles.
  bool sameAs(const SkinBitmap& other) const { return data_ == other.data_; }

  const QImage& opaque() const;  // Format_RGB32
  const QImage& keyed() const;   // ARGB32 premultiplied, magenta cleared

  // Keyed with another colour (rare; made on every call).
  QImage keyedWith(QRgb key) const;

 private:
  struct Data {
    QImage opaque;
    QImage keyed;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace lkv
