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
#include "implode/implode.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "implode: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool part = argc == 8 && std::string(argv[3]) == "--part";
  if ((argc != 5 && !part) || std::string(argv[1]) != "--flags") {
    return Fail("usage: implode --flags N [--part OFFSET SIZE] in out");
  }
  const unsigned long flags = std::strtoul(argv[2], nullptr, 0);
  if (flags > 0xFFFF) return Fail("the flags word is 16 bits");
  const char* in_name = argv[argc - 2];
  const char* out_name = argv[argc - 1];
  std::ifstream in(in_name, std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + in_name);
  std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (part) {
    const size_t offset = std::strtoul(argv[4], nullptr, 0);
    const size_t size = std::strtoul(argv[5], nullptr, 0);
    if (offset > input.size() || size > input.size() - offset) {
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
