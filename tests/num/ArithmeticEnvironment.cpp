// Every number test runs under the program's arithmetic settings, as the
// program does from start-up on.
#include <gtest/gtest.h>

#include "num/ArithmeticSettings.h"

namespace {

class ArithmeticEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { slopewright::EstablishArithmeticSettings(); }
};

const ::testing::Environment* const kArithmeticEnvironment =
    ::testing::AddGlobalTestEnvironment(new ArithmeticEnvironment);

}  // namespace
