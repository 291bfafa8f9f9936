#include <QFile>

#include "foundation/DateRoutines.h"
#include "memberdb/BlockedAddressList.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/NewDatabaseFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FixedClock.h"

namespace {

using qvt::test::NewDatabaseTest;

const QDateTime kBlockedNow(QDate(2026, 3, 14), QTime(9, 30));

class BlockedListEntriesTest : public NewDatabaseTest {
protected:
  TLORNEXTable& Blocked() { return *db->tblBlockedAddresses; }
  QStringList Entries() {
    QStringList entries;
    TLORNEXTable& t = Blocked();
    for (t.First(); !t.Eof(); t.Next()) entries << t.FieldByName("Email")->AsString();
    return entries;
  }
  bool Locate(const QString& entry) { return Blocked().Locate("Email", entry, 0); }
  QStringList Lines(int n, const QString& domain) {
    QStringList lines;
    for (int i = 0; i < n; ++i) lines << QStringLiteral("user%1@%2").arg(i).arg(domain);
    return lines;
  }

  qvt::test::ScopedFixedClock clock{kBlockedNow};
};

TEST_F(BlockedListEntriesTest, ItemsBecomeEntriesByOneRule) {
  struct Case {
    const char* Item;
    bool Quiet;
    bool Result;
    const char* Entry;  // the new row, '' for none
    int Type;
    const char* Message;  // '' for none
  } cases[] = {
      {"example.com", false, true, "*@example.com", btDomain, ""},
      {"@EXAMPLE.COM", false, true, "", 0, ""},  // the same domain in another case
      {"@example.net", false, true, "*@example.net", btDomain, ""},
      {"ann@example.com", false, true, "ann@example.com", btAddress, ""},
      {"ANN@Example.Com", false, true, "", 0, ""},
      {"localhost", false, false, "", 0, "You did not specify a valid address or domain: localhost"},
      {"localhost", true, false, "", 0, ""},
      {" ab ", false, true, "", 0, ""},
      {"Bob Smith <bob@example.info>", false, true, "bob@example.info", btAddress, ""},
      {"[carl@example.info]", false, true, "carl@example.info", btAddress, ""},
      {"MAILTO:dora@example.info", false, true, "dora@example.info", btAddress, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    boxes.texts.clear();
    const int before = Blocked().RecordCount();
    EXPECT_EQ(AddItemToBlockedList(*db, c.Item, c.Quiet, true), c.Result);
    EXPECT_EQ(boxes.texts, *c.Message ? QStringList{c.Message} : QStringList());
    EXPECT_EQ(Blocked().RecordCount(), before + (*c.Entry ? 1 : 0));
    if (!*c.Entry) continue;
    ASSERT_TRUE(Locate(c.Entry));
    EXPECT_EQ(Blocked().FieldByName("Type")->AsInteger(), c.Type);
    EXPECT_EQ(QDateTimeToDateTime(Blocked().FieldByName("Date")->AsVariant().toDateTime()),
              QDateTimeToDateTime(kBlockedNow));
    EXPECT_FALSE(Blocked().FieldByName("Checked")->AsVariant().toBool());
    EXPECT_EQ(Blocked().FieldByName("HitCount")->AsInteger(), 0);
    EXPECT_EQ(Blocked().FieldByName("HitDate")->AsFloat(), 0);
  }
  // A wildcard blocks its own domain, not a subdomain.
  EXPECT_EQ(EmailInBlockedAddressesList(*db, "zed@example.com"), TBlockedMatch::Domain);
  EXPECT_EQ(EmailInBlockedAddressesList(*db, "zed@mail.example.com"), TBlockedMatch::None);
  EXPECT_EQ(EmailInBlockedAddressesList(*db, "Carl@Example.Info"), TBlockedMatch::Address);
  // An entry too long for the field is refused with the error box, not cut.
  boxes.texts.clear();
  EXPECT_FALSE(AddItemToBlockedList(*db, QString(90, 'x') + "@example.com", true, true));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("An error was encountered adding an item to the blocked list: "));
}

TEST_F(BlockedListEntriesTest, RewritingAnEntryClearsItsHitsAndMarkUnlessOnlyItsCaseChanges) {
  ASSERT_TRUE(AddItemToBlockedList(*db, "ann@example.com", false, true));
  ASSERT_TRUE(IncrementBlockedAddressHitCount(*db, "ann@example.com", QDateTimeToDateTime(kBlockedNow)));
  ASSERT_TRUE(MarkBlockedAddressesChecked(*db, true));
  const int rows = Blocked().RecordCount();

  ASSERT_TRUE(Locate("ann@example.com"));
  EXPECT_TRUE(AddItemToBlockedList(*db, "ANN@EXAMPLE.COM", false, false));  // no write
  ASSERT_TRUE(Locate("ann@example.com"));
  EXPECT_EQ(Blocked().FieldByName("HitCount")->AsInteger(), 1);
  EXPECT_TRUE(Blocked().FieldByName("Checked")->AsVariant().toBool());

  EXPECT_TRUE(AddItemToBlockedList(*db, "example.biz", false, false));
  EXPECT_EQ(Blocked().RecordCount(), rows);
  EXPECT_FALSE(Locate("ann@example.com"));
  ASSERT_TRUE(Locate("*@example.biz"));
  EXPECT_EQ(Blocked().FieldByName("Type")->AsInteger(), btDomain);
  EXPECT_EQ(Blocked().FieldByName("HitCount")->AsInteger(), 0);
  EXPECT_EQ(Blocked().FieldByName("HitDate")->AsFloat(), 0);
  EXPECT_FALSE(Blocked().FieldByName("Checked")->AsVariant().toBool());

  // Rewriting into another entry's text (any case) keeps both as they were.
  EXPECT_TRUE(AddItemToBlockedList(*db, "*@EXAMPLE.ORG", false, false));
  EXPECT_TRUE(Locate("*@example.biz"));
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(BlockedListEntriesTest, ImportShowsProgressAboveThirtyLinesAndStopsOnCancelOrFailure) {
  EXPECT_TRUE(ImportBlockedList(*db, Lines(30, "thirty.example"), true));
  EXPECT_TRUE(captions.isEmpty());
  EXPECT_TRUE(ImportBlockedList(*db, Lines(31, "thirtyone.example"), true));
  EXPECT_EQ(captions, QStringList{"Importing Blocked Addresses"});
  const int rows = Blocked().RecordCount();

  QStringList texts;
  MainWindowServices().ShowProgress = [&](const QString&, const QString& text, int position, int, bool, bool) {
    texts << text;
    return position < 5;
  };
  EXPECT_FALSE(ImportBlockedList(*db, Lines(40, "cancel.example"), true));
  EXPECT_EQ(Blocked().RecordCount(), rows + 5);  // the lines done stay
  EXPECT_EQ(texts.first(), "Importing blocked address: user0@cancel.example");

  // The first line that fails stops the import.
  MainWindowServices().ShowProgress = {};
  EXPECT_FALSE(ImportBlockedList(*db, {"a@stop.example", "nodot", "b@stop.example"}, true));
  EXPECT_TRUE(Locate("a@stop.example"));
  EXPECT_FALSE(Locate("b@stop.example"));
}

TEST_F(BlockedListEntriesTest, ImportFromFileReadsItsLines) {
  const QString file = Folder("in") + "Never.txt";
  ASSERT_TRUE(QDir().mkpath(Folder("in")));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("one@file.example\r\nfile2.example\r\n\r\n");
  f.close();
  EXPECT_TRUE(ImportBlockedListFromFile(*db, file));
  EXPECT_TRUE(Locate("one@file.example"));
  EXPECT_TRUE(Locate("*@file2.example"));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_FALSE(ImportBlockedListFromFile(*db, Folder("in") + "missing.txt"));
  EXPECT_EQ(boxes.texts,
            QStringList{"An error was encountered importing from the file, " + Folder("in") + "missing.txt."});
}

TEST_F(BlockedListEntriesTest, SummaryListsTenEntriesAndCountsEleven) {
  const QStringList samples = Entries();  // the new database's samples
  ASSERT_EQ(samples.size(), 3);
  ASSERT_TRUE(ImportBlockedList(*db, Lines(7, "ten.example"), true));
  EXPECT_EQ(GetBlockedAddressesSummary(*db), Entries().join(", "));
  EXPECT_EQ(Entries().size(), 10);
  ASSERT_TRUE(AddItemToBlockedList(*db, "eleven.example", true, true));
  EXPECT_EQ(GetBlockedAddressesSummary(*db), "11 blocked addresses and domains");
  ASSERT_TRUE(ImportBlockedList(*db, Lines(989, "many.example"), true));
  EXPECT_EQ(GetBlockedAddressesSummary(*db), QLocale().toString(1000) + " blocked addresses and domains");
}

TEST_F(BlockedListEntriesTest, MarkingSetsAndClearsEveryEntry) {
  Blocked().SetFilter("\"Type\"=1");
  Blocked().SetFiltered(true);
  for (bool checked : {true, false}) {
    ASSERT_TRUE(MarkBlockedAddressesChecked(*db, checked));
    EXPECT_FALSE(Blocked().Filtered());
    int marked = 0;
    for (Blocked().First(); !Blocked().Eof(); Blocked().Next())
      marked += Blocked().FieldByName("Checked")->AsVariant().toBool() ? 1 : 0;
    EXPECT_EQ(marked, checked ? 3 : 0);
  }
  db.reset();
  db = std::make_unique<TdmML>();  // no database open
  EXPECT_FALSE(MarkBlockedAddressesChecked(*db, true));
  EXPECT_EQ(GetBlockedAddressesSummary(*db), QString());
}

}  // namespace
