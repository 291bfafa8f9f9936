#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include "foundation/TextFiles.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "memberdb/MainWindowServices.h"
#include "outlook/processing/AddressCollection.h"
#include "outlook/processing/CsvHeaderReader.h"
#include "outlook/processing/FolderProcessing.h"
#include "outlook/processing/FolderProcessingProgram.h"
#include "outlook/processing/MessageCsvExport.h"
#include "outlook/tests/MailClientFixture.h"
#include "testsupport/PythonCsv.h"

using qvt::test::TDiskMailEnv;

namespace {

QByteArray Mail(const QString& From, const QString& Subject, const QString& Body, const QByteArray& Extra = {}) {
  return ("Return-Path: <sender@example.org>\r\nFrom: " + From.toUtf8() + "\r\nTo: List <list@example.org>\r\n" +
          "Cc: Carl <carl@example.org>\r\nSubject: " + Subject.toUtf8() +
          "\r\nDate: Tue, 01 Dec 2026 10:00:00 +0000\r\n" + Extra + "\r\n" + Body.toUtf8() + "\r\n");
}

// A list action, the forwarding and the history as the program would
// receive them.
struct TProgramCalls {
  QList<QStringList> Lists;
  QList<TFolderListAction> Actions;
  QList<TFolderForward> Forwards;
  QStringList History;
  QStringList Groups{"News"};
};

class FolderProcessingTest : public qvt::test::TOutlookTest<TDiskMailEnv> {
protected:
  void SetUp() override {
    TOutlookTest::SetUp();
    Signups = Env.Personal->AddFolder("Signups");
    TFolderProcessingProgram p;
    p.ListAction = [this](const QStringList& A, const TFolderListAction& Action) {
      Calls.Lists << A;
      Calls.Actions << Action;
      return int(A.size());
    };
    p.ForwardToGroup = [this](const TFolderForward& F) {
      Calls.Forwards << F;
      for (const QString& f : F.Attachments) QFile::remove(f);
      return true;
    };
    p.SupportedGroup = [this](const QString& G) { return Calls.Groups.contains(G); };
    p.AddMemberHistory = [this](const QString& E, int Code, const QString& D) {
      Calls.History << QStringLiteral("%1 %2 %3").arg(E).arg(Code).arg(D);
    };
    SetFolderProcessingProgram(p);
    MainWindowServices().ShowProgress = [this](const QString&, const QString& Text, int Position, int Max, bool,
                                               bool) {
      Progress << QStringLiteral("%1/%2 %3").arg(Position).arg(Max).arg(Text);
      return Position != CancelAt;
    };
  }
  void TearDown() override {
    MainWindowServices() = {};
    SetFolderProcessingProgram({});
    TOutlookTest::TearDown();
  }

  // Three messages, the first delivered first.
  void AddThree() {
    Env.AddReceived(Signups, Mail("Ann One <ann@example.org>", "one", "Phone: 1"), olMail);
    Env.AddReceived(Signups, Mail("Bob Two <bob@example.org>", "two", "Phone: 2"), olMail);
    Env.AddReceived(Signups, Mail("Cid Three <cid@example.org>", "three", "Phone: 3"), olMail);
  }

  TFolderProcessingRequest Request(int Action) {
    TFolderProcessingRequest r;
    r.Folder.Init("Personal Folders//Signups");
    r.Action = Action;
    r.Sources = {true, false, false, false};
    return r;
  }

  PMailFolder Signups;
  TProgramCalls Calls;
  QStringList Progress;
  int CancelAt = -1;
};

}  // namespace

