// The whole flight, checked against the pilot's rules worked out again from
// its own telemetry: every channel the keys set, the camera of every frame,
// both kinds of reset, the speed of every flight step, and every dumped
// screen's backdrop and indicator bars.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "e2e_flight/pilot_rules.h"
#include "e2e_flight/whole_flight.h"

namespace {

const std::vector<TelemetryRow>& Rows() { return WholeFlight().rows; }

// The frame whose update ended in the crash: the first one that leaves a
// reset request standing.
int CrashFrame() {
  for (const TelemetryRow& row : Rows())
    if (row.resetRequest) return row.frame;
  return -1;
}

// Frames in which the flight model put the aircraft back instead of flying it.
bool IsResetStep(int frame) { return frame == kResetKeyFrame || frame == CrashFrame() + 1; }

void ExpectPlacementAtStart(const TelemetryRow& row) {
  EXPECT_EQ(row.p[3], 0) << row.frame;
  EXPECT_EQ(row.p[7], 0) << row.frame;
  EXPECT_EQ(row.p[11], kStartZ) << row.frame;
}

// The reset step copies this frame's view, whose rotation part is exactly
// the eye's rotation: the eye's offset, its left factor, turns nothing.
void ExpectRotationOfTheView(const TelemetryRow& row) {
  const Rotation eye = EyeRotationFor(row.cameraYaw, row.cameraPitch);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(row.p[4 * r + c], eye.m[r][c]) << row.frame << " element " << 4 * r + c;
}

class WholeFlightTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EndedCleanly(WholeFlight())) << WholeFlight().output;
    ASSERT_EQ(Rows().size(), static_cast<size_t>(kWholeFlightFrames));
    for (int n = 0; n < kWholeFlightFrames; ++n) ASSERT_EQ(Rows()[n].frame, n);
    // The dive of frame 100 reaches the ground before the throttle goes up again at 120.
    ASSERT_GT(CrashFrame(), 100);
    ASSERT_LT(CrashFrame() + 1, 120);
  }
};

TEST_F(WholeFlightTest, KeysSetTheChannelsTheZoomAndTheEye) {
  struct Setting {
    int aileron, elevator, rudder, throttle;
    double zoom;
    int eyeSteps;
  };
  const int crash = CrashFrame();
  // From each frame on, until the next entry (worked out from the replay's keys).
  const std::map<int, Setting> settings = {
      {0, {0, 0, 0, 0, -2.0, 0}},         {2, {0, 0, 0, 10, -2.0, 0}},    {12, {0, 0, 0, 20, -2.0, 0}},
      {30, {0, 0, 50, 20, -2.0, 0}},      {48, {0, 0, 0, 20, -2.0, 0}},   {55, {0, 0, 0, 20, -2.0, 1}},
      {60, {0, 0, 0, 20, -3.0, 1}},       {70, {-50, 0, 0, 20, -3.0, 1}}, {75, {0, 0, 0, 20, -3.0, 1}},
      {76, {50, 0, 0, 20, -3.0, 1}},      {80, {0, 0, 0, 20, -3.0, 1}},   {90, {0, 0, 0, 20, -1.0, 1}},
      {95, {0, 0, 0, 15, -1.0, 1}},       {96, {0, 0, 0, 20, -1.0, 1}},   {100, {0, 150, 0, 40, -1.0, 1}},
      {crash + 1, {0, 0, 0, 0, -1.0, 1}},  // the reset block; zoom and eye stay
      {120, {0, 0, 0, 20, -1.0, 1}},       // and 'i' at 140 leaves them all alone
  };
  for (const TelemetryRow& row : Rows()) {
    const Setting& want = std::prev(settings.upper_bound(row.frame))->second;
    EXPECT_EQ(row.aileron, want.aileron) << row.frame;
    EXPECT_EQ(row.elevator, want.elevator) << row.frame;
    EXPECT_EQ(row.rudder, want.rudder) << row.frame;
    EXPECT_EQ(row.throttle, want.throttle) << row.frame;
    EXPECT_EQ(row.zoom, want.zoom) << row.frame;
    EXPECT_EQ(row.eyeY, 150 * 65536 + 65535 * want.eyeSteps) << row.frame;
  }
}

