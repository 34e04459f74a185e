#pragma once
// The number texts of the pages, shared with the tools that print
// them the same way.
#include <cstdint>
#include <string>

// Decimal text with a comma before every group of three digits: 1,234,567.
std::string FormatThousands(int32_t value);
std::string FormatInteger(int32_t value);
// Rounded to exactly `decimals` digits after the point, halves away from
// zero: 49.7, -3.0, 0.0, 29.25 -> 29.3, -0.25 -> -0.3.
std::string FormatReal(double value, int decimals);
