// The check of a fatal condition: the statement ends the program with
// status 1 after printing exactly line on standard output. The death test
// watches the dying child's standard error, so standard output goes there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#define EXPECT_FATAL_LINE(statement, line)  \
  EXPECT_EXIT(                              \
      {                                     \
        std::fflush(stdout);                \
        dup2(STDERR_FILENO, STDOUT_FILENO); \
        statement;                          \
      },                                    \
      ::testing::ExitedWithCode(1), ::testing::Eq(std::string(line)))
