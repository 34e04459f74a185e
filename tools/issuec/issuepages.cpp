// issuepages: prints every review page of the compiled issue files as the
// reader sees it: the header facts as label and value, the text lines (the
// first 50 columns, trailing blanks cut) and the footer, escapes removed.
// For proofreading the reviews.
//
//   issuepages <vokissue.idx> <vokissue.txt>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/number_texts.h"
#include "host/cp437.h"
#include "host/read_file.h"
#include "issue_source.h"

namespace {

std::vector<uint8_t> ReadAll(const char* path) {
  std::vector<uint8_t> bytes;
  host::ReadFile(path, bytes);  // a missing file has no pages
  return bytes;
}

// Renders one field by its kind: text as stored, a Number through FormatThousands, and any other
// kind as a single byte in decimal.
std::string Field(const uint8_t* record, const char* key) {
  const FieldInfo& field = FieldByKey(key);
  if (field.kind == FieldKind::Text) return RecordString(record, field.offset);
  if (field.kind == FieldKind::Number) return FormatThousands(RecordNumber(record, field.offset));
  return std::to_string(record[field.offset]);
}

// Columns 1..50 without the trailing spaces and zeros, escapes dropped.
std::string Shown(const uint8_t* line) {
  // The cut comes before the escapes are removed, so escape bytes use up columns: a full line with
  // one two-byte escape shows 48 characters. The line must hold at least kVisibleColumns bytes.
  int end = kVisibleColumns;
  while (end > 0 && (line[end - 1] == 0 || line[end - 1] == ' ')) --end;
  std::string out;
  for (int i = 0; i < end; ++i) {
    if (line[i] == 0xFA || line[i] == 0xFB) {
      // Skips the byte after the escape too, as the loop's own step passes only one: 'A', 0xFA,
      // 0x07, 'B' gives "AB".
      ++i;
    } else {
      out += char(line[i]);
    }
  }
  return out;
}

void Print(const std::string& cp437) {
  std::printf("%s\n", host::Cp437ToUtf8(cp437).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: issuepages <vokissue.idx> <vokissue.txt>\n");
    return 1;
  }
  const std::vector<uint8_t> index = ReadAll(argv[1]);
  const std::vector<uint8_t> text = ReadAll(argv[2]);
  // Takes whole records only: an index of two and a half records prints reviews 0 and 1, an empty
  // one nothing.
  for (size_t n = 0; (n + 1) * kRecordSize <= index.size(); ++n) {
    const uint8_t* r = index.data() + n * kRecordSize;
    const int type = r[FieldByKey("type number").offset];
    const int group = r[FieldByKey("group number").offset];
    std::printf("==== review %zu ====\n", n);
    Print("Game Name:" + Field(r, "game name"));
    Print("");
    // Type 0 means the record carries its own wording. The remainder keeps the table index within
    // 0 to kGameTypeCount, so a number one past the last type wraps to entry 0.
    Print("Game Type: " + (type ? std::string(kGameTypeNameTexts[type % (kGameTypeCount + 1)])
                                : Field(r, "type text")));
    Print("File Name/Size: " + Field(r, "file name/size"));
    Print("Group/Dist./Date: " +
          (group ? std::string(kGroupNameTexts[group % (kGroupCount + 1)].short_name)
                 : Field(r, "group text")) +
          "/" + Field(r, "distributor/date"));
    Print("Installed Size: " + Field(r, "installed size") + " bytes");
    Print("Zip Size: " + Field(r, "zip size") + " bytes");
    Print("Installation Notes: " + Field(r, "installation notes 1"));
    Print(std::string(24, ' ') + Field(r, "installation notes 2"));
    for (const char* key : {"sound", "video", "docs", "cheats"}) {
      std::string label = key;
      // Makes the label from the lookup key by ASCII arithmetic ("sound" becomes "Sound"), so each
      // key must start with a lowercase letter.
      label[0] = char(label[0] - 'a' + 'A');
      Print(label + ": " + Field(r, key));
    }
    char score[32] = {};
    std::snprintf(score, sizeof score, "%.1f", GameScore(r));
    Print(std::string("Game Score: ") + score);
    Print("  Quality: " + Field(r, "quality") + "  Bonus: " + Field(r, "bonus") +
          "  Penalty: " + Field(r, "penalty"));
    Print("");
    const int32_t first = RecordNumber(r, kFirstLineOffset);
    const int count = r[kLineCountOffset];
    for (int k = first; k < first + count && size_t(k + 1) * kTextLineSize <= text.size(); ++k) {
      Print(Shown(text.data() + size_t(k) * kTextLineSize));
    }
    Print("");
    Print("Review Time: " + Field(r, "review time"));
    Print("Reviewed By: " + Field(r, "reviewer"));
    // "sound score" is a different field from the "sound" printed above. The strings Field returns
    // live until the call ends, so their pointers hold.
    std::printf("  [bars: playability %s, graphics %s, originality %s, sound %s]\n\n",
                Field(r, "playability").c_str(), Field(r, "graphics").c_str(),
                Field(r, "originality").c_str(), Field(r, "sound score").c_str());
  }
  return 0;
}
