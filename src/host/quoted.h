#pragma once
// Text from outside as a message shows it, in quotes. A line of megabytes or
// of raw binary gives a short, readable message:
// - Quoted (a script line, an option): its first 40 bytes, anything but
//   printable ASCII as \xNN, and "..." when there was more;
// - QuotedPath (a file or folder name): the path as it is, UTF-8 included,
//   with control characters and bytes that are not UTF-8 as \xNN, and a long
//   one cut in the middle (its first and last 30 characters around "..."),
//   since both ends of a path tell which file it is.
#include <string>
#include <string_view>

namespace host {

std::string Quoted(std::string_view text);
std::string QuotedPath(std::string_view path);

}  // namespace host
