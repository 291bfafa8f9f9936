#include <gtest/gtest.h>

#include "importexport/ImportRoutines.h"
#include "importexport/tests/ImportFixture.h"
#include "importexport/tests/ImportTestSupport.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/RemovedAddresses.h"
#include "memberdb/RemovedAddressesTable.h"
#include "memberdb/dmML.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class ImportFileTest : public ImportTest {
protected:
  TImportFileOptions Add(const QString& group, int summary = 0) { return SubscribeImportOptions(group, summary); }
  bool InRemovedList(const QString& email, int kind) {
    TRemovedDataTable t(*dm->tblRemoved);
    return t.LocateRecord(email, -1, WasBounceOfKind(kind));
  }
};

TEST_F(ImportFileTest, SubscribesQuotedAndPaddedLinesAndCollectsTheRefusals) {
  const int result = ImportFile(*context,
                                {"\"ann@example.com\"", "  bob@example.com\t", "", "not an address",
                                 " \"cid@example.com\""},
                                Add("Sports"));
  EXPECT_EQ(result, 2);
  const QList<int> members = MembersOf(sports);
  ASSERT_EQ(members.size(), 2);
  EXPECT_EQ(Email(members[0]), "ann@example.com");
  EXPECT_EQ(Email(members[1]), "bob@example.com");
  // One transaction, committed at the end; the progress for every non-empty line.
  EXPECT_EQ(steps.first().section(':', 0, 0), "Start");
  EXPECT_EQ(steps.last().section(':', 0, 0), "Commit");
  EXPECT_EQ(progress.size(), 4);
  EXPECT_EQ(progress[0], "Importing Addresses|Processing address: \"ann@example.com\"|0/5");
}

TEST_F(ImportFileTest, SummarySentences) {
  ImportFile(*context, QStringList{}, Add("Sports", 2));
  ImportFile(*context, {"ann@example.com"}, Add("Sports", 2));
  ImportFile(*context, {"bob@example.com", "cid@example.com"}, Add("Sports", 2));
  ImportFile(*context, {"not an address"}, Add("Sports", 2));
  TImportFileOptions remove = Add("Sports", 2);
  remove.Action = iaUnsubscribe;
  ImportFile(*context, {"ann@example.com"}, remove);
  ASSERT_EQ(messages.size(), 5);
  EXPECT_EQ(messages[0], "No addresses were found for processing.");
  EXPECT_EQ(messages[1], "ann@example.com has been added to your mailing list.");
  EXPECT_EQ(messages[2], "2 members have been added to your mailing list.");
  EXPECT_TRUE(messages[3].startsWith("not an address could not be added to your mailing list:\r\n\r\n")) << messages[3].toStdString();
  EXPECT_EQ(messages[4], "ann@example.com has been removed from your mailing list.");
  EXPECT_EQ(MembersOf(sports).size(), 2);
}

TEST_F(ImportFileTest, SplitLinesTakeTheirOwnGroup) {
  TImportFileOptions o = Add("Sports");
  o.SplitLines = true;
  o.Separator = ";";
  EXPECT_EQ(ImportFile(*context, {"ann@example.com;Art", "\"Bob <bob@example.com>\";Chess", "cid@example.com", ";"}, o),
            3);
  ASSERT_EQ(MembersOf(art).size(), 1);
  EXPECT_EQ(Email(MembersOf(art)[0]), "ann@example.com");
  ASSERT_EQ(MembersOf(chess).size(), 1);
  EXPECT_EQ(Email(MembersOf(chess)[0]), "bob@example.com");
  ASSERT_EQ(MembersOf(sports).size(), 1);
  EXPECT_EQ(Email(MembersOf(sports)[0]), "cid@example.com");
}

