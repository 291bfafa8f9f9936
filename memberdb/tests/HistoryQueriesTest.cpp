/*
 * Checks the queries that filter, search, describe and delete history rows, and the saving of
 * stored subscribe messages. FillHistory writes a small known history; the tests run the built SQL
 * and compare the members it marks with an answer worked out by walking the tables. Messages shown
 * to the user are collected in a list, and questions get the answer set in the fixture, so no
 * dialog opens. The hooks and the folder override outlive a test unless TearDown resets them.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "foundation/Exceptions.h"
#include "memberdb/DataModuleEvents.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryCriteria.h"
#include "memberdb/HistoryQueries.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryRows.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/tests/HistoryTestSupport.h"
#include "memberdb/tests/MemberListFixture.h"
#include "platform/SpecialFolders.h"

namespace qvt::test {
namespace {

TDateTime Day(int Year, int Month, int DayOfMonth, int Hour = 0) {
  return EncodeDateTime(QDate(Year, Month, DayOfMonth), QTime(Hour, 0));
}

// A database with a fixture history: four members and rows of several
// codes, dates and messages.
class HistoryQueriesTest : public MemberListTest {
protected:
  // The hook comes after the base SetUp. Yes/No questions get whatever "answer" holds at that
  // moment, so a test can change it between calls; other messages get OK.
  void SetUp() override {
    MemberListTest::SetUp();
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      messages << text;
      return buttons == TMessageButtons::YesNo ? answer : TMessageAnswer::OK;
    });
    ResetDataModuleEventHooks();
  }
  // These settings are made through free functions and do not end with the fixture. The viewer
  // hook in particular may hold references to locals of a finished test.
  void TearDown() override {
    ResetDataModuleEventHooks();
    SetStoredMessageViewerHook({});
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    MemberListTest::TearDown();
  }

  // Writes straight through the recorder with a given UserID, so no member lookup takes place and
  // UserID and address may be chosen freely.
  void Row(int UserID, const QString& Email, int Code, TDateTime Date, int MessageID = 0) {
    THistoryDataTable table(*dm->tblHistory);
    AddToHistoryEx(table, UserID, TSmtpAddress{QString(), Email}, Code, QString(), 0, MessageID, Date);
  }
  // Takes the highest Index as the newest row. The filter is switched off first, as a hidden row
  // would be missed; it stays off afterwards.
  int LastRowIndex() {
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    int last = 0;
    for (h.First(); !h.Eof(); h.Next()) last = std::max(last, h.FieldByName("Index")->AsInteger());
    return last;
  }
  // The fixture: a, b, c, d; one row of no member.
  void FillHistory() {
    a = AddMember("a@example.com");
    // Stored in mixed case while its history rows use lower case, which is why the helpers compare
    // addresses in upper case.
    b = AddMember("B@Example.com");
    c = AddMember("c@example.com");
    d = AddMember("d@example.com");
    Row(a, "a@example.com", 9001, Day(2026, 1, 5));
    Row(a, "a@example.com", 6005, Day(2026, 2, 1), 41);
    Row(a, "a@example.com", 8000, Day(2026, 2, 3), 41);
    Row(b, "b@example.com", 6005, Day(2026, 2, 1), 41);
    Row(b, "b@example.com", 8004, Day(2026, 2, 10), 41);
    Row(b, "b@example.com", 1000, Day(2026, 3, 1));
    // The same code and date as above but message 42, so a query for message 41 has to leave this
    // member out.
    Row(c, "c@example.com", 6005, Day(2026, 2, 1), 42);
    // One hour before the new year, for the checks of month and year limits.
    Row(c, "c@example.com", 2005, Day(2025, 12, 31, 23));
    // An address that belongs to no member: it appears in history filters but must not affect
    // member marks.
    Row(0, "x@example.com", 9001, Day(2026, 2, 15));
  }
  // The e-mails of the members whose SearchHit is Value, upper-cased.
  QSet<QString> Marked(int Value) {
    // The filter is taken off so that members outside the current view are counted too.
    QSet<QString> result;
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next())
      if (m.FieldByName("SearchHit")->AsInteger() == Value) result << m.FieldByName("Email")->AsString().toUpper();
    return result;
  }
  // The e-mails of the history rows that Take accepts, upper-cased: the
  // independent answer the statements are checked against.
  QSet<QString> HistoryEmails(const std::function<bool(TLORNEXTable&)>& Take) {
    QSet<QString> result;
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      if (Take(h)) result << h.FieldByName("Email")->AsString().toUpper();
    return result;
  }
  QSet<QString> AllMembers() {
    QSet<QString> result;
    TLORNEXTable& m = *dm->tblMain;
    m.SetFiltered(false);
    for (m.First(); !m.Eof(); m.Next()) result << m.FieldByName("Email")->AsString().toUpper();
    return result;
  }
  // ExecuteSQLQuery has to report Done; otherwise the later comparisons would judge marks that
  // were never written.
  void Run(const QString& sql) {
    ASSERT_EQ(dm->ExecuteSQLQuery(sql, dm->tblMain.get(), 0, QString(), QString(), false), TSqlResult::Done) << sql.toStdString();
  }
  static int Code(TLORNEXTable& h) { return h.FieldByName("HistoryCode")->AsInteger(); }
  static TDateTime When(TLORNEXTable& h) { return QDateTimeToDateTime(h.FieldByName("Date")->AsVariant().toDateTime()); }

  int a = 0, b = 0, c = 0, d = 0;
  TMessageAnswer answer = TMessageAnswer::Yes;
  ScopedHistoryServices services;
};

TEST_F(HistoryQueriesTest, TheMonthFilterShowsTheRowsOfOneMonthWithOrWithoutTheRecipientRows) {
  FillHistory();
  // Walks the table as filtered, without touching the filter, and sorts the text so that row order
  // does not matter.
  const auto shown = [&] {
    QStringList rows;
    TLORNEXTable& h = *dm->tblHistory;
    for (h.First(); !h.Eof(); h.Next())
      rows << QStringLiteral("%1/%2").arg(Code(h)).arg(DateOfDateTime(When(h)).toString("MM-dd"));
    rows.sort();
    return rows;
  };
  SetHistoryMonthFilter(*dm, 2, 2026, false);
  EXPECT_TRUE(dm->tblHistory->Filtered());
  EXPECT_EQ(shown(), (QStringList{"6005/02-01", "6005/02-01", "6005/02-01", "8000/02-03", "8004/02-10", "9001/02-15"}));
  // The last argument hides the recipient rows: the three 6005 rows go and the other three of
  // February stay.
  SetHistoryMonthFilter(*dm, 2, 2026, true);
  EXPECT_EQ(shown(), (QStringList{"8000/02-03", "8004/02-10", "9001/02-15"}));
  // December rolls over into the next year; midnight on the first belongs to the new month only.
  SetHistoryMonthFilter(*dm, 12, 2025, false);
  EXPECT_EQ(shown(), QStringList{"2005/12-31"});
  SetHistoryMonthFilter(*dm, 3, 2026, false);
  EXPECT_EQ(shown(), QStringList{"1000/03-01"});
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  // A month that does not exist shows an error message and raises nothing to the caller.
  SetHistoryMonthFilter(*dm, 13, 2026, false);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Date filtering error: "));
}

TEST_F(HistoryQueriesTest, TheCodeStatementsMarkExactlyTheMembersAnIndependentQueryFinds) {
  FillHistory();
  // Pairs the arguments for the SQL builder with a predicate that states the same condition in
  // plain C++. Take describes the rows before negation; Negate is applied to the set of members
  // later.
  struct Case {
    const char* Codes;
    bool Negate;
    THistoryDateCondition Date;
    std::function<bool(TLORNEXTable&)> Take;
  };
  // The cases cover one code, a list with a space, negation, dates without codes, and codes
  // combined with a date. The 6005 case expects no members, since those rows are all from February
  // 2026. The last case keeps only the 1000 row, because the 2005 row is from 31 December 2025.
  const Case cases[] = {
      {"9001", false, {}, [](TLORNEXTable& h) { return Code(h) == 9001; }},
      {"6005, 8000", false, {}, [](TLORNEXTable& h) { return Code(h) == 6005 || Code(h) == 8000; }},
      {"8004", true, {}, [](TLORNEXTable& h) { return Code(h) == 8004; }},
      {"", false, {10, Day(2026, 2, 2), Day(2026, 2, 28)},
       [](TLORNEXTable& h) { return When(h) >= Day(2026, 2, 2) && When(h) <= Day(2026, 2, 28); }},
      {"6005", false, {4, Day(2026, 1, 1), 0}, [](TLORNEXTable& h) { return Code(h) == 6005 && When(h) < Day(2026, 1, 1); }},
      {"2005,1000", false, {6, Day(2026, 1, 1), 0},
       [](TLORNEXTable& h) { return (Code(h) == 2005 || Code(h) == 1000) && When(h) > Day(2026, 1, 1); }},
  };
  int marker = 10;
  for (const Case& c : cases) {
    // Each case marks with its own number, 11 onwards, so marks left by an earlier case are not
    // mistaken for its result.
    ++marker;
    Run(BuildHistoryCodesUpdateSQL(*dm, "SearchHit", marker, c.Codes, -1, c.Negate, c.Date));
    QSet<QString> expected = HistoryEmails(c.Take) & AllMembers();
    // Negation is taken over all members, so one without any history counts as a match: for 8004
    // the result is a, c and d.
    if (c.Negate) expected = AllMembers() - expected;
    EXPECT_EQ(Marked(marker), expected) << c.Codes;
  }
  // A restriction keeps the marking within an earlier result.
  Run(BuildHistoryCodesUpdateSQL(*dm, "SearchHit", 50, "9001,2005", -1, false));
  // The step before marked a (9001) and c (2005) with 50. b has a 6005 row too, but is left out
  // because it does not carry that mark.
  Run(BuildHistoryCodesUpdateSQL(*dm, "SearchHit", 51, "6005", 50, false));
  EXPECT_EQ(Marked(51), (QSet<QString>{"A@EXAMPLE.COM", "C@EXAMPLE.COM"}));
}

TEST_F(HistoryQueriesTest, TheMessageStatementsFollowTheCriterionAndTheResponseMethod) {
  FillHistory();
  // Gives the addresses that have a row with one of the codes for exactly this message; a row has
  // to meet both conditions at once.
  const auto ofMessage = [&](std::initializer_list<int> codes, int message) {
    return HistoryEmails([&](TLORNEXTable& h) {
      return std::find(codes.begin(), codes.end(), Code(h)) != codes.end() && h.FieldByName("MessageID")->AsInteger() == message;
    });
  };
  Run(BuildMessageHistoryUpdateSQL(*dm, "SearchHit", 21, "Recipients of Message", 41, false, -1));
  // The wider code list is the definition of a recipient; the fixture only holds 6005, so the next
  // line pins the concrete answer.
  EXPECT_EQ(Marked(21), ofMessage({6005, 5007, 6014, 6017, 6019}, 41));
  EXPECT_EQ(Marked(21), (QSet<QString>{"A@EXAMPLE.COM", "B@EXAMPLE.COM"}));
  Run(BuildMessageHistoryUpdateSQL(*dm, "SearchHit", 22, "Read Message", 41, true, -1));
  // Negated, this includes members who never received the message: c and d count as not having
  // read it.
  EXPECT_EQ(Marked(22), AllMembers() - ofMessage({8000}, 41));
  // The response method decides which rows count as a response. With 1 only b's 8004 row does,
  // with 3 only a's 8000 row, from the same history.
  services.Method = 1;
  Run(BuildMessageHistoryUpdateSQL(*dm, "SearchHit", 23, "Responded to Message", 41, false, -1));
  EXPECT_EQ(Marked(23), QSet<QString>{"B@EXAMPLE.COM"});
  services.Method = 3;
  Run(BuildMessageHistoryUpdateSQL(*dm, "SearchHit", 24, "Responded to Message", 41, false, -1));
  EXPECT_EQ(Marked(24), QSet<QString>{"A@EXAMPLE.COM"});
  // A criterion the builder does not know throws and gives no statement.
  EXPECT_THROW(BuildMessageHistoryUpdateSQL(*dm, "SearchHit", 25, "Opened", 41, false, -1), EError);
}

TEST_F(HistoryQueriesTest, NamesAndCodesFromOutsideNeverReachTheStatement) {
  FillHistory();
  // The field has to be the name of an existing member field; a name with quotes in it, an unknown
  // one and an empty one throw.
  for (const char* field : {"SearchHit\"=1, \"Email", "NoSuchField", ""})
    EXPECT_THROW(BuildHistoryCodesUpdateSQL(*dm, field, 1, "9001", -1, false), EError) << field;
  // The code list may hold numbers only, so one bad entry refuses the whole list.
  for (const char* codes : {"9001) OR (1=1", "9001,x", "'9001'"})
    EXPECT_THROW(BuildHistoryCodesUpdateSQL(*dm, "SearchHit", 1, codes, -1, false), EError) << codes;
  // A date condition number that the builder does not accept throws as well, even though field and
  // codes are valid.
  EXPECT_THROW(BuildHistoryCodesUpdateSQL(*dm, "SearchHit", 1, "9001", -1, false, {2, Day(2026, 1, 1), 0}), EError);
  // A field name in another case is the member field.
  Run(BuildHistoryCodesUpdateSQL(*dm, "searchhit", 31, "9001", -1, false));
  EXPECT_EQ(Marked(31), QSet<QString>{"A@EXAMPLE.COM"});
}

TEST_F(HistoryQueriesTest, TheLastActivityDate) {
  FillHistory();
  EXPECT_DOUBLE_EQ(GetLastActivityDate(*dm, a, 0, 0), Day(2026, 2, 3));  // 8000; 6005 is no activity
  // With one date the limit is exclusive: the 8000 row lies exactly on 3 February and is passed
  // over. The 6005 row of 1 February is no activity, which leaves 5 January.
  EXPECT_DOUBLE_EQ(GetLastActivityDate(*dm, a, Day(2026, 2, 3), 0), Day(2026, 1, 5));  // before a date
  // With two dates they are the start and the end of a range.
  EXPECT_DOUBLE_EQ(GetLastActivityDate(*dm, a, Day(2026, 1, 1), Day(2026, 1, 31)), Day(2026, 1, 5));
  EXPECT_EQ(GetLastActivityDate(*dm, a, Day(2026, 1, 6), Day(2026, 1, 31)), 0);
  // The later 1000 row of 1 March is not activity, so the 8004 row gives the date.
  EXPECT_DOUBLE_EQ(GetLastActivityDate(*dm, b, 0, 0), Day(2026, 2, 10));
  // 0 means the member has no activity, while -1 on the next line means there is no member to ask
  // about.
  EXPECT_EQ(GetLastActivityDate(*dm, d, 0, 0), 0);
  EXPECT_EQ(GetLastActivityDate(*dm, 0, 0, 0), -1);
}

TEST_F(HistoryQueriesTest, DeletingAHistoryItemAsksAndKeepsProtectedRowsWithoutHistoryAccess) {
  a = AddMember("a@example.com");
  Row(a, "a@example.com", 1011, Day(2026, 1, 1));
  const int ordinary = LastRowIndex();
  // A row with a protected code, which may be deleted only with history access; the 1011 row above
  // is not protected.
  Row(0, "", 4003, Day(2026, 1, 2));
  const int opened = LastRowIndex();

  answer = TMessageAnswer::No;
  EXPECT_FALSE(DeleteHistoryItem(*dm, ordinary));
  EXPECT_EQ(History().size(), 2);
  EXPECT_EQ(messages, QStringList{"Are you sure you want to delete the selected history item?"});
  messages.clear();
  // Index 0 means no row is selected, so the function returns before asking.
  EXPECT_FALSE(DeleteHistoryItem(*dm, 0));
  EXPECT_TRUE(messages.isEmpty());

  answer = TMessageAnswer::Yes;
  DataModuleEventHooks().HistoryAccess = [] { return false; };
  EXPECT_FALSE(DeleteHistoryItem(*dm, opened));
  // The question is still asked first, so the refusal is the second message.
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].startsWith("An error was encountered deleting your history: "));
  // Missing access only blocks protected rows; this one goes while 4003 stays.
  EXPECT_TRUE(DeleteHistoryItem(*dm, ordinary));
  EXPECT_EQ(History(), QStringList{"4003/0"});
  DataModuleEventHooks().HistoryAccess = [] { return true; };
  // A row the filter hides is found with the filter off.
  dm->tblHistory->SetFilter("\"HistoryCode\"=1");
  dm->tblHistory->SetFiltered(true);
  EXPECT_TRUE(DeleteHistoryItem(*dm, opened));
  EXPECT_TRUE(History().isEmpty());
  messages.clear();
  // The row is already gone, but the question comes before the search, so both messages appear.
  EXPECT_FALSE(DeleteHistoryItem(*dm, opened));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[1], "An error was encountered deleting your history: History not found!");
}

TEST_F(HistoryQueriesTest, TheCurrentRowsTextIsTheCodesText) {
  services.Groups[7] = "Sports";
  a = AddMember("a@example.com");
  THistoryDataTable table(*dm->tblHistory);
  AddToHistoryEx(table, a, TSmtpAddress{QString(), "a@example.com"}, 1011, QString(), 7, 0, Day(2026, 1, 1));
  // Puts the table on the row just added, since the text function reads the current row.
  dm->tblHistory->Last();
  // The expected text comes from the general function with the same values, so the test holds even
  // if the wording changes. The row's detail ID 7 has to arrive as the group number.
  EXPECT_EQ(GetCurrentHistoryItemText(*dm, true),
            GetHistoryItemText(TSmtpAddress{QString(), "a@example.com"}, 1011, QString(), true, 0, 7));
  EXPECT_EQ(GetCurrentHistoryItemText(*dm, false),
            GetHistoryItemText(TSmtpAddress{QString(), "a@example.com"}, 1011, QString(), false, 0, 7));
}

TEST_F(HistoryQueriesTest, TheStoredSubscribeMessageIsSavedByteForByteToANewTemporaryFile) {
  const QString temp = Folder() + "/temp";
  ASSERT_TRUE(QDir().mkpath(temp));
  SetSpecialFolderOverride(TSpecialFolder::Temp, temp);
  // The length is given because the data holds a zero byte. Without it QByteArray would stop there
  // and keep 28 of the 34 bytes.
  const QByteArray bytes("Subject: join\r\n\r\nsubscribe \x01\x00\xff end", 34);
  const QString source = Folder() + "/request.eml";
  QFile file(source);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
  file.close();
  const int g = AddGroup("Sports"), other = AddGroup("Chess");
  const int m = AddMember("m@example.com");
  // The source file is stored with this membership only; the one in Chess has none, for the cases
  // where nothing is stored.
  ASSERT_EQ(AddUserToGroup(*dm, true, m, g, Day(2026, 4, 5, 9), "", false, false, false, source, true, true), mrDone);
  ASSERT_EQ(AddUserToGroup(*dm, true, m, other, 0, "", false, false, false, "", true, true), mrDone);
  const TSmtpAddress member{QString(), "m@example.com"};

  // A successful check also leaves tblLinks on the membership, which the saving below depends on.
  EXPECT_TRUE(HasStoredSubscribeMessage(*dm, member, g));
  // The group name is matched without regard to case.
  EXPECT_TRUE(HasStoredSubscribeMessageOfGroup(*dm, member, "sports"));
  EXPECT_FALSE(HasStoredSubscribeMessage(*dm, member, other));
  // An unknown group, an empty address and an address without a member all give false and no
  // message.
  EXPECT_FALSE(HasStoredSubscribeMessage(*dm, member, -1));
  EXPECT_FALSE(HasStoredSubscribeMessage(*dm, TSmtpAddress{}, g));
  EXPECT_FALSE(HasStoredSubscribeMessage(*dm, TSmtpAddress{QString(), "none@example.com"}, g));

  const auto readAll = [](const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
  };
  // Repeated because the checks above may have moved tblLinks; SaveStoredSubscribeMessage works on
  // its current record.
  ASSERT_TRUE(HasStoredSubscribeMessage(*dm, member, g));
  const QString first = SaveStoredSubscribeMessage(*dm, *dm->tblLinks, true);
  EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(temp).absoluteFilePath());
  // The name is built from the subscription date, 5 April 2026 at 9:00, and the extension of the
  // stored file.
  EXPECT_EQ(QFileInfo(first).fileName(), "Message_2026-04-05_09-00-00.eml");
  EXPECT_EQ(readAll(first), bytes);
  // A second save never overwrites the first.
  const QString second = SaveStoredSubscribeMessage(*dm, *dm->tblLinks, true);
  EXPECT_NE(second, first);
  EXPECT_EQ(readAll(second), bytes);

  // An extension that came in with a mail and is not letters and digits.
  for (const char* ext : {"../x", "e x", ".sh", "a/b"}) {
    // Located afresh each time, because Edit changes whichever record is current.
    ASSERT_TRUE(HasStoredSubscribeMessage(*dm, member, g));
    dm->tblLinks->Edit();
    dm->tblLinks->FieldByName("SubscribeMessageExt")->SetAsString(ext);
    dm->tblLinks->Post();
    const QString saved = SaveStoredSubscribeMessage(*dm, *dm->tblLinks, true);
    // The extension must not steer the file out of the temporary folder; anything but letters and
    // digits is replaced by txt while the content stays the same.
    EXPECT_EQ(QFileInfo(saved).absolutePath(), QFileInfo(temp).absoluteFilePath()) << ext;
    EXPECT_EQ(QFileInfo(saved).suffix(), "txt") << ext;
    EXPECT_EQ(readAll(saved), bytes) << ext;
  }
  EXPECT_TRUE(messages.isEmpty());

  // Shown through the viewer of received messages.
  QStringList viewed;
  SetStoredMessageViewerHook([&](const QString& name) { viewed << name; });
  ShowStoredSubscribeMessageOfGroup(*dm, member, "Sports");
  ASSERT_EQ(viewed.size(), 1);
  EXPECT_EQ(readAll(viewed[0]), bytes);
  // With nothing stored the user gets a message naming the group, and the viewer is not called.
  ShowStoredSubscribeMessage(*dm, member, other);
  EXPECT_EQ(viewed.size(), 1);
  EXPECT_EQ(messages, QStringList{"No subscribe message is stored for the current member's subscription to the group, Chess."});
  // Without a viewer nothing is opened and no file is left behind.
  SetStoredMessageViewerHook({});
  // Counted beforehand, as earlier saves already left files in this folder.
  const int files = QDir(temp).entryList(QDir::Files).size();
  ShowStoredSubscribeMessage(*dm, member, g);
  EXPECT_EQ(QDir(temp).entryList(QDir::Files).size(), files);
}

}  // namespace
}  // namespace qvt::test
