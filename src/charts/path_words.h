#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelbra {

// The word for the ancestor `step` generations up a path (1 the parent), given
// the place that ancestor holds in the parents' marriage by the Ahnentafel
// number's bit for that step (true the wife's place).
using PathWord = std::function<std::string_view(int step, bool inWifePlace)>;

// The way `steps` generations up from a person to the ancestor of an Ahnentafel
// number, nearest first, the words joined by "'s ": "father's mother's father".
// Each chart chooses its words; bits beyond the number's read as the husband's place.
std::string pathWords(std::uint64_t number, int steps, const PathWord& word);

// The way from the base individual named by position alone (0 a father, 1 a
// mother): "father's mother's father" for 10. The base individual's own number
// is "self"; a number that is no whole number of 1 or more has no path and gives "".
std::string pathWords(double number);

}  // namespace kelbra