TEST_F(ImportFileTest, PerEntryDetailsAndGroupLists) {
  TQVTAddress ann;
  ann.FirstName = "Ann";
  ann.City = "Bonn";
  TQVTAddress bob;
  bob.LastName = "Stone";
  const QStringList keys{"ANN@EXAMPLE.COM", "BOB@EXAMPLE.COM"};
  const QStringList details{QVTAddressToLine(ann), QVTAddressToLine(bob)};
  const QStringList groups{"Art, Chess", ""};
  TImportFileOptions o = Add("");
  o.Keys = &keys;
  o.Details = &details;
  o.Groups = &groups;
  EXPECT_EQ(ImportFile(*context, {"Ann <ann@example.com>", "bob@example.com"}, o), 2);
  ASSERT_EQ(MembersOf(art).size(), 1);
  const int annID = MembersOf(art)[0];
  EXPECT_EQ(MembersOf(chess), QList<int>{annID});
  EXPECT_EQ(MemberText(annID, "FirstName"), "Ann");
  EXPECT_EQ(MemberText(annID, "City"), "Bonn");
  const QList<int> bobs = MembersWith("bob@example.com");
  ASSERT_EQ(bobs.size(), 1);
  EXPECT_EQ(MemberText(bobs[0], "LastName"), "Stone");
}

TEST_F(ImportFileTest, TheAbortRequestStopsPartWayAndKeepsWhatWasDone) {
  int shown = 0;
  MainWindowServices().ShowProgress = [&](const QString&, const QString&, int, int, bool, bool) {
    if (++shown == 3) cancelled = true;
    return !cancelled;
  };
  EXPECT_EQ(ImportFile(*context, {"a@example.com", "b@example.com", "c@example.com", "d@example.com"}, Add("Art", 2)),
            2);
  EXPECT_EQ(MembersOf(art).size(), 2);
  EXPECT_TRUE(messages.isEmpty());  // no summary after an abort
  EXPECT_EQ(steps.last().section(':', 0, 0), "Commit");
}

TEST_F(ImportFileTest, RemovedListActionsCountTheNewAddresses) {
  QStringList lines;
  for (int i = 0; i < 10; ++i) lines << QStringLiteral("r%1@example.com").arg(i);
  TImportFileOptions o = Add("");
  o.Action = iaRemovedUndeliverable;
  o.SummaryMode = 0;
  EXPECT_EQ(ImportFile(*context, lines.mid(0, 3), o), 3);
  o.SummaryMode = 1;  // without error lines: the summary mode 1 shows nothing
  EXPECT_EQ(ImportFile(*context, lines.mid(0, 1), o), 0);
  EXPECT_TRUE(messages.isEmpty());
  o.SummaryMode = 2;
  EXPECT_EQ(ImportFile(*context, lines, o), 7);
  EXPECT_EQ(messages, QStringList{"Importation of 10 records has completed.  7 addresses were added to the removed list."});
  EXPECT_TRUE(InRemovedList("r9@example.com", rkUndeliverable));
  o.Action = iaRemovedNotUndeliverable;
  EXPECT_EQ(ImportFile(*context, lines.mid(0, 2), o), 2);
  EXPECT_TRUE(InRemovedList("r1@example.com", rkUnsubscribed));
}

TEST_F(ImportFileTest, MemberActionsOverExistingMembers) {
  const int ann = Member("ann@example.com", {sports, art});
  Member("bob@example.com", {sports});
  TImportFileOptions o = Add("", 2);
  o.Action = iaUnsubscribeAll;
  EXPECT_EQ(ImportFile(*context, {"ann@example.com"}, o), 1);
  EXPECT_TRUE(LinksOf(ann).isEmpty());
  EXPECT_TRUE(messages.isEmpty());  // no wording for this action
  // The vacation-expiry rows are incoming mail's; recorded here.
  QStringList expiries;
  TPendingRequestServices pending;
  pending.SetVacationExpiryDate = [&expiries](const TSmtpAddress& a, int, int, TDateTime) {
    expiries << a.Email;
    return true;
  };
  pending.ClearVacationExpiry = [](int, bool) { return true; };
  pending.ProcessOldDoubleOptRequests = [] { return true; };
  pending.ProcessExpiredVacations = [] { return true; };
  SetPendingRequestServicesHook(pending);
  o.Action = iaVacation;
  EXPECT_EQ(ImportFile(*context, {"bob@example.com", "nobody@example.com"}, o), 1);
  SetPendingRequestServicesHook({});
  EXPECT_EQ(expiries, QStringList{"bob@example.com"});
  EXPECT_EQ(messages.last(), "Importation of 2 records has completed.  Vacation status was enabled successfully for 1 members.");
  o.Action = iaResponse;
  o.SummaryMode = 0;
  EXPECT_EQ(ImportFile(*context, {"bob@example.com", "nobody@example.com"}, o), 1);
  EXPECT_FALSE(HistoryOf("bob@example.com").filter("8003/").isEmpty());
}

