// The pad goes through SDL: its virtual joystick, SDL's game controller
// events, the device state the window keeps between updates.
#include "platform/headless/virtual_pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/gamepad.h"
#include "support/support.h"

using platform::PadAxis;
using platform::PadButton;

namespace {

platform::PadInput poll(platform::headless::VirtualPad& pad) {
  platform::RawInput raw;
  pad.Poll(raw);
  return raw.pad;
}

}  // namespace

TEST(VirtualPad, ButtonsAndSticksArriveThroughSDL) {
  testsupport::LogCapture log;
  auto started = platform::headless::VirtualPad::Start();
  ASSERT_TRUE(started) << started.error().Text();
  auto& pad = **started;

  ASSERT_TRUE(pad.Press(PadButton::A, true));  // plugs it in first
  ASSERT_TRUE(pad.Tilt(PadAxis::RightX, 20000));
  ASSERT_TRUE(pad.Tilt(PadAxis::LeftY, -123));
  auto in = poll(pad);
  EXPECT_TRUE(in.Down(PadButton::A));
  EXPECT_EQ(in.Axis(PadAxis::RightX), 20000);
  EXPECT_EQ(in.Axis(PadAxis::LeftY), -123);
  EXPECT_TRUE(log.Contains("gamepad connected: Yorie virtual pad"));

  // Down and up again between two updates: down for one update. One held
  // from before is up at once.
  ASSERT_TRUE(pad.Press(PadButton::A, false));
  ASSERT_TRUE(pad.Press(PadButton::LeftShoulder, true));
  ASSERT_TRUE(pad.Press(PadButton::LeftShoulder, false));
  in = poll(pad);
  EXPECT_FALSE(in.Down(PadButton::A));
  EXPECT_TRUE(in.Down(PadButton::LeftShoulder));
  EXPECT_FALSE(poll(pad).Down(PadButton::LeftShoulder));

  // Pulled out with a button held and a stick tilted: nothing stays pressed.
  ASSERT_TRUE(pad.Press(PadButton::B, true));
  EXPECT_TRUE(poll(pad).Down(PadButton::B));
  pad.Disconnect();
  poll(pad);
  EXPECT_EQ(poll(pad), platform::PadInput{});
  EXPECT_TRUE(log.Contains("gamepad removed"));

  // And plugged in again.
  ASSERT_TRUE(pad.Press(PadButton::Start, true));
  EXPECT_TRUE(poll(pad).Down(PadButton::Start));
}

// Two pads at once: a button down on either counts, each stick from the pad
// that tilts it most; a pad pulled out takes its part with it.
TEST(Gamepads, TwoPadsTogether) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  {
    platform::sdl::Gamepads pads;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    SDL_Joystick* js[2];
    for (auto& j : js) {
      int index = SDL_JoystickAttachVirtualEx(&desc);
      ASSERT_GE(index, 0) << SDL_GetError();
      j = SDL_JoystickOpen(index);
      ASSERT_TRUE(j) << SDL_GetError();
    }
    auto pump = [&] {
      SDL_Event ev;
      SDL_PumpEvents();
      while (SDL_PollEvent(&ev)) pads.Handle(ev);
    };
    pump();
    EXPECT_EQ(pads.Count(), 2u);
    SDL_JoystickSetVirtualButton(js[0], SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(js[1], SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    SDL_JoystickSetVirtualAxis(js[0], SDL_CONTROLLER_AXIS_RIGHTX, 9000);
    SDL_JoystickSetVirtualAxis(js[1], SDL_CONTROLLER_AXIS_RIGHTX, -20000);
    pump();
    auto in = pads.State();
    EXPECT_TRUE(in.Down(PadButton::A));
    EXPECT_TRUE(in.Down(PadButton::Up));
    EXPECT_EQ(in.Axis(PadAxis::RightX), -20000);

    const SDL_JoystickID second = SDL_JoystickInstanceID(js[1]);
    SDL_JoystickClose(js[1]);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == second) SDL_JoystickDetachVirtual(i);
    pump();
    in = pads.State();
    EXPECT_EQ(pads.Count(), 1u);
    EXPECT_TRUE(in.Down(PadButton::A));
    EXPECT_FALSE(in.Down(PadButton::Up));
    EXPECT_EQ(in.Axis(PadAxis::RightX), 9000);
    SDL_JoystickClose(js[0]);
    SDL_JoystickDetachVirtual(0);
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
