// The printer service: positioned output as a line printer takes it, the KELV_PRINTER
// forms, readiness and jobs on the host, and output redirected to a file that replaces
// the old one only when complete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "runtime/io/file_system.hpp"
#include "runtime/printer/print_head.hpp"
#include "runtime/printer/printer.hpp"
#include "runtime/printer/printer_port.hpp"
#include "runtime/printer/printer_setting.hpp"
#include "support/temp_dir.hpp"

namespace kelv::rt {
namespace {

// A file that does not exist yet reads as an empty string, so callers can poll for output that a
// child process has still to create. Binary mode keeps the carriage returns as written.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits up to five seconds for `done` (a child process works on its own time).
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look after the final sleep, so a result that came during it still counts.
  return done();
}

TEST(PrintHead, PositionsBecomeLineEndsBlanksAndFormFeeds) {
  struct Say {
    int row, col;
    const char* text;
  };
  struct Case {
    const char* what;
    std::vector<Say> says;
    const char* expected;  // after a closing eject
  } cases[] = {
      {"rows passed over are empty lines", {{3, 5, "AB"}}, "\r\n\r\n\r\n     AB\r\n\f"},
      {"a row's texts in any column order", {{0, 10, "PAGE"}, {0, 0, "DATE"}, {0, 5, "T"}}, "DATE T    PAGE\r\n\f"},
      {"later text over earlier", {{1, 0, "XXXX"}, {1, 1, "YY"}}, "\r\nXYYX\r\n\f"},
      {"a row above the head begins a new page", {{2, 0, "A"}, {1, 0, "B"}}, "\r\n\r\nA\r\n\f\r\nB\r\n\f"},
      {"an empty page is a form feed alone", {}, "\f"},
  };
  for (const Case& c : cases) {
    PrintHead head;
    std::string out;
    // What say returns is only the output that has become final, so the pieces have to be joined
    // with the eject's to give the page. In the fourth case, B on row 1 lies above A on row 2: A's
    // line and a form feed come out first, then one line end for the new page's row 0.
    for (const Say& s : c.says) out += head.say(s.row, s.col, s.text);
    out += head.eject();
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(head.row(), 0) << c.what << ": a new page begins at the top";
  }
}

TEST(PrintHead, GivesOutALineOnlyOnceItIsEnded) {
  PrintHead head;
  EXPECT_EQ(head.say(0, 0, "FIRST"), "");
  EXPECT_EQ(head.say(0, 6, "LINE"), "");
  // Moving from row 0 to row 2 ends the first line and passes over row 1, hence two line ends;
  // THIRD itself is held back.
  EXPECT_EQ(head.say(2, 0, "THIRD"), "FIRST LINE\r\n\r\n");
  EXPECT_EQ(head.flush(), "THIRD\r\n");
  EXPECT_EQ(head.flush(), "");
  // The first flush ended row 2, which put the head on row 3; the second had nothing to end and
  // must not move it.
  EXPECT_EQ(head.row(), 3);
}

TEST(PrinterSetting, ThreeForms) {
  using Kind = PrinterSetting::Kind;
  struct Case {
    const char* text;
    Kind kind;
    std::string device;
    std::vector<std::string> command;
  } cases[] = {
      {"", Kind::None, "", {}},
      {"   ", Kind::None, "", {}},
      {"|", Kind::None, "", {}},
      {"| ", Kind::None, "", {}},
      {"/dev/usb/lp0", Kind::Device, "/dev/usb/lp0", {}},
      {" /srv/print out.txt ", Kind::Device, "/srv/print out.txt", {}},
      {"|lp", Kind::Command, "", {"lp"}},
      {"|  lp   -d  office ", Kind::Command, "", {"lp", "-d", "office"}},
  };
  // A device is one path, so only its outer blanks go and the one inside stays. A command is split
  // into words at runs of blanks, and a bar with no word after it counts as no printer.
  for (const Case& c : cases) {
    const PrinterSetting s = PrinterSetting::parse(c.text);
    EXPECT_EQ(s.kind, c.kind) << '"' << c.text << '"';
    EXPECT_EQ(s.device, c.device) << '"' << c.text << '"';
    EXPECT_EQ(s.command, c.command) << '"' << c.text << '"';
  }
  Environment env;
  env.set("KELV_PRINTER", "|lpr -P desk");
  EXPECT_EQ(PrinterSetting::from_environment(env).command, (std::vector<std::string>{"lpr", "-P", "desk"}));
  EXPECT_EQ(PrinterSetting::from_environment(Environment()).kind, Kind::None);
}

struct PrinterPortTest : ::testing::Test {
  static PrinterSetting device(const std::string& path) { return PrinterSetting::parse(path); }
  test::TempDir dir;
};

TEST_F(PrinterPortTest, WithoutASettingNeverReady) {
  PrinterPort port{PrinterSetting{}};
  EXPECT_FALSE(port.ready());
  EXPECT_EQ(port.write("lost"), 0u);
}

TEST_F(PrinterPortTest, AFileTakesEachJobAtItsEnd) {
  const std::string paper = dir.file("paper.txt");
  // The unnamed stream is closed at the end of this statement, so the text is in the file before
  // the port opens it.
  std::ofstream(paper) << "earlier\n";
  PrinterPort port(device(paper));
  EXPECT_TRUE(port.ready());
  EXPECT_EQ(port.write("job one\r\n"), 9u);
  port.close();
  EXPECT_EQ(port.write("job two\r\n"), 9u) << "a write opens the printer again";
  port.close();
  EXPECT_EQ(read_file(paper), "earlier\njob one\r\njob two\r\n") << "nothing of the file is lost";
}

TEST_F(PrinterPortTest, ADeviceThatCannotBeOpenedIsNotReady) {
  EXPECT_FALSE(PrinterPort(device(dir.file("no-such-folder/lp0"))).ready());
  EXPECT_FALSE(PrinterPort(device(dir.path().string())).ready()) << "a folder";
}

TEST_F(PrinterPortTest, AFifoIsReadyOnlyWhileSomethingReadsIt) {
  const std::string fifo = dir.file("lp0");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PrinterPort port(device(fifo));
  // An ordinary open of a fifo for writing waits until a reader comes, so the port has to find
  // this out without blocking.
  EXPECT_FALSE(port.ready()) << "switched off: nobody reads";
  // Without O_NONBLOCK this open would wait for a writer, and the port holds none after the
  // refusal above.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(port.ready());
  EXPECT_EQ(port.write("LINE\r\n"), 6u);
  // Zeroed and longer than the six bytes expected, so what is read ends in a null for the string
  // made from it.
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 6);
  EXPECT_EQ(std::string(got), "LINE\r\n");
  ::close(reader);
  // With its last reader gone, writing to the fifo raises SIGPIPE, which by default ends the
  // process; that the test goes on at all is part of the check.
  EXPECT_EQ(port.write("LOST\r\n"), 0u) << "switched off mid-job: the write is refused";
  struct sigaction pipe_action {};
  ::sigaction(SIGPIPE, nullptr, &pipe_action);
  EXPECT_EQ(pipe_action.sa_handler, SIG_DFL) << "broken pipes stay fatal for everything else";
  sigset_t pending;
  ::sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the refused write's signal is taken away";
  EXPECT_FALSE(port.ready()) << "and the printer is off until something reads again";
}