TEST_F(ImportFileTest, ALongListIsCommittedEveryFiveThousandLines) {
  TempDir dir;
  QByteArray bytes;
  for (int i = 0; i < 12000; ++i) bytes += "m" + QByteArray::number(i) + "@example.com\r\n";
  const QString file = WriteImportFile(QString::fromStdString(dir.file("long.txt")), bytes);
  TImportLineFile lines(file);
  TImportFileOptions o = Add("");
  o.Action = iaRemovedNotUndeliverable;
  o.ShowProgress = false;
  EXPECT_EQ(ImportFile(*context, lines, o), 12000);
  // Each commit holds exactly the rows up to it.
  EXPECT_EQ(steps, (QStringList{"Start:0:0", "CommitAndRestart:0:5000", "CommitAndRestart:0:10000", "Commit:0:12000"}));
  EXPECT_FALSE(dm->InTransaction());
  // A file that cannot be read is told and changes nothing.
  steps.clear();
  TImportLineFile missing(file + "x");
  EXPECT_EQ(ImportFile(*context, missing, o), -1);
  EXPECT_EQ(messages.size(), 1);
  EXPECT_TRUE(steps.isEmpty());
}

TEST_F(ImportFileTest, FilterOfThePrompt) {
  EXPECT_EQ(ImportFileFilter(false).section('|', 0, 1),
            "All Supported Formats|*.csv;*.txt;*.prn;*.tab;*.asc;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;"
            "*.xscript;*.adt;*.htm;*.html;*.doc;*.docx");
  EXPECT_TRUE(ImportFileFilter(false).endsWith("Text files (*.txt)|*.txt;*.prn;*.tab;*.asc|All Files (*.*)|*.*"));
  EXPECT_TRUE(ImportFileFilter(true).endsWith(
      "|Unformatted Files (*.txt, *.xml, *.html, *.rtf)|*.txt;*.htm;*.html;*.xml;*.rtf|All Files (*.*)|*.*"));
  EXPECT_TRUE(ImportFileFilter(true).section('|', 1, 1).endsWith(";*.docx;*.txt;*.htm;*.html;*.xml;*.rtf"));
  EXPECT_TRUE(IsXScriptFile("a.XScript"));
  EXPECT_FALSE(IsXScriptFile("a.xscript.txt"));
}

TEST_F(ImportFileTest, TextFilesLoadAsLinesOrAsTheAddressesInThem) {
  TempDir dir;
  const QString file = WriteImportFile(QString::fromStdString(dir.file("t.txt")),
                                       "Hello ann@example.com, and\r\nbob@example.com!\n");
  QStringList lines;
  ASSERT_TRUE(LoadTextFile(lines, file, true, true));
  EXPECT_EQ(lines, (QStringList{"Hello ann@example.com, and", "bob@example.com!"}));
  ASSERT_TRUE(LoadTextFile(lines, file, false, true));
  EXPECT_EQ(lines, (QStringList{"ann@example.com", "bob@example.com"}));
  messages.clear();
  EXPECT_FALSE(LoadTextFile(lines, file + "x", true, true));
  EXPECT_EQ(messages.size(), 1);
}

}  // namespace
}  // namespace qvt::test
