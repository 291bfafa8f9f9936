/*
 * Runs the custom field dialogs against a member database and checks that definitions, list box
 * and grid stay in agreement. The tests drive the real widgets by clicks and keys, then read the
 * definitions back from the table. Opening the edit dialog from the list dialog blocks until it is
 * closed, so its script is registered inside the list dialog's script just before the click or key
 * that opens it. Message boxes are answered from a queue, and a counting service shows how often
 * the main window would be refreshed.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/CustomFieldRules.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/controls/XStringGrid.h"
#include "gui/dialogs/CustomFieldGridRows.h"
#include "gui/dialogs/dlgCustomFieldEdit.h"
#include "gui/dialogs/dlgCustomFieldList.h"
#include "memberdb/CustomFieldCursors.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

// Reports a missing child by its name here, because the callers use the pointer without testing
// it.
template <class T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Counts the main window's refreshes of its custom field display.
class CountingServices : public TMemberDbServices {
public:
  void LoadSearchFieldCombo() override { ++Refreshes; }
  int Refreshes = 0;
};

class CustomFieldDialogsTest : public MemberListTest {
protected:
  // The base class must come first, as it prepares the database. TearDown goes the other way round
  // and unregisters services before anything else, since only a pointer to this member was handed
  // over.
  void SetUp() override {
    MemberListTest::SetUp();
    answers = std::make_unique<MessageAnswers>();
    SetMemberDbServices(&services);
  }
  void TearDown() override {
    SetMemberDbServices(nullptr);
    answers.reset();
    MemberListTest::TearDown();
  }
  // "name/type/description" of every live definition, in name order.
  QStringList Definitions() {
    QStringList rows;
    TLORNEXTable& list = *dm->tblCustomFieldList;
    // The dialogs may have left the table in another order, so the index is set again before the
    // walk.
    ResetCustomFieldListIndex(*dm);
    // Removed fields can remain in the table with their Deleted flag set, so they are skipped
    // here. The type appears as its stored value: a Number field named Score gives "Score/5/points
    // scored".
    for (list.First(); !list.Eof(); list.Next())
      if (!list.FieldByName("Deleted")->AsBoolean())
        rows << list.FieldByName("Name")->AsString() + "/" + list.FieldByName("Type")->AsString() + "/" +
                    list.FieldByName("Description")->AsString();
    return rows;
  }
  // Replaces all three inputs. The name is typed key by key, so the edit must be cleared first or
  // the new name would be added to the old one. The type must be one of the combo box's texts;
  // findText gives -1 for any other, which leaves nothing selected.
  static void Fill(TdlgCustomFieldEdit& dlg, const QString& name, const QString& type, const QString& description) {
    auto* edit = Child<QLineEdit>(dlg, "edtFieldName");
    edit->clear();
    QTest::keyClicks(edit, name);
    auto* types = Child<QComboBox>(dlg, "cmbFieldType");
    types->setCurrentIndex(types->findText(type));
    Child<QPlainTextEdit>(dlg, "memDescription")->setPlainText(description);
  }
  static QStringList Items(TdlgCustomFieldList& dlg) {
    QStringList names;
    auto* list = Child<QListWidget>(dlg, "lbxFields");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  static QStringList GridNames(const TXStringGrid& grid) {
    QStringList names;
    // Starts below the header. An unused row would show up as an empty name, so the exact
    // comparisons also catch a blank row left behind.
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) names << grid.Cells(0, r);
    return names;
  }

  // Held by pointer so that it is created after the base SetUp and destroyed before the base
  // TearDown.
  std::unique_ptr<MessageAnswers> answers;
  CountingServices services;
};

TEST_F(CustomFieldDialogsTest, NameChecksRefuseEachForbiddenName) {
  CreateCustomField(*dm, "Points", cftNumber, "");
  // Remembered is the name the field had when editing began, and is empty for a new field. That
  // name is accepted in any case, so "POINTS" passes for Points, while "points" for a new field
  // clashes. Message is a part of the expected text, or null if no message may appear.
  struct Case {
    QString Name;
    QString Remembered;
    bool Accepted;
    const char* Message;
  } cases[] = {
      {"", "", false, "You have not specified a field name"},
      {"   ", "", false, "You have not specified a field name"},
      {"a=b", "", false, "Field names cannot contain"},
      {"a\"b", "", false, "Field names cannot contain"},
      {"a%b", "", false, "Field names cannot contain"},
      {"a'b", "", false, "Field names cannot contain"},
      {"points", "", false, "is the same as an existing member field"},
      {"Email", "", false, "is the same as an existing member field"},
      {"lastname", "", false, "is the same as an existing member field"},
      {"Points", "Points", true, nullptr},
      {"POINTS", "Points", true, nullptr},
      {"Email", "Points", false, "is the same as an existing member field"},
      {"Renewal", "Points", true, nullptr},
  };
  for (const Case& c : cases) {
    answers->texts.clear();
    EXPECT_EQ(CheckCustomFieldName(*dm, c.Name, c.Remembered), c.Accepted) << c.Name.toStdString();
    if (c.Message) {
      // Stops the test before texts[0] is read if no message came.
      ASSERT_EQ(answers->texts.size(), 1) << c.Name.toStdString();
      EXPECT_TRUE(answers->texts[0].contains(c.Message)) << answers->texts[0].toStdString();
    } else {
      EXPECT_TRUE(answers->texts.isEmpty()) << c.Name.toStdString();
    }
  }
}

TEST_F(CustomFieldDialogsTest, CreateEditRefuseAndDeleteKeepTheGridInStep) {
  ASSERT_NE(dm->tblMain->FindField("LastName"), nullptr);
  CreateCustomField(*dm, "Points", cftNumber, "score");
  TXStringGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(2);  // the header and one empty row
  // Add "Renewal" (a refused taken name first), then rename "Points" to
  // "Score" after keeping its own name once, then remove "Renewal".
  WhenShown<TdlgCustomFieldList>([this, &grid](TdlgCustomFieldList& list) {
    EXPECT_EQ(Items(list), QStringList{"Points"});
    WhenShown<TdlgCustomFieldEdit>([this](TdlgCustomFieldEdit& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Create Custom Field");
      EXPECT_EQ(Child<QLabel>(dlg, "lblHeading")->text(), "Create Custom Field:");
      Fill(dlg, "Points", "Text", "");
      // The name is taken, so OK shows one message and the dialog stays open. The second Fill
      // therefore corrects the same dialog.
      QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(answers->texts.size(), 1);
      Fill(dlg, "Renewal", "Date", "next renewal");
      QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(list, "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(Items(list), (QStringList{"Points", "Renewal"}));
    // Renewal takes the empty row instead of adding one. Points is absent because it was created
    // directly in the database, past the grid.
    EXPECT_EQ(GridNames(grid), QStringList{"Renewal"});

    auto* box = Child<QListWidget>(list, "lbxFields");
    box->setCurrentRow(0);
    WhenShown<TdlgCustomFieldEdit>([](TdlgCustomFieldEdit& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Edit Custom Field");
      EXPECT_EQ(Child<QLineEdit>(dlg, "edtFieldName")->text(), "Points");
      EXPECT_EQ(Child<QComboBox>(dlg, "cmbFieldType")->currentText(), "Number");
      EXPECT_EQ(Child<QPlainTextEdit>(dlg, "memDescription")->toPlainText(), "score");
      QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);  // its own name
    });
    QTest::mouseClick(Child<QPushButton>(list, "btnEdit"), Qt::LeftButton);
    box->setCurrentRow(0);
    WhenShown<TdlgCustomFieldEdit>([](TdlgCustomFieldEdit& dlg) {
      Fill(dlg, "Score", "Number", "points scored");
      QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    });
    box->setFocus();
    // Space in the list opens the edit dialog for the current row, just as btnEdit does.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(Items(list), (QStringList{"Renewal", "Score"}));
    EXPECT_EQ(GridNames(grid), (QStringList{"Renewal", "Score"}));  // Points was not in the grid: appended

    // The list is in name order, so row 0 is now Renewal.
    box->setCurrentRow(0);
    // The Delete key and btnRemove both ask first. The No belongs to the key and leaves the field
    // alone; the Yes belongs to the button.
    answers->answers = {TMessageAnswer::No, TMessageAnswer::Yes};
    answers->texts.clear();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(Items(list), (QStringList{"Renewal", "Score"}));
    QTest::mouseClick(Child<QPushButton>(list, "btnRemove"), Qt::LeftButton);
    EXPECT_EQ(answers->texts.value(0),
              "Are you sure you want to delete the field, Renewal, from all of your members?");
    EXPECT_EQ(Items(list), QStringList{"Score"});
    EXPECT_EQ(box->currentRow(), 0);
    QTest::keyClick(&list, Qt::Key_Escape);
  });
  // True means that something was changed, even though the list was closed with Esc. The edits
  // were already stored one by one.
  EXPECT_TRUE(RunCustomFieldListDialog(*dm, &grid));
  EXPECT_EQ(Definitions(), QStringList{"Score/5/points scored"});
  EXPECT_EQ(GridNames(grid), (QStringList{"Score"}));
  // One refresh covers the added, the renamed and the removed field together.
  EXPECT_EQ(services.Refreshes, 1);
}

TEST_F(CustomFieldDialogsTest, CancelChangesNothing) {
  CreateCustomField(*dm, "Points", cftNumber, "score");
  WhenShown<TdlgCustomFieldList>([](TdlgCustomFieldList& list) {
    WhenShown<TdlgCustomFieldEdit>([](TdlgCustomFieldEdit& dlg) {
      Fill(dlg, "Other", "Text", "changed");
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    QTest::mouseClick(Child<QPushButton>(list, "btnEdit"), Qt::LeftButton);
    WhenShown<TdlgCustomFieldEdit>([](TdlgCustomFieldEdit& dlg) {
      Fill(dlg, "New", "Text", "");
      QTest::mouseClick(Child<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(Child<QPushButton>(list, "btnAdd"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(list, "btnRemove"), Qt::LeftButton);  // answered No
    QTest::mouseClick(Child<QPushButton>(list, "btnClose"), Qt::LeftButton);
  });
  // Without any change the result is false and there is no refresh. The grid may be null.
  EXPECT_FALSE(RunCustomFieldListDialog(*dm, nullptr));
  EXPECT_EQ(Definitions(), QStringList{"Points/5/score"});
  EXPECT_EQ(services.Refreshes, 0);
}

TEST_F(CustomFieldDialogsTest, GridRowsFollowTheFields) {
  TXStringGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(2);
  GridFieldAdded(grid, "A");
  GridFieldAdded(grid, "B");
  EXPECT_EQ(GridNames(grid), (QStringList{"A", "B"}));
  // The old name is found ignoring case, so "a" renames A in its place. A rename whose old name
  // has no row appends the new name, which is how D gets in, while removing an unknown name does
  // nothing.
  GridFieldRenamed(grid, "a", "C");
  GridFieldRenamed(grid, "missing", "D");
  EXPECT_EQ(GridNames(grid), (QStringList{"C", "B", "D"}));
  GridFieldRemoved(grid, "B");
  GridFieldRemoved(grid, "missing");
  EXPECT_EQ(GridNames(grid), (QStringList{"C", "D"}));
}

}  // namespace
}  // namespace qvt::test
