/*
 * Parses the two text sources of the shipped tables into pairs, in file order: codes with their
 * usage, and help keys with their text. Lines starting with # are notes and are skipped in both.
 */
#include "shipped_sources.hpp"

#include <fstream>
#include <stdexcept>

namespace kelv::tools {

namespace {

std::vector<std::string> text_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Binary mode keeps the CR of CRLF files, so it is removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool is_note(const std::string& line) { return !line.empty() && line[0] == '#'; }

}  // namespace

std::vector<std::pair<std::string, std::string>> read_codes(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> codes;
  const std::vector<std::string> lines = text_lines(path);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || is_note(line)) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) throw std::runtime_error(path + ":" + std::to_string(i + 1) + ": no tab");
    // Splits at the first tab; later ones stay in the usage.
    codes.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return codes;
}

std::vector<std::pair<std::string, std::string>> read_help(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> topics;
  for (const std::string& line : text_lines(path)) {
    if (is_note(line)) continue;
    if (!line.empty() && line[0] == '@') {
      topics.emplace_back(line.substr(1), std::string());
      continue;
    }
    // Text before the first @ line belongs to no topic and is dropped.
    if (topics.empty()) continue;
    topics.back().second += line + "\r\n";
  }
  // Trailing blank lines go, but the last line keeps its own CRLF.
  for (auto& [key, text] : topics)
    while (text.ends_with("\r\n\r\n")) text.resize(text.size() - 2);
  return topics;
}

}  // namespace kelv::tools
