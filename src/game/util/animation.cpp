/*
 * Loads frame animations from numbered PNG files and plays them tick by tick. The loaders list or
 * take file names, parse each frame's number, decode each image and hand the frames to an
 * Animation. The Animation shares those frames between copies and keeps its own tick count,
 * current frame and that frame's start. Update and RandomNext move the position, Over tells when a
 * one-shot animation has finished, and Draw and Current read the current frame.
 */
#include "game/util/animation.h"

#include <fmt/format.h>

#include "base/number.h"
#include "game/util/random.h"
#include "lib/fs.h"

namespace util {

namespace {

Result<Animation> loadFrames(const std::vector<std::string>& fileNames, const std::vector<int>& lengths,
                             bool isLoop) {
  // An empty list is refused, so every Animation built here has at least one frame.
  if (fileNames.empty()) return Fail("no frames to load");
  std::vector<Frame> frames;
  frames.reserve(fileNames.size());
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    const std::string& name = fileNames[i];
    TRY_ASSIGN(auto order, ParseFrameNumber(name));
    TRY_ASSIGN(auto img, LoadImage(name));
    // lengths must hold at least as many entries as fileNames; the public loaders build it to size
    // or check it.
    frames.push_back(Frame{name, std::move(img), order, lengths[i]});
  }
  return Animation(std::move(frames), isLoop);
}

}  // namespace

Result<platform::Image> LoadImage(std::string_view path) {
  TRY_ASSIGN(auto bytes, lib::ReadBytes(path));
  return platform::Image::DecodePNG(bytes);
}

Result<int> ParseFrameNumber(std::string_view filename) {
  std::string_view part = filename;
  // For "walk_012.png" the part after the last underscore is "012.png", and cutting four
  // characters leaves "012"; a name with no underscore is read whole.
  if (auto us = part.rfind('_'); us != std::string_view::npos) part = part.substr(us + 1);
  // Too short to hold ".png": nothing is left to read as a number.
  if (part.size() < 4) return ParseInt("");
  return ParseInt(part.substr(0, part.size() - 4));
}

Result<std::vector<std::string>> ListFrames(std::string_view dir) {
  TRY_ASSIGN(auto files, lib::Glob(fmt::format("{}/*.png", dir)));
  if (files.empty()) return Failf("directory or file not found: {}", dir);
  return files;
}

std::string LocalizedPicture(std::string_view picture, std::string_view lang, std::string_view fallback) {
  std::string own;
  if (picture.ends_with(".png")) {
    const auto slash = picture.rfind('/');
    // With no slash, dir is empty and the language folder goes before the bare file name.
    const std::string_view dir = slash == std::string_view::npos ? std::string_view() : picture.substr(0, slash + 1);
    own = fmt::format("{}{}/{}", dir, lang, picture.substr(dir.size()));
    // An empty language never matches, so the fallback is used.
    if (!lang.empty() && lib::Exists(own)) return own;
  } else {
    own = fmt::format("{}/{}", picture, lang);
    // ListFrames fails when the folder holds no PNG, so an empty language folder also falls back.
    if (!lang.empty() && ListFrames(own)) return own;
  }
  return std::string(fallback.empty() ? picture : fallback);
}

Animation::Animation(std::vector<Frame> frames, bool isLoop)
    : isLoop_(isLoop), frames_(std::make_shared<const std::vector<Frame>>(std::move(frames))) {}

bool Animation::Update(int cnt) {
  if (Empty()) return false;
  count_ += static_cast<std::uint64_t>(cnt);
  const Frame& cur = (*frames_)[currentID_];
  // The frame holds until its Length has passed since it began, and a non-looping animation stays
  // on its last frame however many ticks pass. With Length 3 and one tick per update, the frame
  // changes on the third update after it started.
  if (count_ - currentStartedAt_ < static_cast<std::uint64_t>(cur.Length) || (!isLoop_ && onLastFrame()))
    return false;
  currentID_ = (currentID_ + 1) % FrameCount();
  currentStartedAt_ = count_;
  return true;
}

void Animation::RandomNext(int n) {
  if (Empty()) return;
  int k = RandomInt(n);
  // The new frame's time starts now, so it shows for its full Length.
  currentID_ = (currentID_ + k) % FrameCount();
  currentStartedAt_ = count_;
}

bool Animation::Over() const {
  if (Empty() || isLoop_ || !onLastFrame()) return false;
  int len = (*frames_)[currentID_].Length;
  // A last frame of length 0 never counts as over.
  return len != 0 && count_ - currentStartedAt_ >= static_cast<std::uint64_t>(len);
}

void Animation::Init() {
  count_ = 0;
  currentStartedAt_ = 0;
  currentID_ = 0;
}

void Animation::Draw(platform::Screen& screen, const platform::DrawOptions& opts) const {
  if (Empty()) return;
  screen.DrawImage((*frames_)[currentID_].Image, opts);
}

const Frame& Animation::Current() const {
  static const Frame none;
  return Empty() ? none : (*frames_)[currentID_];
}

const std::vector<Frame>& Animation::Frames() const {
  static const std::vector<Frame> none;
  return frames_ ? *frames_ : none;
}

Result<Animation> NewAnimation(std::string_view dir, int speedPerFrame, bool isLoop) {
  TRY_ASSIGN(auto files, ListFrames(dir));
  return loadFrames(files, std::vector<int>(files.size(), speedPerFrame), isLoop);
}

Result<Animation> LoadAnimationWithNames(const std::vector<std::string>& fileNames, int speed, bool isLoop) {
  return loadFrames(fileNames, std::vector<int>(fileNames.size(), speed), isLoop);
}

Result<Animation> NewFreeAnimation(std::string_view dir, const std::vector<int>& speeds, bool isLoop) {
  TRY_ASSIGN(auto files, ListFrames(dir));
  // Fewer lengths than files is refused before any image is decoded; extra lengths are ignored.
  if (speeds.size() < files.size())
    return Failf("{} frame lengths for {} frames in {}", speeds.size(), files.size(), dir);
  return loadFrames(files, speeds, isLoop);
}

Result<Icon> NewIcon(std::string_view name) {
  TRY_ASSIGN(auto normal, LoadImage(fmt::format("images/ui/day/{}.png", name)));
  TRY_ASSIGN(auto hover, NewAnimation(fmt::format("images/ui/day/{}_hover", name), 3, true));
  return Icon{std::move(normal), std::move(hover)};
}

}  // namespace util
