#pragma once
// The introduction: a glowing line grows from both edges to the middle of
// rows 49 and 50 (about 1.9 s, faster as it closes), opens into a stack of
// blue bands that darken and give way, from the centre outwards, to the
// VOK logo (rows 1..62 of IntroLogo on screen rows 19..80, columns
// 65..274), stands for a second, and fades the whole palette to black over
// four retrace waits per level. No input, no skipping. Needs mode 13h and a
// cleared screen; leaves every palette entry black and the logo in video
// memory.
void RunIntro();

// Where it draws: the logo from column kIntroLogoLeft on, and nothing below
// row kIntroLowestRow (the line is rows 49 and 50; the 20 bands reach 40
// rows above and below it).
inline constexpr int kIntroLogoLeft = 65;
inline constexpr int kIntroLowestRow = 90;
