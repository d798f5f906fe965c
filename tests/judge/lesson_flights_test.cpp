// The bundled lessons flown by the program itself from recorded flights:
// each lesson's own demo passes it, and flights that crash, cut the circuit,
// land off the strip or too hard fail it with the line that says why.

#include <gtest/gtest.h>

#include <string>

#include "support/bundled_world.h"
#include "support/fixture_world.h"
#include "support/scratch_folder.h"

namespace {

// Runs the simulator without a window on one lesson and one replay, and returns what it printed.
// Further options go into more, at the end of the command line, where a model name can stand as
// well.
std::string Fly(const std::string& lesson, const std::string& replay, const std::string& more = "") {
  const RunResult run = RunSimulator("--headless -0 --data " + BundledWorld() + " --lesson " + lesson + " --replay " +
                                     replay + " " + more);
  EXPECT_EQ(run.status, 1);
  return run.output;
}

std::string Demo(const std::string& lesson) { return BundledWorld() + "/lessons/" + lesson + ".rpl"; }
// The std::string around RCSIM_FIXTURES lets + join it to the text that follows, as two plain
// character arrays cannot be added.
std::string Fixture(const std::string& name) { return std::string(RCSIM_FIXTURES) + "/lessons/" + name + ".rpl"; }

// One recorded flight and what the judge has to say of it. The same recording may stand in several
// rows: the crash is flown under two lessons and fails each at a different goal with a different
// text.
struct LessonFlight {
  const char* lesson;
  std::string replay;
  const char* line;    // a line the run must show
  const char* result;  // the start of its result line
};

// gtest finds this by the type of its argument, so it has to stay in the namespace of
// LessonFlight. Without it a failing row would be named by the raw bytes of the struct, pointers
// included.
void PrintTo(const LessonFlight& row, std::ostream* os) { *os << row.lesson << " " << row.replay; }

class LessonFlightTest : public testing::TestWithParam<LessonFlight> {};

TEST_P(LessonFlightTest, IsJudgedWithTheRightLines) {
  const LessonFlight& row = GetParam();
  const std::string output = Fly(row.lesson, row.replay);
  // The line ends around the text make it match a whole line, not a part of a longer one.
  EXPECT_NE(output.find(std::string("\n") + row.line + "\n"), std::string::npos) << output;
  // Only the start of the result is compared, as the time, precision and score that follow depend
  // on the flight.
  EXPECT_NE(output.find(std::string("\nResult: ") + row.result), std::string::npos) << output;
  // The first and the last "Result:" are at the same place when there is just one. With none at
  // all both searches give npos and agree too, so this check needs the one before it.
  EXPECT_EQ(output.find("Result:"), output.rfind("Result:")) << output;  // one result
}

// gtest builds these rows while it registers the tests, so BundledWorld() is called before any
// test body runs.
INSTANTIATE_TEST_SUITE_P(
    Bundled, LessonFlightTest,
    testing::Values(LessonFlight{"first-take-off", Demo("first-take-off"), "Ten metres up: you are flying.",
                                 "First take-off passed in"},
                    LessonFlight{"circuit", Demo("circuit"), "Round once.", "Circuit passed in"},
                    LessonFlight{"landing", Demo("landing"), "Stopped on the strip: landed.", "Landing passed in"},
                    LessonFlight{"figure-eight", Demo("figure-eight"), "Figure eight flown.", "Figure eight passed in"},
                    LessonFlight{"hover-box", Demo("hover-box"), "Held for 10 s.", "Hover box passed in"},
                    LessonFlight{"limbo", Demo("limbo"), "Under the bar: limbo!", "Limbo passed in"},
                    // The bundled demo flies over the pilot's head on its way round.
                    LessonFlight{"circuit", BundledWorld() + "/demo.rpl",
                                 "You cut across: a circuit goes round the pilot, not over him.",
                                 "Circuit failed at goal 2 of 3"},
                    LessonFlight{"landing", Fixture("crash"), "Crashed on landing: too steep and too fast.",
                                 "Landing failed at goal 2 of 3"},
                    LessonFlight{"first-take-off", Fixture("crash"), "Crashed: climb gently, wings level.",
                                 "First take-off failed at goal 1 of 1"},
                    LessonFlight{"landing", Fixture("land-off"), "You touched down off the strip.",
                                 "Landing failed at goal 2 of 3"},
                    LessonFlight{"landing", Fixture("land-hard"), "Too hard: sink slower as you touch down.",
                                 "Landing failed at goal 2 of 3"},
                    LessonFlight{"limbo", Fixture("limbo-high"), "Over the bar: go lower and try again.",
                                 "Limbo failed at goal 2 of 2"}));

// A model named on the command line flies the lesson instead of its own: the
// motor glider's and the aerobatic aircraft's demos both end in a landing.
TEST(LessonFlights, TheOtherAircraftsDemosPassTheLandingLesson) {
  for (const char* model : {"GLIDER", "AEROBAT"}) {
    // One side has to be a std::string: comparing two const char* would compare addresses, not
    // letters.
    const std::string name = model == std::string("GLIDER") ? "glider" : "aerobat";
    const std::string output =
        Fly("landing", BundledWorld() + "/" + name + "-demo.rpl", std::string(model) + " --telemetry /dev/null");
    EXPECT_NE(output.find("\nResult: Landing passed in"), std::string::npos) << model << "\n" << output;
  }
}

// A site is another world in the data folder; its lessons are the data folder's.
TEST(LessonFlights, LessonsFlyAtTheOtherSiteToo) {
  // The limbo demo is the same recording that passes at the usual site, so the lesson and its
  // goals have to hold in the other world as well.
  const std::string output = Fly("limbo", Demo("limbo"), "--site clearing");
  EXPECT_NE(output.find("\nResult: Limbo passed in"), std::string::npos) << output;
  const RunResult nowhere = RunSimulator("--headless -0 --data " + BundledWorld() + " --site nowhere --frames 2");
  // The whole output is compared, so an unknown site gives this one line and no flight begins.
  EXPECT_EQ(nowhere.output, "rcsim: sites/nowhere: no such site in the data folder\n");
}

TEST(LessonFlights, APassKeepsTheBestScoreBesideTheSettingsFile) {
  ScratchFolder folder;
  // The settings file is empty; its place alone decides where lesson-scores is written, which
  // keeps this test apart from scores stored elsewhere.
  WriteFile(folder / "rcsim.conf", "");
  const std::string settings = "--settings-file " + (folder / "rcsim.conf");
  const std::string first = Fly("landing", Demo("landing"), settings);
  EXPECT_NE(first.find("\nA first best score: "), std::string::npos) << first;
  const std::string kept = ReadFile(folder / "lesson-scores");
  // rfind with position 0 looks at the start only, so the file has to begin with the lesson's name
  // and a blank.
  EXPECT_EQ(kept.rfind("landing ", 0), 0u) << kept;
  const std::string again = Fly("landing", Demo("landing"), settings);
  // "landing " is 8 characters and the line end is 1 more, so this cuts out the bare score: of
  // "landing 900\n", 12 characters long, it takes 3 from position 8, "900". The second flight is
  // the same recording and scores the same, so the stored best is shown and the file stays as it
  // was.
  EXPECT_NE(again.find("\nBest score so far: " + kept.substr(8, kept.size() - 9) + "\n"), std::string::npos) << again;
  EXPECT_EQ(ReadFile(folder / "lesson-scores"), kept);
}

TEST(LessonFlights, AFlightThatEndsFirstSaysWhereTheLessonGotTo) {
  // 200 frames are numbered 0 to 199, and 199 / 30 is 6.63, hence 6.6 s and not 6.7. The flight
  // stops within the second goal, so the result is neither a pass nor a failure.
  const std::string output = Fly("figure-eight", Demo("figure-eight"), "--frames 200");
  EXPECT_NE(output.find("\nResult: Figure eight not finished: the flight ended at goal 2 of 3 after 6.6 s\n"),
            std::string::npos)
      << output;
}

TEST(LessonFlights, AFlightWithoutALessonShowsNoLessonLines) {
  // The same replay passes the landing lesson above, so it is the missing --lesson that keeps the
  // judge's lines away, not the flight.
  const RunResult run = RunSimulator("--headless -0 --data " + BundledWorld() + " --replay " + Demo("landing"));
  EXPECT_EQ(run.output.find("Lesson"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Result"), std::string::npos) << run.output;
}

}  // namespace
