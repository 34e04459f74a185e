#pragma once
// The action codes of menu items: what choosing an item does with its
// argument. The menu loop dispatches on them; the manifest names
// them and its compiler (tools/manifest) writes them into the menu table.
#include <cstdint>

inline constexpr uint8_t kActionNone = 0;
inline constexpr uint8_t kActionSubmenu = 1;        // argument: a menu number
inline constexpr uint8_t kActionPictureAdvert = 3;  // argument: the advert (1)
inline constexpr uint8_t kActionPage = 4;           // argument: a page code
inline constexpr uint8_t kActionTextScreen = 5;     // argument: a page code (the ANSI screen)
inline constexpr uint8_t kActionToggleSound = 6;
inline constexpr uint8_t kActionSort = 7;  // argument: 1 by group, 2 by type of game
inline constexpr uint8_t kActionToggleBalls = 8;
inline constexpr uint8_t kActionSizeTable = 9;
inline constexpr uint8_t kActionScoreTable = 10;
