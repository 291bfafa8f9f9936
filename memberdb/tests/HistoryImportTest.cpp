/*
 * Checks how one line of a history import file becomes a THistoryRow, and how the result of an
 * import is put into words. The parser takes date, address, code or text, detail and detail ID,
 * and throws EError with a readable reason when it refuses a line. No table is needed, since the
 * parser only returns values.
 */
#include <gtest/gtest.h>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "memberdb/HistoryImport.h"

namespace {

// The reason a line is refused, or "" when it is taken.
QString Refusal(const QString& Line) {
  try {
    ParseHistoryImportLine(Line);
  } catch (const EError& e) {
    return e.MessageText();
  }
  return QString();
}

class HistoryImportLine : public ::testing::Test {
protected:
  const TDateTime date = EncodeDateTime(QDate(2025, 3, 14), QTime(9, 30));
  // The date is written with the library's own formatter, so the lines stay readable whatever text
  // form that formatter uses.
  const QString dateText = DateTimeToText(date);
};

TEST_F(HistoryImportLine, ACodeWithDetailAndDetailID) {
  // The spaces around the address are dropped, and the quotes keep the comma inside the detail
  // from splitting the field.
  const THistoryRow row = ParseHistoryImportLine(dateText + ", ann@example.org ,9001,\"Sales, North\",12");
  EXPECT_EQ(row.Date, date);
  EXPECT_EQ(row.Email, "ann@example.org");
  EXPECT_EQ(row.HistoryCode, 9001);
  EXPECT_EQ(row.Detail, "Sales, North");
  EXPECT_EQ(row.DetailID, 12);
  // The parser does not look up members: UserID stays 0 even with an address, and the caller has
  // to fill it in.
  EXPECT_EQ(row.UserID, 0);
  EXPECT_EQ(row.MessageID, 0);
}

TEST_F(HistoryImportLine, TextInPlaceOfACodeIsOtherCustomerHistory) {
  // When the third field is text it becomes the detail itself, so the 77 after it is not read as a
  // detail ID.
  const THistoryRow row = ParseHistoryImportLine(dateText + ",ann@example.org,Called about the invoice,77");
  EXPECT_EQ(row.HistoryCode, 14012);
  EXPECT_EQ(row.Detail, "Called about the invoice");
  EXPECT_EQ(row.DetailID, 0);
  // Without an address the same kind is stored as 1009.
  EXPECT_EQ(ParseHistoryImportLine(dateText + ",,Called").HistoryCode, 1009);
}

TEST_F(HistoryImportLine, AnEmptyAddressGivesARowOfNoMember) {
  const THistoryRow row = ParseHistoryImportLine(dateText + ",,9001");
  EXPECT_EQ(row.Email, "");
  EXPECT_EQ(row.HistoryCode, 9001);
  EXPECT_EQ(row.Detail, "");
  EXPECT_EQ(row.DetailID, 0);
  // A detail ID that is not a number becomes 0 and does not refuse the line.
  EXPECT_EQ(ParseHistoryImportLine(dateText + ",,9001,x,notanumber").DetailID, 0);
}

TEST_F(HistoryImportLine, CodesOutsideTheRangeAreRefused) {
  // The accepted range is 1000 to 20000, both ends included; 999 and 20001 are the nearest values
  // outside it.
  EXPECT_EQ(Refusal(dateText + ",a@x.org,999"), "Invalid History Index: 999");
  EXPECT_EQ(Refusal(dateText + ",a@x.org,20001"), "Invalid History Index: 20001");
  // A negative number is still read as a code and refused, not stored as free text.
  EXPECT_EQ(Refusal(dateText + ",a@x.org,-117"), "Invalid History Index: -117");
  EXPECT_EQ(Refusal(dateText + ",a@x.org,1000"), "");
  EXPECT_EQ(Refusal(dateText + ",a@x.org,20000"), "");
}

TEST_F(HistoryImportLine, BadLinesAreRefusedWithTheirReason) {
  EXPECT_EQ(Refusal(dateText + ",a@x.org"), "Line does not have sufficient fields");
  EXPECT_EQ(Refusal("yesterday,a@x.org,9001"), "Invalid Date format: \"yesterday\"");
  // Here the third field exists but is empty, which gives a different reason from the missing
  // field above.
  EXPECT_EQ(Refusal(dateText + ",a@x.org,"), "History not specified for line");
  // An address that is not valid refuses the line instead of being dropped.
  EXPECT_EQ(Refusal(dateText + ",ann,9001"), "Invalid e-mail address: \"ann\"");
  EXPECT_EQ(Refusal(dateText + ",ann@,9001"), "Invalid e-mail address: \"ann@\"");
}

TEST(HistoryImportSummary, CountsAndSkippedLines) {
  THistoryImportResult result;
  result.Imported = 2;
  EXPECT_EQ(HistoryImportSummary(result), "2 items were imported into history.");
  result.Skipped.push_back({3, "Invalid History Index: 999"});
  EXPECT_EQ(HistoryImportSummary(result),
            "2 items were imported into history.\r\n\r\n1 lines were not imported:\r\nLine 3: Invalid History Index: 999");
  result.Imported = 0;
  for (int i = 0; i < 40; ++i) result.Skipped.push_back({10 + i, "x"});
  const QString text = HistoryImportSummary(result);
  EXPECT_TRUE(text.startsWith("No valid entries were found in your file.\r\n\r\n41 lines were not imported:"));
  EXPECT_TRUE(text.endsWith("\r\nLine 38: x\r\nAnd 11 more lines")) << text.toStdString();
}

}  // namespace
