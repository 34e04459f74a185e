#pragma once
// The closing credits on the text screen, printed after the return to mode
// 03h: the staff and greetings, in text-mode colours.
void ShowCredits();
