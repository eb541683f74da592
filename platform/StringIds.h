#pragma once
// Numbers of the resource module's strings, shared by every window that loads them.

#include <cstdint>

namespace lkv::ids {

using StringId = std::uint32_t;

inline constexpr StringId kStrKindNormal = 165;
inline constexpr StringId kStrKindEvent = 166;
inline constexpr StringId kStrFileLocked = 215;  // the file is in use by another process
inline constexpr StringId kStrReportNoRecording = 227;  // accident report asked for with no recording open

}  // namespace lkv::ids
