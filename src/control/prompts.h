#pragma once

#include "platform/screen.h"

namespace kelbra {

// The position in a key string that lists each letter in both cases, as the
// number of the choice: "DdAaQq" gives 1 for D or d, 2 for A or a, 3 for Q or q.
inline int choiceOf(int keyPosition) {
  return (keyPosition + 1) / 2;
}

// The line below a data path that cannot be used.
inline void showReenterOrQuit(Screen& screen) {
  screen.atColumn(15);
  screen.writeMarked("Press <{R}>e-enter or <{Q}>uit");
  screen.endLine();
}

}  // namespace kelbra
