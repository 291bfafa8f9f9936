/*
 * Gives each test its own database, opened through a data module, and helpers that append members,
 * groups and links. The helpers leave the table's cursor on the new row, which is where the
 * returned ID is read and where many tests carry on.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

#include "foundation/DebugLogHook.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/MemberRecordServices.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/MemberDbFixture.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {

// A new database in a temporary folder opened through the data module, with
// the member-record services at their defaults and the debug log collected.
class MemberRecordsTest : public MemberDbTest {
protected:
  void SetUp() override {
    MemberDbTest::SetUp();
    // The tables must exist in the folder before the data module opens them below.
    CreateOrUpgradeTables(Folder(), QString(), true, false, false, {}, true);
    MemberRecordServices() = {};
    // An entry is the tag, a colon and a space, then the text. Tests compare with this joined
    // form.
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
    dm = std::make_unique<TdmML>();
    dm->SetDatabaseFolder(Folder());
    dm->OpenAllTables();
  }
  void TearDown() override {
    // The data module goes first, while its folder and the log listener still exist. The listener
    // holds a pointer to this fixture, so it must be removed before the fixture ends.
    dm.reset();
    SetDebugLogListenerForTests(nullptr);
    MemberRecordServices() = {};
    MemberDbTest::TearDown();
  }

  // Appends a member through the accessors; Fill sets further fields. The ID.
  int AddMember(const QString& Email, const QString& FullName = {},
                const std::function<void(TLORNEXTable&)>& Fill = {}) {
    TLORNEXTable& Main = *dm->tblMain;
    AppendAndPost(Main, [&] {
      SetCurrentMemberEmail(*dm, Email, false);
      SetTextField(Main, "FullName", FullName);
      // Runs last, so it can replace the email and name set above, and runs before the post, so
      // all fields are saved together.
      if (Fill) Fill(Main);
    });
    return Main.FieldByName("Index")->AsInteger();
  }
  int AddGroup(const QString& Name, const std::function<void(TLORNEXTable&)>& Fill = {}) {
    TLORNEXTable& Groups = *dm->tblGroups;
    AppendAndPost(Groups, [&] {
      SetTextField(Groups, "Group", Name);
      Groups.FieldByName("GroupDeleted")->SetAsBoolean(false);
      if (Fill) Fill(Groups);
    });
    return Groups.FieldByName("Index")->AsInteger();
  }
  void AddLink(int UserID, int GroupID) {
    TLORNEXTable& Links = *dm->tblLinks;
    AppendAndPost(Links, [&] {
      Links.FieldByName("UserID")->SetAsInteger(UserID);
      Links.FieldByName("GroupID")->SetAsInteger(GroupID);
    });
  }
  // The Index of the table's current record.
  static int CurrentID(TLORNEXTable& Table) { return Table.FieldByName("Index")->AsInteger(); }
  static QString Text(TLORNEXTable& Table, const char* Field) { return Table.FieldByName(Field)->AsString(); }

  std::unique_ptr<TdmML> dm;
  QStringList log;
};

}  // namespace qvt::test