TEST_F(WholeFlightTest, CameraFollowsWhereTheLastUpdateLeftTheAircraft) {
  for (const TelemetryRow& row : Rows()) {
    const ValuesBefore before = ValuesBeforeFrame(Rows(), row.frame);
    const CameraValues want = CameraFor(before.positionX, before.positionY, before.positionZ, row.zoom);
    EXPECT_EQ(row.cameraYaw, want.yaw) << row.frame;
    EXPECT_EQ(row.cameraPitch, want.pitch) << row.frame;
    EXPECT_EQ(row.groundDistance, want.groundDistance) << row.frame;
  }
  // At the origin (start-up, and the frame after the crash) the aircraft
  // counts as lying toward +x and level with the feet: the view tilts to 82.0
  // degrees minus the arc cosine's right angle, which 572.96 (a little more
  // than 1800 / pi) makes 900.0035 tenths.
  EXPECT_EQ(Rows()[0].cameraYaw, 900.0);
  EXPECT_NEAR(Rows()[0].cameraPitch, -80.0035, 0.0001);
  EXPECT_EQ(Rows()[CrashFrame() + 1].cameraYaw, 900.0);
  EXPECT_EQ(Rows()[CrashFrame() + 1].groundDistance, 0.0);
}

TEST_F(WholeFlightTest, PositionsAndSpeedComeFromEachFlightStepsDisplacement) {
  const int32_t frameTime = ToFixed(0.1);
  int checkedSteps = 0;
  for (int n = 0; n < kWholeFlightFrames; ++n) {
    const TelemetryRow& row = Rows()[n];
    if (IsResetStep(n)) continue;  // the position values stay as they were on a reset step
    EXPECT_EQ(row.positionX, row.p[3] / 65536.0) << n;
    EXPECT_EQ(row.positionY, row.p[7] / 65536.0) << n;
    EXPECT_EQ(row.positionZ, row.p[11] / 65536.0) << n;
    if (n == 0) continue;
    const TelemetryRow& last = Rows()[n - 1];
    if (row.positionY == 0 && last.positionY > 0) continue;  // came down: set back onto the ground
    // The frame's displacement V is the change of the placement's translation;
    // speed is the length of V x FrameTime.
    double sum = 0;
    for (int i : {3, 7, 11}) {
      const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(row.p[i]) - static_cast<uint32_t>(last.p[i]));
      const double d = FixedProduct(v, frameTime) / 65536.0;
      sum += d * d;
    }
    EXPECT_EQ(row.speed, std::sqrt(sum)) << n;
    ++checkedSteps;
  }
  EXPECT_GT(checkedSteps, kWholeFlightFrames - 6);
}

TEST_F(WholeFlightTest, RollsOnTheGroundThenTakesOffAndClimbs) {
  for (int n = 0; n <= 11; ++n) EXPECT_EQ(Rows()[n].positionY, 0.0) << n;  // throttle 10 does not lift it
  EXPECT_GT(Rows()[11].positionZ, Rows()[2].positionZ + 30);               // but it rolls
  for (int n = 13; n < CrashFrame(); ++n) EXPECT_GT(Rows()[n].positionY, 0.0) << n;
  EXPECT_GT(Rows()[99].positionY, 40.0);
  // Turned by the rudder from flying along +z, it ends up well off the z axis.
  EXPECT_GT(Rows()[60].positionX, 100.0);
}

