/*
 * Checks the rules for recipient files: finding and saving the columns, reading and searching
 * rows, the validation texts, and the delay that fires once. The mapping tests write to a
 * temporary directory and the delay test sets a fixed clock, so neither stored settings nor real
 * time affect the results. Texts are compared in full, so a changed wording fails here as well.
 */
#include <gtest/gtest.h>

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "tasks/recipientfile/ClockDelay.h"
#include "tasks/recipientfile/RecipientColumns.h"
#include "tasks/recipientfile/RecipientFileValidation.h"
#include "tasks/recipientfile/RecipientRowValues.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

QString Text(const char* S) { return QString::fromUtf8(S); }

TEST(RecipientColumnsTest, ColumnsAreDetectedByNameAndExampleWithDefaultsForTheRest) {
  TempDir dir;
  // No file is created under this name, so there is no stored mapping and the results come from
  // detection and the defaults alone.
  const QString none = QString::fromStdString(dir.file("none.ddt"));
  struct Case {
    int Type;
    QStringList Names, Examples;
    int Address, Full, First, Last;
    bool FullTicked, FirstTicked, LastTicked;
  };
  const Case cases[] = {
      {1, {"E-Mail", "First Name", "Surname", "Country"}, {"ann@x.com", "Ann", "Smith", "US"}, 0, 1, 1, 2, false, true, true},
      {1, {"Who", "Contact", "Last"}, {"Ann", "ann@x.com", "S"}, 1, 1, 1, 2, false, false, true},
      {1, {"Full Name", "Mail"}, {"Ann Smith", "ann@x.com"}, 1, 0, 1, -1, true, false, false},
      {2, {"Name", "Mobile"}, {"Ann", "+4917"}, 1, 0, 1, -1, true, false, false},
      {3, {"Email", "Name", "Street"}, {"ann@x.com", "Ann", "Main St"}, -1, 1, 1, 2, true, false, false},
      {1, {"Email"}, {"ann@x.com"}, 0, -1, -1, -1, false, false, false},
  };
  for (const Case& c : cases) {
    const TRecipientColumns r = DetectRecipientColumns(none, c.Type, c.Names, c.Examples);
    // The joined column names tell which case failed, as the cases share these checks.
    const std::string what = c.Names.join(",").toStdString();
    EXPECT_EQ(r.Address, c.Address) << what;
    EXPECT_EQ(r.FullName, c.Full) << what;
    EXPECT_EQ(r.FirstName, c.First) << what;
    EXPECT_EQ(r.LastName, c.Last) << what;
    EXPECT_EQ(r.FullNameChecked, c.FullTicked) << what;
    EXPECT_EQ(r.FirstNameChecked, c.FirstTicked) << what;
    EXPECT_EQ(r.LastNameChecked, c.LastTicked) << what;
  }
}

TEST(RecipientColumnsTest, AStoredMappingWinsAndUnknownColumnNamesAreIgnored) {
  TempDir dir;
  const QString file = QString::fromStdString(dir.file("Mapping.ddt"));
  {
    TMemIniFile ini(file);
    ini.WriteString("SendMapping", "Email_Column", "Contact");
    ini.WriteString("SendMapping", "FullName_Column", "Who");
    // A stored "False" clears the box but keeps the column choice, so FullName is still expected
    // at 1.
    ini.WriteString("SendMapping", "FullName_Checked", "False");
    ini.WriteString("SendMapping", "FirstName_Column", "Gone");
    ini.WriteString("SendMapping", "LastName_Column", "Family");
    // The values have to be on disk before DetectRecipientColumns opens the same path.
    ini.UpdateFile();
  }
  const TRecipientColumns r =
      DetectRecipientColumns(file, 1, {"Mail", "Who", "Contact", "Family"}, {"x@x.com", "Ann", "a@x.com", "S"});
  // "Mail" at 0 would be detected both by its name and by its example, so 2 shows that the stored
  // "Contact" comes first.
  EXPECT_EQ(r.Address, 2);
  EXPECT_EQ(r.FullName, 1);
  EXPECT_FALSE(r.FullNameChecked);
  EXPECT_EQ(r.LastName, 3);
  EXPECT_TRUE(r.LastNameChecked) << "a missing _Checked reads as True";
  EXPECT_EQ(r.FirstName, 1) << "the stored name is not in the file: the default";
}

