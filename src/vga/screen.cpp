/*
 * Thin wrappers over port writes, the mode call and the frame segment; the DAC takes its three
 * components in the order red, green, blue.
 */
#include "vga/screen.h"

#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/video.h"

void SetVideoMode(uint8_t mode) {
  pc::SetMode(mode);
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  pc::Out(0x3C8, index);
  pc::Out(0x3C9, red);
  pc::Out(0x3C9, green);
  pc::Out(0x3C9, blue);
}

void WaitVerticalRetrace() {
  while ((pc::In(0x3DA) & 0x08) == 0) {
  }
}

uint8_t* FrameBuffer() {
  return pc::MemPtr(pc::kFrameSeg, 0);
}