TEST_F(WholeFlightTest, DiveIntoTheGroundIsACrashAndTheResetBlockClearsTheFlight) {
  const int crash = CrashFrame();
  // It started its last frame more than 10 units up and ended it on the
  // ground: it came down faster than 10 units a frame.
  EXPECT_GT(Rows()[crash - 1].positionY, 10.0);
  for (int n = 1; n < kWholeFlightFrames; ++n) {
    if (n == crash) continue;
    EXPECT_EQ(Rows()[n].resetRequest, 0) << n;
    if (Rows()[n].positionY == 0 && !IsResetStep(n)) {
      EXPECT_LE(Rows()[n - 1].positionY, 10.0) << n;  // every other touch of the ground was gentle
    }
  }

  const TelemetryRow& hit = Rows()[crash];
  EXPECT_EQ(hit.positionY, 0.0);
  EXPECT_EQ(hit.rollAngle, 0);
  const int32_t level[12] = {65536, 0, 0, hit.p[3], 0, 65536, 0, 0, 0, 0, 65536, hit.p[11]};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(hit.p[i], level[i]) << i;

  // The next frame: controls, position values and speed cleared, the camera
  // rebuilt from the origin, and the aircraft back at its start.
  const TelemetryRow& reset = Rows()[crash + 1];
  EXPECT_TRUE(ValuesBeforeFrame(Rows(), crash + 1).resetBlock);
  EXPECT_EQ(reset.speed, 0.0);
  EXPECT_EQ(reset.positionX, 0.0);
  EXPECT_EQ(reset.positionY, 0.0);
  EXPECT_EQ(reset.positionZ, 0.0);
  EXPECT_EQ(reset.resetRequest, 0);
  ExpectPlacementAtStart(reset);
  ExpectRotationOfTheView(reset);

  // And the frame after that starts from rest at the start: nothing moves.
  const TelemetryRow& after = Rows()[crash + 2];
  EXPECT_EQ(after.speed, 0.0);
  EXPECT_EQ(after.positionZ, 200.0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(after.p[i], reset.p[i]) << i;
}

TEST_F(WholeFlightTest, IKeyPutsTheAircraftBackInFlightWithItsSpeed) {
  const TelemetryRow& before = Rows()[kResetKeyFrame - 1];
  const TelemetryRow& reset = Rows()[kResetKeyFrame];
  ASSERT_GT(before.positionY, 10.0);
  ExpectPlacementAtStart(reset);
  ExpectRotationOfTheView(reset);
  EXPECT_EQ(reset.resetRequest, 0);
  EXPECT_EQ(reset.speed, before.speed);  // no reset block: speed, channels and position values kept
  EXPECT_EQ(reset.throttle, before.throttle);
  EXPECT_EQ(reset.positionX, before.positionX);
  EXPECT_EQ(reset.positionY, before.positionY);
  EXPECT_EQ(reset.positionZ, before.positionZ);
  // It flies on from the start with the speed it had.
  const TelemetryRow& next = Rows()[kResetKeyFrame + 1];
  EXPECT_GT(next.positionY, 0.0);
  EXPECT_LT(std::hypot(next.positionX, next.positionZ - 200.0), 10.0);
  EXPECT_GT(next.speed, 0.5);
}

// Screen pixels compared with what the rules give; reports the first few
// differences and returns how many pixels differed.
class PixelCheck {
 public:
  void Expect(int frame, int column, int row, int got, int want) {
    if (got == want) return;
    if (++mismatches_ <= 10) {
      ADD_FAILURE() << "frame " << frame << " (" << column << "," << row << "): " << got << ", want " << want;
    }
  }
  int mismatches() const { return mismatches_; }

 private:
  int mismatches_ = 0;
};

TEST_F(WholeFlightTest, BackdropFollowsThePreviousFramesCamera) {
  PixelCheck check;
  bool lowHorizon = false, runsOnIntoTheNextRow = false, raisedHorizon = false;
  for (int n = 0; n < kWholeFlightFrames; ++n) {
    const Screen& screen = WholeFlight().screens[n];
    ASSERT_FALSE(screen.pixels.empty()) << n;
    const double yaw = n == 0 ? 0.0 : Rows()[n - 1].cameraYaw;
    const double pitch = n == 0 ? 0.0 : Rows()[n - 1].cameraPitch;
    const int h = HorizonRow(pitch), s = SkyColumn(yaw);
    lowHorizon |= h < 8;
    raisedHorizon |= h > 90;
    runsOnIntoTheNextRow |= s > 23;
    // The columns at the picture's edges, clear of the aircraft the camera keeps near the middle.
    for (int column : {8, 10, 305, 311})
      for (int row = 8; row < 200; ++row) {
        check.Expect(n, column, row, screen.at(column, row), BackdropColour(h, s, column, row));
      }
  }
  EXPECT_EQ(check.mismatches(), 0);
  EXPECT_TRUE(lowHorizon);
  EXPECT_TRUE(raisedHorizon);
  EXPECT_TRUE(runsOnIntoTheNextRow);
  EXPECT_EQ(WholeFlight().dumpFolderFiles, static_cast<size_t>(kWholeFlightFrames));  // one screen per frame
}

TEST_F(WholeFlightTest, BarsOfEachFrameStandInTheNextFramesMargins) {
  PixelCheck check;
  std::map<int, int> tallest;  // by bar colour: the highest bar seen
  for (int n = 0; n + 1 < kWholeFlightFrames; ++n) {
    const Screen& screen = WholeFlight().screens[n + 1];
    ASSERT_FALSE(screen.pixels.empty()) << n + 1;
    // Drawn in frame n before its update: height and speed as the last
    // update (or the reset block) left them, this frame's camera and throttle.
    const ValuesBefore before = ValuesBeforeFrame(Rows(), n);
    const BarValues bars{before.positionY, Rows()[n].groundDistance, before.speed, Rows()[n].throttle};
    for (int row = 8; row < 200; ++row)
      for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 312, 313, 314, 315, 316, 317, 318, 319}) {
        const int got = screen.at(column, row), want = MarginColour(bars, column, row);
        check.Expect(n + 1, column, row, got, want);
        if (want) tallest[want] = std::max(tallest[want], 199 - row);
      }
  }
  EXPECT_EQ(check.mismatches(), 0);
  for (int colour : {2, 3, 4, 6}) EXPECT_GT(tallest[colour], 0) << "the bar in colour " << colour << " never showed";
}

}  // namespace
