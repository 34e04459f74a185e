#pragma once
// The pointer as the VGA code sees it, recorded for the tests: the
// positions it reads and the hide requests it makes.
#include <cstdint>

#include "menu/pointer.h"

extern int PointerHideCount;
