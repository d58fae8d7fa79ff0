/*
 * Draws the story scene. NewBasic loads the font, two voice blips and the indicator, and fails on
 * the first asset that fails. Each Update copies from the state what Draw needs: the command list,
 * the current line, flags, the revealed text, the speaker's name, and the fade. It also plays
 * blips and loads, caches and advances the named cake. Draw reads only these cached fields, so
 * Update must run before it. Positions follow layout::Scale and the font size of text layout 1.
 */
#include "game/drawer/basic/basic.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "game/drawer/text.h"
#include "game/layout/screen/screen.h"
#include "game/resource/resource.h"
#include "game/util/fade.h"
#include "game/util/fontutil/fontutil.h"
#include "game/util/uitext.h"

namespace game::drawer {

namespace {
constexpr int kTextLayout = 1;

double unit() { return layout::Scale(); }
int screenW() { return layout::ScreenWidth(); }
int screenH() { return layout::ScreenHeight(); }
double textY() { return 405 * unit(); }
}  // namespace

// Half the font size, rounded down, times 56. Example: size 30 gives 15 * 56 = 840 px, and size 31
// also gives 840.
int Basic::DialogueMainWidth() { return (util::fontutil::Size(kTextLayout) / 2) * 56; }
int Basic::DialogueLeftX() { return (screenW() - DialogueMainWidth()) / 2; }
// (W - w) / 2 + w = (W + w) / 2, kept as a double instead of rounding down as DialogueLeftX does.
double Basic::DialogueRightX() { return 0.5 * (DialogueMainWidth() + screenW()); }
int Basic::NameX() { return DialogueLeftX() - layout::Pixel(80).ToInt(); }

util::Result<Basic> NewBasic() {
  Basic d;
  d.font_ = util::fontutil::LoadFont();
  TRY_ASSIGN(auto survivor, util::LoadFXFromOGG("fx/survivor_voice.ogg"));
  d.survivorVoice_ = std::move(survivor);
  TRY_ASSIGN(auto yorie, util::LoadFXFromOGG("fx/yorie_voice.ogg"));
  d.yorieVoice_ = std::move(yorie);
  TRY_ASSIGN(auto indicator, util::NewAnimation("images/ui/indicator", 3, true));
  d.indicator_ = std::move(indicator);
  return d;
}

util::Status Basic::Update(const state::Basic& state) {
  const auto& scripter = state.Scripter;
  // The command list is held here so that current_, which points into it, stays valid until the
  // next update.
  scripts_ = scripter.Scripts();
  current_ = scripter.CurrentLine();
  fullyShown_ = state.ShouldMessageFullyShown;
  hidden_ = state.Comforts.Hidden;
  autoAdvance_ = state.Comforts.AutoAdvance;
  shownMsg_ = state.ShownMsg;
  fade_ = state.FadeTick;
  // Reset every update: a line that is not a Say, or a speaker with no name, shows no name.
  hasName_ = false;
  const auto* say = current_ ? std::get_if<script::Say>(current_) : nullptr;
  if (say) {
    if (const auto& speaker = resource::GetSpeaker(say->SpeakerID); !speaker.Name.empty()) {
      bool known = std::find(state.KnownCharacters.begin(), state.KnownCharacters.end(), speaker.ID) !=
                   state.KnownCharacters.end();
      hasName_ = true;
      // A speaker who is not in KnownCharacters yet shows the localized "unknown_name" text.
      name_ = known ? speaker.Name : util::GetLocalizedText("day", "unknown_name");
      nameColor_ = speaker.Color.ToColor();
    }
  }

  // Advanced on every update, including after the line is fully shown, so blips keep their phase
  // with the tick count.
  voiceTick_.Advance(1);
  indicator_.Update(1);
  if (say && !fullyShown_) {
    int t = voiceTick_.t;
    if (say->SpeakerID == "yorie") {
      // Yorie blips when (t - 1) is a multiple of 4 and any other speaker when it is a multiple of
      // 2, while the line is still being revealed.
      if ((t - 1) % 4 == 0) yorieVoice_.Play();
    } else if ((t - 1) % 2 == 0) {
      survivorVoice_.Play();
    }
  }

  cake_ = state.Cake;
  // Returning here means Draw finds no entry for the empty name and draws no cake.
  if (cake_.empty()) return {};  // no cake command has run yet: nothing to load
  auto it = cakeMap_.find(cake_);
  if (it == cakeMap_.end()) {
    auto loaded = cake::Load(cake_);
    if (!loaded) util::log::Printf("failed to load cake {}: {}", cake_, loaded.error().Text());
    // A failed load is stored as nullopt and logged once; later updates find the entry and do not
    // load it again.
    it = cakeMap_.emplace(cake_, loaded ? std::optional(std::move(*loaded)) : std::nullopt).first;
  }
  // A variant that fails to load is tried again next update: not one log line each.
  if (it->second) (void)it->second->Update(state.Actions, 1);
  return {};
}

void Basic::Draw(platform::Screen& screen) const {
  const double u = unit();
  const int W = screenW(), H = screenH();
  if (auto it = cakeMap_.find(cake_); it != cakeMap_.end() && it->second) {
    platform::DrawOptions op;
    // Scales by 2u and centres a band 640u wide horizontally at the top; the offset uses integer
    // division, so an odd remainder rounds down.
    op.geo.Scale(2 * u, 2 * u).Translate((W - static_cast<int>(640 * u)) / 2, 0);
    it->second->Draw(screen, op);
  }
  bool isWait = false;
  if (current_ && !hidden_) {
    isWait = std::holds_alternative<script::BasicWait>(*current_);
    drawDialogue(screen, *current_);
  }
  // The indicator shows only once the line is fully revealed, not during a wait command, and not
  // while the text is hidden.
  if (fullyShown_ && !isWait && !hidden_ && !indicator_.Empty()) {
    platform::DrawOptions op;
    op.geo.Scale(u, u).Translate(DialogueRightX() + 65 * u, H - 40 * u);
    indicator_.Draw(screen, op);
  }
  if (autoAdvance_) DrawAutoMark(screen, font_, W - layout::Pixel(12).ToFloat64(), layout::Pixel(14).ToFloat64());
  util::DrawFade(screen, fade_);
}

void Basic::drawDialogue(platform::Screen& screen, const script::BasicScript& cmd) const {
  if (const auto* center = std::get_if<script::Center>(&cmd)) {
    std::size_t start = 0;
    int i = 0;
    const std::string& text = center->Statement;
    // Using <= lets a trailing newline, or empty text, produce one last empty line. Example:
    // "a\nb" draws "a" at textY and "b" one line height lower.
    while (start <= text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      auto opts = util::fontutil::Option(kTextLayout);
      opts.primaryAlign = platform::Align::Center;
      opts.geo.Translate(0.5 * screenW(), textY() + i * util::fontutil::LineHeight(kTextLayout));
      platform::DrawText(screen, std::string_view(text).substr(start, end - start), font_, opts);
      start = end + 1;
      ++i;
    }
    return;
  }
  // Commands other than Center and Say draw no text.
  if (!std::holds_alternative<script::Say>(cmd)) return;
  if (hasName_) {
    auto opts = util::fontutil::Option(kTextLayout);
    // The name sits 80 pixels left of the dialogue, on the same baseline position as the line.
    opts.geo.Translate(NameX(), textY());
    opts.color = nameColor_;
    platform::DrawText(screen, name_, font_, opts);
  }
  auto opts = util::fontutil::Option(kTextLayout);
  opts.geo.Translate(DialogueLeftX(), textY());
  platform::DrawText(screen, shownMsg_, font_, opts);
}

}  // namespace game::drawer
