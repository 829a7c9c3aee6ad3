#pragma once

#include <ostream>
#include <string>

#include "import/gedcom_import.h"

namespace kelbra::import {

// Every loss of an import (which needs ImportOptions::listLosses), in plain UTF-8
// text: first what the file as a whole lost, then each person (RIN, the file's
// cross-reference, name) and each family with what it lost, cut or changed.
void writeReport(std::ostream& out, const std::string& file, const ImportResult& result);

}  // namespace kelbra::import
