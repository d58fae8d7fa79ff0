#include "game/scripter/basic/basic.h"

#include "base/log.h"
#include "platform/watcher.h"

namespace game::scripter {

util::Status Basic::Load() {
  if (!effectMap_) effectMap_ = std::make_shared<std::map<std::string, std::vector<Handler>>>();
  auto loaded = script::LoadBasicCSV(*Loader, ID, Lang);
  if (!loaded) return std::unexpected(loaded.error());
  scripts_ = *loaded;
  return {};
}

bool Basic::isContinuousAt(int i) const {
  return scripts_ && i >= 0 && i < static_cast<int>(scripts_->size()) && script::IsContinuous((*scripts_)[i]);
}

bool Basic::HasCurrent() const { return isContinuousAt(currentID_) || isContinuousAt(lastContinuousID_); }

const script::BasicScript& Basic::Current() const {
  if (isContinuousAt(currentID_)) return (*scripts_)[currentID_];
  if (isContinuousAt(lastContinuousID_)) return (*scripts_)[lastContinuousID_];
  util::Panic("failed to get current script");
}

bool Basic::Next() {
  ++currentID_;
  return Exec();
}

// Past the last command nothing runs and the position stays on the last one,
// so a Next after the end is harmless.
bool Basic::Exec() {
  int size = scripts_ ? static_cast<int>(scripts_->size()) : 0;
  if (currentID_ >= size) {
    currentID_ = size > 0 ? size - 1 : 0;
    return true;
  }
  for (;;) {
    Backlog.push_back(savedata::NewScriptKey("main", currentID_));
    const auto& cmd = (*scripts_)[currentID_];
    if (effectMap_) {
      if (auto it = effectMap_->find(std::string(script::MainWord(cmd))); it != effectMap_->end())
        for (const auto& handler : it->second) handler(cmd);
    }
    if (script::IsContinuous(cmd)) {
      lastContinuousID_ = currentID_;
      return false;
    }
    if (currentID_ >= size - 1) return true;
    ++currentID_;
  }
}

std::optional<script::GoTo> Basic::DefaultDestination() const {
  if (!scripts_) return std::nullopt;
  for (const auto& cmd : *scripts_)
    if (const auto* g = std::get_if<script::GoTo>(&cmd)) return *g;
  return std::nullopt;
}

void Basic::Watch() const {
  auto watcher = platform::NewFileWatcher(50);
  if (!watcher) {
    util::log::Printf("failed to create watcher so watch disabled: {}", watcher.error().Text());
    return;
  }
  (void)Loader->Path(ID, Lang);
  // Scripts live only inside the program: there is no file to watch.
  util::log::Printf("failed to get debug path so watch disabled: {}", "DebugPath is not available in release build");
}

}  // namespace game::scripter
