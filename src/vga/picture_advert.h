#pragma once
// The full-screen picture advert: decoded straight into video memory, faded
// in, shown until a key or a click, then the menu background faded back in.
#include <cstdint>

void ShowPictureAdvert(uint8_t argument);
