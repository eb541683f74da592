// SPDX-License-Identifier: GPL-3.0-or-later
#include "skin/controls/SkinControls.h"

namespace lkv {
namespace {

// A short or empty list gives null pictures for the absent slots, so an unknown id still yields a
// control.
SkinPicture Slot(const std::vector<SkinPicture>& images, std::size_t i) {
    return i < images.size() ? images[i] : SkinPicture();
}

// Returns the concrete type, because each creator then calls that class's own SetImages.
template <typename Control>
Control* Place(const SkinSource& skin, QWidget* parent, const SkinControlSpec& request) {
    auto* control = new Control(parent);
    control->setGeometry(skin.GetRect(request.id, request.origin).toQRect());
    control->SetControlId(request.controlId);
    control->SetNotifyTarget(request.notifyTarget);
    control->AddStyleBits(request.styleBits);
    return control;
}

}  // namespace

CButtonEx* CreateSkinButton(const SkinSource& skin, QWidget* parent, const SkinControlSpec& request) {
    auto* button = Place<CButtonEx>(skin, parent, request);
    // Slot order matters: ResStorage gives normal, hover, press, disable and mask for a button.
    const auto images = skin.GetImages(request.id);
    button->SetImages(Slot(images, 0), Slot(images, 1), Slot(images, 2), Slot(images, 3), Slot(images, 4));
    return button;
}

CStaticEx* CreateSkinStatic(const SkinSource& skin, QWidget* parent, const SkinControlSpec& request) {
    auto* picture = Place<CStaticEx>(skin, parent, request);
    const auto images = skin.GetImages(request.id);
    picture->SetImages(Slot(images, 0), Slot(images, 1), Slot(images, 2));
    return picture;
}

CSliderCtrlEx* CreateSkinSlider(const SkinSource& skin, QWidget* parent, const SkinControlSpec& request) {
    auto* slider = Place<CSliderCtrlEx>(skin, parent, request);
    const auto images = skin.GetImages(request.id);
    slider->SetImages(Slot(images, 0), Slot(images, 1), Slot(images, 2), Slot(images, 3), Slot(images, 4));
    return slider;
}

}  // namespace lkv
