/*
 * Exercises the value editors of a condition: for each kind of field, one editor is visible beside
 * a combo box of operators. The fixture builds the editors with a fixed country list and one
 * group. The tests call Setup for a field, then look at the visible editor, the offered operators
 * and the value that comes out. The operator combo box outlives the Setup calls, so what a change
 * of field does to its selection can be seen too.
 */
#include <QComboBox>
#include <QDateEdit>

#include "foundation/AddressDataHooks.h"
#include "gui/controls/XSpinEdit.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/ConditionEditors.h"
#include "memberdb/tests/MemberListFixture.h"
#include "foundation/ConditionOperators.h"

namespace qvt::test {
namespace {

class ConditionEditorsTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    SetCountryListHook([](QStringList& list) { list = {"France", "Germany", "Italy"}; });
    AddGroup("Chess");
    // The names become the object names that Visible() reports, in the order text, number, date,
    // list, checked list, groups.
    editors = std::make_unique<TConditionEditors>(TConditionEditorNames{"edtText", "spnNumber", "dtDate", "cmbList",
                                                                        "cmbChecked", "cmbGroups"});
    // A child of a hidden widget reports isVisible() as false, so without this Visible() would
    // always be empty.
    editors->show();
  }
  // The editors go before the base fixture is torn down, as they were set up with dm.
  void TearDown() override {
    editors.reset();
    SetCountryListHook({});
    MemberListTest::TearDown();
  }
  void Setup(const QString& field) { editors->SetupConditionControls(dm.get(), true, field, &operators); }
  // Reads the item data, the operator's code such as "<"; the item text is wording that varies
  // with the kind of field.
  QStringList Operators() const {
    QStringList list;
    for (int i = 0; i < operators.count(); ++i) list << operators.itemData(i).toString();
    return list;
  }
  QString Selected() const { return TConditionEditors::SelectedOperator(operators); }
  // The object name of the one visible editor.
  QString Visible() const {
    // Two visible editors would give a joined name such as "edtText,cmbList", which fails a
    // comparison with one name. Only direct children count, because a date edit has a visible line
    // edit inside it.
    QStringList names;
    for (QWidget* w : editors->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) names << w->objectName();
    return names.join(u',');
  }

  std::unique_ptr<TConditionEditors> editors;
  QComboBox operators;
};

TEST_F(ConditionEditorsTest, EachKindShowsItsEditorAndOperators) {
  struct Case {
    const char* field;
    const char* editor;
    QStringList operators;
  };
  const QStringList textOps = {"=", "<>", "*=", "*<>", "<", ">", "<>~", "=~", ">*<", "*</>*"};
  const QStringList rangeOps = {"=", "<>", "<", ">", ">*<", "*</>*"};
  const QList<Case> cases = {
      {"City", "edtText", textOps},          {"TEXT", "edtText", textOps},
      {"BounceCount", "spnNumber", rangeOps}, {"LastBounce", "dtDate", rangeOps},
      {"BirthMonthDay", "dtDate", rangeOps},  {"NewUser", "cmbList", {"=", "<>"}},
      {"Sex", "cmbList", {"=", "<>"}},         {"Country", "cmbChecked", textOps},
      {"Group", "cmbGroups", textOps},
  };
  for (const Case& c : cases) {
    Setup(c.field);
    // A new operator list starts at "contains", for which a list kind takes text.
    editors->UpdateConditionValueControls(StrToConditionOperator(Selected()) == 2 ? 0 : StrToConditionOperator(Selected()));
    EXPECT_EQ(Visible(), c.editor) << c.field;
    EXPECT_EQ(Operators(), c.operators) << c.field;
  }
  // Group, the last case, has the same operators, so its "*=" is still selected; without the
  // loop's update to 0, Country shows the text edit.
  Setup("Country");
  EXPECT_EQ(Selected(), "*=");
  EXPECT_EQ(Visible(), "edtText");
  Setup("BirthMonthDay");
  EXPECT_EQ(editors->DatePicker->displayFormat(), "MMM d");
  Setup("Sex");
  EXPECT_EQ(editors->ListCombo->count(), 3);
}

