#pragma once

#include <cstddef>
#include <string>

namespace kelbra::import {

// Something of the file told on its line; `lineNumber` is 0 where no line is to blame.
struct ImportWarning {
  std::size_t lineNumber = 0;
  std::string text;
};

}  // namespace kelbra::import
