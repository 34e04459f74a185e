#pragma once
// Our encoder for ZIP compression method 6 (Imploding), the counterpart of
// embedded/explode.h. An item is the flags word followed by the compressed
// bytes; bit 1 of the flags selects the 8 KB dictionary, bit 2 three trees.
//
// Every symbol of every tree gets a code of 1..16 bits, and the codes are
// complete. The stream is arranged so that decoding stops, by the decoder's
// end test (stop once the last compressed byte has been fetched), exactly
// at the end of the input: the last literal or match always runs into the
// last compressed byte.
//
// The input is 1..65535 bytes and the stream at most 65535 compressed bytes
// (both counts are 16 bits); anything else throws std::invalid_argument.
#include <cstdint>
#include <span>
#include <vector>

// The smallest stream we find: an optimal parse for the code lengths of the
// previous round, a few rounds from a greedy start.
std::vector<uint8_t> Implode(std::span<const uint8_t> input, uint16_t flags);

// A greedy parse (the longest match at each position) with code lengths
// from its own frequencies: the yardstick for Implode.
std::vector<uint8_t> ImplodeGreedy(std::span<const uint8_t> input, uint16_t flags);
