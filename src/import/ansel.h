#pragma once

#include <string>
#include <string_view>

namespace kelbra::import {

// ANSEL text (ANSI Z39.47 with the GEDCOM additions) as UTF-8. ANSEL writes each
// combining mark before its letter; Unicode after it, so the marks are moved
// behind the letter, ready to be composed with it. A byte that ANSEL leaves
// unassigned becomes "?" and is counted in invalidBytes.
std::string anselToUtf8(std::string_view bytes, long& invalidBytes);

}  // namespace kelbra::import
