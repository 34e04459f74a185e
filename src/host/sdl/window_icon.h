#pragma once
// The window's icon. On X11 the window carries it itself (_NET_WM_ICON, set
// through SDL from kWindowIcon, which tools/icon draws at build time); on
// Windows the window class takes the program's resource icon, whose 16 and
// 32 px pictures are drawn for those sizes, so nothing is set.
#include <cstdint>

struct SDL_Window;

namespace host {

inline constexpr int kWindowIconSize = 48;
// RGBA, row by row.
extern const uint8_t kWindowIcon[kWindowIconSize * kWindowIconSize * 4];

void SetWindowIcon(SDL_Window* window);

}  // namespace host
