// implode --flags N [--part OFFSET SIZE] in out: writes the Imploding item
// (flags word and compressed bytes) for a file of 1..65535 bytes, or for
// SIZE bytes of it from OFFSET on, after checking that our decoder gives
// back exactly the input.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "embedded/explode.h"
#include "host/parse_number.h"
#include "host/read_file.h"
#include "implode/implode.h"
#include "tool_fail.h"

namespace {

// Runs as one straight sequence in main, where every failure returns through Fail with a message.
// The output file is opened only after the item has decoded back to the input, so an earlier
// failure leaves an existing output file as it was.
int Fail(const std::string& message) {
  return ToolFail("implode", message);
}

}  // namespace

int main(int argc, char** argv) {
  // Eight arguments are the program name, two for the flags, three for the part and the two file
  // names; without the part there are five.
  const bool part = argc == 8 && std::string(argv[3]) == "--part";
  // The count is tested first, so argv[1] is read only when it exists.
  if ((argc != 5 && !part) || std::string(argv[1]) != "--flags") {
    return Fail("usage: implode --flags N [--part OFFSET SIZE] in out");
  }
  int64_t flags = 0;
  if (!host::ParseNumber(argv[2], 0, 0xFFFF, flags)) return Fail("the flags word is 16 bits");
  // Counting from the end finds the names in both forms of the command.
  const char* in_name = argv[argc - 2];
  const char* out_name = argv[argc - 1];
  std::vector<uint8_t> input;
  if (!host::ReadFile(in_name, input)) return Fail(std::string("cannot read ") + in_name);
  if (part) {
    int64_t offset = 0, size = 0;
    if (!host::ParseNumber(argv[4], 0, INT32_MAX, offset) ||
        !host::ParseNumber(argv[5], 0, INT32_MAX, size)) {
      return Fail("the part's offset and size are numbers of bytes");
    }
    // The size is compared with what remains after the offset, which the first test keeps from
    // wrapping. For a 12-byte file, offset 10 and size 5 fail because 5 > 2.
    if (size_t(offset) > input.size() || size_t(size) > input.size() - size_t(offset)) {
      return Fail(std::string(in_name) + " is shorter than " + argv[4] + " + " + argv[5] +
                  " bytes");
    }
    input = std::vector<uint8_t>(input.begin() + long(offset), input.begin() + long(offset + size));
  }
  std::vector<uint8_t> item;
  try {
    item = Implode(input, uint16_t(flags));
  } catch (const std::exception& e) {
    return Fail(std::string(in_name) + ": " + e.what());
  }
  // 65535 bytes is the longest input Implode accepts, so a correct decode fits.
  std::vector<uint8_t> decoded(65535, 0);
  const uint16_t count =
      Explode(item.data() + 2, decoded.data(), uint16_t(decoded.size()), uint16_t(item.size() - 2));
  decoded.resize(count);
  if (decoded != input) {
    return Fail(std::string(in_name) + ": the stream does not decode to the input");
  }
  std::ofstream out(out_name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(item.data()), std::streamsize(item.size()));
  if (!out) return Fail(std::string("cannot write ") + out_name);
  std::printf("implode: %s: %zu -> %zu bytes (flags %lu)\n", in_name, input.size(), item.size() - 2,
              flags);
  return 0;
}
