/*
 * Checks how failed requests become rows of the processing errors table. One test covers the type
 * number worked out from action and variant. The others write through AddToErrorLog or
 * AddDoubleOptInError on the fixture's data table and read the rows back through the list table of
 * the same file. The captured log is the second witness, because skipped duplicates and caught
 * errors show up there and not as rows.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "foundation/QVTAddress.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/tests/HistoryTablesFixture.h"

namespace {

// A whole number of days, so kDay + 0.5 in a later test carries a time part and shows that the
// time is stored as well as the date.
constexpr TDateTime kDay = 46000;

TEST(ProcessingErrorTypes, ActionAndVariantCombined) {
  // Actions 1, -1 and 5 have the bases 100, 120 and 140, and variant 1 adds 1 to each. Variant 2
  // counts for action 1 only: 1/2 gives 102, while -1/2 falls back to 120. An unknown variant such
  // as 7 gives the base, and other actions pass through unchanged whatever the variant.
  struct {
    int Action, Variant, Type;
  } cases[] = {{1, 0, 100},  {1, 1, 101},  {1, 2, 102},  {1, 7, 100},   {-1, 0, 120},  {-1, 1, 121},
               {-1, 2, 120}, {5, 0, 140},  {5, 1, 141},  {5, 2, 140},   {7, 0, 7},     {7, 2, 7},
               {-111, 0, -111}, {-111, 1, -111}, {0, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetErrorLogType(c.Action, c.Variant), c.Type) << c.Action << "/" << c.Variant;
}

class ProcessingErrorsTest : public qvt::test::HistoryTablesTest {
protected:
  void SetUp() override {
    HistoryTablesTest::SetUp();
    table = std::make_unique<TProcessingErrorsDataTable>(ListTable("qvt_errs.dat"));
  }
  void Log(int Action, quint8 Variant, const QString& Email, const QString& Group, bool AllowDuplicate = false,
           const QString& MessageFile = QString()) {
    // Date, failure code and reason are the same for each call, so two calls differ only in what
    // the test passes.
    AddToErrorLog(*table, Action, Variant, MakeSmtpAddressFromEmail(Email, false), TQVTAddress(), "", nullptr, Group,
                  kDay, MessageFile, 9, "blocked", AllowDuplicate);
  }
  TLORNEXTable& Errors() { return ListTable("qvt_errs.dat"); }
  int Rows() { return Errors().GetPhysicalRecordCount(); }
  QString Text(const char* Field) { return Errors().FieldByName(Field)->AsString(); }

  std::unique_ptr<TProcessingErrorsDataTable> table;
};

TEST_F(ProcessingErrorsTest, OnePendingErrorPerTypeAddressAndGroup) {
  Log(1, 0, "ann@x.org", "Sales");
  Log(1, 0, "ann@x.org", "Sales");
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(LogWith("Duplicate Entry Found").size(), 1);
  // Neither the case of the group nor that of the address makes a new error.
  Log(1, 0, "ann@x.org", "SALES");
  Log(1, 0, "ANN@x.org", "sales");
  EXPECT_EQ(Rows(), 1);
  // Another group, another variant (type 101) and another action (type 120) each make a row of
  // their own: 1 + 3 = 4.
  Log(1, 0, "ann@x.org", "News");
  Log(1, 1, "ann@x.org", "Sales");
  Log(-1, 0, "ann@x.org", "Sales");
  EXPECT_EQ(Rows(), 4);
  Log(1, 0, "ann@x.org", "Sales", true);
  EXPECT_EQ(Rows(), 5);
}

TEST_F(ProcessingErrorsTest, TheRowHoldsTheRequest) {
  const QStringList custom{"Colour=Blue", "Size=L"};
  TQVTAddress details;
  details.City = "Leeds";
  services.Languages["German"] = "de";
  // The input differs from what is stored: the address loses its outer spaces, the language name
  // becomes the code from services.Languages, and the custom fields are joined with CR LF.
  AddToErrorLog(*table, 1, 2, TSmtpAddress{"Ann Lee", " ann@x.org "}, details, "German", &custom, "ALL", kDay + 0.5,
                QString(), 14, "Text in blocked list", false);
  ASSERT_EQ(Rows(), 1);
  Errors().First();
  EXPECT_EQ(Errors().FieldByName("Action")->AsInteger(), 102);
  EXPECT_EQ(Text("Email"), "ann@x.org");
  EXPECT_EQ(Text("FullName"), "Ann Lee");
  EXPECT_EQ(Text("Group"), "ALL");
  EXPECT_EQ(StrToQVTAddress(Text("AddressFields")).City, "Leeds");
  EXPECT_EQ(Text("CustomFields"), "Colour=Blue\r\nSize=L");
  EXPECT_EQ(Text("Details"), "Text in blocked list");
  EXPECT_EQ(Errors().FieldByName("FailureCode")->AsInteger(), 14);
  EXPECT_EQ(Text("Language"), "de");
  EXPECT_EQ(DateTimeField(Errors(), "Date"), kDay + 0.5);
  EXPECT_TRUE(Errors().FieldByName("SubscribeMessage")->IsNull());
  EXPECT_EQ(Text("SubscribeMessageExt"), "");
  EXPECT_EQ(LogWith("AddToErrorLog: Action: 1, Email: ann@x.org, Group: ALL").size(), 1);
  EXPECT_EQ(LogWith("AddToErrorLog: Error Type: 102").size(), 1);
}

TEST_F(ProcessingErrorsTest, TheSubscribeMessageIsKeptWhenItCanBeRead) {
  const QString file = QString::fromStdString(fDir.file("request.eml"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // 18 characters of header, 4 of line ends and 6 of body make 28 bytes.
  ASSERT_EQ(out.write("Subject: subscribe\r\n\r\nplease"), 28);
  out.close();
  Log(1, 0, "ann@x.org", "Sales", false, file);
  // A message file that cannot be read costs only the message: the row is still added.
  Log(1, 0, "bob@x.org", "Sales", false, file + ".missing");
  ASSERT_EQ(Rows(), 2);
  ASSERT_TRUE(Errors().Locate("Email", "ann@x.org", 0));
  EXPECT_EQ(Errors().FieldByName("SubscribeMessage")->AsVariant().toByteArray(), "Subject: subscribe\r\n\r\nplease");
  EXPECT_EQ(Text("SubscribeMessageExt"), "eml");
  ASSERT_TRUE(Errors().Locate("Email", "bob@x.org", 0));
  EXPECT_TRUE(Errors().FieldByName("SubscribeMessage")->IsNull());
  EXPECT_EQ(Text("SubscribeMessageExt"), "");
}

TEST_F(ProcessingErrorsTest, ADoubleOptInFailureIsAlwaysAdded) {
  const QStringList custom{"Colour=Blue"};
  // The same failure twice gives two rows, where AddToErrorLog without AllowDuplicate would keep
  // one.
  for (int i = 0; i < 2; ++i)
    AddDoubleOptInError(*table, QString(), MakeSmtpAddressFromEmail("ann@x.org", false), "Sales", kDay, "no server",
                        &custom);
  ASSERT_EQ(Rows(), 2);
  Errors().First();
  EXPECT_EQ(Errors().FieldByName("Action")->AsInteger(), -111);
  EXPECT_EQ(Errors().FieldByName("FailureCode")->AsInteger(), 13);
  EXPECT_EQ(Text("CustomFields"), "Colour=Blue");
}

TEST_F(ProcessingErrorsTest, NothingForAnAddressWithoutEmailAndNoRaiseOnAClosedTable) {
  // The address is a single space, which counts as no address: no row and no log line.
  AddToErrorLog(*table, 1, 0, TSmtpAddress{"Ann Lee", " "}, TQVTAddress(), "", nullptr, "Sales", kDay, QString(), 9,
                "", false);
  EXPECT_EQ(Rows(), 0);
  EXPECT_TRUE(fLog.isEmpty());
  // With the table closed the write fails inside AddToErrorLog, which logs the error once and does
  // not pass it on.
  Errors().Close();
  EXPECT_NO_THROW(Log(1, 0, "ann@x.org", "Sales"));
  EXPECT_EQ(LogWith("AddToErrorLog: Error: ").size(), 1);
}

}  // namespace
