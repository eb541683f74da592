// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compact JSON output, independent of the process's locale.

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace lkv::inspect {

class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    // Malformed UTF-8 in value is written as U+FFFD, one per byte.
    JsonWriter& String(std::string_view value);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    // 9 significant digits, enough to read back the same float; null for
    // values JSON cannot hold.
    JsonWriter& Float(float value);
    // 17 significant digits, the same for doubles.
    JsonWriter& Double(double value);
    // Rounded to the given decimals and written as briefly as it reads back:
    // 3.6, not 3.6000000000000001.
    JsonWriter& Decimal(double value, int decimals);

  private:
    void Separate();

    std::ostream& out_;
    std::vector<bool> first_;  // per open container: nothing written yet
    bool afterKey_ = false;
};

}  // namespace lkv::inspect
