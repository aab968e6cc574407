/*
 * Drives the SDL input with hand-built events and virtual gamepads, then checks the screen,
 * pointer and controller state that results. The builders each fill in one zeroed SDL event; the
 * fixture pushes them onto SDL's queue, drains it into the input and steps the engine once, so a
 * test reads as a series of frames. Phases, deltas and button edges are read after that step.
 * Event coordinates run down from the top left, while expected positions are pixels running up
 * from the bottom left.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/input/game_controller.h"
#include "platform/input/gamepad_stick.h"
#include "platform/input/pointer.h"

namespace engine::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// x and y are fractions of the window with y down, so 0.25, 0.75 is a quarter across and three
// quarters down. The touch id names the device: the same finger id on two devices is two fingers.
SDL_Event Finger(uint32_t type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// x and y are window points, not pixels. A real mouse is 0 here; mouse events that SDL makes out
// of touches carry SDL_TOUCH_MOUSEID in this field.
SDL_Event MouseButton(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, uint32_t which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event KeyEvent(uint32_t type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  return e;
}

SDL_Event Window(uint8_t what, int data1 = 0, int data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

// Events go through SDL's queue, as the host's do, and everything polled (the virtual gamepad's
// device events too) reaches the input.
class SdlInputTest : public ::testing::Test {
 protected:
  // SDL must be up before the input is built, because its constructor opens the controllers
  // already attached. The window starts at 1000 by 2000 with density 1, so a fraction of 0.25
  // across is pixel 250.
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    input.emplace(engine);
    Feed({Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 2000)});
  }
  // The input goes before SDL shuts down, since it may still hold open controllers. Resetting
  // again after a test has already destroyed it does nothing.
  void TearDown() override {
    input.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }

  // SDL_PushEvent copies the event and returns 1 when it was queued. A failed ASSERT leaves just
  // this helper; the calling test runs on.
  void Feed(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events)
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Poll();
  }
  // SDL_PollEvent also pumps the devices, which is how changes to a virtual pad become events.
  // Looping until it returns 0 takes those in along with the pushed ones.
  void Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      input->Handle(e);
  }
  void Frame(std::vector<SDL_Event> events = {}) {
    Feed(std::move(events));
    engine.Step(kFrame);
  }

  // Order matters: the references are obtained from the engine, and the input, declared last, is
  // destroyed first. It is optional so that it can be built after SDL starts and destroyed early.
  Engine engine;
  Pointer& pointer = Pointer::Of(engine);
  GameController& controller = GameController::Of(engine);
  std::optional<SdlInput> input;
};

TEST_F(SdlInputTest, WindowSizesSetTheScreensSizeAndDensity) {
  Screen& screen = Screen::Of(engine);
  EXPECT_EQ(screen.Size(), Vector2(1000, 2000));
  EXPECT_EQ(screen.Density(), 1);
  Feed({Window(SDL_WINDOWEVENT_RESIZED, 600, 800)});
  EXPECT_EQ(screen.Size(), Vector2(600, 800));
  input->SetWindowSize(300, 400, 900, 1200);  // three pixels a point
  EXPECT_EQ(screen.Size(), Vector2(900, 1200));
  EXPECT_EQ(screen.Density(), 3);
  // Fingers are fractions of the window: they land on the drawable's pixels.
  Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)});
  ASSERT_EQ(pointer.TouchCount(), 1);
  // x is 0.5 * 900 = 450; y is flipped, (1 - 0.25) * 1200 = 900.
  EXPECT_EQ(pointer.GetTouch(0).position, Vector2(450, 900));
}

TEST_F(SdlInputTest, TouchDragGivesPixelsWithYUpAndPhasesInOrder) {
  Frame({Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f)});
  ASSERT_EQ(pointer.TouchCount(), 1);
  const int id = pointer.GetTouch(0).fingerId;
  EXPECT_NE(id, Pointer::kMouseFingerId);
  EXPECT_EQ(pointer.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(pointer.GetTouch(0).position, Vector2(250, 500));
  EXPECT_TRUE(pointer.GetButtonDown());

  Frame({Finger(SDL_FINGERMOTION, 9001, 0.25f, 0.5f)});
  ASSERT_EQ(pointer.TouchCount(), 1);
  EXPECT_EQ(pointer.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(pointer.GetTouch(0).deltaPosition, Vector2(0, 500));  // finger moved up the screen
  EXPECT_EQ(pointer.Position(), Vector2(250, 1000));

  Frame();
  EXPECT_EQ(pointer.GetTouch(0).phase, TouchPhase::Stationary);

  // The lift comes at a new place with no motion before it, so the position must be taken from the
  // up event itself: 0.5 * 1000 and 0.75 * 2000.
  Frame({Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f)});
  ASSERT_EQ(pointer.TouchCount(), 1);
  EXPECT_EQ(pointer.GetTouch(0).fingerId, id);
  EXPECT_EQ(pointer.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(pointer.GetTouch(0).position, Vector2(500, 1500));
  EXPECT_TRUE(pointer.GetButtonUp());

  Frame();
  EXPECT_EQ(pointer.TouchCount(), 0);
}

TEST_F(SdlInputTest, FingersGetSmallDistinctIdsFreedWhenTheyLift) {
  // SDL's finger ids are arbitrary 64-bit values, and two touch devices may reuse them.
  Frame({Finger(SDL_FINGERDOWN, 0x7fff'ffff'ffffLL, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 3, 0.2f, 0.2f),
         Finger(SDL_FINGERDOWN, 3, 0.3f, 0.3f, 2)});
  ASSERT_EQ(pointer.TouchCount(), 3);
  // Ids are handed out from 1 in order of landing. The last two share SDL finger id 3, so a finger
  // is known by its device and id together.
  EXPECT_EQ(pointer.GetTouch(0).fingerId, 1);
  EXPECT_EQ(pointer.GetTouch(1).fingerId, 2);
  EXPECT_EQ(pointer.GetTouch(2).fingerId, 3);

  // A move and a lift of a finger never seen going down are dropped.
  Frame({Finger(SDL_FINGERUP, 0x7fff'ffff'ffffLL, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 42, 0.9f, 0.9f),
         Finger(SDL_FINGERUP, 43, 0.9f, 0.9f)});
  ASSERT_EQ(pointer.TouchCount(), 3);
  EXPECT_EQ(pointer.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(pointer.GetTouch(1).phase, TouchPhase::Stationary);

  Frame({Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)});
  // Two fingers still down plus the new one, which is appended at the back although its id is the
  // lowest.
  ASSERT_EQ(pointer.TouchCount(), 3);
  EXPECT_EQ(pointer.Touches().back().fingerId, 1);  // the lowest free id again
  EXPECT_EQ(pointer.Touches().back().phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, MousePressDragReleaseScalesPointsToPixels) {
  input->SetWindowSize(500, 1000, 1000, 2000);  // a high-density display: 2 pixels a point
  Frame({MouseMotion(50, 50)});
  EXPECT_FALSE(pointer.GetButton());
  EXPECT_EQ(pointer.Position(), Vector2(100, 1900));  // hovering

  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100)});
  EXPECT_TRUE(pointer.GetButtonDown());
  EXPECT_EQ(pointer.Position(), Vector2(200, 1800));
  ASSERT_EQ(pointer.TouchCount(), 1);
  EXPECT_EQ(pointer.GetTouch(0).fingerId, Pointer::kMouseFingerId);

  Frame({MouseMotion(150, 400), MouseButton(SDL_MOUSEBUTTONDOWN, 150, 400, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(pointer.GetButton());
  EXPECT_FALSE(pointer.GetButtonDown());
  // From (200, 1800) to (150 * 2, 2000 - 400 * 2) = (300, 1200).
  EXPECT_EQ(pointer.GetTouch(0).deltaPosition, Vector2(100, -600));

  Frame({MouseButton(SDL_MOUSEBUTTONUP, 150, 500, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(pointer.GetButton());  // only the left button counts

  Frame({MouseButton(SDL_MOUSEBUTTONUP, 150, 500)});
  EXPECT_TRUE(pointer.GetButtonUp());
  EXPECT_FALSE(pointer.GetButton());
  EXPECT_EQ(pointer.Position(), Vector2(300, 1000));
}

// SDL can send a touch as mouse events too, marked SDL_TOUCH_MOUSEID, and a mouse as touches,
// marked SDL_MOUSE_TOUCHID. Taking both would count one contact twice, so the marked copies are
// dropped, motion included.
TEST_F(SdlInputTest, EventsSynthesisedFromTheOtherKindOfContactAreIgnored) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         MouseMotion(20, 20, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  EXPECT_FALSE(pointer.GetButtonDown());
  EXPECT_EQ(pointer.TouchCount(), 0);
  EXPECT_EQ(pointer.Position(), Vector2(0, 0));

  // A real touch with its synthesised mouse twin: one contact, the finger.
  Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
         MouseButton(SDL_MOUSEBUTTONDOWN, 500, 1000, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(pointer.TouchCount(), 1);
  EXPECT_NE(pointer.GetTouch(0).fingerId, Pointer::kMouseFingerId);
}

TEST_F(SdlInputTest, ArrowsAndWasdDriveTheKeyboardStick) {
  struct Case {
    std::vector<SDL_Scancode> down;
    Vector2 stick;
  };
  // Two perpendicular keys give a stick of length 1, not (1, 1): each axis is 1/sqrt(2) = 0.7071.
  const float d = 0.70710677f;
  const Case cases[] = {
      {{SDL_SCANCODE_UP}, {0, 1}},
      {{SDL_SCANCODE_A}, {-1, 0}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}},
      {{SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, {-d, -d}},
      {{SDL_SCANCODE_S, SDL_SCANCODE_RIGHT}, {d, -d}},
      {{SDL_SCANCODE_SPACE, SDL_SCANCODE_Q}, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<SDL_Event> downs, ups;
    for (SDL_Scancode k : c.down) {
      downs.push_back(KeyEvent(SDL_KEYDOWN, k));
      ups.push_back(KeyEvent(SDL_KEYUP, k));
    }
    Frame(downs);
    EXPECT_NEAR(input->Keyboard().LeftStick().x, c.stick.x, 1e-6f);
    EXPECT_NEAR(input->Keyboard().LeftStick().y, c.stick.y, 1e-6f);
    Frame(ups);
    EXPECT_EQ(input->Keyboard().LeftStick(), Vector2(0, 0));
  }
}

TEST_F(SdlInputTest, LosingFocusReleasesTheMouseAndTheKeys) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)});
  ASSERT_TRUE(pointer.GetButton());
  ASSERT_EQ(input->Keyboard().LeftStick(), Vector2(0, 1));
  // No up events are fed: losing focus must itself end the press and the key, and the pointer
  // reports an ordinary release.
  Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_TRUE(pointer.GetButtonUp());
  EXPECT_FALSE(pointer.GetButton());
  EXPECT_EQ(input->Keyboard().LeftStick(), Vector2(0, 0));
}

TEST_F(SdlInputTest, TheInputTakesItsDevicesAwayWhenDestroyed) {
  EXPECT_EQ(controller.DeviceCount(), 2);
  input.reset();
  EXPECT_EQ(controller.DeviceCount(), 0);
  EXPECT_EQ(controller.ActiveDevice(), nullptr);
  engine.Step(kFrame);  // no dangling device is sampled
}

TEST(GamepadStickShape, DeadZoneThenRescaledToFullTilt) {
  struct Case {
    Vector2 raw;
    Vector2 shaped;
  };
  const float d = 0.70710677f;
  // The table implies a dead zone of 0.2: length 0.6 becomes (0.6 - 0.2) / (1 - 0.2) = 0.5, which
  // along (-0.6, 0.8) is (-0.3, 0.4). Lengths past 1 are cut to 1.
  const Case cases[] = {
      {{0, 0}, {0, 0}},
      {{0.19f, 0}, {0, 0}},              // inside the dead zone
      {{-0.36f, 0.48f}, {-0.3f, 0.4f}},  // length 0.6: halfway from the zone's edge to full tilt
      {{0.6f, 0.8f}, {0.6f, 0.8f}},      // full tilt keeps its direction
      {{1, 1}, {d, d}},                  // a square gate's corner is still length 1
  };
  for (const Case& c : cases) {
    const Vector2 shaped = GamepadStick::ShapeStick(c.raw);
    EXPECT_NEAR(shaped.x, c.shaped.x, 1e-6f) << c.raw.x << ", " << c.raw.y;
    EXPECT_NEAR(shaped.y, c.shaped.y, 1e-6f) << c.raw.x << ", " << c.raw.y;
  }
}

// A virtual controller that SDL announces, moves and unplugs like a real one.
class VirtualPad {
 public:
  // A failed attach gives a negative index and leaves joystick_ null, so a test checks Ok() first.
  // The pad keeps its own handle because SDL sets virtual axes and buttons through an open
  // joystick.
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { Unplug(); }
  bool Ok() const { return joystick_ != nullptr; }
  // The value is picked up at SDL's next joystick update, so a test polls before reading the
  // stick.
  void Axis(SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  // May be called twice: the null check makes the destructor do nothing after an explicit unplug.
  // The handle is closed before the device is detached.
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlInputTest, AVirtualGamepadIsOpenedMovesTheStickAndIsDroppedWhenUnplugged) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Ok()) << SDL_GetError();
  Frame();  // SDL announces the controller
  EXPECT_EQ(input->Gamepad().OpenCount(), 1);

  struct Case {
    const char* name;
    int16_t x, y;  // SDL's axes: y down
    SDL_GameControllerButton dpad;
    Vector2 stick;
  };
  // Both ends of the 16-bit range count as full tilt, -32768 and 32767. The resting case is about
  // 0.09 on each axis, length 0.13, which falls in the dead zone.
  const Case cases[] = {
      {"full tilt up", 0, -32768, SDL_CONTROLLER_BUTTON_INVALID, {0, 1}},
      {"full tilt right", 32767, 0, SDL_CONTROLLER_BUTTON_INVALID, {1, 0}},
      {"resting a little off centre", 3000, 3000, SDL_CONTROLLER_BUTTON_INVALID, {0, 0}},
      {"the d-pad wins over the stick", 32767, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}},
      {"the d-pad alone", 0, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}},
  };
  for (const Case& c : cases) {
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    if (c.dpad != SDL_CONTROLLER_BUTTON_INVALID) pad.Button(c.dpad, true);
    Frame();
    EXPECT_NEAR(input->Gamepad().LeftStick().x, c.stick.x, 1e-4f) << c.name;
    EXPECT_NEAR(input->Gamepad().LeftStick().y, c.stick.y, 1e-4f) << c.name;
    // The release reaches the input at the next poll, so the next case no longer sees the button.
    if (c.dpad != SDL_CONTROLLER_BUTTON_INVALID) pad.Button(c.dpad, false);
  }

  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Frame();
  EXPECT_EQ(controller.ActiveDevice(), &input->Gamepad());
  EXPECT_EQ(controller.LeftStick(), Vector2(1, 0));

  // Unplugged while held at full right: the stick must fall to zero instead of keeping its last
  // reading.
  pad.Unplug();
  Frame();
  EXPECT_EQ(input->Gamepad().OpenCount(), 0);
  EXPECT_EQ(input->Gamepad().LeftStick(), Vector2(0, 0));
}

TEST_F(SdlInputTest, TheDeviceUsedLastIsActiveWhicheverWasAddedFirst) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Ok()) << SDL_GetError();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Frame();
  ASSERT_EQ(controller.ActiveDevice(), &input->Gamepad());

  // The keyboard was added before the gamepad, and the gamepad is still held.
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT)});
  EXPECT_EQ(controller.ActiveDevice(), &input->Keyboard());
  EXPECT_EQ(controller.LeftStick(), Vector2(-1, 0));
  Frame();
  EXPECT_EQ(controller.ActiveDevice(), &input->Keyboard());  // held steady, still the last used

  // Let go of the key: the gamepad, still held, takes over again.
  Frame({KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT)});
  EXPECT_EQ(controller.ActiveDevice(), &input->Gamepad());
  EXPECT_EQ(controller.LeftStick(), Vector2(0, 1));
}

// Kept out of the fixture, whose SetUp would build the input before the pad exists. The
// device-added event is already drained, so the input has to find the pad itself while it is being
// built.
TEST(SdlInputStartup, OpensControllersPluggedInBeforeIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  {
    VirtualPad pad;
    ASSERT_TRUE(pad.Ok()) << SDL_GetError();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }  // someone else saw the device-added event
    Engine engine;
    SdlInput input(engine);
    EXPECT_EQ(input.Gamepad().OpenCount(), 1);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace engine::testing