TEST(AddAddress, CollectsNamedAddressesOnce) {
  const struct {
    QStringList before;
    const char* address;
    const char* name;
    QStringList after;
  } cases[] = {
      {{}, "john@example.org", "Doe, John", {"John Doe <john@example.org>"}},
      {{}, " ann@example.org ", "??", {"ann@example.org"}},
      {{}, "ann@example.org", "ann@example.org", {"ann@example.org"}},
      {{"ann@example.org"}, "ann@example.org", "Ann Smith", {"Ann Smith <ann@example.org>"}},
      {{"Ann Smith <ann@example.org>"}, "ANN@example.org", "", {"Ann Smith <ann@example.org>"}},
      {{}, "image001.png@01D2A3B4.C5D6E7F0", "", {}},
      {{}, "no-at-sign", "Someone", {}},
      {{}, "", "Nobody", {}},
  };
  for (const auto& c : cases) {
    QStringList list = c.before;
    AddAddress(list, c.address, c.name);
    EXPECT_EQ(list, c.after) << c.address << " / " << c.name;
  }
}

TEST(AddAddress, FollowsAListChangedBetweenCalls) {
  QStringList list;
  AddAddress(list, "a@example.org", "");
  AddAddress(list, "b@example.org", "");
  list.removeFirst();
  AddAddress(list, "b@example.org", "Bee");
  EXPECT_EQ(list, QStringList({"Bee <b@example.org>"}));
  list[0] = "c@example.org";  // replaced in place, the size kept
  AddAddress(list, "c@example.org", "Cee");
  AddAddress(list, "b@example.org", "");
  EXPECT_EQ(list, QStringList({"Cee <c@example.org>", "b@example.org"}));
  QStringList other{"c@example.org"};
  AddAddress(other, "C@EXAMPLE.ORG", "");
  EXPECT_EQ(other, QStringList({"c@example.org"}));
}

TEST(AddAddress, ListsTextsAndDetails) {
  QStringList list;
  AddAddressList(list, "a@example.org;;b@example.org", u';', "Friends");
  AddAddressesFromText("Write to c@example.org or a@example.org.", list);
  EXPECT_EQ(list, QStringList({"a@example.org", "b@example.org", "c@example.org"}));

  TAddressDetailLists details;
  SetAddressDetailLists(&details);
  AddAddress(list, "d@example.org", "Dee", "Friends", "details-line");
  AddAddress(list, "d@example.org", "Dee", "Family");
  SetAddressDetailLists(nullptr);
  EXPECT_EQ(details.Keys, QStringList({"D@EXAMPLE.ORG"}));
  EXPECT_EQ(details.Details, QStringList({"details-line"}));
  EXPECT_EQ(details.Categories, QStringList({"Friends,Family"}));
  EXPECT_TRUE(details.CategoriesGiven);
}

TEST_F(FolderProcessingTest, WalksFromTheLastItemWhileTheProgressCountsUp) {
  AddThree();
  QStringList found;
  TFolderProcessingRequest r = Request(kCollectAddressesOnly);
  r.Addresses = &found;
  EXPECT_TRUE(ProcessMessageFolder(r));
  // The store lists items in delivery order, so the last delivered comes first.
  EXPECT_EQ(found, QStringList({"Cid Three <cid@example.org>", "Bob Two <bob@example.org>",
                                "Ann One <ann@example.org>"}));
  ASSERT_EQ(Progress.size(), 3);
  EXPECT_EQ(Progress[0], "1/3 Retrieving addresses from Signups");
  EXPECT_TRUE(Progress[2].startsWith("3/3"));
}

TEST_F(FolderProcessingTest, AddressSourcesOfAMessage) {
  const QByteArray attached = Mail("Dora Deep <dora@example.org>", "inner", "see eve@example.org");
  const QByteArray multipart =
      "Return-Path: <x@example.org>\r\nFrom: Ann <ann@example.org>\r\nTo: bob@example.org\r\nSubject: s\r\n"
      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\n"
      "body names body@example.org\r\n--b\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\n" +
      attached + "\r\n--b--\r\n";
  Env.AddReceived(Signups, multipart, olMail);
  const struct {
    TAddressSources sources;
    QStringList expected;
  } cases[] = {
      {{true, false, false, false}, {"Ann <ann@example.org>"}},
      {{false, true, false, false}, {"bob@example.org"}},
      {{false, false, true, false}, {"body@example.org"}},
      {{false, false, false, true}, {}},  // the inner message gives nothing of its own sources
      {{true, false, true, true}, {"Ann <ann@example.org>", "body@example.org", "Dora Deep <dora@example.org>",
                                   "eve@example.org"}},
  };
  for (const auto& c : cases) {
    QStringList list;
    ExtractAddressesFromMessage(Signups->Items().at(0), c.sources, list);
    EXPECT_EQ(list, c.expected);
  }
}

