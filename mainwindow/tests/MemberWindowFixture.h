#pragma once

#include <QAbstractItemModel>

#include <functional>

#include "foundation/ControlBeep.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "mainwindow/MemberGridServices.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

// The program's window over a database of its own, with the member grid's
// services installed as the program installs them, and members added
// through the member database's routines.
class MemberGridTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SetControlBeepHook([this] { ++beeps; });
    ClearGroupNameCaches();
    ClearCustomFieldCaches();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    SetControlBeepHook({});
    SetGridLayoutsActive(false);
    GridServices() = TGridServices();
    ClearGroupNameCaches();
    ClearCustomFieldCaches();
  }
  // More installs further services of the program into the window.
  void StartProgramWindow(std::function<void(Tfrmmain&)> More = {}) {
    window = std::make_unique<Tfrmmain>(nullptr, [More](Tfrmmain& w) {
      InstallMemberGridServices(w);
      if (More) More(w);
    });
    dm = CreateMailingListDataModule();
    dm->dmMLCreate();
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(dm->DatabaseOpen());
  }
  TdmML& DB() { return *dm->MemberDatabase(); }
  int AddMember(const QString& Email, const std::function<void(TLORNEXTable&)>& Fill = {}) {
    TLORNEXTable& m = *DB().tblMain;
    m.SetFiltered(false);
    m.Append();
    m.FieldByName("Email")->SetAsString(Email);
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    if (Fill) Fill(m);
    m.Post();
    return m.FieldByName("Index")->AsInteger();
  }
  int AddGroup(const QString& Name) { return CreateGroup(DB(), false, Name, TGroupProperties{}); }
  void Join(int Member, int Group) {
    ASSERT_EQ(AddUserToGroup(DB(), true, Member, Group, 0, QString(), false, false, false, QString(), true, true),
              0);
  }
  // The group tree as its builder fills it: one node per group, its ID as data.
  TXjvTreeNode* AddGroupNode(const QString& Name, int ID) {
    TXjvTreeNode* node = window->GroupTree()->AddNode(nullptr, Name);
    node->setData(0, Qt::UserRole, ID);
    return node;
  }
  TXDataGrid* Grid() { return window->MemberGridView(); }
  int Rows() {
    QAbstractItemModel* model = Grid()->model();
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    return model->rowCount();
  }
  QString Cell(int Row, const QString& Column) {
    return Grid()->ColumnByName(Column)->DisplayText(Grid()->model()->index(Row, 0));
  }
  // The e-mail addresses the grid shows, in its order.
  QStringList Emails() {
    QStringList emails;
    const int column = Grid()->ColumnByName("dxgMainEmail")->ModelColumn;
    for (int i = 0, n = Rows(); i < n; ++i) emails << Grid()->model()->index(i, column).data().toString();
    return emails;
  }

  int beeps = 0;
  // The first content of a new database: its example member.
  const QString kExample = QStringLiteral("example.member@example.com");
};
