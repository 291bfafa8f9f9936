/*
 * Drives the small edit dialogs and the about box through their calling functions and checks what
 * reaches the caller's variable. Each test registers a script with WhenShown before the call,
 * because the call returns only after the script has ended the dialog. After OK the function
 * returns true and the variable holds the edited value; after Cancel or Esc it returns false and
 * the variable is as before. Most scripts look up widgets by object name, so those names are part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/EntryListRules.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/dialogs/dlgAboutBox.h"
#include "gui/dialogs/dlgEditDate.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/dlgEditText.h"

namespace {

using qvt::test::WhenShown;

template <class T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Everything is selected first, so the first typed key replaces the old text.
void Type(QPlainTextEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClicks(box, text);
}

TEST(EditEntryListDialog, OKAppliesTheFlagsToTheTypedLines) {
  qvt::test::MessageAnswers messages;
  // This answers the one message that comes up before the function returns.
  messages.answers = {TMessageAnswer::OK};
  QStringList items{"old.example"};
  WhenShown<TdlgEditEntries>([](TdlgEditEntries& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Blocked Domains");
    EXPECT_EQ(Child<QLabel>(dlg, "lblHeading")->text(), "Domains to block:");
    EXPECT_EQ(Child<QLabel>(dlg, "lblNote")->text(), "Note: One entry per line");
    auto* memo = Child<QPlainTextEdit>(dlg, "memItems");
    EXPECT_EQ(memo->toPlainText(), "old.example");
    memo->moveCursor(QTextCursor::End);
    // The memo now holds four lines: old.example, New Domain.org, a blank one and old.example
    // again. The flags make the second lower case, turn its blank into an underscore and put "*@"
    // in front of each. The blank line and the repeated entry go, and sorting puts
    // *@new_domain.org first.
    memo->insertPlainText("\nNew Domain.org\n\nold.example");
    qvt::test::SaveScreenshot(dlg, "dlgEditEntries.png");
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(EditEntryList(nullptr, "Blocked Domains", elfLowerCase | elfDomainWildcard | elfBlanksToUnderscore,
                            items, "", "Domains to block:"));
  EXPECT_EQ(items, (QStringList{"*@new_domain.org", "*@old.example"}));
  EXPECT_EQ(messages.texts.size(), 1);
}

TEST(EditEntryListDialog, CancelAndEscLeaveTheListUnchanged) {
  for (bool esc : {false, true}) {
    // The entries are out of order on purpose: a cancelled dialog may not even sort them.
    QStringList items{"b", "a"};
    WhenShown<TdlgEditEntries>([esc](TdlgEditEntries& dlg) {
      Type(Child<QPlainTextEdit>(dlg, "memItems"), "changed");
      if (esc) QTest::keyClick(&dlg, Qt::Key_Escape);
      else QTest::mouseClick(Child<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(EditEntryList(nullptr, "", 0, items, "", ""));
    EXPECT_EQ(items, (QStringList{"b", "a"}));
  }
}

TEST(EditEntryListDialog, PasteAddsTheClipboardText) {
  QApplication::clipboard()->setText("pasted@example.com");
  QStringList items;
  WhenShown<TdlgEditEntries>([](TdlgEditEntries& dlg) {
    QTest::mouseClick(Child<QPushButton>(dlg, "btnPaste"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(EditEntryList(nullptr, "", 0, items, "", ""));
  EXPECT_EQ(items, QStringList{"pasted@example.com"});
}

TEST(EditCommaListDialog, RoundTripThroughTheControl) {
  // The control's text is split at the commas into lines, and after OK the lines are sorted and
  // joined again. "b,a" with the added c therefore becomes "a,b,c".
  QLineEdit edit("b,a");
  WhenShown<TdlgEditEntries>([](TdlgEditEntries& dlg) {
    auto* memo = Child<QPlainTextEdit>(dlg, "memItems");
    EXPECT_EQ(memo->toPlainText(), "b\na");
    memo->moveCursor(QTextCursor::End);
    memo->insertPlainText("\nc");
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(EditCommaList(&edit, nullptr, "", 0, "", ""));
  EXPECT_EQ(edit.text(), "a,b,c");
  WhenShown<TdlgEditEntries>([](TdlgEditEntries& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
  EXPECT_FALSE(EditCommaList(&edit, nullptr, "", 0, "", ""));
  EXPECT_EQ(edit.text(), "a,b,c");
}

TEST(EditTextDialog, WithoutTheOverrideBox) {
  QString text = "first line\nsecond";
  WhenShown<TdlgEditText>([](TdlgEditText& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Plain Text");
    EXPECT_EQ(Child<QLabel>(dlg, "lblMessage")->text(), "Enter <the> text:");
    EXPECT_FALSE(Child<QCheckBox>(dlg, "chkOverride")->isVisible());
    auto* memo = Child<QPlainTextEdit>(dlg, "memText");
    EXPECT_TRUE(memo->isEnabled());
    // The cursor stands at the start with nothing selected, so the typed "new " goes in front of
    // the text instead of replacing it.
    EXPECT_EQ(memo->textCursor().position(), 0);
    EXPECT_FALSE(memo->textCursor().hasSelection());
    QTest::keyClicks(memo, "new ");
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(EditText("Plain Text", "Enter <the> text:", text));
  EXPECT_EQ(text, "new first line\nsecond");
  WhenShown<TdlgEditText>([](TdlgEditText& dlg) {
    QTest::keyClicks(Child<QPlainTextEdit>(dlg, "memText"), "lost");
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_FALSE(EditText("Plain Text", "", text));
  EXPECT_EQ(text, "new first line\nsecond");
}

TEST(EditTextDialog, TheOverrideBoxEnablesTheText) {
  QString text = "default body";
  // Passed by reference like the text: it sets the box when the dialog opens and takes its state
  // back after OK only.
  bool override = false;
  WhenShown<TdlgEditText>([](TdlgEditText& dlg) {
    auto* box = Child<QCheckBox>(dlg, "chkOverride");
    auto* memo = Child<QPlainTextEdit>(dlg, "memText");
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dlg, "btnPaste")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dlg, "btnLoad")->isEnabled());
    // The text is already selected while the memo is disabled. That selection lasts until the box
    // is checked, so typing "own body" replaces the whole default.
    EXPECT_TRUE(memo->textCursor().hasSelection());  // SelectAll
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(dlg, "btnPaste")->isEnabled());
    memo->setFocus();
    QTest::keyClicks(memo, "own body");
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(EditText("Body", "Text:", text, true, override, true, true));
  EXPECT_EQ(text, "own body");
  EXPECT_TRUE(override);
  // Cancel keeps both.
  WhenShown<TdlgEditText>([](TdlgEditText& dlg) {
    // The box opens checked because override is now true. This click clears it, and Cancel must
    // discard that.
    QTest::mouseClick(Child<QCheckBox>(dlg, "chkOverride"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(EditText("Body", "Text:", text, true, override, false, false));
  EXPECT_EQ(text, "own body");
  EXPECT_TRUE(override);
}

TEST(EditDateDialog, TypedDateMovesTheCalendarAndAClickWritesTheShortDate) {
  // Dates go through DateToShortText instead of being written out, so the test does not depend on
  // one short date format.
  QString dateText = DateToShortText(EncodeDateTime(QDate(2026, 3, 14)));
  WhenShown<TdlgEditDate>([](TdlgEditDate& dlg) {
    auto* edit = Child<QLineEdit>(dlg, "edtDate");
    auto* calendar = Child<QCalendarWidget>(dlg, "calDate");
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 14));
    edit->clear();
    QTest::keyClicks(edit, DateToShortText(EncodeDateTime(QDate(2025, 11, 2))));
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 11, 2));
    // The keys are added behind the valid date, which makes the whole text unreadable. The
    // calendar then stays on the last date it understood.
    QTest::keyClicks(edit, "junk");
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 11, 2));
    calendar->setSelectedDate(QDate(2025, 11, 20));
    // Selecting a date in code does not emit clicked, so the signal is sent by hand to stand for
    // the user's click.
    emit calendar->clicked(QDate(2025, 11, 20));
    EXPECT_EQ(edit->text(), DateToShortText(EncodeDateTime(QDate(2025, 11, 20))));
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(EditDate("Renewal", "Date:", dateText));
  EXPECT_EQ(dateText, DateToShortText(EncodeDateTime(QDate(2025, 11, 20))));
}

TEST(EditDateDialog, DateValueStartsTodayForNonPositiveDatesAndCancelKeepsIt) {
  // Zero and negative values open the dialog with today's date, but that is only shown: after Esc
  // the variable still has its start value.
  for (TDateTime start : {0.0, -3.0}) {
    TDateTime date = start;
    WhenShown<TdlgEditDate>([](TdlgEditDate& dlg) {
      EXPECT_EQ(Child<QLineEdit>(dlg, "edtDate")->text(), DateToShortText(CurrentDate()));
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(EditDateValue("D", "", date));
    EXPECT_EQ(date, start);
  }
  // A positive date is shown as it is, here a leap day. The next day is then put into the edit,
  // not the calendar, and must come back as the result.
  TDateTime date = EncodeDateTime(QDate(2024, 2, 29));
  WhenShown<TdlgEditDate>([](TdlgEditDate& dlg) {
    auto* edit = Child<QLineEdit>(dlg, "edtDate");
    EXPECT_EQ(edit->text(), DateToShortText(EncodeDateTime(QDate(2024, 2, 29))));
    edit->setText(DateToShortText(EncodeDateTime(QDate(2024, 3, 1))));
    QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(EditDateValue("D", "", date));
  EXPECT_EQ(date, EncodeDateTime(QDate(2024, 3, 1)));
}

TEST(AboutBox, ShowsPictureVersionAndLinksAndFadesOutOnClose) {
  WhenShown<TdlgAboutBox>([](TdlgAboutBox& dlg) {
    auto* picture = Child<QLabel>(dlg, "imgSplash");
    EXPECT_FALSE(picture->pixmap().isNull());
    EXPECT_EQ(dlg.height() - picture->pixmap().height() >= 53, true);
    EXPECT_TRUE(Child<QLabel>(dlg, "lblVersion")->text().startsWith("Version "));
    EXPECT_EQ(Child<QPushButton>(dlg, "OKbtn")->text(), "Close");
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());  // fading
  });
  // The script only starts the closing with Esc; the fade has to finish by itself for this call to
  // return.
  ShowAboutBox(nullptr);
}

}  // namespace
