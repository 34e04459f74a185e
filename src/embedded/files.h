#pragma once
// The data files the program carries: "vok.snd", "vokissue.idx" and
// "vokissue.txt", written to the current directory at start-up from the
// embedded items, and the picture of the picture advert, decoded straight
// into the caller's memory.
//
// Every DOS call is tested at once and a failure ends the program with a
// run-time error carrying the DOS error code (101 for a short write); a heap
// buffer that cannot be had is run-time error 203.
#include <cstdint>
#include <string_view>

#include "embedded/blobs.h"

// The music module as written to the current directory.
inline constexpr std::string_view kModuleName = "vok.snd";

enum class WriteMode { create, append };

// Writes the three data files: the module in two halves, then the index and
// the text. Runs before every other initialisation of the program.
void ExtractFiles();

// One file step: decodes the item into a heap buffer of its output size and
// writes it with one block write to a file created (or truncated), or to the
// end of an existing one.
void WriteEmbeddedFile(const EmbeddedItem& item, std::string_view name, WriteMode mode);

// The data files, in the order they are written and deleted, and which of
// them this run wrote (created, even if the write then failed) and has not
// deleted since.
inline constexpr int kDataFileCount = 3;
extern const std::string_view DataFileNames[kDataFileCount];
extern bool DataFileWritten[kDataFileCount];

// Deletes the three data files in order, stopping at the first failure.
void RemoveFiles();

// Every end but the normal one (the host asked to quit: window closed, a
// signal, the script's end; or the error report): deletes every data file
// this run wrote that is still there, going on past a failure, and says in
// one line on the standard error which were already gone, and in one more
// which could not be deleted. Returns the DOS code of the first failure
// other than a file already gone, 0 when there was none.
uint16_t RemoveWrittenFiles();

// Decodes the picture (63680 bytes: rows 0..198 of the mode 13h screen)
// into the bytes that begin at destination, and writes nothing beyond them.
void DecodeAdvertPicture(uint8_t* destination);
