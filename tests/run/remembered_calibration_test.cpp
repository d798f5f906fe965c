// Calibration remembered, with an SDL virtual transmitter in the window
// (the dummy video driver): a calibration on the screens is written into
// the settings file; the next start feeds it through the screens and flies
// with the same channels; another device, or c on the first screen,
// calibrates afresh.

#ifdef RCSIM_HAVE_WINDOW

#include "run/remembered_calibration.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "options/settings_file.h"
#include "run/open_run.h"
#include "run/run_loop.h"
#include "support/scratch_folder.h"

namespace {

const std::string kWorld = std::string(RCSIM_SOURCE_DIR) + "/data";
constexpr int16_t kLow = -32768;
constexpr int16_t kHigh = 32767;

struct Position {
  int16_t axes[4];
  int button;  // pressed, or -1
};

// The pilot's hands on the transmitter: before each read of the calibration
// screens after the first `idle` ones, the next position of the sweep.
struct Hands {
  void (*windowPresent)(Platform&) = nullptr;
  SDL_Joystick* transmitter = nullptr;
  std::vector<Position> sweep;
  int idle = 0;
  int presented = 0;
  int pressCAt = -1;
};
Hands hands;

void Hold(const Position& p) {
  for (int axis = 0; axis < 4; ++axis) SDL_JoystickSetVirtualAxis(hands.transmitter, axis, p.axes[axis]);
  for (int b = 0; b < 4; ++b) SDL_JoystickSetVirtualButton(hands.transmitter, b, b == p.button);
}

void PresentWithHands(Platform& platform) {
  hands.windowPresent(platform);
  if (hands.presented == hands.pressCAt) platform.consoleInput.push_back('c');
  const int next = ++hands.presented - hands.idle;
  if (next >= 0 && next < static_cast<int>(hands.sweep.size())) Hold(hands.sweep[static_cast<size_t>(next)]);
  if (hands.presented > 400) platform.consoleInput.push_back(13);  // a calibration that never ends: skip it
}

// Stick 1 all over and centred with its button, then stick 2 with its own.
std::vector<Position> FullSweep(int16_t low, int16_t high) {
  return {{{low, low, low, low}, -1}, {{high, high, high, high}, -1}, {{0, 0, 0, 0}, 0},
          {{low, low, low, low}, -1}, {{high, high, high, high}, -1}, {{0, 0, 0, 0}, 2}};
}

class RememberedCalibration : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy driver's window never has the focus, and SDL drops a
    // joystick's input while the program's window lacks it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    if (hands.transmitter) SDL_JoystickClose(hands.transmitter);
    hands = Hands{};
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
  }
  void Plug(const char* name) {
    if (hands.transmitter) SDL_JoystickClose(hands.transmitter);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 4;
    desc.nbuttons = 4;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    hands.transmitter = SDL_JoystickOpen(index);
  }
  // A window run started with the settings file's remembered sticks; its
  // calibration screens read what the hands do. Returns the run flown one
  // frame with the sticks at a bank and a climb.
  std::unique_ptr<::Run> Start(std::vector<Position> sweep, int idle = 0, int pressCAt = -1) {
    auto run = std::make_unique<::Run>();
    CommandLine& cl = run->commandLine;
    cl.fps = 0;
    cl.mute = true;
    cl.dataDir = kWorld;
    cl.outputPaths["record"] = scratch_ / ("flight" + std::to_string(++runs_) + ".rpl");
    std::vector<Setting> settings;
    bool exists = false;
    std::string error;
    EXPECT_TRUE(ReadSettingsFile(settingsPath_, settings, exists, error)) << error;
    for (const Setting& s : settings) EXPECT_TRUE(ApplyOption(s.name, s.value, cl, error)) << error;
    run->settingsPath = settingsPath_;
    if (!OpenRun(*run, Backend::kWindow, error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    hands.sweep = std::move(sweep);
    hands.idle = idle;
    hands.presented = 0;
    hands.pressCAt = pressCAt;
    if (hands.idle == 0 && !hands.sweep.empty()) Hold(hands.sweep[0]);
    hands.windowPresent = run->sim.platform.hooks.present;
    run->sim.platform.hooks.present = PresentWithHands;
    RunStartUp(*run);
    Hold({{16384, -16384, 16384, -8192}, -1});
    RunFrame(*run);
    return run;
  }
  void Finish(::Run& run) {
    run.sim.quit = true;
    RunShutDown(run);
    CloseRun(run);
    std::filesystem::current_path(started_);
  }
  int CalibrationLines() const {
    const std::string text = ReadFile(scratch_ / ("flight" + std::to_string(runs_) + ".rpl"));
    int lines = 0;
    for (size_t at = text.find("port cal"); at != std::string::npos; at = text.find("port cal", at + 1)) ++lines;
    return lines;
  }
  std::string Settings() const { return ReadFile(settingsPath_); }

  ScratchFolder scratch_{"rcsim-calibration"};
  std::string settingsPath_ = scratch_ / "rcsim.conf";
  std::filesystem::path started_ = std::filesystem::current_path();
  int runs_ = 0;
};

TEST_F(RememberedCalibration, ASecondStartSkipsTheScreensAndFliesTheSame) {
  Plug("Club Transmitter");
  auto first = Start(FullSweep(kLow, kHigh));
  ASSERT_TRUE(first);
  const StickCalibration measured = first->sim.sticks.calibration;
  const ControlInputs flown = first->sim.controls;
  Finish(*first);
  EXPECT_EQ(CalibrationLines(), 6);
  EXPECT_NE(Settings().find("stick1-calibration = 100 100 2000 2000 1050 1050 Club Transmitter\n"), std::string::npos)
      << Settings();
  EXPECT_NE(Settings().find("stick2-calibration = 100 100 2000 2000 1050 1050 Club Transmitter\n"), std::string::npos);

  // The sticks left centred and still: only what is remembered can end the screens.
  auto second = Start({});
  ASSERT_TRUE(second);
  EXPECT_EQ(hands.presented - 1, 45 + 2 + 3);  // the first screen held 1.5 s for the c, then each stick's three
  EXPECT_EQ(second->sim.sticks.joystickMode, 3);
  for (int axis = 0; axis < 4; ++axis) {
    EXPECT_EQ(second->sim.sticks.calibration.axes[axis].Min, measured.axes[axis].Min);
    EXPECT_EQ(second->sim.sticks.calibration.axes[axis].Max, measured.axes[axis].Max);
    EXPECT_EQ(second->sim.sticks.calibration.axes[axis].Center, measured.axes[axis].Center);
    EXPECT_EQ(second->sim.sticks.calibration.axes[axis].Scale, measured.axes[axis].Scale);
  }
  EXPECT_EQ(second->sim.controls.aileron, flown.aileron);
  EXPECT_EQ(second->sim.controls.elevator, flown.elevator);
  EXPECT_EQ(second->sim.controls.rudder, flown.rudder);
  EXPECT_EQ(second->sim.controls.throttle, flown.throttle);
  Finish(*second);
  EXPECT_EQ(CalibrationLines(), 45 + 2 + 3);  // the recording holds the readings fed
}

TEST_F(RememberedCalibration, AnotherDeviceOrCCalibratesAfresh) {
  Plug("Club Transmitter");
  auto first = Start(FullSweep(kLow, kHigh));
  ASSERT_TRUE(first);
  Finish(*first);

  Plug("Other Radio");
  testing::internal::CaptureStdout();
  auto other = Start(FullSweep(-16384, 16384));
  const std::string said = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(other);
  EXPECT_NE(said.find("rcsim: stick 1 is now \"Other Radio\", not \"Club Transmitter\": calibrating afresh"),
            std::string::npos)
      << said;
  EXPECT_EQ(other->sim.sticks.calibration.axes[0].Min, 575);  // the narrower sweep's
  Finish(*other);
  EXPECT_NE(Settings().find("stick1-calibration = 575 575 1525 1525 1050 1050 Other Radio\n"), std::string::npos)
      << Settings();

  // c while the remembered first screen is up: the screens as the pilot works them.
  auto afresh = Start(FullSweep(kLow, kHigh), 4, 3);
  ASSERT_TRUE(afresh);
  EXPECT_EQ(afresh->sim.sticks.calibration.axes[0].Min, 100);
  Finish(*afresh);
  EXPECT_NE(Settings().find("stick1-calibration = 100 100 2000 2000 1050 1050 Other Radio\n"), std::string::npos)
      << Settings();
}

TEST(RememberedReadings, GiveBackTheEndsAndTheCentreWithTheButton) {
  RememberedStick stick;
  std::string problem;
  ASSERT_TRUE(ParseRememberedStick("100 120 2000 1980 1050 1040 USB Radio Joystick", stick, problem)) << problem;
  EXPECT_EQ(stick.device, "USB Radio Joystick");
  EXPECT_EQ(RememberedStickText(stick), "100 120 2000 1980 1050 1040 USB Radio Joystick");
  const std::vector<GamePortReading> readings = RememberedReadings(2, stick, 3);
  ASSERT_EQ(readings.size(), 5u);
  EXPECT_EQ(readings[2].Joy2X, 100);
  EXPECT_EQ(readings[2].Joy2Y, 120);
  EXPECT_EQ(readings[3].Joy2X, 2000);
  EXPECT_EQ(readings[4].Joy2Y, 1040);
  EXPECT_EQ(readings[4].Joy2Button1, 1);
  EXPECT_EQ(readings[3].Joy2Button1, 0);
  for (const char* bad : {"", "100 120 2000 1980 1050", "100 120 2000 1980 1050 1040", "100 120 2000 1980 3000 1040 X",
                          "100 120 2000 1980 1050 1040x Y", "-1 120 2000 1980 1050 1040 Y"}) {
    EXPECT_FALSE(ParseRememberedStick(bad, stick, problem)) << bad;
  }
}

}  // namespace

#endif
