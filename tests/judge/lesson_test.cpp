/*
 * Parses lesson texts held in strings and checks the fields they fill or the one line of error
 * they give. ParseLesson gets the text and a file path and reads no file here: the path only
 * supplies the lesson's name and the start of each error. Good texts are checked field by field.
 * Bad ones run through a table in which the complete message has to match, so a change of wording
 * in the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "judge/lesson.h"

namespace {

// Comment lines and empty lines are skipped, and the blanks and the carriage return around the
// title are dropped. A show, pass or fail line belongs to the goal last begun, so the order of the
// lines matters.
TEST(Lesson, ReadsEveryKindOfGoalWithItsLines) {
  const std::string text =
      "# a comment\n"
      "title  Everything at once  \r\n"
      "aircraft HOVER.POL\n"
      "scenery POLES.POL\n"
      "ghost teacher.rpl\n"
      "time 90\n"
      "\n"
      "goal climb 300\n"
      "show Up you go\n"
      "pass Up.\n"
      "fail crash Down again.\n"
      "goal circle -10 20 right 400\n"
      "fail cut Too near.\n"
      "goal reach 1 2 3 4 5 6\n"
      "goal land 430 570 -1400 1400 4\n"
      "fail hard Too hard.\n"
      "goal rest 430 570 -1400 1400\n"
      "goal hold 0 10 20 30 40 50 7\n"
      "goal gate 420 -200 580 -200 250\n"
      "fail high High.\n";
  Lesson lesson;
  std::string error;
  ASSERT_TRUE(ParseLesson(text, "lessons/all.lesson", lesson, error)) << error;
  EXPECT_EQ(lesson.name, "all");
  EXPECT_EQ(lesson.title, "Everything at once");
  EXPECT_EQ(lesson.aircraft, "HOVER.POL");
  EXPECT_EQ(lesson.scenery, std::vector<std::string>{"POLES.POL"});
  EXPECT_EQ(lesson.ghost, "teacher.rpl");
  EXPECT_EQ(lesson.seconds, 90);
  // An ASSERT, as the checks below index up to goal 6 and would read past the end of a shorter
  // list.
  ASSERT_EQ(lesson.goals.size(), 7u);
  const Goal& climb = lesson.goals[0];
  EXPECT_EQ(climb.kind, GoalKind::kClimb);
  EXPECT_EQ(climb.height, 300);
  EXPECT_EQ(climb.show, "Up you go");
  EXPECT_EQ(climb.pass, "Up.");
  // The fail texts are kept by reason, so the enum value has to be cast to serve as an index.
  EXPECT_EQ(climb.fail[static_cast<int>(FailReason::kCrash)], "Down again.");
  const Goal& circle = lesson.goals[1];
  EXPECT_EQ(circle.sense, Sense::kRight);
  EXPECT_EQ(circle.centreX, -10);
  EXPECT_EQ(circle.centreZ, 20);
  EXPECT_EQ(circle.radius, 400);
  // A box is given as pairs of low and high for x, y and z, so the last of the six numbers is z1.
  EXPECT_EQ(lesson.goals[2].box.z1, 6);
  EXPECT_EQ(lesson.goals[3].sink, 4);
  // A landing gives no heights: its numbers are x0, x1, z0, z1 and the sink, so the third one is
  // z0.
  EXPECT_EQ(lesson.goals[3].box.z0, -1400);
  EXPECT_EQ(lesson.goals[5].seconds, 7);
  // A gate is given as x and z of one pole, x and z of the other, then the bar. The 580 is
  // therefore x1, and the bar goes into height, the field a climb uses for its target.
  EXPECT_EQ(lesson.goals[6].x1, 580);
  EXPECT_EQ(lesson.goals[6].height, 250);
}

// The folder and the extension are cut from the path: "x/first-hop.lesson" leaves "first-hop". The
// aircraft has a default as well, so a single goal line is a complete lesson.
TEST(Lesson, WithoutATitleIsNamedAfterItsFile) {
  Lesson lesson;
  std::string error;
  ASSERT_TRUE(ParseLesson("goal climb 10\n", "x/first-hop.lesson", lesson, error)) << error;
  EXPECT_EQ(lesson.title, "first-hop");
  EXPECT_EQ(lesson.aircraft, "TRAINER.POL");
}

// A lesson text with one fault, and the exact message for it.
struct BadLesson {
  const char* text;
  const char* error;
};

class BadLessonTest : public testing::TestWithParam<BadLesson> {};

TEST_P(BadLessonTest, IsRefusedWithOneLineNamingTheLine) {
  Lesson lesson;
  std::string error;
  EXPECT_FALSE(ParseLesson(GetParam().text, "l.lesson", lesson, error));
  EXPECT_EQ(error, GetParam().error);
}

// Messages carry the number of the faulty line, counted from 1; a lesson without goals has no such
// line and names just the file. Numbers must be whole words in range, so "10m" and 99999999999 get
// the same answer. A fail line can go wrong in two ways: "late" is no reason at all, while "cut"
// is one, but not for a climb. File names may not contain a folder, so "../x.rpl" is refused
// although its ending is right.
INSTANTIATE_TEST_SUITE_P(
    Lesson, BadLessonTest,
    testing::Values(
        BadLesson{"", "l.lesson: a lesson wants at least one goal"},
        BadLesson{"title Nothing to do\n", "l.lesson: a lesson wants at least one goal"},
        BadLesson{
            "fly well\n",
            "l.lesson:1: \"fly\" is no lesson line: title, aircraft, scenery, ghost, time, goal, show, pass or fail"},
        BadLesson{"show Climb\ngoal climb 3\n", "l.lesson:1: show before the first goal"},
        BadLesson{"goal\n", "l.lesson:1: goal wants a kind: climb, circle, reach, land, rest, hold or gate"},
        BadLesson{"goal loop 3\n",
                  "l.lesson:1: \"loop\" is no kind of goal: climb, circle, reach, land, rest, hold or gate"},
        BadLesson{"goal land 1 2 3 4\n", "l.lesson:1: goal land wants X0 X1 Z0 Z1 SINK"},
        BadLesson{"goal climb 10m\n", "l.lesson:1: wants a whole number from -1000000 to 1000000, not \"10m\""},
        BadLesson{"goal climb 99999999999\n",
                  "l.lesson:1: wants a whole number from -1000000 to 1000000, not \"99999999999\""},
        BadLesson{"goal circle 0 0 up 400\n", "l.lesson:1: a circle goes left, right or either, not \"up\""},
        BadLesson{"goal reach 5 1 0 1 0 1\n", "l.lesson:1: the box's x runs from 5 down to 1"},
        BadLesson{"goal hold 0 1 0 1 0 1 0\n", "l.lesson:1: a hold lasts 1 to 86400 seconds"},
        BadLesson{"goal gate 5 5 5 5 100\n", "l.lesson:1: a gate's two poles stand apart"},
        BadLesson{"goal climb 3\nfail cut Too near\n", "l.lesson:2: a goal of this kind never fails for \"cut\""},
        BadLesson{"goal climb 3\nfail late Slow\n",
                  "l.lesson:2: fail wants a reason (crash, reset, time, cut, off, hard, high), not \"late\""},
        BadLesson{"goal climb 3\nfail crash\n", "l.lesson:2: fail crash wants a text"},
        BadLesson{"goal climb 3\npass\n", "l.lesson:2: pass wants a text"},
        BadLesson{"time 0\ngoal climb 3\n", "l.lesson:1: wants a whole number from 1 to 86400, not \"0\""},
        BadLesson{"aircraft ../TRAINER.POL\n",
                  "l.lesson:1: wants a model file name ending in .POL, without a folder, of at most 29 characters, "
                  "not \"../TRAINER.POL\""},
        BadLesson{"ghost ../x.rpl\n",
                  "l.lesson:1: wants a replay file name ending in .rpl, without a folder, of at most 64 characters, "
                  "not \"../x.rpl\""},
        BadLesson{"scenery POLES.BMP\n",
                  "l.lesson:1: wants a model file name ending in .POL, without a folder, of at most 29 characters, "
                  "not \"POLES.BMP\""}));

TEST(Lesson, RefusesLongLinesAndNulBytes) {
  Lesson lesson;
  std::string error;
  // "title " and 300 letters make 306 characters, over the limit of 200 for a line.
  EXPECT_FALSE(ParseLesson("title " + std::string(300, 'x') + "\n", "l.lesson", lesson, error));
  EXPECT_EQ(error, "l.lesson:1: line longer than 200 characters");
  EXPECT_FALSE(ParseLesson(std::string("goal climb 3\ntitle a\0b\n", 23), "l.lesson", lesson, error));
  EXPECT_EQ(error, "l.lesson:2: not a text line");
}

}  // namespace
