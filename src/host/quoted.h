#pragma once
// Text from outside (a script line, an option) as a message shows it: in
// quotes, its first 40 bytes, anything but printable ASCII as \xNN, and
// "..." when there was more. A line of megabytes or of raw binary gives a
// short, readable message.
#include <string>
#include <string_view>

namespace host {

std::string Quoted(std::string_view text);

}  // namespace host
