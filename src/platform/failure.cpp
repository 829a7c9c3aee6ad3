/*
 * Builds error text with GNU strerror_r, whose returned pointer may lie outside the buffer.
 */
#include "platform/failure.h"

#include <cstring>

namespace kelbra {

std::string systemCause(int error, const std::string& name) {
  char buffer[256];
  std::string cause = ::strerror_r(error, buffer, sizeof buffer);
  if (!name.empty()) cause += ": " + name;
  return cause;
}

}  // namespace kelbra
