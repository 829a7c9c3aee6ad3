#pragma once

#include "platform/screen.h"

namespace kelbra {

// The line below a data path that cannot be used.
inline void showReenterOrQuit(Screen& screen) {
  screen.atColumn(15);
  screen.writeMarked("Press <{R}>e-enter or <{Q}>uit");
  screen.endLine();
}

}  // namespace kelbra
