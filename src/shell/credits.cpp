/*
 * Prints each credit line in its own colour, then restores colour 7.
 */
#include "shell/credits.h"

#include "issue_data.h"
#include "pc/console.h"

void ShowCredits() {
  for (const CreditLineText& line : kCreditLines) {
    pc::TextColor(line.colour);
    pc::WriteLn(line.text);
  }
  pc::TextColor(7);
}