TEST_F(FolderProcessingTest, AttachedMessagesAreReadAtMostEightLevelsDeep) {
  QByteArray message = Mail("Level Ten <ten@example.org>", "10", "x");
  for (int level = 9; level >= 1; --level)
    message = "From: L" + QByteArray::number(level) + " <l" + QByteArray::number(level) +
              "@example.org>\r\nSubject: s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b" +
              QByteArray::number(level) + "\"\r\n\r\n--b" + QByteArray::number(level) +
              "\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\n" + message + "\r\n--b" + QByteArray::number(level) +
              "--\r\n";
  Env.AddReceived(Signups, message, olMail);
  QStringList list;
  ExtractAddressesFromMessage(Signups->Items().at(0), {true, false, false, true}, list);
  EXPECT_TRUE(list.contains("L1 <l1@example.org>"));
  EXPECT_TRUE(list.contains("L9 <l9@example.org>"));  // depth 8 below the item
  EXPECT_FALSE(list.contains("Level Ten <ten@example.org>"));
}

TEST_F(FolderProcessingTest, ListActionsRunPerItemWithTheFolderTaskSource) {
  AddThree();
  for (int action : {1, -1, 9, 11}) {
    Calls = {};
    TFolderProcessingRequest r = Request(action);
    r.Group = "News";
    r.BounceKind = 1;
    r.SendOptIn = true;
    EXPECT_TRUE(ProcessOutlookFolder(r));
    ASSERT_EQ(Calls.Lists.size(), 3) << action;
    EXPECT_EQ(Calls.Lists[0], QStringList({"Cid Three <cid@example.org>"}));
    const TFolderListAction& a = Calls.Actions[2];
    EXPECT_EQ(a.Action, action);
    EXPECT_EQ(a.Group, "News");
    EXPECT_EQ(a.BounceKind, 1);
    EXPECT_EQ(a.NewEntryMode, 0);
    EXPECT_TRUE(a.SendOptIn);
    EXPECT_EQ(a.SourceTag, "~109");
    EXPECT_EQ(a.ProgressCaption, "Processing Addresses");
  }
}

TEST_F(FolderProcessingTest, AfterProcessingMarksMovesOrDeletes) {
  const TOutlookFolder old = [] {
    TOutlookFolder f;
    f.Init("Archive//Old");
    return f;
  }();
  for (int after : {1, 2, 3}) {
    for (const PMailItem& i : Signups->Items()) i->Delete();
    AddThree();
    const int oldBefore = Env.Old->ItemCount();
    TFolderProcessingRequest r = Request(kCollectAddressesOnly);
    r.AfterProcessing = after;
    r.MoveFolder = old.ToString();
    EXPECT_TRUE(ProcessMessageFolder(r));
    const PMailClient again = Env.Reopen();
    const PMailFolder signups = again->GetNameSpace("MAPI")->GetDefaultFolder(olFolderInbox)->Parent()->Folder("Signups");
    ASSERT_TRUE(signups);
    if (after == 1) {
      ASSERT_EQ(signups->ItemCount(), 3);
      for (const PMailItem& i : signups->Items()) EXPECT_EQ(i->Property("UnRead"), "False");
    } else {
      EXPECT_EQ(signups->ItemCount(), 0) << after;
    }
    const PMailFolder archiveOld = again->GetNameSpace("MAPI")->Folders().at(1)->Folder("Old");
    EXPECT_EQ(archiveOld->ItemCount(), oldBefore + (after == 2 ? 3 : 0)) << after;
    Signups = signups;
  }
}