TEST(RecipientColumnsTest, TheMappingIsSavedInOneUpdateOrNotAtAll) {
  TempDir dir;
  const QString file = QString::fromStdString(dir.file("Mapping.ddt"));
  QStringList log;
  // The lambda holds log by reference, which is why the hook is taken out again further down.
  SetDebugLogEntryHook([&log](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
  TRecipientColumns c;
  c.Address = 0;
  c.FullName = 1;
  c.FirstName = 1;
  // LastName is still -1, and one empty choice is enough to refuse the whole save: no file appears
  // and one error is logged.
  EXPECT_FALSE(SaveSendMapping(file, 1, {"Email", "Name"}, c));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(log.filter("SaveFieldMapping: Error: ").size(), 1);
  c.LastName = 2;
  c.FirstNameChecked = true;
  // The message type selects the key prefix, so type 2 writes "Phone_Column" where type 1 would
  // use "Email_Column". FullName and FirstName both point at column 1, and "Name" is stored for
  // each.
  ASSERT_TRUE(SaveSendMapping(file, 2, {"Phone", "Name", "Surname"}, c));
  TMemIniFile ini(file);
  // The list comparison also fixes the order of the keys. The address has no box in
  // TRecipientColumns, yet its "_Checked" is expected as True.
  EXPECT_EQ(ini.ReadSectionValues("SendMapping"),
            QStringList({"Phone_Column=Phone", "Phone_Checked=True", "FirstName_Column=Name", "FirstName_Checked=True",
                         "LastName_Column=Surname", "LastName_Checked=False", "FullName_Column=Name",
                         "FullName_Checked=False"}));
  SetDebugLogEntryHook({});
  EXPECT_EQ(RecipientColumnText("Email", "ann@x.com"), "Email  (e.g. ann@x.com)");
  EXPECT_EQ(RecipientColumnText("Email", ""), "Email");
}

TEST(RecipientRowValuesTest, NamesComeFromTheTickedColumnsOrFromTheAddress) {
  TRecipientRowValues v;
  v.Names = {"Mail", "Full", "First", "Last", "Member_Number"};
  // The blanks around the address are there to show that values are trimmed.
  v.Values = {" ann@example.com ", "Ann Smith", "Anna", "Smythe", "77"};
  v.RowNumber = 4;
  // The order is that of the struct's fields: address 0, full name 1, first name 2, last name 3,
  // then the three boxes.
  v.Columns = {0, 1, 2, 3, true, true, true};
  EXPECT_EQ(v.FullName(), "Ann Smith");
  EXPECT_EQ(v.FirstName(), "Anna");
  EXPECT_EQ(v.LastName(), "Smythe");
  EXPECT_EQ(v.Address().Email, "ann@example.com");
  EXPECT_EQ(v.Address().Name, "Ann Smith");
  // The address has no brackets at this point, so the full name is put together from the first and
  // last name columns.
  v.Columns.FullNameChecked = false;
  EXPECT_EQ(v.FullName(), "Anna Smythe");
  // With all boxes cleared, the bracketed address is the only source left, and "Bob" and "Stone"
  // are split out of its name.
  v.Columns.FirstNameChecked = v.Columns.LastNameChecked = false;
  v.Values[0] = "Bob Stone <bob@example.com>";
  EXPECT_EQ(v.FullName(), "Bob Stone");
  EXPECT_EQ(v.FirstName(), "Bob");
  EXPECT_EQ(v.LastName(), "Stone");
  EXPECT_EQ(v.Address().Email, "bob@example.com");
  v.Values[0] = "Carl [carl@example.com]";
  EXPECT_EQ(v.Address().Email, "carl@example.com");
  v.Values[0] = "Phone <+49 170 1234>";
  EXPECT_EQ(v.Phone(), "+49 170 1234");

  // "Email" gives the parsed address while "MAIL" gives the raw column. "last" finds its column
  // although the last name box is cleared, because a column lookup ignores the boxes, and "Member
  // Number" reaches "Member_Number".
  const QPair<const char*, const char*> fields[] = {
      {"INDEX", "4"}, {"userid", "4"}, {"Member ID", "4"}, {"MemberID", "4"}, {"Email", "carl@example.com"},
      {"FullName", "Carl"}, {"last", "Smythe"}, {"Member Number", "77"}, {"MAIL", "Carl [carl@example.com]"}};
  v.Values[0] = "Carl [carl@example.com]";
  for (const auto& f : fields) {
    QString value;
    EXPECT_TRUE(v.FieldValue(f.first, value)) << f.first;
    EXPECT_EQ(value, Text(f.second)) << f.first;
  }
  QString value;
  EXPECT_FALSE(v.FieldValue("Shoe Size", value));
}

TEST(RecipientRowValuesTest, FindAddressWrapsRound) {
  const QStringList rows = {"ann@a.com", "bob@b.com", "ann@c.com", "dan@d.com"};
  const auto at = [&rows](int r) { return rows[r]; };
  // Row 0 matches too, but it is the current row and would come last, so row 2 is found first.
  EXPECT_EQ(FindAddressIndex(4, 0, "ANN", at), 2);
  EXPECT_EQ(FindAddressIndex(4, 2, "ann", at), 0) << "from the first row after the end";
  EXPECT_EQ(FindAddressIndex(4, 3, "dan", at), 3) << "up to and including the current row";
  EXPECT_EQ(FindAddressIndex(4, 1, "zed", at), -1);
  EXPECT_EQ(FindAddressIndex(4, 1, "", at), -1);
}

TEST(RecipientFileValidationTest, TheTextsPerMessageType) {
  struct Case {
    TRecipientFileState State;
    const char* Text;
  };
  // The state's values are type, file name, load error, loaded, current row valid. The letter
  // passes with an invalid row, type 4 passes without a file, and a load error is returned word
  // for word in place of the general text.
  const Case cases[] = {
      {{1, "f.csv", "", true, true}, ""},
      {{2, "f.csv", "", true, true}, ""},
      {{3, "f.csv", "", true, false}, ""},
      {{4, "", "", false, false}, ""},
      {{1, "", "", false, false}, "You have not specified a file to retrieve addresses from."},
      {{3, "f.xls", "The specified import file does not contain any data", false, false},
       "The specified import file does not contain any data"},
      {{1, "f.csv", "", false, false}, "The file you have specified does not appear to be valid."},
      {{2, "f.csv", "", true, false},
       "The column you have specified as the cell phone number column does not appear to contain valid phone numbers."},
      {{1, "f.csv", "", true, false},
       "The column you have specified as the email column does not appear to contain valid email addresses."},
  };
  for (const Case& c : cases) EXPECT_EQ(RecipientFileValidationText(c.State), Text(c.Text)) << c.State.MessageType;
  EXPECT_EQ(RecipientFileContinueQuestion("X."), "X.  Are you sure you want to continue?");
}

// The restart at 0.700 s replaces the one at 0.000 s, so the 750 ms end at 1.450 s: 1.449 is too
// early and 1.450 fires. Fire is false before the first Restart and again right after it has
// fired.
TEST(ClockDelayTest, FiresOnceAfterTheIntervalSinceTheLastRestart) {
  ScopedFixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
  TClockDelay d(750);
  EXPECT_FALSE(d.Fire());
  d.Restart();
  clock.Set(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0, 700)));
  d.Restart();
  clock.Set(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 1, 449)));
  EXPECT_FALSE(d.Fire());
  clock.Set(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 1, 450)));
  EXPECT_TRUE(d.Fire());
  EXPECT_FALSE(d.Fire());
}

}  // namespace
}  // namespace qvt::test
