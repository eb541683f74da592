#pragma once
// Where the viewing password lives in the per-user settings.

namespace lkv {

inline constexpr char kPasswordSettingsKey[] = "SOFTWARE\\LKV20\\conf";
inline constexpr char kPasswordValue[] = "USER_PASSWORD";
// Only the earlier stored form has it: the decimal byte count of that form.
inline constexpr char kPasswordLengthValue[] = "USER_PASSWORD_LENGTH";

}  // namespace lkv
