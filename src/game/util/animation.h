#pragma once
// Frame animations: a folder of numbered PNG files played at a number of
// ticks per frame. Copies share the decoded frames and keep their own
// position, so states and drawers can be copied every update for the price
// of a few integers.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "platform/graphics.h"

namespace util {

// Reads and decodes one PNG of the asset tree.
Result<platform::Image> LoadImage(std::string_view path);

// The number of a frame file "<prefix>_<number>.png": the part after the
// last "_" less its last four characters.
Result<int> ParseFrameNumber(std::string_view filename);

// The PNG files of a frame folder in byte order, as tree paths; no match is
// "directory or file not found: <dir>".
Result<std::vector<std::string>> ListFrames(std::string_view dir);

// The version of a picture that holds words in `lang`'s own words, or
// `fallback` (by default the picture itself, which is in English) when the
// tree has none. A language's version sits in a sub-folder named after the
// language beside the English one: the frame folder "images/faces/rin" has
// "images/faces/rin/ja", the file "images/ui/discarded.png" has
// "images/ui/ja/discarded.png".
std::string LocalizedPicture(std::string_view picture, std::string_view lang, std::string_view fallback = {});

struct Frame {
  std::string filename;  // as listed when the folder was read
  platform::Image Image;
  int Order = 0;   // the number from the file name
  int Length = 0;  // ticks on screen before the next frame may show
};

class Animation {
 public:
  // An animation with no frames draws nothing and never moves.
  Animation() = default;
  Animation(std::vector<Frame> frames, bool isLoop);

  // Adds cnt ticks; moves on at most one frame and drops the surplus.
  // True when a new frame was entered.
  bool Update(int cnt);
  // Moves on by a random number of frames in [0, n).
  void RandomNext(int n);
  bool Over() const;
  void Init();
  void Draw(platform::Screen& screen, const platform::DrawOptions& opts) const;

  int CurrentID() const { return currentID_; }
  const Frame& Current() const;
  const std::vector<Frame>& Frames() const;
  int FrameCount() const { return frames_ ? static_cast<int>(frames_->size()) : 0; }
  bool IsLoop() const { return isLoop_; }
  bool Empty() const { return FrameCount() == 0; }

 private:
  bool onLastFrame() const { return currentID_ == FrameCount() - 1; }

  std::uint64_t count_ = 0;
  int currentID_ = 0;
  std::uint64_t currentStartedAt_ = 0;
  bool isLoop_ = false;
  std::shared_ptr<const std::vector<Frame>> frames_;
};

// Every PNG of dir, each frame lasting speedPerFrame ticks.
Result<Animation> NewAnimation(std::string_view dir, int speedPerFrame, bool isLoop);
// The given files in the given order.
Result<Animation> LoadAnimationWithNames(const std::vector<std::string>& fileNames, int speed, bool isLoop);
// Every PNG of dir, frame i lasting speeds[i] ticks.
Result<Animation> NewFreeAnimation(std::string_view dir, const std::vector<int>& speeds, bool isLoop);

// A hover icon of the day screen: "images/ui/day/<name>.png" and the folder
// "images/ui/day/<name>_hover".
struct Icon {
  platform::Image Normal;
  Animation Highlighted;  // advanced by the owner

  const platform::Image& Current(bool isHovered) const {
    return isHovered ? Highlighted.Current().Image : Normal;
  }
};
Result<Icon> NewIcon(std::string_view name);

}  // namespace util
