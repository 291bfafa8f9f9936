#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/MemberDbFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FolderSnapshot.h"
#include "testsupport/TempDir.h"

namespace qvt::test {

// A new database folder with every list table, opened through the data
// module; messages and debug entries are collected. Creating the tables
// takes a good part of a test under the sanitizers, so the first test of the
// program creates them in a folder of their own and keeps their files; every
// test copies them into its folder.
class MemberListTest : public MemberDbTest {
protected:
  void SetUp() override {
    MemberDbTest::SetUp();
    static FolderSnapshot created;
    if (!created.Saved()) {
      const TempDir fresh;
      CreateOrUpgradeTables(QString::fromStdString(fresh.path().string()), QString(), true, false, false, {}, true);
      created.Save(fresh.path());
    }
    created.CopyTo(Folder().toStdString());
    SetDebugLogEntryHook([this](const QString& tag, const QString& text, bool) { log << tag + ": " + text; });
    SetUserMessageHook([this](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      messages << text;
      return TMessageAnswer::No;
    });
    GroupDialogServices() = {};
    GroupDialogServices().ShowError = [this](const QString& text) { messages << text; };
    GroupDialogServices().ShowInformation = [this](const QString& text) { messages << text; };
    OpenDataModule();
  }
  // A data module of its own over the tables of Folder(), with no caches
  // or statistics left from before.
  void OpenDataModule() {
    dm.reset();
    ClearGroupNameCaches();
    ClearCustomFieldCaches();
    ResetStatistics();
    dm = std::make_unique<TdmML>();
    dm->SetDatabaseFolder(Folder());
    dm->OpenAllTables();
  }
  void TearDown() override {
    ResetStatistics();
    dm.reset();
    GroupDialogServices() = {};
    SetDebugLogEntryHook({});
    SetUserMessageHook({});
    ClearGroupNameCaches();
    ClearCustomFieldCaches();
    MemberDbTest::TearDown();
  }

  int AddMember(const QString& email) {
    TLORNEXTable& m = *dm->tblMain;
    m.Append();
    m.FieldByName("Email")->SetAsString(email);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    m.Post();
    return m.FieldByName("Index")->AsInteger();
  }
  int AddGroup(const QString& name) { return CreateGroup(*dm, false, name, TGroupProperties{}); }
  bool MemberExists(int id) {
    dm->tblMain->SetFiltered(false);
    return dm->tblMain->Locate("Index", id, 0);
  }
  int MemberValue(int id, const char* field) {
    EXPECT_TRUE(MemberExists(id));
    return dm->tblMain->FieldByName(field)->AsInteger();
  }
  int GroupValue(int id, const char* field) {
    dm->tblGroups->SetFiltered(false);
    EXPECT_TRUE(dm->tblGroups->Locate("Index", id, 0));
    return dm->tblGroups->FieldByName(field)->AsInteger();
  }
  QString GroupText(int id, const char* field) {
    dm->tblGroups->SetFiltered(false);
    EXPECT_TRUE(dm->tblGroups->Locate("Index", id, 0));
    return dm->tblGroups->FieldByName(field)->AsString();
  }
  // The group IDs of the member's membership rows, in row order.
  QList<int> LinksOf(int member) {
    QList<int> groups;
    TLORNEXTable& l = *dm->tblLinks;
    l.SetFiltered(false);
    for (l.First(); !l.Eof(); l.Next())
      if (l.FieldByName("UserID")->AsInteger() == member) groups << l.FieldByName("GroupID")->AsInteger();
    return groups;
  }
  QList<int> MembersOf(int group) {
    QList<int> members;
    TLORNEXTable& l = *dm->tblLinks;
    l.SetFiltered(false);
    for (l.First(); !l.Eof(); l.Next())
      if (l.FieldByName("GroupID")->AsInteger() == group) members << l.FieldByName("UserID")->AsInteger();
    std::sort(members.begin(), members.end());
    return members;
  }
  // "code/detailID" of each history row, in insertion order; with a member, its rows only.
  QStringList History(int member = -1) {
    return HistoryWhere([member](TLORNEXTable& h) { return member < 0 || h.FieldByName("UserID")->AsInteger() == member; });
  }
  // "code/detailID" of the history rows that Take accepts, in insertion order.
  QStringList HistoryWhere(const std::function<bool(TLORNEXTable&)>& Take) {
    QStringList rows;
    TLORNEXTable& h = *dm->tblHistory;
    h.SetFiltered(false);
    const QString index = h.IndexName();
    h.SetIndexName(QString());
    for (h.First(); !h.Eof(); h.Next())
      if (Take(h))
        rows << QStringLiteral("%1/%2").arg(h.FieldByName("HistoryCode")->AsInteger())
                    .arg(h.FieldByName("DetailID")->AsInteger());
    h.SetIndexName(index);
    return rows;
  }
  int RemovedCount(const QString& email) {
    int n = 0;
    TLORNEXTable& r = *dm->tblRemoved;
    r.SetFiltered(false);
    for (r.First(); !r.Eof(); r.Next())
      if (r.FieldByName("Email")->AsString() == email) ++n;
    return n;
  }

  std::unique_ptr<TdmML> dm;
  QStringList log;
  QStringList messages;
};

}  // namespace qvt::test
