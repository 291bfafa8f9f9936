#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>

#include "gui/controls/DataGrid.h"
#include "gui/controls/GridGroupPanel.h"
#include "gui/controls/GridRoutines.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GridViewMenus.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/CustomFields.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QStringList Captions(const QMenu* Menu) {
  QStringList captions;
  for (const QAction* a : Menu->actions())
    if (!a->isSeparator()) captions << a->text();
  return captions;
}

QAction* Item(const QMenu* Menu, const QString& Caption) {
  for (QAction* a : Menu->actions())
    if (a->text() == Caption) return a;
  return nullptr;
}

QMenu* SubMenu(const QMenu* Menu, const QString& Caption) {
  QAction* a = Item(Menu, Caption);
  return a ? a->menu() : nullptr;
}

}  // namespace

TEST(GridViewMenuRules, ColumnCategoriesAndSortableFields) {
  const struct {
    const char* Caption;
    int Category;
  } cases[] = {{"First Name", 1},   {"zip/postcode", 1},   {"City", 1},        {"Country", 1},
               {"Member ID", 2},    {"Last Reminder Sent", 2}, {"Domain", 2},   {"Validated", 2},
               {"Email Address", 0}, {"Company", 0},       {"", 0},            {"Group Membership", 0}};
  for (const auto& c : cases) EXPECT_EQ(GetGridColumnCategory(c.Caption), c.Category) << c.Caption;

  const QStringList indexes = {"Email", "LastName;FirstName", "Company"};
  EXPECT_TRUE(IsMemberSortingField("RecordDate", {}));
  EXPECT_TRUE(IsMemberSortingField("firstname", {}));
  EXPECT_TRUE(IsMemberSortingField("Mobile", {}));
  EXPECT_TRUE(IsMemberSortingField("email", indexes));
  EXPECT_TRUE(IsMemberSortingField("Company", indexes));
  EXPECT_FALSE(IsMemberSortingField("LastName", indexes)) << "an index on more fields than this one";
  EXPECT_FALSE(IsMemberSortingField("City", indexes));
  EXPECT_FALSE(IsMemberSortingField("", indexes));
}

class GridViewMenusTest : public MemberGridTest {
protected:
  QMenu* Open(const char* Name) {
    QMenu* menu = window->Ribbon().Menu(Name);
    EXPECT_TRUE(menu);
    if (menu) emit menu->aboutToShow();
    return menu;
  }
};

TEST_F(GridViewMenusTest, TheColumnsMenuListsTheMemberColumnsByCategoryAndTogglesThem) {
  StartProgramWindow();
  AddMember("ann@example.com");
  ASSERT_GT(CreateCustomField(DB(), "Shoe size", 0, ""), 0);
  window->GoToMode(3);
  // The View page's buttons are live and open their menus.
  window->ActionListUpdate();
  for (const char* name : {"actGridColumns", "actGridSorting"})
    EXPECT_TRUE(window->ActionList().Action(name)->isEnabled()) << name;
  QMenu* menu = Open("popGridColumns");
  const QStringList top = Captions(menu);
  ASSERT_GE(top.size(), 4);
  EXPECT_EQ(top[1], "User Icon");
  EXPECT_TRUE(top.contains("Email Address"));
  EXPECT_FALSE(top.contains("City")) << "address fields are in their sub-menu";
  EXPECT_FALSE(top.contains("Member ID")) << "advanced fields are in their sub-menu";
  ASSERT_TRUE(SubMenu(menu, "Address Fields") && SubMenu(menu, "Advanced Fields") && SubMenu(menu, "Custom Fields"));
  EXPECT_TRUE(Captions(SubMenu(menu, "Address Fields")).contains("City"));
  EXPECT_TRUE(Captions(SubMenu(menu, "Advanced Fields")).contains("Member ID"));
  EXPECT_TRUE(Captions(SubMenu(menu, "Custom Fields")).contains("Shoe size"));
  EXPECT_EQ(top.last(), "Allow Column Grouping");

  // Items carry the column's state and switch it.
  TGridColumn* company = Grid()->ColumnByName("dxgMainCompany");
  QAction* item = Item(menu, company->Caption);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->isChecked(), company->Visible());
  const bool was = company->Visible();
  item->trigger();
  EXPECT_NE(company->Visible(), was);
  Item(SubMenu(menu, "Custom Fields"), "Shoe size")->trigger();
  EXPECT_TRUE(window->MemberGrid().IsCustomFieldColumnShown("Shoe size"));
  // Rebuilt at each opening: the state follows.
  menu = Open("popGridColumns");
  EXPECT_EQ(Item(menu, company->Caption)->isChecked(), company->Visible());
  EXPECT_TRUE(Item(SubMenu(menu, "Custom Fields"), "Shoe size")->isChecked());
  window->close();  // before the data module goes, as the program ends
}

