/*
 * Builds an old-format database folder on disk for a test and fills it with known rows. A row goes
 * through Add, which opens the table, lets a callback set the fields and posts the row; the
 * callbacks here write their values through Set. The text lists bypass the tables and are written
 * as raw bytes. CreateTables has to run before any row is added, because Add opens tables and does
 * not create them; CreateVersion4 keeps that order itself.
 */
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>
#include <stdexcept>

#include "memberdb/HistoryFieldValues.h"
#include "memberdb/LegacyDataModule.h"
#include "memberdb/LegacyLayouts.h"
#include "memberdb/ListTableCreation.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {

// A folder of the oldest database format, written by the test: the old
// tables made by CreateLegacyTables and filled through table components, and
// the three text lists.
class TLegacyFolder {
public:
  // The relative path "old" under /work becomes "/work/old/". mkpath also creates missing parents
  // and accepts a folder that is already there. Nothing in this class deletes the folder, so its
  // lifetime is the caller's business.
  explicit TLegacyFolder(const QString& Folder) : fFolder(QDir(Folder).absolutePath() + "/") {
    QDir().mkpath(fFolder);
  }
  const QString& Path() const { return fFolder; }

  // The six tables at their latest layout.
  void CreateTables() {
    // A failure is thrown here, so a test stops at its cause and not at a later Open.
    if (!CreateLegacyTables(fFolder, false, false, false)) throw std::runtime_error("old tables not created");
  }
  // Appends one row to an old table; Fill sets the fields.
  void Add(TLegacyTableRole Table, const std::function<void(TLORNEXTable&)>& Fill) {
    // The table component lives for one call only, so the row is posted and the table closed
    // before anything else opens it. Fill runs between Append and Post and must leave both, and
    // Close, to this method.
    TLORNEXTable table;
    table.SetDatabaseName(fFolder);
    table.SetTableName(QString::fromLatin1(LegacyTable(Table).FileName));
    table.Open();
    table.Append();
    Fill(table);
    table.Post();
    table.Close();
  }
  static void Set(TLORNEXTable& T, const char* Field, const QVariant& Value) {
    // Blob fields take their value as text, so a number 7 given for one is stored as "7"; other
    // fields get the variant itself. Field must name a column of the table, as the result of
    // FieldByName is used at once.
    if (T.FieldByName(Field)->IsBlob())
      SetTextField(T, Field, Value.toString());
    else
      T.FieldByName(Field)->SetAsVariant(Value);
  }
  // Only the six parameters differ between members. The remaining fields get the same values in
  // every row, so a test can expect 2 bounces or the city Leeds whichever member it looks at.
  void Member(const QString& Item, const QString& Category, const QString& Name, const QString& Salutation = {},
              const QString& Surname = {}, const QDateTime& Inserted = QDateTime(QDate(2003, 5, 6), QTime(10, 0))) {
    Add(ltMembers, [&](TLORNEXTable& t) {
      Set(t, "Item", Item);
      Set(t, "Category", Category);
      Set(t, "Name", Name);
      Set(t, "Salutation", Salutation);
      Set(t, "Surname", Surname);
      Set(t, "InsertDate", Inserted);
      Set(t, "Bounces", 2);
      Set(t, "Comments", "from the fair");
      Set(t, "City", "Leeds");
      Set(t, "SendRights", true);
      Set(t, "NewUser", true);
    });
  }
  // Writes a text list file as the bytes given.
  void WriteList(const QString& Name, const QByteArray& Bytes) {
    // WriteOnly truncates, so a second call with the same name replaces the list. No text mode is
    // set: line ends and single-byte characters reach the disk unchanged.
    QFile file(fFolder + Name);
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size()) throw std::runtime_error("no list");
  }
  QByteArray Bytes(const QString& Name) const {
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile file(fFolder + Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The version-4 folder of the import tests: members with and without an
  // address or a name, several categories and none, an address the current
  // database holds (existing@example.com), daily and per-category
  // statistics, two sent mails, scheduled mailings in three states, opt-ins
  // of both actions and the three lists.
  void CreateVersion4() {
    CreateTables();
    Member("ann@example.com", "Chess", "Ann Archer", "Ann", "Archer");
    // Several categories share the one field, separated by a comma and a space.
    Member("bob@example.com", "Chess, Poetry", "Bob Baker");
    Member("", "Poetry", "Carol Nomail");
    Member("", "Chess", "");
    Member("dave@example.com", "", "Dave Dunn");
    Member("existing@example.com", "Chess", "Eve Existing");
    const auto stats = [&](const QDate& day, int subs, int unsubs, int bounces, int total) {
      Add(ltStats, [&](TLORNEXTable& t) {
        Set(t, "Date", day);
        Set(t, "Subscribes", subs);
        Set(t, "Unsubscribes", unsubs);
        Set(t, "Bounces", bounces);
        Set(t, "Total", total);
      });
    };
    stats(QDate(2003, 5, 6), 3, 1, 1, 10);
    stats(QDate(2003, 5, 7), 4, 0, 2, 14);
    const auto subs = [&](const QDate& day, const char* category, int count) {
      Add(ltSubStats, [&](TLORNEXTable& t) {
        Set(t, "Date", day);
        Set(t, "Category", category);
        Set(t, "Count", count);
      });
    };
    subs(QDate(2003, 5, 6), "Chess", 2);
    // No member row above has the category "Nowhere", while "Chess" in the row before it is used
    // by several.
    subs(QDate(2003, 5, 6), "Nowhere", 5);
    const auto sent = [&](const char* subject, const char* sender, bool html) {
      Add(ltMailLog, [&](TLORNEXTable& t) {
        Set(t, "Date", QDate(2003, 6, 1));
        Set(t, "Recipients", "Chess");
        Set(t, "RecipientCount", 12);
        Set(t, "Subject", subject);
        Set(t, "Body", QString("Body of ") + subject);
        Set(t, "IsHTML", html);
        // The sender is kept in the Comments field; the first mail below leaves it empty.
        Set(t, "Comments", sender);
      });
    };
    sent("Spring news", "", true);
    sent("Member post", "member@example.com", false);
    const auto scheduled = [&](const char* name, int status) {
      Add(ltScheduled, [&](TLORNEXTable& t) {
        Set(t, "BatchName", name);
        Set(t, "StartDate", QDateTime(QDate(2003, 7, 1), QTime(8, 0)));
        // One day after StartDate, although Frequency is 7, so neither date can pass for the other
        // in a check.
        Set(t, "NextSend", QDateTime(QDate(2003, 7, 2), QTime(8, 0)));
        Set(t, "Frequency", 7);
        Set(t, "SendCount", 50);
        Set(t, "RecipientTotal", 200);
        Set(t, "RecipientSent", 120);
        Set(t, "Subject", QString("Subject ") + name);
        Set(t, "Body", "Scheduled body");
        Set(t, "HTML", false);
        Set(t, "Customized", true);
        Set(t, "SendType", 3);
        Set(t, "Status", status);
      });
    };
    // The three rows differ in name, subject and status only; subject is derived from the name, as
    // in "Subject Weekly".
    scheduled("Weekly", 7);
    scheduled("Done", 9);
    scheduled("Odd", 2);
    const auto optIn = [&](const char* email, const char* group, int action) {
      Add(ltOptIn, [&](TLORNEXTable& t) {
        Set(t, "Email", email);
        Set(t, "Group", group);
        Set(t, "Comments", "web form");
        Set(t, "FullName", "Opt In");
        Set(t, "Other", "Leeds");
        Set(t, "Date", QDateTime(QDate(2003, 8, 1), QTime(9, 30)));
        Set(t, "Action", action);
      });
    };
    // "Unknown" is no member's category either, and it occurs once with action 0 and once with
    // action 1.
    optIn("join@example.com", "Chess", 0);
    optIn("stranger@example.com", "Unknown", 0);
    optIn("leave@example.com", "Unknown", 1);
    // "josé" in Windows-1252, CR LF line ends.
    WriteList("Removed.txt", "gone@example.com : Chess\r\nnogroup@example.com:Nowhere\r\nbare@example.com\r\n"
                             "jos\xe9@example.com:Poetry\r\n\r\n");
    // This list and the next end their lines with a bare LF, unlike Removed.txt.
    WriteList("Bounced.txt", "bounced@example.com:Chess\n");
    // The command word comes in upper and lower case, and the last line has two words where the
    // others have three.
    WriteList("Errors.txt", "ADD add@example.com Chess\nmodify mod@example.com Poetry\nDELETE del@example.com Chess\n"
                            "short line\n");
  }

private:
  // Absolute and ending in a slash; WriteList and Bytes append file names to it directly.
  QString fFolder;
};

}  // namespace qvt::test
