// SPDX-License-Identifier: GPL-3.0-or-later
// The statement text of one search attempt: the rows inside a square of
// half-width w around the position, nearest first by the sum of absolute
// differences, at most one.
#pragma once

#include <string>
#include <string_view>

namespace lkv {

// Numbers are written as printf's "%f" and "%.4f" do in the C locale, whatever
// locale the process runs under: a decimal comma would break the statement.
// A negative coordinate is subtracted in parentheses, "ABS(WGS84_X-(-33.500000))":
// "WGS84_X--33.5" would open an SQL comment.
// extraColumns, when given (", DO_NAME, SI_NAME"), are selected after ADDRESS.
std::u16string AddressStatement(float latitude, float longitude, double halfWidth, bool shortForm,
                                std::string_view extraColumns = {});

// printf("%.*f") in the C locale.
std::string FixedText(double value, int decimals);

}  // namespace lkv
