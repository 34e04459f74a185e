#pragma once
// The decoder for ZIP compression method 6 (Imploding): a 4 KB or 8 KB
// sliding dictionary whose literals and length/distance pairs are coded with
// two or three Shannon-Fano trees stored at the front of the data.
//
// An item is a 16-bit little-endian flags word followed by the compressed
// bytes. Bit 1 of the flags selects the 8 KB dictionary (7 low distance
// bits; clear: 4 KB, 6 bits), bit 2 three trees (a literal tree, minimum
// match 3; clear: literals are 8 plain bits, minimum match 2).
//
// There is no output length in the data: decoding stops after the literal
// or match during which the last compressed byte was fetched into the bit
// reader. The first literal or match is always decoded.
//
// Whatever the input, the decoder reads only the flags word and the
// compressed bytes and writes only its own window and node slots and the
// first destination_size bytes of the destination: output past that end is
// dropped and decoding stops there. It works bit by bit through the trees,
// without lookup tables or allocation; it is not re-entrant.
#include <cstdint>

// source points at the first compressed byte; the flags word occupies the
// two bytes just before it. Returns the number of bytes written.
uint16_t Explode(const uint8_t* source, uint8_t* destination, uint16_t destination_size,
                 uint16_t compressedSize);
