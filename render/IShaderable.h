// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marker of renderers able to take pixel shaders. No operation is used by the
// player; the interface exists so that the renderer's class tree is complete.

namespace lkv {

class IShaderable {
  public:
    virtual ~IShaderable() = default;
};

}  // namespace lkv
