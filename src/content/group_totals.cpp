#include "content/group_totals.h"

GroupTotal GroupTotals[15];
