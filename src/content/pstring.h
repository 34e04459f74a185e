#pragma once
// The length-prefixed string of the records and tables: a length
// byte and exactly Capacity character bytes, of which only the first
// `length` count. Assigning a longer text keeps its first Capacity
// characters. Text is in code page 437.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <uint8_t Capacity>
struct PString {
  uint8_t length = 0;
  char chars[Capacity] = {};

  static constexpr uint8_t capacity = Capacity;

  void Assign(std::string_view text) {
    length = uint8_t(std::min<size_t>(text.size(), Capacity));
    std::memcpy(chars, text.data(), length);
  }
  // Appends what still fits.
  void Append(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), Capacity - length);
    std::memcpy(chars + length, text.data(), n);
    length = uint8_t(length + n);
  }
  void Clear() { length = 0; }
  // The counted characters; a stored length above the capacity (a damaged
  // record) is read as the capacity.
  std::string_view View() const { return {chars, std::min<size_t>(length, Capacity)}; }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return length == 0; }
};
static_assert(sizeof(PString<35>) == 36);