TEST_F(FolderProcessingTest, CancelEndsTheWalkWithFalse) {
  AddThree();
  CancelAt = 2;
  TFolderProcessingRequest r = Request(1);
  EXPECT_FALSE(ProcessMessageFolder(r));
  EXPECT_EQ(Calls.Lists.size(), 1);
}

TEST_F(FolderProcessingTest, EntryIdListTakesAddressesWithoutTheStore) {
  AddThree();
  QStringList found;
  const QStringList ids = {"direct@example.org", Signups->Items().at(0)->EntryID(), "NOSUCHID"};
  EXPECT_TRUE(ProcessOutlookItemList(found, ids, {true, false, false, false}));
  EXPECT_EQ(found, QStringList({"direct@example.org", "Ann One <ann@example.org>"}));
  EXPECT_TRUE(Logged("Processing Error: Unable to locate specified Outlook item"));
}

TEST_F(FolderProcessingTest, ForwardingToGroupsAndTheLoopGuard) {
  Env.AddReceived(Signups, Mail("Ann <ann@example.org>", "plain", "hello"), olMail);
  Env.AddReceived(Signups, Mail("Bot <bot@example.org>", "auto", "hi", "Auto-Submitted: auto-replied\r\n"), olMail);
  Env.AddReceived(Signups, Mail("Bulk <bulk@example.org>", "bulk", "hi", "Precedence: bulk\r\n"), olMail);
  Env.AddReceived(Signups, Mail("MAILER-DAEMON <mailer-daemon@example.org>", "bounce", "x"), olMail);
  TFolderProcessingRequest r = Request(kForwardMessages);
  r.Group = "News";
  EXPECT_TRUE(ProcessMessageFolder(r));
  ASSERT_EQ(Calls.Forwards.size(), 1);
  EXPECT_EQ(Calls.Forwards[0].Sender.Email, "ann@example.org");
  EXPECT_EQ(Calls.Forwards[0].Message.Subject, "plain");
  EXPECT_EQ(Calls.Forwards[0].Groups, "News");
  EXPECT_EQ(Calls.Forwards[0].AddressOption, "D");
  EXPECT_TRUE(Logged("Not forwarded"));

  // A single group that does not exist: history 5000 and the walk stops.
  Calls = {};
  r.Group = "Gone";
  EXPECT_FALSE(ProcessMessageFolder(r));
  ASSERT_FALSE(Calls.History.isEmpty());
  EXPECT_EQ(Calls.History, QStringList({"ann@example.org 5000 Gone~plain"}));
  EXPECT_TRUE(Calls.Forwards.isEmpty());
}

TEST_F(FolderProcessingTest, WebFormsGoToTheProcessorAndAFailureStopsTheWalk) {
  AddThree();
  QList<TWebFormSubmission> forms;
  bool accept = true;
  SetWebFormProcessorHook([&](const TWebFormSubmission& S) {
    forms << S;
    return accept;
  });
  TFolderProcessingRequest r = Request(kProcessWebForms);
  r.WebFormSchema = "Signup";
  r.SendOptIn = true;
  EXPECT_TRUE(ProcessMessageFolder(r));
  ASSERT_EQ(forms.size(), 3);
  EXPECT_EQ(forms[0].Schema, "Signup");
  EXPECT_EQ(forms[0].SenderAddress, "cid@example.org");
  EXPECT_TRUE(forms[0].BodyLines.contains("Phone: 3"));
  EXPECT_TRUE(forms[0].SendOptIn);
  EXPECT_FALSE(forms[0].SendAcknowledgement);
  EXPECT_GT(forms[0].MessageDate, 0);
  forms.clear();
  accept = false;
  EXPECT_FALSE(ProcessMessageFolder(r));
  EXPECT_EQ(forms.size(), 1);
  SetWebFormProcessorHook({});
}

