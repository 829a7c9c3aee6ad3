#pragma once

#include <string>

namespace kelbra {

enum class Blood { Whole, Half };

// What a person is to another, in words, from the generations each stands below
// their common ancestor (upFrom for the person described, upTo for the other)
// and the described person's sex: "father", "2nd great-grandmother", "half-brother",
// "great-uncle", "grandniece", "second cousin twice removed". Sexes other than
// "M" and "F" get the neutral words ("parent", "sibling", "uncle or aunt").
// Half applies to siblings, uncles, nephews and cousins, never to a direct line.
std::string kinshipWords(int upFrom, int upTo, char sex, Blood blood = Blood::Whole);

// "husband", "wife" or "spouse".
std::string spouseWord(char sex);

// "1st", "2nd", "3rd", "4th", "11th", "12th", "21st".
std::string ordinalNumber(int n);

}  // namespace kelbra
