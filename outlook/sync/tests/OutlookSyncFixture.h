#pragma once

#include "memberdb/tests/ListCommandsFixture.h"
#include "outlook/tests/MailClientFixture.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <ctime>
#include "foundation/Exceptions.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListCommands.h"
#include "outlook/ContactCard.h"
#include "outlook/OutlookFolderTables.h"
#include "outlook/sync/ContactSyncActions.h"
#include "outlook/sync/OutlookSyncData.h"
#include "outlook/sync/SyncActionCodes.h"
#include "testsupport/FixedClock.h"

using namespace qvt::test;

namespace {


// The last synchronization T, and times before and after it.
const QDateTime kSyncTime(QDate(2026, 3, 1), QTime(12, 0));
const QDateTime kBefore = kSyncTime.addDays(-2);
const QDateTime kAfter = kSyncTime.addDays(2);
const QDateTime kRunEnd(QDate(2026, 3, 10), QTime(9, 30));

// A member database made by the create routine and the folder store of the
// mail client on disk, its default contacts folder emptied, with "Team" as
// a contacts subfolder; the program's clock fixed.
class OutlookSync : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    World.SetUpWorld();
    World.Env.Contact->Delete();
    World.Env.List->Delete();
    Team = World.Env.Contacts->AddFolder("Team");
    Commands = std::make_unique<TListCommands>(*dm, settings);
    Actions = std::make_unique<TContactSyncActions>(*dm, *Commands, TContactSyncSettings{});
    Env.LastSyncDate = QDateTimeToDateTime(kSyncTime);
  }
  void TearDown() override {
    Sync.reset();
    Actions.reset();
    Commands.reset();
    World.TearDownWorld();
    ListCommandsTest::TearDown();
  }

  // A member changed at Modified and last synchronized at T.
  int SyncMember(const QString& Email, const QDateTime& Modified, const QString& Company = QString()) {
    const int id = Member(Email, {});
    EXPECT_TRUE(Position(id));
    TLORNEXTable& m = *dm->tblMain;
    m.Edit();
    m.FieldByName("FullName")->SetAsString("Name of " + Email.section('@', 0, 0));
    m.FieldByName("Company")->SetAsString(Company);
    SetDateTimeField(m, "ModifyDate", QDateTimeToDateTime(Modified));
    SetDateTimeField(m, "LastSyncDate", QDateTimeToDateTime(kSyncTime));
    m.Post();
    return id;
  }
  // A contact saved at the time At.
  QString Contact(const PMailFolder& Folder, const QString& Email, const QDateTime& At,
                  const QString& Company = QString()) {
    clock.Set(At);
    PMailItem c = Folder->CreateItem(olContactItem);
    c->SetProperty("Email1Address", Email);
    c->SetProperty("FullName", "Contact " + Email.section('@', 0, 0));
    if (!Company.isEmpty()) c->SetProperty("CompanyName", Company);
    c->Save();
    clock.Set(kRunEnd);
    return c->EntryID();
  }
  TdmOutlookSyncData& NewSync() {
    Sync.reset();
    Sync = std::make_unique<TdmOutlookSyncData>(*dm, *Actions, Env);
    EXPECT_TRUE(Sync->Created()) << Sync->CreationError().toStdString();
    Sync->SyncLog().SetFileName(LogName());
    Sync->SetTaskCaption("Synchronizing Contacts with Outlook");
    Sync->SetStageCount(9);
    Sync->ResetStages();
    return *Sync;
  }
  // Reads the default contacts folder (with Team) and classifies.
  bool Classify(const TSyncActionPlan& Plan) {
    TdmOutlookSyncData& s = NewSync();
    if (!s.ReadOutlookContacts(TOutlookFolder(), true)) return false;
    s.NextStage();
    return s.BuildSyncTable(Plan);
  }
  // "email|status|action|company" of every sync row, sorted.
  QStringList Rows() {
    QStringList rows;
    TLORNEXTable& t = Sync->tblOutlookSync();
    t.SetFiltered(false);
    for (t.First(); !t.Eof(); t.Next())
      rows << QStringLiteral("%1|%2|%3|%4")
                  .arg(t.FieldByName("Email")->AsString().toLower())
                  .arg(t.FieldByName("Status")->AsInteger())
                  .arg(t.FieldByName("Action")->AsInteger())
                  .arg(t.FieldByName("Company")->AsString());
    rows.sort();
    return rows;
  }
  QString LogName() { return Folder() + "/Synchronize.txt"; }
  QStringList LogLines() {
    if (Sync) Sync->SyncLog().Flush();
    QFile f(LogName());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    for (QString& l : lines) l = l.trimmed();
    return lines;
  }
  QStringList LogLinesWith(const QString& Text) {
    QStringList r;
    for (const QString& l : LogLines())
      if (l.contains(Text)) r << l;
    return r;
  }
  // "detail/number" of the general history rows of the code.
  QStringList RunHistory(int Code) {
    QStringList r;
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    for (h.First(); !h.Eof(); h.Next())
      if (h.FieldByName("HistoryCode")->AsInteger() == Code)
        r << h.FieldByName("Detail")->AsString() + "/" + QString::number(h.FieldByName("DetailID")->AsInteger());
    return r;
  }
  // The files of the working tables in the folder (any extension).
  static QStringList WorkingFiles(const QString& Folder) {
    return QDir(Folder).entryList({"OutlookContactsTable.*", "OutlookSyncTable.*"}, QDir::Files, QDir::Name);
  }
  QString BlockedFile() { return Folder() + "/OutlookSyncBlockedEmails.txt"; }
  void WriteBlockedFile(const QStringList& Lines) {
    QFile f(BlockedFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((Lines.join('\n') + '\n').toUtf8());
  }
  PMailItem StoreContact(const QString& Email) {
    PMailItem found;
    LocateOutlookContactByEmail(World.Env.Contacts, Email, found);
    return found;
  }

  ScopedFixedClock clock{kRunEnd};
  TMailClientWorld<TDiskMailEnv> World;
  PMailFolder Team;
  std::unique_ptr<TListCommands> Commands;
  std::unique_ptr<TContactSyncActions> Actions;
  TOutlookSyncEnvironment Env;
  std::unique_ptr<TdmOutlookSyncData> Sync;
};

// The plan of a two-way run: members to the store, contacts to the list,
// changes each way, the store's changes winning over the list's when both.
TSyncActionPlan TwoWay(bool RetrieveUnchanged, bool CheckBlocked = true) {
  TSyncActionPlan p;
  p.RetrieveUnchanged = RetrieveUnchanged;
  p.QvtOnlyAction = saAddContact;
  p.OutlookOnlyAction = saAddMember;
  p.ChangedInQvtAction = saUpdateContact;
  p.ChangedInOutlookAction = saUpdateMember;
  p.ChangedInBothAction = saUpdateMember;
  p.CheckBlocked = CheckBlocked;
  return p;
}

}  // namespace
