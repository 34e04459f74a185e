#pragma once
// The menu loop: the current menu drawn over the background picture, the
// pointer and the balls kept moving, and the action of the item the reader
// chooses by key or click. Returns when the reader leaves the top menu.

void RunMenuLoop();
