#pragma once
// The rules every compiled picture, palette and bitmap keeps; the asset
// compiler refuses art that breaks one, and the tests check the arrays.
#include <cstdint>
#include <string>
#include <vector>

struct ArtworkView {
  const uint8_t* background = nullptr;           // 64000
  const uint8_t* background_palette = nullptr;   // 768
  const uint8_t* intro_logo = nullptr;           // 13440
  const uint8_t* intro_palette = nullptr;        // 768
  const uint8_t* advert = nullptr;               // 63680
  const uint8_t* advert_palette = nullptr;       // 768
  const uint8_t* ball_palette = nullptr;         // 48
  const uint8_t (*glyphs)[66][8] = nullptr;      // [2]
  const uint8_t (*ball_sprites)[182] = nullptr;  // [3]
};

// One message per broken rule (empty when all hold); each names the item
// and what is wrong.
std::vector<std::string> CheckArtwork(const ArtworkView& art);

// The ball colours 101..116: blue ramp, white, red ramp, green ramp.
extern const uint8_t kBallPalette[48];
// The first and last lit column (1..14) of each row of a ball sprite.
extern const int kBallOutline[13][2];
