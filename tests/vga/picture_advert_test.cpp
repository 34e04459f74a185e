// The picture advert: its one click region, the fade of its palette, its
// black last row, the key or click that ends it, and the menu background
// it leaves behind.
#include "vga/picture_advert.h"

#include <algorithm>
#include <vector>

#include "interaction_fixture.h"
#include "vga/artwork.h"

namespace {

class Advert : public Interaction {
 protected:
  // Runs the advert; `dismiss` is called once, when its palette is fully
  // up. Collects the palettes from the black-out on and the last row seen
  // while it is shown.
  bool Run(void (*dismiss)()) {
    bool dismissed = false;
    host.on_sync = [&] {
      if (dismissed || RegionCount != 1 || ClickRegions[1].code != 1) return;
      const auto& dac = pc::Dac();
      if (fades.empty() && *std::max_element(dac.begin(), dac.end()) != 0) return;  // not yet black
      fades.emplace_back(dac.begin(), dac.end());
      last_row.assign(Frame() + 199 * 320, Frame() + 200 * 320);
      if (std::equal(dac.begin(), dac.end(), AdvertPalette)) {
        dismissed = true;
        dismiss();
      }
    };
    const bool finished = Finishes([] { ShowPictureAdvert(1); });
    host.on_sync = nullptr;
    return finished;
  }

  std::vector<std::vector<uint8_t>> fades;
  std::vector<uint8_t> last_row;
};

TEST_F(Advert, AnExtendedKeyEndsItAndIsConsumed) {
  ASSERT_TRUE(Run([] { pc::PushKey(0, 72); }));
  EXPECT_FALSE(pc::KeyPressed());
  EXPECT_EQ(RegionCount, 1);
  const ClickRegion& r = ClickRegions[1];
  EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 319 && r.bottom == 199 && r.code == 1);
  EXPECT_TRUE(std::equal(BackgroundPicture, BackgroundPicture + 64000, Frame()));
  for (int i = 130; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(pc::Dac()[i * 3 + c], BackgroundPalette[i * 3 + c]) << i;
  }
}

TEST_F(Advert, AClickAnywhereEndsIt) {
  MovePointer(300, 180);
  ASSERT_TRUE(Run([] { pc::ClickMouse(1); }));
  EXPECT_TRUE(std::equal(BackgroundPicture, BackgroundPicture + 64000, Frame()));
}

TEST_F(Advert, ThePaletteRisesClampedAndTheLastRowIsBlack) {
  FillPattern();  // the menu screen it replaces
  ASSERT_TRUE(Run([] { pc::PushKey(27, 1); }));
  EXPECT_EQ(last_row, std::vector<uint8_t>(320, 0));
  ASSERT_GE(fades.size(), 32u);  // a sync in most of the 8 ms waits
  // The host may look in the middle of a level's stream: the components
  // written so far are at level L, the rest still at L - 1.
  int previous = -1;
  for (const auto& dac : fades) {
    const int level = *std::max_element(dac.begin(), dac.end());
    EXPECT_GE(level, previous);
    previous = level;
    int k = 0;
    while (k < 768 && dac[k] == std::min<int>(AdvertPalette[k], level)) ++k;
    for (; k < 768; ++k) ASSERT_EQ(dac[k], std::min<int>(AdvertPalette[k], level - 1)) << k;
  }
  EXPECT_EQ(previous, *std::max_element(AdvertPalette, AdvertPalette + 768));
}

}  // namespace