TEST_F(GridViewMenusTest, TheSortingMenuOffersIndexedFieldsAndSortsByThem) {
  StartProgramWindow();
  AddMember("zed@example.com");
  AddMember("bob@example.com");
  window->GoToMode(3);
  QMenu* menu = Open("popGridSorting");
  const QStringList captions = Captions(menu);
  EXPECT_TRUE(captions.contains(Grid()->ColumnByName("dxgMainEmail")->Caption));
  EXPECT_TRUE(captions.contains(Grid()->ColumnByName("dxgMainRecordDate")->Caption));
  EXPECT_TRUE(captions.contains(Grid()->ColumnByName("dxgMainFirstName")->Caption));
  EXPECT_TRUE(captions.contains(Grid()->ColumnByName("dxgMainCity")->Caption)) << "an index of its own";
  EXPECT_FALSE(captions.contains(Grid()->ColumnByName("dxgMainPhone")->Caption));
  EXPECT_FALSE(captions.contains(Grid()->ColumnByName("dxgMainTitle")->Caption));
  QAction* email = Item(menu, Grid()->ColumnByName("dxgMainEmail")->Caption);
  ASSERT_TRUE(email);
  EXPECT_FALSE(email->isChecked());
  email->trigger();
  EXPECT_NE(Grid()->ColumnByName("dxgMainEmail")->Sorted, csNone);
  EXPECT_EQ(Emails().first(), "bob@example.com");
  EXPECT_TRUE(Item(Open("popGridSorting"), Grid()->ColumnByName("dxgMainEmail")->Caption)->isChecked());
  window->close();
}

TEST_F(GridViewMenusTest, AllowColumnGroupingShowsThePanelAndGroupedRowsStillNameTheirMembers) {
  StartProgramWindow();
  AddMember("ann@example.com", [](TLORNEXTable& m) { m.FieldByName("Country")->SetAsString("Canada"); });
  AddMember("bob@example.com", [](TLORNEXTable& m) { m.FieldByName("Country")->SetAsString("Spain"); });
  AddMember("cy@example.com", [](TLORNEXTable& m) { m.FieldByName("Country")->SetAsString("Canada"); });
  window->GoToMode(3);
  TMemberGrid& grid = window->MemberGrid();
  // The header menu's item: shown while all records load, checked while the panel shows.
  QMenu* header = grid.HeaderMenu();
  QAction* allow = header->findChild<QAction*>("mkShowGroupPanel");
  ASSERT_TRUE(allow);
  grid.ShowHeaderMenu(nullptr, QPoint(0, 0));
  header->close();
  EXPECT_TRUE(allow->isVisible());
  EXPECT_FALSE(allow->isChecked());
  allow->trigger();
  TGridGroupPanel* panel = Grid()->GroupPanel();
  EXPECT_TRUE(Grid()->GroupPanelShown());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(Item(Open("popGridColumns"), "Allow Column Grouping")->isChecked());

  Grid()->GroupByColumn(Grid()->ColumnByName("dxgMainCountry"));
  QAbstractItemModel* view = Grid()->model();
  ASSERT_NE(view, Grid()->SourceModel());
  QStringList groups;
  for (int r = 0; r < view->rowCount(); ++r) groups << view->index(r, 0).data().toString();
  EXPECT_TRUE(groups.contains("Country: Canada (2)")) << groups.join("|").toStdString();
  // A member row inside a group: its cells, hint and the focused member are the source row's.
  const QModelIndex canada = view->index(groups.indexOf("Country: Canada (2)"), 0);
  const QModelIndex second = view->index(1, 0, canada);
  EXPECT_EQ(Grid()->ColumnByName("dxgMainEmail")->DisplayText(second), "cy@example.com");
  Grid()->setCurrentIndex(second);
  ASSERT_TRUE(grid.DataSet());
  EXPECT_EQ(grid.DataSet()->Value(Grid()->FocusedSourceRow(), grid.DataSet()->FieldIndex("Email")).toString(),
            "cy@example.com");
  Grid()->selectionModel()->select(canada, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(Grid()->SelectedSourceRows().size(), 1);
  window->resize(1024, 700);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-grouped-members.png"), "PNG"));

  // Off: the panel hides and every grouping goes.
  window->mkShowGroupPanelClick();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(Grid()->IsGrouped());
  EXPECT_EQ(Grid()->model(), Grid()->SourceModel());
  // Paged loading offers no grouping: the item hides and the panel can't be switched on.
  Grid()->SetLoadAllRecords(false);
  grid.ShowHeaderMenu(nullptr, QPoint(0, 0));
  header->close();
  EXPECT_FALSE(allow->isVisible());
  EXPECT_FALSE(Captions(Open("popGridColumns")).contains("Allow Column Grouping"));
  window->mkShowGroupPanelClick();
  EXPECT_FALSE(Grid()->GroupPanelShown());
  EXPECT_EQ(beeps, 1);
  window->close();
}

TEST_F(GridViewMenusTest, TheLastMessageColumnShowsThatMessagesSubject) {
  StartProgramWindow();
  TLORNEXTable& log = *DB().tblSendLog;
  log.Append();
  log.FieldByName("Subject")->SetAsString("Spring news");
  log.Post();
  const int message = log.FieldByName("Index")->AsInteger();
  AddMember("ann@example.com", [&](TLORNEXTable& m) { m.FieldByName("AdminSentMsgID")->SetAsInteger(message); });
  AddMember("bob@example.com", [](TLORNEXTable& m) { m.FieldByName("AdminSentMsgID")->SetAsInteger(0); });
  AddMember("cy@example.com", [&](TLORNEXTable& m) { m.FieldByName("AdminSentMsgID")->SetAsInteger(message + 50); });
  window->GoToMode(3);
  const QStringList emails = Emails();
  EXPECT_EQ(Cell(int(emails.indexOf("ann@example.com")), "dxgMainAdminSentMsgID"), "Spring news");
  EXPECT_EQ(Cell(int(emails.indexOf("bob@example.com")), "dxgMainAdminSentMsgID"), "");
  EXPECT_EQ(Cell(int(emails.indexOf("cy@example.com")), "dxgMainAdminSentMsgID"), "") << "no such message";
  window->close();
}