TEST_F(PrinterPortTest, ACommandGetsTheJobOnItsInputWithoutAShell) {
  const std::string out = dir.file("spooled.txt");
  PrinterPort port(PrinterSetting::parse("|tee " + out));
  EXPECT_TRUE(port.ready());
  // A shell would expand or split at these characters; here they must arrive unchanged.
  EXPECT_EQ(port.write("$HOME;*\r\n"), 9u);
  port.close();
  EXPECT_TRUE(eventually([&] { return read_file(out) == "$HOME;*\r\n"; })) << read_file(out);
  EXPECT_FALSE(PrinterPort(PrinterSetting::parse("|no-such-spooler-xyz")).ready());
}

TEST_F(PrinterPortTest, ACommandThatEndedRefusesTheRestAndAFreshOneIsStarted) {
  PrinterPort port(PrinterSetting::parse("|true"));
  ASSERT_TRUE(port.ready());
  // The pipe may accept bytes until the command has really ended, so writes are repeated until one
  // is refused.
  EXPECT_TRUE(eventually([&] { return port.write("x") == 0; })) << "true reads nothing and ends";
  EXPECT_TRUE(port.ready()) << "a new spooler is started for what is left";
}

// A spooler that ends part-way leaves what it did not read in its pipe: that goes to the
// next one, before the rest, and nothing is lost or doubled however fast the job came.
TEST_F(PrinterPortTest, WhatAnEndedCommandLeftInItsPipeGoesToTheNextOne) {
  const std::string out = dir.file("paper.txt"), first = dir.file("first");
  // The file named second marks the first run: that run removes it and copies just five bytes, and
  // a later run copies all the rest. Reading one byte at a time keeps dd from taking more out of
  // the pipe than it writes.
  std::ofstream(dir.file("spooler.sh")) << "if [ -e \"$2\" ]; then rm \"$2\"; exec dd bs=1 count=5 status=none >>\"$1\"\n"
                                          "else exec cat >>\"$1\"; fi\n";
  std::ofstream(first) << "";
  // The setting is split at blanks, so these paths must not contain any.
  PrinterPort port(PrinterSetting::parse("|sh " + dir.file("spooler.sh") + " " + out + " " + first));
  std::string job = "0123456789";
  ASSERT_EQ(port.write(job), job.size());
  // The first spooler takes five bytes and ends; until then the pipe takes more.
  ASSERT_TRUE(eventually([&] {
    // Only accepted bytes are added to the expected job. The refused one is left out here and sent
    // again below, so a byte both refused and delivered would show as one x too many.
    if (port.write("x") == 0) return true;
    job += "x";
    return false;
  }));
  // The digits 56789 and the accepted x bytes were still in the pipe when the first spooler ended;
  // the next one has to print them before anything new.
  EXPECT_EQ(read_file(out), "01234");
  ASSERT_EQ(port.write("x"), 1u) << "the refused byte again, to a fresh spooler";
  job += "x";
  ASSERT_EQ(port.write("END"), 3u);
  job += "END";
  port.close();
  EXPECT_TRUE(eventually([&] { return read_file(out) == job; })) << read_file(out);
}