TEST_F(ConditionEditorsTest, TheOperatorStaysWhileTheListStaysAndResetsWhenItChanges) {
  Setup("City");
  EXPECT_EQ(Selected(), "*=");  // a new list starts at "contains"
  TConditionEditors::SelectOperator(operators, "<>");
  Setup("Company");
  EXPECT_EQ(Selected(), "<>");
  // "*=" is not among the number operators, so the change to BounceCount cannot keep it and falls
  // to "=".
  TConditionEditors::SelectOperator(operators, "*=");
  Setup("BounceCount");
  EXPECT_EQ(Selected(), "=");
  TConditionEditors::SelectOperator(operators, ">");
  Setup("AdminSentCount");
  EXPECT_EQ(Selected(), ">");
  // The date wording for text and dates, the number wording for numbers.
  EXPECT_EQ(operators.itemText(operators.findData("<")), "Less than");
  // The codes are the same six as for a number; only their wording is replaced.
  Setup("LastBounce");
  EXPECT_EQ(operators.itemText(operators.findData("<")), "Before");
}

TEST_F(ConditionEditorsTest, ListKindsUseTheTextEditForOtherOperatorsThanIsAndIsNot) {
  Setup("Country");
  editors->UpdateConditionValueControls(0);
  EXPECT_EQ(Visible(), "cmbChecked");
  for (int op : {2, 3, 4, 8, 10}) {
    editors->UpdateConditionValueControls(op);
    EXPECT_EQ(Visible(), "edtText") << op;
  }
  editors->UpdateConditionValueControls(1);
  EXPECT_EQ(Visible(), "cmbChecked");
  // With the last two names empty, Country has to use ListCombo, and it becomes editable. No
  // operator combo box is passed either.
  TConditionEditors plain({"edtText", "spnNumber", "dtDate", "cmbList", {}, {}});
  plain.show();
  plain.SetupConditionControls(dm.get(), false, "Country", nullptr);
  EXPECT_TRUE(plain.ListCombo->isVisible());
  EXPECT_TRUE(plain.ListCombo->isEditable());
  plain.UpdateConditionValueControls(2);
  EXPECT_TRUE(plain.TextEdit->isVisible());
  EXPECT_FALSE(plain.ListCombo->isVisible());
}

TEST_F(ConditionEditorsTest, ValuesGoIntoAndComeOutOfTheVisibleEditor) {
  Setup("BounceCount");
  ASSERT_TRUE(editors->SetValueIntoVisibleEditor("42"));
  EXPECT_EQ(editors->GetConditionValue(), "42");
  // A value that does not parse returns false and leaves the earlier one, here 42.
  EXPECT_FALSE(editors->SetValueIntoVisibleEditor("abc"));
  EXPECT_EQ(editors->GetConditionValue(), "42");
  Setup("LastBounce");
  ASSERT_TRUE(editors->SetValueIntoVisibleEditor("2024-02-29"));
  EXPECT_EQ(editors->GetConditionValue(true), "2024-02-29");
  EXPECT_FALSE(editors->SetValueIntoVisibleEditor("someday"));
  EXPECT_EQ(editors->DatePicker->date(), QDate(2024, 2, 29));
  Setup("Sex");
  // The match ignores letter case, and the value comes back in the list's spelling.
  ASSERT_TRUE(editors->SetValueIntoVisibleEditor("male"));
  EXPECT_EQ(editors->GetConditionValue(), "Male");
  EXPECT_FALSE(editors->SetValueIntoVisibleEditor("Other"));
  EXPECT_EQ(editors->GetConditionValue(), "Male");
  Setup("Country");
  editors->UpdateConditionValueControls(0);
  // The result follows the order of the country list, not that of the text passed in.
  editors->SetValueIntoVisibleEditor("Italy,France");
  EXPECT_EQ(editors->GetConditionValue(), "France,Italy");
  Setup("City");
  editors->SetValueIntoVisibleEditor("Paris");
  EXPECT_EQ(editors->GetConditionValue(), "Paris");
  // True means "is not a like operator", so the negated "<>~" gives false as well.
  EXPECT_FALSE(IsNotLikeOperator("=~"));
  EXPECT_FALSE(IsNotLikeOperator("<>~"));
  EXPECT_TRUE(IsNotLikeOperator("*="));
}

}  // namespace
}  // namespace qvt::test
