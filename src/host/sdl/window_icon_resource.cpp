// The window's icon on Windows: SDL's window class takes the program's first
// resource icon (vok.rc), which holds a picture for each size Windows shows.
#include "host/sdl/window_icon.h"

namespace host {

void SetWindowIcon(SDL_Window*) {}

}  // namespace host
