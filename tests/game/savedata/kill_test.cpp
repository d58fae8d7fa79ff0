// The game killed (SIGKILL) at random moments while it writes its settings
// and slots: afterwards every file is a whole file the game wrote, the old
// one or the new one, and temporary files do not pile up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/savedata/savedata.h"
#include "game/settings/settings.h"
#include "platform/files.h"
#include "support/support.h"

namespace fs = std::filesystem;
namespace savedata = game::savedata;
namespace settings = game::settings;

namespace {

constexpr int kRounds = 300;
constexpr int kSlots = 4;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The writer: what the menu's settings page and quick saves do, as fast as
// it can, each file's content changing length from one write to the next so
// a torn write could not pass for a whole one.
[[noreturn]] void writeForever(unsigned start) {
  savedata::Data d;
  d.Progress = {"basic", "prologue"};
  for (unsigned i = start;; ++i) {
    settings::Current.MusicVolume = static_cast<int>(i % 11);
    settings::Current.Lang = "en";
    (void)settings::Save();
    d.Chapter = std::string((i * 37) % 2000, 'c');
    d.Backlog = std::vector<savedata::ScriptKey>(i % 50, "main-1");
    (void)d.Save(1 + static_cast<int>(i % kSlots));
  }
}

int tempFiles(const std::string& folder, const std::string& target) {
  int n = 0;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(platform::TempPrefix(target))) ++n;
  return n;
}

// A file the game wrote whole: it decodes and encodes back to the same text.
void expectWholeSettings() {
  std::string text = readFile(settings::kFileName);
  settings::Settings s;
  ASSERT_TRUE(settings::Decode(text, s)) << text;
  EXPECT_EQ(settings::Encode(s), text);
}

void expectWholeSlot(int slot) {
  std::string text = readFile(savedata::SlotPath(slot));
  savedata::Data d;
  ASSERT_TRUE(savedata::Decode(text, d)) << "slot " << slot << ": " << text.size() << " bytes";
  EXPECT_EQ(savedata::Encode(d), text) << "slot " << slot;
}

}  // namespace

TEST(KillDuringWrites, EveryFileIsWholeAndTemporaryFilesDoNotPileUp) {
  testsupport::ScratchDir dir;
  settings::Current = settings::getDefaultSettings();
  settings::Current.Lang = "en";
  ASSERT_TRUE(settings::Save());
  savedata::Data first;
  for (int n = 1; n <= kSlots; ++n) ASSERT_TRUE(first.Save(n));

  std::mt19937 rng(18);
  int killedWhileWriting = 0;
  for (int round = 0; round < kRounds; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) writeForever(static_cast<unsigned>(round));
    ::usleep(std::uniform_int_distribution<unsigned>(200, 4000)(rng));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    SCOPED_TRACE(round);
    expectWholeSettings();
    for (int n = 1; n <= kSlots; ++n) expectWholeSlot(n);
    // At most the one write each file had in flight is left over; the next
    // write of that file removes it.
    int left = tempFiles(".", settings::kFileName);
    EXPECT_LE(left, 1);
    for (int n = 1; n <= kSlots; ++n) {
      int slotLeft = tempFiles("SavesDir/en", std::to_string(n) + ".json");
      EXPECT_LE(slotLeft, 1);
      left += slotLeft;
    }
    killedWhileWriting += left > 0;
    if (HasFailure()) break;
  }
  // The kills did land inside writes, or this test proves nothing.
  RecordProperty("killed_while_writing", killedWhileWriting);
  EXPECT_GT(killedWhileWriting, kRounds / 10);

  // One more write of each file clears what the last kill left.
  ASSERT_TRUE(settings::Save());
  for (int n = 1; n <= kSlots; ++n) ASSERT_TRUE(first.Save(n));
  EXPECT_EQ(tempFiles(".", settings::kFileName), 0);
  for (int n = 1; n <= kSlots; ++n) EXPECT_EQ(tempFiles("SavesDir/en", std::to_string(n) + ".json"), 0);
}