TEST_F(FolderProcessingTest, ContactsGiveAddressesAndAreSkippedByMessageActions) {
  TFolderProcessingRequest r;
  r.Folder.Init("Outlook Contacts");
  r.Action = kCollectAddressesOnly;
  QStringList found;
  r.Addresses = &found;
  EXPECT_TRUE(ProcessMessageFolder(r));
  found.sort();
  // The list member "Bob, the Builder" is written last name first.
  EXPECT_EQ(found, QStringList({"Jane Doe <jane@example.org>", "The Builder Bob <bob@example.org>"}));
  EXPECT_EQ(Progress.size(), 2);
  found.clear();
  r.Action = kExportMessagesToCsv;
  EXPECT_TRUE(ProcessMessageFolder(r));
  EXPECT_TRUE(found.isEmpty());
  EXPECT_EQ(Progress.size(), 2) << "contacts are skipped before the progress";
}

TEST_F(FolderProcessingTest, CsvExportGrowsItsColumnsAndKeepsFormulasAsText) {
  qvt::test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("out.csv"));
  Env.AddReceived(Signups, Mail("Ann One <ann@example.org>", "two", "Phone: 2\r\nFax: =1+1"), olMail);
  Env.AddReceived(Signups, Mail("Bob Two <bob@example.org>", "one, \"first\"", "Phone: 1\r\nnot a field"), olMail);
  TFolderProcessingRequest r = Request(kExportMessagesToCsv);
  r.ExportFile = file;
  r.FieldSeparator = ":";
  EXPECT_TRUE(ProcessMessageFolder(r));
  QStringList header, first;
  QChar sep = u',';
  ASSERT_TRUE(ReadCSVHeader(file, header, &first, false, sep));
  EXPECT_EQ(header, QStringList({"Date", "SenderEmail", "SenderName", "Subject", "Phone", "Fax"}));
  EXPECT_EQ(first.mid(1), QStringList({"bob@example.org", "Bob Two", "one, \"first\"", "1"}));
  const QList<QStringList> rows = qvt::test::ReadCsvWithPython(file);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], header);
  EXPECT_EQ(rows[1], first);
  EXPECT_EQ(rows[2].mid(1), QStringList({"ann@example.org", "Ann One", "two", "2", "'=1+1"}));
}

TEST(MessageCsvExport, HeaderLineRulesAndValues) {
  const struct { const char* line; bool header; } lines[] = {
      {"Date,SenderEmail,SenderName,Subject", true},
      {"\"Date\",x,\"Subject\"", true},
      {"Date,Subject,\"", false},
      {"1,2,3", false},
  };
  for (const auto& l : lines) EXPECT_EQ(IsMessageCsvHeaderLine(l.line), l.header) << l.line;
  EXPECT_EQ(MessageCsvLine({"plain", "a b", "say \"hi\"", "two\r\nlines", "-5", "+x"}),
            "plain,\"a b\",\"say \"\"hi\"\"\",\"two\nlines\",-5,'+x");
}

TEST(MessageCsvExport, AFailedHeaderRewriteLeavesTheFileAndAppendsNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  qvt::test::TempDir dir;
  const QString file = QString::fromStdString(dir.file("ro.csv"));
  ASSERT_TRUE(WriteTextFile(file, "Date,SenderEmail,SenderName,Subject\nx,y,z,w\n"));
  // The folder refuses the temporary file of the rewrite.
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(dir.path().string()),
                                    QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  auto item = std::make_shared<TMemoryMailItem>(olMail, std::weak_ptr<TMemoryMailFolder>());
  item->SetProperty("Subject", "s");
  item->SetProperty("SenderEmailAddress", "a@example.org");
  item->SetProperty("Body", "Phone: 5");
  const bool ok = ExportOutlookMessageToCSV(item, file, ":");
  QFile::setPermissions(QString::fromStdString(dir.path().string()),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadTextFile(file), "Date,SenderEmail,SenderName,Subject\nx,y,z,w\n");
}
