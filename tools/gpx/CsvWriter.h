// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The G-sensor readings of recordings as CSV for spreadsheets: a header row,
// then one row per sample with its UTC time, the position and speed of its
// second and its three axes. Numbers always have a '.' decimal point; a
// value the recording does not have (no fix that second, no timed fix at all)
// is an empty field.

#include <cstddef>
#include <string>

#include "media/RecordingMetadata.h"
#include "media/SpeedUnit.h"

namespace lkv {

class CsvWriter {
  public:
    // unit: of the speed column, named in its header.
    explicit CsvWriter(SpeedUnit unit);

    void AddRecording(const RecordingMetadata& metadata);
    // Sample rows written so far.
    std::size_t rowCount() const { return rows_; }
    // The whole document; the writer is spent after it.
    std::string Finish();

  private:
    SpeedUnit unit_;
    std::string text_;
    std::size_t rows_ = 0;
};

}  // namespace lkv
