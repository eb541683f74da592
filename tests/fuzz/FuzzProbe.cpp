// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ContainerProbe.h"

#include <cstddef>
#include <cstdint>

// Runs the container probe and the camera-file check, as MP4 and as MOV, over arbitrary bytes;
// results are dropped, so only a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const lkv::MemorySource source(std::span(reinterpret_cast<const std::byte*>(data), size));
    lkv::ProbeContainerLayout(source);
    lkv::ProbeCameraFile(lkv::ContainerMp4, source);
    lkv::ProbeCameraFile(lkv::ContainerMov, source);
    return 0;
}
