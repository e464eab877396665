#pragma once
// A program in a real terminal: a private tmux server (its own socket name) with one
// 80x25 pane, keys sent as a terminal sends them, and the screen read back as text or
// with its colour escapes. Tests skip when tmux is not installed.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/temp_dir.hpp"

namespace kelv::test {

// The output of a shell command (stderr dropped).
inline std::string shell_output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline bool tmux_available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Single quotes for the shell, so a text passes through unchanged.
inline std::string shell_quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TmuxSession {
 public:
  // A server of its own, named after this process and a counter, so parallel tests
  // never meet.
  TmuxSession() {
    static int counter = 0;
    tmux_ = "tmux -u -f /dev/null -L kelv-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  }
  ~TmuxSession() { shell_output(tmux_ + " kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The pane's size for the next start (80x25 unless told).
  void size(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
  }
  // Resizes the running pane, as a person drags the window.
  void resize(int cols, int rows) {
    shell_output(tmux_ + " resize-window -t kelv -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  // Runs command (a shell command line) in folder in an 80x25 pane; then, when `after`
  // is given, that shell command, and the pane stays once everything ended. A session
  // started before ends first, so one test may run the program again.
  void start(const std::string& folder, const std::string& command, const std::string& after = "") {
    shell_output(tmux_ + " kill-session -t kelv");
    std::string line = "cd " + shell_quoted(folder) + " && env LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 "
                       "TERM=tmux-256color " + command;
    if (!after.empty()) line += "; " + after;
    shell_output(tmux_ + " new-session -d -x " + std::to_string(cols_) + " -y " + std::to_string(rows_) +
                 " -s kelv " + shell_quoted(line));
    shell_output(tmux_ + " set-option -t kelv remain-on-exit on");
  }
  // Keys by send-keys names ("Left Enter F10 Escape"), one after the other at a typing
  // pace: the program keeps only one key typed ahead, as the original run time did.
  void keys(const std::string& names) {
    std::size_t begin = 0;
    while (begin < names.size()) {
      std::size_t end = names.find(' ', begin);
      if (end == std::string::npos) end = names.size();
      if (end > begin) {
        shell_output(tmux_ + " send-keys -t kelv " + names.substr(begin, end - begin));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      begin = end + 1;
    }
  }
  // Literal text, all at once (for a child program that reads a line).
  void text(const std::string& literal) { shell_output(tmux_ + " send-keys -t kelv -l " + shell_quoted(literal)); }
  // The screen as 25 lines of text; with escapes, the colour escapes too.
  std::string screen(bool escapes = false) {
    return shell_output(tmux_ + " capture-pane -p " + (escapes ? "-e " : "") + "-t kelv");
  }
  // Row r of the screen (UTF-8, trailing blanks removed).
  std::string row(int r, bool escapes = false) {
    std::string all = screen(escapes);
    std::size_t begin = 0;
    for (int i = 0; i < r && begin != std::string::npos; ++i) {
      begin = all.find('\n', begin);
      if (begin != std::string::npos) ++begin;
    }
    if (begin == std::string::npos) return "";
    return all.substr(begin, all.find('\n', begin) - begin);
  }
  // A tmux format of the pane, such as "#{pane_dead}".
  std::string pane(const std::string& format) {
    std::string out = shell_output(tmux_ + " display-message -p -t kelv " + shell_quoted(format));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Polls the screen until it shows text, up to seconds.
  bool shows(const std::string& text, double seconds = 20) {
    for (auto end = clock::now() + std::chrono::milliseconds(long(seconds * 1000)); clock::now() < end;) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  using clock = std::chrono::steady_clock;
  std::string tmux_;
  int cols_ = 80, rows_ = 25;
};

// A copy of the built program folder in a temporary folder: a complete installation.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& built = KELV_PROGRAM_DIR) {
    std::filesystem::copy(built, dir_.path(), std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
};

}  // namespace kelv::test
