// SPDX-License-Identifier: GPL-3.0-or-later
#include "PasswordHash.h"

#include "ConstantTime.h"

#include <crypt.h>
#include <string.h>

#include <algorithm>
#include <memory>

namespace lkv {
namespace {

constexpr std::string_view kYescryptPrefix = "$y$";

bool IsCryptAlphabet(char c) {
    return c == '.' || c == '/' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// libxcrypt's work area; it holds a copy of the phrase, so it is wiped before
// it is freed.
class CryptWorkArea {
  public:
    CryptWorkArea() : data_(std::make_unique<crypt_data>()) {}  // value-initialised: all zero
    ~CryptWorkArea() { explicit_bzero(data_.get(), sizeof(crypt_data)); }
    CryptWorkArea(const CryptWorkArea&) = delete;
    CryptWorkArea& operator=(const CryptWorkArea&) = delete;
    void* Get() { return data_.get(); }

  private:
    std::unique_ptr<crypt_data> data_;
};

std::optional<std::string> Crypt(std::string_view text, const std::string& setting) {
    // crypt takes C strings: a NUL inside would cut the phrase short.
    if (text.find('\0') != std::string_view::npos || text.size() >= CRYPT_MAX_PASSPHRASE_SIZE) return std::nullopt;
    std::string phrase(text);
    CryptWorkArea area;
    const char* hashed = crypt_rn(phrase.c_str(), setting.c_str(), area.Get(), int(sizeof(crypt_data)));
    explicit_bzero(phrase.data(), phrase.size());
    if (hashed == nullptr || !std::string_view(hashed).starts_with(kYescryptPrefix)) return std::nullopt;
    return std::string(hashed);
}

}  // namespace

std::optional<std::string> HashPassword(std::string_view text) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE] = {};
    // No random bytes given: libxcrypt takes them from the system; cost 0 is its default.
    if (crypt_gensalt_rn(kYescryptPrefix.data(), 0, nullptr, 0, setting, int(sizeof(setting))) == nullptr) {
        return std::nullopt;
    }
    return Crypt(text, setting);
}

bool HashMatches(std::string_view text, std::string_view stored) {
    if (!LooksLikeYescrypt(stored)) return false;
    const std::optional<std::string> hashed = Crypt(text, std::string(stored));
    return hashed && ConstantTimeEqual(*hashed, stored);
}

bool LooksLikeYescrypt(std::string_view value) {
    if (!value.starts_with(kYescryptPrefix) || value.size() >= CRYPT_OUTPUT_SIZE) return false;
    const std::string_view fields = value.substr(kYescryptPrefix.size());
    if (std::count(fields.begin(), fields.end(), '$') != 2) return false;
    if (fields.front() == '$' || fields.back() == '$' || fields.find("$$") != std::string_view::npos) return false;
    return std::all_of(fields.begin(), fields.end(), [](char c) { return c == '$' || IsCryptAlphabet(c); });
}

}  // namespace lkv
