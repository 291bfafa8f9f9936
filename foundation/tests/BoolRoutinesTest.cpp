#include <gtest/gtest.h>

#include "foundation/BoolRoutines.h"
#include "foundation/Exceptions.h"

TEST(BoolRoutines, ReadsTheAcceptedFormsInAnyCaseAndFallsBackOtherwise) {
  struct Case {
    const char* text;
    bool deflt;
    bool expected;
  } cases[] = {
      {"True", false, true},  {"yes", false, true},  {"-1", false, true},  {"TRUE", false, true},
      {"False", true, false}, {"NO", true, false},   {"0", true, false},   {"fAlSe", true, false},
      {"1", false, false},    {"1", true, true},     {"", true, true},     {"", false, false},
      {" True", false, false}, {"Y", true, true},    {"-1 ", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToBoolean(QString::fromUtf8(c.text), c.deflt), c.expected) << c.text;
    EXPECT_EQ(TextToBool(QString::fromUtf8(c.text), c.deflt), c.expected) << c.text;
  }
}

TEST(BoolRoutines, WritesTrueAndFalse) {
  EXPECT_EQ(BoolToText(true), "True");
  EXPECT_EQ(BoolToIniText(false), "False");
}

TEST(BoolRoutines, StrictReaderRaisesOnOtherText) {
  EXPECT_TRUE(StrToBooleanStrict("yEs"));
  EXPECT_FALSE(StrToBooleanStrict("0"));
  try {
    StrToBooleanStrict("1");
    FAIL() << "no exception";
  } catch (const EXFunctionError& e) {
    EXPECT_STREQ(e.what(), "Not a boolean string");
  }
}
