#pragma once

#include <string>

namespace kelbra {

// The way from the base individual to the ancestor of an Ahnentafel number, read
// from the number's bits below its leading one (0 a father, 1 a mother):
// "father's mother's father" for 10. The base individual's own number is "self";
// a number that is no whole number of 1 or more has no path and gives "".
std::string pathWords(double number);

}  // namespace kelbra
