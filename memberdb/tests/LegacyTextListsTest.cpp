/*
 * Checks the small parsers and mappings the import is built on, without opening a member database.
 * Most tests run a table of inputs and print the input on failure, so a broken case can be told
 * from its neighbours. The last two tests cover the decoding of list files and the agreement
 * between the old table layouts and the field copies that read from them.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "memberdb/LegacyLayouts.h"
#include "memberdb/LegacyTextLists.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

TEST(LegacyTextLists, ARemovedLineGivesAnAddressAndAGroup) {
  struct Case {
    const char* Line;
    const char* Email;
    const char* Group;
  } cases[] = {
      {"gone@example.com:Chess", "gone@example.com", "Chess"},
      {"  gone@example.com  :  Chess Club ", "gone@example.com", "Chess Club"},
      {"bare@example.com", "bare@example.com", "bare@example.com"},
      {" bare@example.com ", "bare@example.com", "bare@example.com"},
      {"a@example.com:b:c", "a@example.com", "b:c"},
      {":Chess", "", "Chess"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const TLegacyRemovedLine line = ParseLegacyRemovedLine(QString::fromUtf8(c.Line));
    EXPECT_EQ(line.Email, QString::fromUtf8(c.Email)) << c.Line;
    EXPECT_EQ(line.Group, QString::fromUtf8(c.Group)) << c.Line;
  }
}

// Pieces are separated by single spaces and the action word ignores case. "ADD  Chess" splits into
// "ADD", "" and "Chess", which is enough; two pieces are too few, and a fourth is ignored.
TEST(LegacyTextLists, AnErrorLineGivesAnActionAnAddressAndAGroup) {
  struct Case {
    const char* Line;
    bool Kept;
    int Action;
    const char* Email;
    const char* Group;
  } cases[] = {
      {"ADD a@example.com Chess", true, 1, "a@example.com", "Chess"},
      {"add a@example.com Chess", true, 1, "a@example.com", "Chess"},
      {"Modify a@example.com Chess extra", true, 5, "a@example.com", "Chess"},
      {"DELETE a@example.com Chess", true, -1, "a@example.com", "Chess"},
      {"ADD  Chess", true, 1, "", "Chess"},  // empty pieces are kept
      {"ADD a@example.com", false, 0, "", ""},
      {"", false, 0, "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<TLegacyErrorLine> line = ParseLegacyErrorLine(QString::fromUtf8(c.Line));
    ASSERT_EQ(line.has_value(), c.Kept) << c.Line;
    // A rejected line has no value to read, so the zero and empty strings in its case are only
    // fillers.
    if (!line) continue;
    EXPECT_EQ(line->Action, c.Action) << c.Line;
    EXPECT_EQ(line->Email, QString::fromUtf8(c.Email)) << c.Line;
    EXPECT_EQ(line->Group, QString::fromUtf8(c.Group)) << c.Line;
  }
}

TEST(LegacyTextLists, OptInActionsAndScheduledStatesMapAsTheCurrentTablesRead) {
  EXPECT_EQ(LegacyOptInAction(0), std::optional<int>(1));
  EXPECT_EQ(LegacyOptInAction(1), std::optional<int>(-1));
  // An unknown action gives no value at all, leaving the caller to decide, where an unknown
  // schedule state below is turned into 5.
  EXPECT_EQ(LegacyOptInAction(2), std::nullopt);
  EXPECT_EQ(LegacyOptInAction(-1), std::nullopt);
  // Only 5, 7 and 9 pass through unchanged; everything else tried, the negative value included,
  // becomes 5.
  for (const auto& [old, now] : {std::pair{5, 5}, {7, 7}, {9, 9}, {0, 5}, {1, 5}, {6, 5}, {8, 5}, {-1, 5}})
    EXPECT_EQ(LegacyScheduledStatus(old), now) << old;
}

TEST(LegacyTextLists, ListFilesAreReadAsUtf8OrWindows1252WithEitherLineEnd) {
  TempDir dir;
  const auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(QString::fromStdString(dir.file(name)));
    // Opened without text mode, so "\n" and "\r\n" reach the disk as written on every platform.
    // The file is closed when the lambda returns, before the reader opens it.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // The closing line end adds no empty third entry.
  EXPECT_EQ(ReadLegacyTextList(write("utf8.txt", "jos\xc3\xa9@example.com:Chess\nb@example.com\n")),
            QStringList({QString::fromUtf8("jos\xc3\xa9@example.com:Chess"), "b@example.com"}));
  // A lone 0xE9 followed by "@" is not valid UTF-8, so the file is read as Windows-1252, where
  // that byte is the same accented letter.
  EXPECT_EQ(ReadLegacyTextList(write("ansi.txt", "jos\xe9@example.com:Chess\r\nb@example.com")),
            QStringList({QString::fromUtf8("jos\xc3\xa9@example.com:Chess"), "b@example.com"}));
  // A missing file counts as an empty list, not as an error.
  EXPECT_TRUE(ReadLegacyTextList(QString::fromStdString(dir.file("missing.txt"))).isEmpty());
}

TEST(LegacyLayouts, TheOldTablesAndTheFieldMappingNameFieldsOfTheirTables) {
  const TListTableSpec& members = LegacyTable(ltMembers);
  EXPECT_STREQ(members.FileName, "qvtold.DAT");
  EXPECT_EQ(members.UserMajorVersion, 430);
  // Must be fatal, since the checks below index up to field 26.
  ASSERT_EQ(members.Fields.size(), 27u);
  EXPECT_STREQ(members.Fields[1].Name, "Item");
  EXPECT_STREQ(members.Fields[26].Name, "CustomFields");
  EXPECT_EQ(LegacyTable(ltOptIn).InitialLastAutoInc, 10000);
  EXPECT_EQ(LegacyOldFormat().Fields.size(), 4u);
  const auto has = [](const TListTableSpec& spec, const char* name) {
    for (const TListFieldSpec& f : spec.Fields)
      if (QString::fromLatin1(f.Name) == QLatin1String(name)) return true;
    return false;
  };
  // Each copy list is checked against the layout of its own old table, so a field renamed in one
  // place only is caught here.
  for (const TLegacyFieldCopy& c : LegacyMemberCopies()) EXPECT_TRUE(has(members, c.OldField)) << c.OldField;
  for (const TLegacyFieldCopy& c : LegacySentMailCopies())
    EXPECT_TRUE(has(LegacyTable(ltMailLog), c.OldField)) << c.OldField;
  for (const TLegacyFieldCopy& c : LegacyScheduledCopies())
    EXPECT_TRUE(has(LegacyTable(ltScheduled), c.OldField)) << c.OldField;
}

}  // namespace
}  // namespace qvt::test
