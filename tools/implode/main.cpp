// implode --flags N in out: writes the Imploding item (flags word and
// compressed bytes) for a file of 1..65535 bytes, after checking that our
// decoder gives back exactly the input.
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
  if (argc != 5 || std::string(argv[1]) != "--flags") {
    return Fail("usage: implode --flags N in out");
  }
  const unsigned long flags = std::strtoul(argv[2], nullptr, 0);
  if (flags > 0xFFFF) return Fail("the flags word is 16 bits");
  std::ifstream in(argv[3], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[3]);
  const std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  std::vector<uint8_t> item;
  try {
    item = Implode(input, uint16_t(flags));
  } catch (const std::exception& e) {
    return Fail(std::string(argv[3]) + ": " + e.what());
  }
  std::vector<uint8_t> decoded(65535, 0);
  const uint16_t count =
      Explode(item.data() + 2, decoded.data(), uint16_t(decoded.size()), uint16_t(item.size() - 2));
  decoded.resize(count);
  if (decoded != input) {
    return Fail(std::string(argv[3]) + ": the stream does not decode to the input");
  }
  std::ofstream out(argv[4], std::ios::binary);
  out.write(reinterpret_cast<const char*>(item.data()), std::streamsize(item.size()));
  if (!out) return Fail(std::string("cannot write ") + argv[4]);
  std::printf("implode: %s: %zu -> %zu bytes (flags %lu)\n", argv[3], input.size(), item.size() - 2,
              flags);
  return 0;
}