// Takes everything, and records each job's end.
struct Paper final : OutputDevice {
  std::string bytes;
  int jobs = 0;
  std::size_t write(std::string_view more) override {
    bytes.append(more);
    return more.size();
  }
  void close() override { ++jobs; }
};

TEST_F(PrinterPortTest, RedirectedOutputReplacesTheFileWhenTheRedirectionEnds) {
  const std::string list = dir.file("LIST.TXT");
  std::ofstream(list) << "old list";
  Paper paper;
  {
    // The printer is declared after the paper it points to, so it is destroyed first.
    Printer printer(PrinterSetting{}, io::host_file_system(), nullptr);
    printer.attach(&paper);
    printer.redirect_to(list);
    printer.say(1, 2, "NEW");
    printer.eject();
    printer.end_job();
    // Ending a job does not put the list in place; only ending the redirection does.
    EXPECT_EQ(read_file(list), "old list") << "the old file stands while the list is made";
    printer.end_redirect();
    EXPECT_EQ(read_file(list), "\r\n  NEW\r\n\f");
    printer.say(0, 0, "PORT");
    printer.end_job();
    EXPECT_EQ(paper.bytes, "PORT\r\n") << "back on the port, from the top of a page";
    // The job ended during the redirection did not reach the port, so only the one after it is
    // counted.
    EXPECT_EQ(paper.jobs, 1);

    // This redirection is still open when the printer is destroyed at the end of the block, which
    // must drop the new list.
    printer.redirect_to(list);
    printer.say(0, 0, "ABANDONED");
  }
  EXPECT_EQ(read_file(list), "\r\n  NEW\r\n\f") << "a list never finished leaves the last one";
}

TEST_F(PrinterPortTest, ARedirectedFileThatCannotBeWrittenIsAPrinterError) {
  Printer printer(PrinterSetting{}, io::host_file_system(), nullptr);
  // Neither this call nor the say below may raise, as both stand outside the try; the error is due
  // when the redirection ends.
  printer.redirect_to(dir.path().string());  // a folder
  printer.say(0, 0, "TEXT");
  try {
    printer.end_redirect();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Print);
  }
}

}  // namespace
}  // namespace kelv::rt
