/*
 * Runs the replace dialog over four members whose City values differ in case and length, and
 * checks what the dialog shows as well as what it writes. A run has two halves: Execute shows the
 * dialog while a callback drives it, and after an OK ProcessCurrentMember applies the accepted
 * choices to the record the member table stands on. The dialogs of one test share an ini file,
 * through which a later dialog opens on the choices of an earlier one.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/ReplaceRules.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "gui/memberdb/dlgReplace.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/tests/MemberListFixture.h"

namespace qvt::test {
namespace {

class ReplaceDialogTest : public MemberListTest {
protected:
  void SetUp() override {
    // The base set-up has to run first, because Folder() and dm are used right after it.
    MemberListTest::SetUp();
    ini = Folder() + "/Settings.ini";
    for (const char* city : {"usa", "Usa", "usa town", "Paris"}) {
      // ids grows with each pass, so its size gives m0 to m3, a different address for each member.
      const int id = AddMember(QStringLiteral("m%1@example.com").arg(ids.size()));
      // EditRecord gets no index and changes the current row, so this relies on AddMember leaving
      // the table on the new member.
      EditRecord(*dm->tblMain, [&](TLORNEXTable& m) { m.FieldByName("City")->SetAsString(city); });
      ids << id;
    }
  }
  template <class W>
  static W* Child(QWidget& Dialog, const char* Name) {
    W* w = Dialog.findChild<W*>(Name);
    // A missing child is reported by its name, and the caller then receives null.
    EXPECT_TRUE(w) << Name;
    return w;
  }
  // Runs the dialog; Work drives it while shown. Its OK result.
  bool Execute(TdlgReplace& Dialog, int Type, int Selected, std::function<void(TdlgReplace&)> Work) {
    // The callback must be registered before Execute, which does not return until the dialog is
    // closed; Work therefore has to close it.
    WhenShown<TdlgReplace>([Work](TdlgReplace& d) { Work(d); });
    return Dialog.Execute(Type, Selected);
  }
  // Every member through the dialog's step, as the batch runs it.
  QStringList ProcessAll(TdlgReplace& Dialog) {
    QStringList cities;
    for (int id : ids) {
      // The dialog's step takes no member index, so the table is moved to each member first. City
      // is then read from the same row, and the result follows the order of ids.
      EXPECT_TRUE(dm->tblMain->Locate("Index", id, {}));
      Dialog.ProcessCurrentMember();
      cities << dm->tblMain->FieldByName("City")->AsString();
    }
    return cities;
  }
  void ChooseReplace(TdlgReplace& d, const QString& Find, const QString& With, bool MatchCase, bool Whole) {
    // Index 0 is the text replacement; index 1 sets a field and index 2 copies one from another
    // field.
    Child<QComboBox>(d, "cmbAction")->setCurrentIndex(0);
    Child<QComboBox>(d, "cmbReplaceTextInField")->setCurrentText("City");
    Child<QComboBox>(d, "edtReplaceTextInValueString")->setCurrentText(Find);
    Child<QComboBox>(d, "edtReplaceTextOutValueString")->setCurrentText(With);
    Child<QCheckBox>(d, "chkMatchCase")->setChecked(MatchCase);
    Child<QCheckBox>(d, "chkMatchEntireField")->setChecked(Whole);
  }

  QString ini;
  QList<int> ids;
};

TEST_F(ReplaceDialogTest, EachTypeShowsItsPanelAndEditors) {
  TdlgReplace dialog(*dm, ini);
  EXPECT_TRUE(Execute(dialog, rtReplaceText, 3, [](TdlgReplace& d) {
    // The heading repeats the count passed to Execute, 3 here, although the fixture holds four
    // members.
    EXPECT_EQ(Child<QLabel>(d, "lblHeading")->text(), "Update field of 3 selected members");
    EXPECT_EQ(Child<QComboBox>(d, "cmbSelection")->currentText(), "Selected Members");
    EXPECT_TRUE(Child<QWidget>(d, "pnlReplaceText")->isVisible());
    EXPECT_FALSE(Child<QWidget>(d, "pnlSetField")->isVisible());
    Child<QComboBox>(d, "cmbReplaceTextInField")->setCurrentText("City");
    Child<QComboBox>(d, "edtReplaceTextInValueString")->setCurrentText("usa");
    SaveScreenshot(d, "dlgReplace-ReplaceText.png");
    auto* action = Child<QComboBox>(d, "cmbAction");
    action->setCurrentIndex(1);
    EXPECT_TRUE(Child<QWidget>(d, "pnlSetField")->isVisible());
    EXPECT_FALSE(Child<QWidget>(d, "pnlReplaceText")->isVisible());
    EXPECT_TRUE(Child<QWidget>(d, "edtSetFieldValueString")->isVisible());
    EXPECT_TRUE(Child<QLabel>(d, "lnkEditCustomFieldList")->isVisible());
    Child<QComboBox>(d, "cmbSetFieldField")->setCurrentText("City");
    SaveScreenshot(d, "dlgReplace-UpdateField.png");
    action->setCurrentIndex(2);
    EXPECT_TRUE(Child<QWidget>(d, "cmbCopyFromField")->isVisible());
    EXPECT_FALSE(Child<QWidget>(d, "pnlSetFieldValue")->isVisible());
    EXPECT_FALSE(Child<QWidget>(d, "lnkEditCustomFieldList")->isVisible());
    SaveScreenshot(d, "dlgReplace-CopyField.png");
    // Going back to index 0 returns to the panel where City and "usa" were entered, so OK has a
    // find text to accept and the type read afterwards is rtReplaceText.
    action->setCurrentIndex(0);
    QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
  }));
  EXPECT_EQ(dialog.GetReplaceType(), rtReplaceText);
  EXPECT_FALSE(dialog.GetAllMembers());
}

TEST_F(ReplaceDialogTest, ReplacingUsaByUSAWithAndWithoutMatchCaseAndWholeField) {
  struct Case {
    bool MatchCase, Whole;
    QStringList Cities;
  };
  // Matching case leaves "Usa" alone, and matching the entire field leaves "usa town" alone
  // because it holds more than the find text. "Paris" never matches.
  const Case cases[] = {
      {false, false, {"USA", "USA", "USA town", "Paris"}},
      {true, false, {"USA", "Usa", "USA town", "Paris"}},
      {false, true, {"USA", "USA", "usa town", "Paris"}},
  };
  for (const Case& c : cases) {
    // The case before has already rewritten the cities, so all four are put back before the next
    // dialog runs.
    for (int i = 0; i < ids.size(); ++i) {
      ASSERT_TRUE(dm->tblMain->Locate("Index", ids[i], {}));
      EditRecord(*dm->tblMain, [&](TLORNEXTable& m) {
        m.FieldByName("City")->SetAsString(QStringList({"usa", "Usa", "usa town", "Paris"})[i]);
      });
    }
    TdlgReplace dialog(*dm, ini);
    EXPECT_TRUE(Execute(dialog, rtReplaceText, 4, [&](TdlgReplace& d) {
      ChooseReplace(d, "usa", "USA", c.MatchCase, c.Whole);
      QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    }));
    // The dialog is closed by now but still holds the accepted choices, so it must stay alive
    // until every member is processed.
    EXPECT_EQ(ProcessAll(dialog), c.Cities) << c.MatchCase << c.Whole;
  }
}

TEST_F(ReplaceDialogTest, UpdateFieldWithCurrentAppendsAndAnEmptyValueAsksFirst) {
  TdlgReplace dialog(*dm, ini);
  EXPECT_TRUE(Execute(dialog, rtSetField, 4, [](TdlgReplace& d) {
    Child<QComboBox>(d, "cmbAction")->setCurrentIndex(1);
    Child<QComboBox>(d, "cmbSetFieldField")->setCurrentText("City");
    // %CURRENT% stands for the member's own value, so "usa" becomes "usa North" and "Paris"
    // becomes "Paris North".
    Child<QComboBox>(d, "edtSetFieldValueString")->setCurrentText("%CURRENT% North");
    QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
  }));
  EXPECT_EQ(ProcessAll(dialog), QStringList({"usa North", "Usa North", "usa town North", "Paris North"}));

  // No value: the question; No keeps the dialog open, Cancel then closes it.
  messages.clear();
  TdlgReplace again(*dm, ini);
  EXPECT_FALSE(Execute(again, rtSetField, 4, [this](TdlgReplace& d) {
    Child<QComboBox>(d, "edtSetFieldValueString")->setCurrentText("");
    QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("You have not specified your new text."));
    // Esc cancels.
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
}

TEST_F(ReplaceDialogTest, OKWithoutFindTextStaysAndTheChoicesAreRemembered) {
  {
    TdlgReplace dialog(*dm, ini);
    EXPECT_TRUE(Execute(dialog, rtReplaceText, 2, [this](TdlgReplace& d) {
      Child<QComboBox>(d, "cmbReplaceTextInField")->setCurrentText("City");
      Child<QComboBox>(d, "edtReplaceTextInValueString")->setCurrentText("");
      QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
      EXPECT_TRUE(d.isVisible());
      // value(0) yields an empty string when there is no message, so a missing one fails the
      // comparison instead of reading past the end of the list.
      EXPECT_EQ(messages.value(0), "You have not specified the text to find");
      // The same open dialog is now completed and accepted, which shows that the refused OK did
      // not end the run.
      ChooseReplace(d, "usa", "USA", true, false);
      QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
    }));
  }
  // The first dialog is already destroyed, so these values can only come from the ini file.
  TIniFile file(ini);
  const TReplaceDefaults d = TReplaceDefaults::Read(file);
  EXPECT_EQ(d.ReplaceType, rtReplaceText);
  EXPECT_TRUE(d.MatchCase);
  EXPECT_FALSE(d.ReplaceAllMembers);
  EXPECT_EQ(d.ExistingValue, "usa");
  // One selected member opens on the remembered selection; the find text comes back.
  TdlgReplace again(*dm, ini);
  WhenShown<TdlgReplace>([](TdlgReplace& d) {
    EXPECT_EQ(Child<QComboBox>(d, "cmbSelection")->currentText(), "Selected Members");
    EXPECT_EQ(Child<QComboBox>(d, "edtReplaceTextInValueString")->currentText(), "usa");
    EXPECT_TRUE(Child<QCheckBox>(d, "chkMatchCase")->isChecked());
    // Closes the dialog so that Execute can return; the result is of no interest here.
    d.reject();
  });
  again.Execute(rtReplaceText, 1);
}

}  // namespace
}  // namespace qvt::test
