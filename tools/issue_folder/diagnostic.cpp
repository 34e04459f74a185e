/*
 * Turns broken rules into printable lines, escaping control bytes over the whole assembled line so
 * that a file's name is covered as well as the message, and caps how many lines one file may take.
 */
#include "diagnostic.h"

#include <map>

std::string Printable(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F) {
      char hex[8] = {};
      std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(byte));
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string Diagnostic::Text() const {
  return Printable(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                   message);
}

void PrintDiagnostics(std::FILE* out, const std::vector<Diagnostic>& problems) {
  std::map<std::string, int> shown;
  for (const Diagnostic& d : problems) {
    // The count goes up even when nothing is printed, so with 23 problems in one file the second
    // loop reports 23 - 20 = 3 more.
    if (++shown[d.file] <= kMaxShownPerFile) std::fprintf(out, "%s\n", d.Text().c_str());
  }
  for (const auto& [file, count] : shown) {
    if (count > kMaxShownPerFile) {
      std::fprintf(out, "%s: %d more broken rules not shown (the first %d are above)\n",
                   Printable(file).c_str(), count - kMaxShownPerFile, kMaxShownPerFile);
    }
  }
}
