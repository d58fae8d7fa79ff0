// What reaches main.log and standard output: one line per message whatever
// the message holds, a file that stays under its size limit, and a log that
// carries on when standard output or the file stops taking lines.
#include "base/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/files.h"
#include "support/support.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// "YYYY/MM/DD HH:MM:SS " and a message without control characters.
bool isWholeLine(const std::string& line) {
  static const std::regex stamp(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} [^\x00-\x1f\x7f]*)");
  return std::regex_match(line, stamp);
}

// Sends standard output somewhere else while alive.
class StdoutTo {
 public:
  explicit StdoutTo(int fd) {
    std::fflush(stdout);
    saved_ = ::dup(STDOUT_FILENO);
    ::dup2(fd, STDOUT_FILENO);
  }
  ~StdoutTo() {
    std::fflush(stdout);
    std::clearerr(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

// The log routed to main.log and standard output, closed at the end.
struct OpenLog {
  explicit OpenLog(util::log::SizeLimit limit = {}) {
    EXPECT_TRUE(util::log::OpenFile("main.log", std::move(limit)));
    util::log::UseFileAndStdout();
  }
  ~OpenLog() { util::log::Close(); }
};

TEST(LogEscape, ControlCharactersNeverBreakALine) {
  struct Case {
    std::string in, want;
  };
  const std::vector<Case> cases = {
      {"plain text", "plain text"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"two\nlines", "two\\nlines"},
      {"cr\rlf\r\n", "cr\\rlf\\r\\n"},
      {"tab\there", "tab\\there"},
      {"\x1b[2Jclear", "\\x1b[2Jclear"},
      {"del\x7f", "del\\x7f"},
      {"next line \xc2\x85 in UTF-8", "next line \\u0085 in UTF-8"},
      {"no-break\xc2\xa0space and 日本語 stay", "no-break\xc2\xa0space and 日本語 stay"},
      {"a lone \xc2 at the end\xc2", "a lone \xc2 at the end\xc2"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::log::Escape(c.in), c.want) << c.in;
}

TEST(Log, EachMessageIsOneLineInTheFile) {
  testsupport::ScratchDir dir;
  int null = ::open("/dev/null", O_WRONLY);
  {
    StdoutTo quiet(null);
    OpenLog log;
    util::log::Print("before");
    util::log::Print(std::string("a value with a NUL \0 inside", 27));
    util::log::Print("a value\nwith a line break");
    util::log::Print("after");
  }
  ::close(null);
  auto lines = linesOf(readFile("main.log"));
  ASSERT_EQ(lines.size(), 4u) << readFile("main.log");
  for (const auto& l : lines) EXPECT_TRUE(isWholeLine(l)) << l;
  EXPECT_TRUE(lines[1].ends_with("a value with a NUL \\x00 inside"));
  EXPECT_TRUE(lines[3].ends_with(" after"));
}

TEST(Log, ALineCutOffByAnEarlierRunIsEndedFirst) {
  testsupport::ScratchDir dir;
  std::ofstream("main.log") << "2024/01/01 10:00:00 the last run was kil";
  int null = ::open("/dev/null", O_WRONLY);
  {
    StdoutTo quiet(null);
    OpenLog log;
    util::log::Print("next run");
  }
  ::close(null);
  auto lines = linesOf(readFile("main.log"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "2024/01/01 10:00:00 the last run was kil");
  EXPECT_TRUE(lines[1].ends_with(" next run"));
}

// A pipe whose reader has gone: the game plays on and main.log keeps every line.
TEST(Log, AClosedStandardOutputIsLeftAlone) {
  testsupport::ScratchDir dir;
  platform::IgnoreBrokenPipes();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  {
    StdoutTo gone(fds[1]);
    OpenLog log;
    for (int i = 0; i < 3; ++i) util::log::Printf("line {}", i);
    EXPECT_EQ(util::log::FileTrouble(), "");
  }
  ::close(fds[1]);
  auto lines = linesOf(readFile("main.log"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[2].ends_with(" line 2"));
}

// A full disk, made with a file size limit: the file stops taking lines,
// standard output still gets them, and FileTrouble says why.
TEST(Log, AFileThatStopsTakingLinesIsReported) {
  testsupport::ScratchDir dir;
  std::ofstream("main.log") << std::string(99, 'x') << "\n";
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Standard output is a pipe: the size limit holds back regular files only.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    StdoutTo captured(fds[1]);
    OpenLog log;
    rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    util::log::Print("fits");
    util::log::Print("does not fit: " + std::string(100, 'y'));
    util::log::Print("goes on");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_TRUE(util::log::FileTrouble().starts_with("write main.log: ")) << util::log::FileTrouble();
  }
  std::signal(SIGXFSZ, oldHandler);
  ::close(fds[1]);
  std::string printed;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  EXPECT_NE(printed.find("cannot write logfile:write main.log: "), std::string::npos) << printed;
  EXPECT_NE(printed.find(" goes on\n"), std::string::npos) << printed;
  EXPECT_LE(readFile("main.log").size(), 200u);
}

// The limit holds over many runs and within one: the file is cut to its
// last part, from the start of a line, once it passes the limit.
TEST(Log, TheFileStaysUnderItsLimit) {
  testsupport::ScratchDir dir;
  constexpr std::size_t kMax = 4000, kKeep = 1500;
  auto limit = [] {
    return util::log::SizeLimit{kMax, [](const std::string& path) { return platform::KeepFileTail(path, kKeep); }};
  };
  int null = ::open("/dev/null", O_WRONLY);
  StdoutTo quiet(null);
  std::size_t largest = 0;
  int n = 0;
  for (int run = 0; run < 5; ++run) {
    OpenLog log(limit());
    for (int i = 0; i < 40; ++i) {
      util::log::Printf("run {} line {}", run, n++);
      largest = std::max(largest, readFile("main.log").size());
    }
  }
  ::close(null);
  EXPECT_LE(largest, kMax);
  auto lines = linesOf(readFile("main.log"));
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) EXPECT_TRUE(isWholeLine(l)) << l;
  EXPECT_TRUE(lines.back().ends_with(fmt::format(" line {}", n - 1))) << lines.back();
}

// A cut that fails (a read-only folder) is said once, and the lines go on.
TEST(Log, ACutThatFailsIsNotTriedAgain) {
  testsupport::ScratchDir dir;
  int cuts = 0;
  int null = ::open("/dev/null", O_WRONLY);
  {
    StdoutTo quiet(null);
    OpenLog log(util::log::SizeLimit{100, [&](const std::string&) {
                                       ++cuts;
                                       return util::Fail("no room");
                                     }});
    for (int i = 0; i < 10; ++i) util::log::Printf("line {}", i);
  }
  ::close(null);
  EXPECT_EQ(cuts, 1);
  auto lines = linesOf(readFile("main.log"));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.ends_with(" cannot shorten logfile:no room"); }),
            1);
  EXPECT_TRUE(lines.back().ends_with(" line 9"));
}

TEST(Log, AFileAlreadyTooLargeIsCutWhenOpened) {
  testsupport::ScratchDir dir;
  {
    std::ofstream f("main.log");
    for (int i = 0; i < 1000; ++i) f << "2024/01/01 10:00:00 old line " << i << "\n";
  }
  {
    OpenLog log(
        util::log::SizeLimit{10000, [](const std::string& path) { return platform::KeepFileTail(path, 5000); }});
  }
  std::string text = readFile("main.log");
  EXPECT_LE(text.size(), 5000u);
  EXPECT_TRUE(text.starts_with("2024/01/01 10:00:00 old line ")) << text.substr(0, 40);
  EXPECT_TRUE(text.ends_with("old line 999\n"));
}

}  // namespace

// A dropped error still leaves its line, with the cause; success leaves none.
TEST(Log, LogIfErrorWritesWhatFailedAndWhy) {
  testsupport::LogCapture log;
  util::LogIfError(util::Status{}, "failed to play music {}", "title.title");
  util::LogIfError(util::Result<int>{3}, "failed to count");
  EXPECT_TRUE(log.Lines().empty());
  util::LogIfError(util::Status(util::Fail("no such file")), "failed to play music {}", "title.title");
  util::LogIfError(util::Result<int>(util::Fail("not a number")), "failed to count");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"failed to play music title.title: no such file",
                                                     "failed to count: not a number"}));
}
