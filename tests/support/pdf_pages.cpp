#include "support/pdf_pages.h"

#include <cstdio>
#include <sstream>

namespace kelbra::testing {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string outputOf(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

}  // namespace

int pdfPageCount(const std::filesystem::path& pdf) {
  std::istringstream info(outputOf("pdfinfo " + quoted(pdf.string()) + " 2>/dev/null"));
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("Pages:")) return std::stoi(line.substr(6));
  }
  return 0;
}

std::string pdfPageText(const std::filesystem::path& pdf, int page, double pitch) {
  const std::string number = std::to_string(page);
  std::ostringstream command;
  command << "pdftotext -layout -fixed " << pitch << " -f " << number << " -l " << number << ' '
          << quoted(pdf.string()) << " - 2>/dev/null";
  return outputOf(command.str());
}

std::vector<std::string> printedLines(const std::string& pageText) {
  std::vector<std::string> lines;
  std::istringstream in(pageText);
  for (std::string line; std::getline(in, line, '\n');) {
    if (!line.empty() && line.back() == '\f') line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty() || !lines.empty()) lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::filesystem::path renderFirstPage(const std::filesystem::path& pdf,
                                      const std::filesystem::path& folder, int dotsPerInch) {
  const std::filesystem::path root = folder / "page";
  outputOf("pdftoppm -png -singlefile -f 1 -l 1 -r " + std::to_string(dotsPerInch) + ' ' +
           quoted(pdf.string()) + ' ' + quoted(root.string()) + " 2>/dev/null");
  return root.string() + ".png";
}

}  // namespace kelbra::testing
