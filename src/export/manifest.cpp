/*
 * Turns the finished list of archive entries into the two texts that describe it. Manifest writes
 * its JSON by hand, passing free text through Json and taking each file's type from the end of its
 * path; Sums writes one checksum line per entry. Both hash the bytes held in the entries, so they
 * must be called once those bytes are final. The output keeps the order of the entries given:
 * sorting them is the caller's part.
 */
#include "export/manifest.h"

#include <cstdio>

#include "export/html.h"
#include "export/sha256.h"
#include "issue_data.h"
#include "vok_version.h"

namespace archive {
namespace {

// Each kind of file by its extension: its MIME type in the manifest.
struct FileType {
  std::string_view extension;
  std::string_view mime;
};
// SHA256SUMS has no extension, so its whole name stands in the table and matches like the others,
// as the end of a path.
constexpr FileType kFileTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".ans", "text/plain; charset=IBM437"},
    {".png", "image/png"},
    {".json", "application/json"},
    {".wav", "audio/wav"},
    {".mod", "audio/x-mod"},
    {".ttf", "font/ttf"},
    {"SHA256SUMS", "text/plain; charset=us-ascii"},
};

// The first match in table order wins and the case must agree, so "A.PNG" gets the fallback type,
// not image/png.
std::string_view MimeType(std::string_view path) {
  for (const FileType& type : kFileTypes) {
    if (path.ends_with(type.extension)) return type.mime;
  }
  return "application/octet-stream";
}

}  // namespace

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (uint8_t(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", unsigned(uint8_t(c)));
      out += code;
    } else if (c == '<') {
      out += "\\u003c";  // never "</script>" inside the page's JSON-LD
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// manifest.json: every file but itself and SHA256SUMS, by path.
std::string Manifest(const std::vector<Entry>& entries, const Music& music) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", music.seconds);
  std::string json =
      "{\n  \"magazine\": " + Json(kMagazine) +
      ",\n  \"issue\": " + Json(std::string(kIssue) + ", " + std::string(kMonth)) +
      ",\n  \"date\": " + Json(kMonthIso) + ",\n  \"generator\": " + Json(Generator()) +
      ",\n  \"version\": " + Json(kVokVersionString) + ",\n  \"commit\": " + Json(kVokCommit) +
      ",\n  \"music\": {\"path\": \"music/vok.wav\", \"sound_filter\": " +
      Json(host::ModelOf(music.filter).name) + ", \"seconds\": " + seconds +
      ", \"ends\": " + Json(music.looped ? "where the song loops, faded" : "with the song") +
      "},\n  \"files\": [\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    json += "    {\"path\": " + Json(e.path);
    if (e.owner.kind == Owner::Kind::kPage) json += ", \"page\": " + std::to_string(e.owner.number);
    if (e.owner.kind == Owner::Kind::kMenu) json += ", \"menu\": " + std::to_string(e.owner.number);
    // JSON allows no comma after the last element, hence the test against the size.
    json += ", \"title\": " + Json(e.title) + ", \"size\": " + std::to_string(e.bytes.size()) +
            ", \"sha256\": \"" + Sha256Hex(e.bytes) + "\", \"type\": " + Json(MimeType(e.path)) +
            "}" + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  return json + "  ]\n}\n";
}

// SHA256SUMS as sha256sum writes it: every file but itself.
std::string Sums(const std::vector<Entry>& entries) {
  std::string sums;
  for (const Entry& e : entries) sums += Sha256Hex(e.bytes) + "  " + e.path + "\n";
  return sums;
}

}  // namespace archive
