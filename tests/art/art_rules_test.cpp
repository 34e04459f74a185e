// The asset compiler's rule checks report each kind of broken art.
#include "art_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "vga/artwork.h"

namespace {

// An editable copy of the art, so that a case can damage one table while the compiled ones stay as
// they are.
struct Copy {
  std::vector<uint8_t> background{BackgroundPicture, BackgroundPicture + 64000};
  std::vector<uint8_t> background_palette{BackgroundPalette, BackgroundPalette + 768};
  std::vector<uint8_t> intro{IntroLogo, IntroLogo + 13440};
  std::vector<uint8_t> intro_palette{IntroPalette, IntroPalette + 768};
  // A blank stand-alone picture of 199 rows of 320 pixels, all index 0; the index rule can be
  // tried on it without decoding the real one.
  std::vector<uint8_t> advert = std::vector<uint8_t>(63680, 0);
  std::vector<uint8_t> advert_palette{AdvertPalette, AdvertPalette + 768};
  std::vector<uint8_t> ball_palette{BallPalette, BallPalette + 48};
  uint8_t glyphs[2][66][8] = {};
  uint8_t balls[3][182] = {};

  Copy() {
    std::memcpy(glyphs, GlyphTable, sizeof glyphs);
    std::memcpy(balls, BallSprites, sizeof balls);
  }
  // The view holds bare pointers into this object, so the check has to finish while the Copy is
  // alive. The messages come back as strings of their own.
  std::vector<std::string> Check() const {
    ArtworkView v;
    v.background = background.data();
    v.background_palette = background_palette.data();
    v.intro_logo = intro.data();
    v.intro_palette = intro_palette.data();
    v.advert = advert.data();
    v.advert_palette = advert_palette.data();
    v.ball_palette = ball_palette.data();
    v.glyphs = glyphs;
    v.ball_sprites = balls;
    return CheckArtwork(v);
  }
};

TEST(ArtRules, TheCompiledArtPasses) {
  EXPECT_EQ(Copy().Check(), std::vector<std::string>{});
}

TEST(ArtRules, EachBrokenRuleIsReported) {
  // Each case names the damage, applies it to a fresh copy and gives the beginning of the message
  // it must cause.
  const struct {
    const char* what;
    std::function<void(Copy&)> damage;
    const char* message;
  } cases[] = {
      {"background pixel in the fixed colours", [](Copy& c) { c.background[321] = 31; },
       "BackgroundPicture: pixel (1,1) has index 31"},
      {"palette component above 63", [](Copy& c) { c.background_palette[3 * 250 + 1] = 64; },
       "BackgroundPalette: entry 250 has component 64"},
      {"bright pixel behind the menu text",
       [](Copy& c) {
         // Sets the colour of entry 250 as well as the pixel, so the message's (63,40,63) does not
         // depend on the shipped palette. Offset 60 * 320 + 100 is pixel (100,60), inside the text
         // area.
         c.background_palette[3 * 250] = c.background_palette[3 * 250 + 2] = 63;
         c.background_palette[3 * 250 + 1] = 40;
         c.background[60 * 320 + 100] = 250;
       },
       "BackgroundPicture: pixel (100,60) in the menu text area (7,17..255,127) is (63,40,63), "
       "brighter than 16"},
      {"speck behind the menu text",
       [](Copy& c) {
         // Grey 15 stays under the brightness limit of 16, so only the speck rule can fire. The
         // four direct neighbours are set to index 0 to make the difference exactly 15.
         c.background_palette[3 * 250] = c.background_palette[3 * 250 + 1] = 15;
         c.background_palette[3 * 250 + 2] = 15;
         c.background[60 * 320 + 100] = 250;
         for (const int n : {59 * 320 + 100, 61 * 320 + 100, 60 * 320 + 99, 60 * 320 + 101})
           c.background[size_t(n)] = 0;
       },
       "BackgroundPicture: pixel (100,60) in the menu text area (7,17..255,127) is a speck 15 "
       "over its neighbours' 0"},
      {"intro pixel outside the ramps", [](Copy& c) { c.intro[5] = 130; },
       "IntroLogo: pixel (5,0) has index 130"},
      {"intro palette lit below 100", [](Copy& c) { c.intro_palette[3 * 99 + 2] = 1; },
       "IntroPalette: entries 0..99 must be black; entry 99"},
      {"intro greys not ending at 36", [](Copy& c) { c.intro_palette[3 * 125] = 35; },
       "IntroPalette: entries 112..125 must be a plain ramp; entry 125"},
      {"intro blues not ending black", [](Copy& c) { c.intro_palette[3 * 159 + 2] = 2; },
       "IntroPalette: entries 144..159"},
      {"advert using index 255", [](Copy& c) { c.advert[640] = 255; },
       "Advert picture: pixel (0,2) has index 255"},
      {"telling row changed", [](Copy& c) { c.glyphs[1][34][3] = 0x78; },
       "GlyphTable: style 2 'A' row 4 is 78, must be FC"},
      {"ball pixel outside the outline", [](Copy& c) { c.balls[2][0] = 112; },
       "BallSprites: ball 3 row 1 column 1 has index 112"},
      {"ball in another ball's ramp", [](Copy& c) { c.balls[0][5 * 14 + 6] = 110; },
       "BallSprites: ball 1 row 6 column 7 has index 110"},
      {"ball without its letter",
       [](Copy& c) {
         // The letter's pixels become 111, the last step of this ball's own ramp 107..111; an
         // index from elsewhere would break the ramp rule too.
         for (uint8_t& v : c.balls[1])
           if (v == 106) v = 111;
       },
       "BallSprites: ball 2 has no letter in 106"},
      {"ball palette changed", [](Copy& c) { c.ball_palette[15] = 62; },
       "BallPalette: entry 106 is (62,63,63), must be (63,63,63)"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so damage never adds up.
    Copy art;
    c.damage(art);
    const std::vector<std::string> failures = art.Check();
    // Exactly one failure is wanted: a second would mean that the damage broke another rule or
    // that one fault is reported twice. ASSERT also guards the failures[0] below.
    ASSERT_EQ(failures.size(), 1u) << c.what << ": " << ::testing::PrintToString(failures);
    // rfind with position 0 matches only at the start of the string, so the expected text is a
    // prefix and the message may go on after it.
    EXPECT_EQ(failures[0].rfind(c.message, 0), 0u) << c.what << ": " << failures[0];
  }
}

}  // namespace
