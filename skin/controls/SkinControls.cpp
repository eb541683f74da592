#include "skin/controls/SkinControls.h"

namespace lkv {
namespace {

SkinPicture Slot(const std::vector<SkinPicture>& images, std::size_t i) {
  return i < images.size() ? images[i] : SkinPicture();
}

template <typename Control>
Control* Place(const SkinSource& skin, QWidget* parent, const SkinControlSpec& spec) {
  auto* control = new Control(parent);
  control->setGeometry(skin.GetRect(spec.id, spec.origin).toQRect());
  control->SetControlId(spec.controlId);
  control->SetNotifyTarget(spec.notifyTarget);
  control->AddStyleBits(spec.styleBits);
  return control;
}

}  // namespace

CButtonEx* CreateSkinButton(const SkinSource& skin, QWidget* parent, const SkinControlSpec& spec) {
  auto* button = Place<CButtonEx>(skin, parent, spec);
  const auto images = skin.GetImages(spec.id);
  button->SetImages(Slot(images, 0), Slot(images, 1), Slot(images, 2), Slot(images, 3), Slot(images, 4));
  return button;
}

CStaticEx* CreateSkinStatic(const SkinSource& skin, QWidget* parent, const SkinControlSpec& spec) {
  auto* picture = Place<CStaticEx>(skin, parent, spec);
  const auto images = skin.GetImages(spec.id);
  picture->SetImages(Slot(images, 0), Slot(images, 1), Slot(images, 2));
  return picture;
}

CSliderCtrlEx* CreateSkinSlider(const SkinSource& skin, QWidget* parent, const SkinControlSpec& spec) {
  auto* slider = Place<CSliderCtrlEx>(skin, parent, spec);
  const auto images = skin.GetImages(spec.id);
  slider->SetImages(Slot(images, 0), Slot(images, 1), Slot(images, 2), Slot(images, 3), Slot(images, 4));
  return slider;
}

}  // namespace lkv
