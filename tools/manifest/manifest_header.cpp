// The C++ header of the issue's tables, made from its manifest.
#include <cstdio>

#include "manifest.h"

namespace manifest {

namespace {

// A C++ string literal of the bytes; octal escapes, which end after three
// digits, so that no following character joins them.
std::string Literal(std::string_view bytes) {
  // Bytes of printable ASCII pass as they are and the rest become escapes, so the header stays
  // plain ASCII whatever the text's encoding: UTF-8 "é" (C3 A9) comes out as \303\251.
  std::string out = "\"";
  for (const char ch : bytes) {
    // Where char is signed, 0xFA would be negative and fail the range test's meaning; the
    // comparisons and %o need the value 0..255.
    const auto b = uint8_t(ch);
    if (b == '"' || b == '\\') {
      out += '\\';
      out += ch;
    } else if (b >= 0x20 && b < 0x7F && b != '?') {
      out += ch;
    } else {
      char esc[8] = {};
      // The padding to three digits is what ends the escape: byte 7 before the digit 1 gives
      // \0071, while \71 would be read as one character.
      std::snprintf(esc, sizeof esc, "\\%03o", unsigned(b));
      out += esc;
    }
  }
  return out + "\"";
}

// The keys of the exit's signature: "VOK" gives the nine keys of
// "··V·O·K··" (0xFA the middle dot).
std::string ExitSignatureKeys(std::string_view signature) {
  const char dot = char(0xFA);
  // Round brackets matter: braces would make a string of the two characters 2 and 0xFA.
  std::string keys(2, dot);
  // A dot goes before each letter but the first, so n letters give 2n + 3 keys: 9 for three
  // letters, 15 for six, which just fills the keyboard buffer.
  for (size_t k = 0; k < signature.size(); ++k)
    (keys += k ? std::string(1, dot) : "") += signature[k];
  return keys + std::string(2, dot);
}

}  // namespace

std::string ManifestHeader(const Manifest& m, const std::string& source_name) {
  std::string h;
  h += "#pragma once\n";
  // The name lands inside a line comment, so it must hold no line break.
  h += "// The tables of the issue, made by manifestc from " + source_name + ";\n";
  h += "// edit the manifest, not this file.\n";
  h += "#include <cstdint>\n#include <string_view>\n\n";
  // Entry 0 is not counted, so the list must hold at least that one: size() is unsigned, and 0 - 1
  // would wrap to a huge count.
  h += "inline constexpr int kGroupCount = " + std::to_string(m.groups.size() - 1) + ";\n";
  h += "inline constexpr int kGameTypeCount = " + std::to_string(m.types.size() - 1) + ";\n\n";
  h += "// The magazine's name as the program prints it (code page 437).\n";
  h += "inline constexpr std::string_view kMagazineName = " + Literal(m.magazine_cp437) + ";\n\n";
  h += "// The keys typed into the keyboard buffer at the exit, for the DOS prompt:\n";
  h += "// the signature's letters between middle dots.\n";
  const std::string signature = ExitSignatureKeys(m.signature);
  h += "inline constexpr uint8_t ExitSignature[" + std::to_string(signature.size()) + "] = {";
  for (size_t k = 0; k < signature.size(); ++k) {
    // The cast keeps a dot as 250; a signed char would print -6, which a braced uint8_t refuses.
    // "VOK" gives 250, 250, 86, 250, 79, 250, 75, 250, 250.
    h += (k ? ", " : "") + std::to_string(uint8_t(signature[k]));
  }
  h += "};\n\n";
  h += "struct GroupNameTexts {\n  std::string_view short_name;  // review headers\n"
       "  std::string_view long_name;   // release-list headings and statistics\n"
       "  int32_t preset_bytes;         // bytes carried over from earlier issues\n};\n\n";
  h += "// 0 is \"Other\".\ninline constexpr GroupNameTexts kGroupNameTexts[kGroupCount + 1] = {\n";
  // The rows keep the manifest's order, so a group's number is its index here.
  for (const GroupEntry& g : m.groups) {
    h += "    {" + Literal(g.short_name) + ", " + Literal(g.long_name) + ", " +
         std::to_string(g.preset_bytes) + "},\n";
  }
  h += "};\n\ninline constexpr std::string_view kGameTypeNameTexts[kGameTypeCount + 1] = {\n";
  for (const std::string& t : m.types) h += "    " + Literal(t) + ",\n";
  h += "};\n\n";
  h += "// The items of menus 1..6 (code page 437 texts; menu/menu_actions.h).\n";
  h += "struct MenuItemText {\n  uint8_t menu, slot;\n  std::string_view text;\n"
       "  uint8_t key, action, argument;\n};\n";
  // The rows include items beyond their menu's count, so a reader of this table must compare the
  // slot with kMenuItemCounts.
  h += "inline constexpr MenuItemText kMenuItemTexts[] = {\n";
  for (const ItemEntry& i : m.items) {
    h += "    {" + std::to_string(i.menu) + ", " + std::to_string(i.slot) + ", " + Literal(i.text) +
         ", " + std::to_string(i.key) + ", " + std::to_string(i.action) + ", " +
         std::to_string(i.argument) + "},\n";
  }
  h += "};\n// The items each of menus 1..6 shows ([0] unused).\n";
  // The 7 is kLastStaticMenu + 1 written out; the two must change together.
  h += "inline constexpr uint8_t kMenuItemCounts[7] = {";
  for (int menu = 0; menu <= kLastStaticMenu; ++menu) {
    h += (menu ? ", " : "") + std::to_string(m.item_counts[menu]);
  }
  h += "};\n\n";
  h += "// The closing credits: text colour and line (code page 437).\n";
  h += "struct CreditLineText {\n  uint8_t colour;\n  std::string_view text;\n};\n";
  h += "inline constexpr CreditLineText kCreditLines[] = {\n";
  for (const CreditLine& c : m.credits) {
    // The colour is an int here but a uint8_t in the table, so a value above 255 would stop the
    // header from compiling.
    h += "    {" + std::to_string(c.colour) + ", " + Literal(c.text) + "},\n";
  }
  h += "};\n\n";
  h += "// The issue's public facts for the archive's pages and the song's credit "
       "(UTF-8).\nnamespace archive {\n\n";
  // The pairs only point at the manifest's strings, which outlive the loop below.
  const std::pair<const char*, const std::string*> facts[] = {{"kMagazine", &m.magazine},
                                                              {"kIssue", &m.issue},
                                                              {"kMonth", &m.month},
                                                              {"kMonthIso", &m.month_iso},
                                                              {"kCovers", &m.covers},
                                                              {"kNextIssue", &m.next_issue},
                                                              {"kSongTitle", &m.song_title},
                                                              {"kSongAuthor", &m.song_author},
                                                              {"kSongLicence", &m.song_licence}};
  for (const auto& [name, value] : facts) {
    h += "inline constexpr std::string_view " + std::string(name) + " = " + Literal(*value) + ";\n";
  }
  h += "\nstruct StaffMember {\n  std::string_view handle;\n  std::string_view role;\n};\n";
  h += "inline constexpr StaffMember kStaff[] = {\n";
  for (const Pair& p : m.staff) h += "    {" + Literal(p.first) + ", " + Literal(p.second) + "},\n";
  h += "};\n\nstruct Board {\n  std::string_view name;\n  std::string_view facts;\n};\n";
  h += "inline constexpr Board kBoards[] = {\n";
  for (const Pair& p : m.boards)
    h += "    {" + Literal(p.first) + ", " + Literal(p.second) + "},\n";
  h += "};\n\n}  // namespace archive\n";
  return h;
}

}  // namespace manifest
