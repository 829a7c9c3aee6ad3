#pragma once

#include "platform/failure.h"

namespace kelbra::testing {

// The code of the Failure an action throws; 0 when it throws none.
int failureCodeOf(auto&& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

}  // namespace kelbra::testing
