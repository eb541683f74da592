// SPDX-License-Identifier: GPL-3.0-or-later
// The library's application object: the one connection, the current result
// and the two text buffers of the process. One caller at a time. Nothing is
// read or opened at load time.
#pragma once

#include "placefind/CppSQLite3.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace lkv {

// UTF-16 units of the answer and working buffers, terminator included.
inline constexpr std::size_t kAddressBufferUnits = 512;
// Half-widths of the search square in degrees, tried in this order.
inline constexpr std::array<double, 6> kSearchHalfWidths = {0.004, 0.008, 0.016, 0.032, 0.064, 0.1};
// "付近", in the vicinity: closes the short form.
inline constexpr std::u16string_view kVicinitySuffix = u"\u4ED8\u8FD1";

using AddressBuffer = std::array<char16_t, kAddressBufferUnits>;

// Copies text into the buffer, cut to what fits without splitting a
// surrogate pair, and terminates it.
void CopyAddressText(std::u16string_view text, AddressBuffer& buffer);

class CPlacefindApp {
  public:
    // 1 when the file was opened. A missing path or a folder disconnects;
    // a file SQLite refuses leaves the state as it was.
    unsigned char Connect(const char16_t* path);
    // The same for "Address_DB/BRENMAR_ADDR.db" beside this library; only
    // the entry's existence is checked before opening it.
    unsigned char ConnectBesideLibrary();
    void Disconnect();
    unsigned char ConnectStatus() const { return connected_; }
    // The nearest address, or empty text; points into the answer buffer.
    const char16_t* AddressAt(float latitude, float longitude, int shortForm);

  private:
    unsigned char OpenExisting(const char16_t* path);
    // One search attempt; fills and returns the working buffer.
    std::u16string_view Attempt(float latitude, float longitude, double halfWidth, bool shortForm);
    void ClearAnswer() { answer_[0] = u'\0'; }
    void FinalizeResult() noexcept;
    // Whether ADDR_2TH names each row's country; asked once per connection.
    bool HasCountryColumn();
    // The short form of the current row, whose ADDRESS is address.
    std::u16string ShortForm(std::u16string_view address) const;

    unsigned char connected_ = 0;
    std::optional<bool> hasCountry_;
    // Declared before the result so that the statement is finalized first at unload.
    CppSQLite3DB db_;
    CppSQLite3Query result_;
    AddressBuffer answer_{};
    AddressBuffer working_{};
};

// The process-wide instance.
CPlacefindApp& TheApp();

}  // namespace lkv
