/*
 * Turns an RGB picture into the indexed art file of one kind, working straight through from load
 * to write. The pixels are cut to 6-bit components, a palette is made by median cut or borrowed
 * from the logo already in the folder, and each pixel then takes the nearest entry it may use. The
 * table of kinds decides the size, the file name and the entries in play. The background's menu
 * area is handled twice: dimmed before the palette is made, and held to dark entries when pixels
 * are matched. The file is written last, after the checks on kind, size and input have passed.
 */
#include "import_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "art_io.h"
#include "vga/menu_text_area.h"

namespace {

using Colour = std::array<int, 3>;  // 6-bit components

// One row per value of --as. A negative `first` means that the kind makes no colours and uses the
// palette of the file already in the folder.
struct Kind {
  const char* name;
  const char* file;
  int width, height;
  int first, last;  // the palette entries the picture's own colours take
};
constexpr Kind kKinds[] = {
    {"background", "background.png", 320, 200, 130, 255},
    {"advert", "advert.png", 320, 199, 0, 254},
    {"intro", "intro_logo.png", 210, 64, -1, -1},
};

// The menu's text area and its margin, which the background keeps dark.
bool InMenuArea(int x, int y) {
  return x >= MenuTextArea.left - MenuTextMargin && x <= MenuTextArea.right + MenuTextMargin &&
         y >= MenuTextArea.top - MenuTextMargin && y <= MenuTextArea.bottom + MenuTextMargin;
}

// `count` colours for the pixels by median cut: the box of colours with
// the widest spread is split at its median, until there are enough.
std::vector<Colour> MedianCut(const std::vector<Colour>& pixels, size_t count) {
  // Starts from one box of all pixels, repeats included, so a colour that covers much of the
  // picture weighs more in the medians and averages. The pixels must not be empty, as the average
  // divides by the box size.
  std::vector<std::vector<Colour>> boxes{pixels};
  const auto spread = [](const std::vector<Colour>& box, int& axis) {
    // Starting at -1 makes the first axis count even in a box of equal colours, so `axis` is set
    // whenever the box has a pixel. On a tie the earlier axis stays.
    int best = -1;
    for (int a = 0; a < 3; ++a) {
      const auto [lo, hi] = std::minmax_element(
          box.begin(), box.end(), [a](const Colour& p, const Colour& q) { return p[a] < q[a]; });
      if (hi->at(a) - lo->at(a) > best) {
        best = hi->at(a) - lo->at(a);
        axis = a;
      }
    }
    return best;
  };
  while (boxes.size() < count) {
    size_t widest = 0;
    int widest_spread = 0, axis = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      int a = 0;
      // A box of one pixel counts as spread 0, because it cannot be split.
      const int s = boxes[b].size() > 1 ? spread(boxes[b], a) : 0;
      if (s > widest_spread) {
        widest_spread = s;
        widest = b;
        axis = a;
      }
    }
    // Every box now holds a single colour, so the picture has fewer colours than asked for and the
    // result is shorter than `count`.
    if (widest_spread == 0) break;
    std::vector<Colour>& box = boxes[widest];
    // Only the median has to be in its place: nothing before it is greater and nothing after it is
    // smaller on this axis. A box of 5 keeps 2 pixels and gives 3 to the new box, and as it has at
    // least 2, neither half is empty.
    std::nth_element(box.begin(), box.begin() + long(box.size() / 2), box.end(),
                     [axis](const Colour& p, const Colour& q) { return p[axis] < q[axis]; });
    std::vector<Colour> upper(box.begin() + long(box.size() / 2), box.end());
    box.resize(box.size() / 2);
    // Must come last in the round: push_back may move the boxes, after which the reference `box`
    // is no longer valid.
    boxes.push_back(std::move(upper));
  }
  std::vector<Colour> colours;
  for (const std::vector<Colour>& box : boxes) {
    Colour sum{0, 0, 0};
    for (const Colour& p : box)
      for (int a = 0; a < 3; ++a) sum[a] += p[a];
    for (int a = 0; a < 3; ++a) sum[a] = int(std::lround(double(sum[a]) / double(box.size())));
    colours.push_back(sum);
  }
  return colours;
}

}  // namespace

