/*
 * Adds a final separator to a typed path that lacks one, and takes one off again; an empty answer
 * gives a lone backslash.
 */
#include "control/data_path.h"

namespace kelbra {

namespace {
bool endsInSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}
}  // namespace

std::string dataPathFrom(std::string_view answer) {
  std::string path(answer);
  if (!endsInSeparator(path)) path += '\\';
  return path;
}

std::string_view folderOf(std::string_view dataPath) {
  if (endsInSeparator(dataPath)) dataPath.remove_suffix(1);
  return dataPath;
}

}  // namespace kelbra
