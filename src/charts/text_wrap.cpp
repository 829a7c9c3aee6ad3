/*
 * Cuts text greedily into indented lines added to the caller's vector; empty text still adds one
 * line, holding just the indent.
 */
#include "charts/text_wrap.h"

#include <algorithm>

namespace kelbra {

void appendWrapped(std::vector<std::string>& lines, std::string_view text, std::size_t firstIndent,
                   std::size_t restIndent, std::size_t width) {
  std::size_t indent = firstIndent;
  do {
    // At least 1, so every pass takes a character and the loop ends even when the indent fills the
    // width.
    const std::size_t room = width > indent ? width - indent : 1;
    std::size_t take = std::min(room, text.size());
    if (take < text.size()) {
      // The search includes position take, so a word ending exactly at the edge stays whole.
      const std::size_t blank = text.rfind(' ', take);
      if (blank != std::string_view::npos && blank > 0) take = blank;
    }
    std::string line(indent, ' ');
    line += text.substr(0, take);
    while (line.size() > indent && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
    text.remove_prefix(take);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    indent = restIndent;
  } while (!text.empty());
}

}  // namespace kelbra
