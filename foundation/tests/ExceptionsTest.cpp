#include <gtest/gtest.h>

#include "foundation/Exceptions.h"

TEST(Exceptions, ShareOneBaseAndCarryTheirMessage) {
  try {
    throw EXFunctionError("Not a boolean string");
  } catch (const EBaseException& e) {
    EXPECT_STREQ(e.what(), "Not a boolean string");
  }
  try {
    throw EError(QString::fromUtf8("Verzeichnis \xc3\xbc"));
  } catch (const std::exception& e) {
    EXPECT_EQ(ExceptionMessage(e), QString::fromUtf8("Verzeichnis \xc3\xbc"));
  }
}