bool ImportPicture(const std::string& source_png, const std::string& kind_name,
                   const std::string& art_folder, bool dither, std::string& written,
                   std::string& error) {
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds) {
    if (kind_name == k.name) kind = &k;
  }
  if (!kind) {
    error = "--as takes background, advert or intro, not \"" + kind_name + "\"";
    return false;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  if (!ReadRgbPng(source_png, width, height, rgb, error)) return false;
  if (width != kind->width || height != kind->height) {
    error = source_png + ": is " + std::to_string(width) + "x" + std::to_string(height) + "; the " +
            kind->name + " is " + std::to_string(kind->width) + "x" + std::to_string(kind->height) +
            ": scale or crop it to that first";
    return false;
  }
  const bool background = std::string(kind->name) == "background";
  std::vector<Colour> pixels(size_t(width) * size_t(height));
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Adding 127 before the division rounds to the nearest step: 255 gives 63, and 128 gives 8191
    // / 255 = 32.
    for (int a = 0; a < 3; ++a) pixels[i][a] = (rgb[i * 3 + size_t(a)] * 63 + 127) / 255;
    if (background && InMenuArea(int(i % size_t(width)), int(i / size_t(width)))) {
      // At most 63 / 8 = 7 is left, which is under the limit of 8 for dark entries below. Dimming
      // before the median cut makes the palette hold colours suited to this area.
      for (int& c : pixels[i]) c /= 8;  // dark, under the menu's text
    }
  }
  IndexedImage out;
  out.width = width;
  out.height = height;
  std::vector<int> usable;  // the entries the pixels may take
  if (kind->first < 0) {
    // The intro keeps the folder's own ramps.
    IndexedImage intro;
    // The folder must already hold a logo. Its palette is kept, its pixels are dropped, and the
    // same file is overwritten at the end.
    if (!ReadIndexedPng(art_folder + "/" + kind->file, intro, error)) return false;
    out.palette = intro.palette;
    // Entry 255, which no pixel may use, marks the logo as the editor's
    // own, so that the checks never take it for one artgen drew.
    out.palette[255 * 3] = 1;
    out.palette[255 * 3 + 1] = 0;
    out.palette[255 * 3 + 2] = 1;
    usable.push_back(0);
    for (int i = 112; i <= 125; ++i) usable.push_back(i);
    for (int i = 144; i <= 159; ++i) usable.push_back(i);
  } else {
    // This asks for 126 colours for the background and 255 for the advert. Fewer may come back,
    // and then only the entries really filled become usable.
    const std::vector<Colour> colours =
        MedianCut(pixels, size_t(kind->last - kind->first + (background ? 1 : 1)));
    if (background) usable.push_back(0);
    for (size_t c = 0; c < colours.size(); ++c) {
      const int entry = kind->first + int(c);
      for (int a = 0; a < 3; ++a)
        out.palette[size_t(entry) * 3 + size_t(a)] = uint8_t(colours[c][a]);
      usable.push_back(entry);
    }
  }
  const auto colour = [&](int entry) {
    return Colour{out.palette[size_t(entry) * 3], out.palette[size_t(entry) * 3 + 1],
                  out.palette[size_t(entry) * 3 + 2]};
  };
  std::vector<int> dark;  // the background's entries for the menu's area
  for (const int entry : usable) {
    const Colour c = colour(entry);
    // The brightest component decides, so (0,0,9) is already too bright.
    if (std::max({c[0], c[1], c[2]}) <= 8) dark.push_back(entry);
  }
  // Keeps choice.front() valid in the search below.
  if (dark.empty()) dark.push_back(0);
  out.pixels.assign(pixels.size(), 0);
  // The error each pixel has received from its neighbours, in 6-bit units. It stays zero without
  // dithering.
  std::vector<std::array<double, 3>> carried(pixels.size(), {0, 0, 0});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      std::array<double, 3> want{};
      // Clamping stops piled-up error from asking for a colour outside the range. The error passed
      // on is measured from the clamped value, so the excess is dropped.
      for (int a = 0; a < 3; ++a) want[a] = std::clamp(pixels[i][a] + carried[i][a], 0.0, 63.0);
      const std::vector<int>& choice = background && InMenuArea(x, y) ? dark : usable;
      int best = choice.front();
      double best_distance = 1e9;
      for (const int entry : choice) {
        const Colour c = colour(entry);
        double d = 0;
        for (int a = 0; a < 3; ++a) d += (want[a] - c[a]) * (want[a] - c[a]);
        if (d < best_distance) {
          best_distance = d;
          best = entry;
        }
      }
      out.pixels[i] = uint8_t(best);
      if (!dither) continue;
      const Colour got = colour(best);
      // Hands part of this pixel's error to a neighbour not yet drawn. The four shares add up to
      // 1: an error of 4 sends 1.75 right, 0.75 down left, 1.25 down and 0.25 down right. Shares
      // that would leave the picture are lost.
      const auto spread = [&](int dx, int dy, double share) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= width || ny >= height) return;
        for (int a = 0; a < 3; ++a) {
          carried[size_t(ny) * size_t(width) + size_t(nx)][a] += (want[a] - got[a]) * share;
        }
      };
      spread(1, 0, 7 / 16.0);
      spread(-1, 1, 3 / 16.0);
      spread(0, 1, 5 / 16.0);
      spread(1, 1, 1 / 16.0);
    }
  }
  // Set before the write, so it names the path even when writing fails.
  written = art_folder + "/" + kind->file;
  return WriteIndexedPng(written, out, error);
}
