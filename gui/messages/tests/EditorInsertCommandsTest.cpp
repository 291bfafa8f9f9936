/*
 * Triggers the frame's link, line and table actions and works the dialogs they open as a user
 * would. OnDialog takes a handler that fills in and closes the next dialog of its type, so it has
 * to be called before Trigger, which does not return while a modal dialog is open. Afterwards the
 * tests compare the control's content, the stored settings and the embedded pictures. Cancelled or
 * refused input must leave these as they were.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "gui/controls/ColorButton.h"
#include "gui/messages/MessageDialogServices.h"
#include "gui/messages/dlgInsertHorzLine.h"
#include "gui/messages/dlgInsertLink.h"
#include "gui/messages/dlgTableProperties.h"
#include "gui/messages/tests/EditorFilesFixture.h"

namespace {

// The frame's link, line and table commands with the dialogs installed, on
// the QTextEdit control; the table dialog's defaults go to the settings
// folder of the test's own.
class EditorInsertCommandsTest : public EditorFilesTest {
protected:
  void SetUp() override {
    EditorFilesTest::SetUp();
    InstallMessageDialogServices();
    Show("<html><body><p>Hello</p></body></html>");
    ASSERT_TRUE(frame->HTMLMode());
  }
  // Runs in the reverse order of SetUp: the dialog services go first, while the base fixture still
  // stands.
  void TearDown() override {
    UninstallMessageDialogServices();
    EditorFilesTest::TearDown();
  }
  // Finds the action by object name. A failed ASSERT leaves just this function, so the calling
  // test goes on after the failure is recorded.
  void Trigger(const char* Name) {
    QAction* action = frame->findChild<QAction*>(QLatin1String(Name));
    ASSERT_NE(action, nullptr) << Name;
    action->trigger();
  }
  // Uses EXPECT because gtest's ASSERT macros need a function that returns void. A wrong name is
  // reported and null is returned.
  template <class W>
  static W* Child(QWidget* Dialog, const char* Name) {
    W* w = Dialog->findChild<W*>(QLatin1String(Name));
    EXPECT_NE(w, nullptr) << Name;
    return w;
  }
};

TEST_F(EditorInsertCommandsTest, CtrlKInsertsAWebLinkAndRefusesAScriptLink) {
  QAction* link = frame->findChild<QAction*>("actInsertLink");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->shortcut(), QKeySequence("Ctrl+K"));
  // The first number is the position and the second the length of the selection: 5, 0 puts the
  // caret behind "Hello", while 0, 5 in the next test selects the word.
  frame->HtmlControl()->SetCaretPosition(5, 0);
  OnDialog<TdlgInsertLink>([this](TdlgInsertLink* d) {
    Child<QLineEdit>(d, "edtLinkText")->setText("Our <site>");
    Child<QLineEdit>(d, "edtLinkTo")->setText("www.example.com");
    Child<QPushButton>(d, "btnok")->click();
  });
  Trigger("actInsertLink");
  Settle();
  const QString source = Source();
  EXPECT_TRUE(source.contains("href=\"http://www.example.com\"")) << source.toStdString();
  EXPECT_TRUE(frame->HtmlControl()->PlainText().contains("Our <site>"));

  const QString before = Source();
  OnDialog<TdlgInsertLink>([this](TdlgInsertLink* d) {
    Child<QLineEdit>(d, "edtLinkTo")->setText("javascript:alert(1)");
    Child<QPushButton>(d, "btnok")->click();
    // The refused link leaves the dialog open, so the handler has to cancel it or the action would
    // not return.
    EXPECT_TRUE(d->isVisible());
    Child<QPushButton>(d, "btnCancel")->click();
  });
  Trigger("actInsertLink");
  Settle();
  EXPECT_EQ(asked.last(), "Links can only be web (http:, https:) or email (mailto:) links");
  EXPECT_EQ(Source(), before);
}

TEST_F(EditorInsertCommandsTest, ASelectionBecomesTheLink) {
  frame->HtmlControl()->SetCaretPosition(0, 5);
  OnDialog<TdlgInsertLink>([this](TdlgInsertLink* d) {
    // With a selection the link text is fixed, so its field is disabled.
    EXPECT_FALSE(Child<QLineEdit>(d, "edtLinkText")->isEnabled());
    auto* type = Child<QComboBox>(d, "cmbLinkType");
    type->setCurrentIndex(0);
    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
    // hand to make the dialog fill in "mailto:".
    emit type->activated(0);
    EXPECT_EQ(Child<QLineEdit>(d, "edtLinkTo")->text(), "mailto:");
    Child<QLineEdit>(d, "edtLinkTo")->setText("mailto:list@example.com");
    Child<QLineEdit>(d, "edtMailToSubject")->setText("Q&A");
    Child<QPushButton>(d, "btnok")->click();
  });
  Trigger("actInsertLink");
  Settle();
  // The ampersand of the subject is encoded as %26, as a bare one would start another field of the
  // address.
  EXPECT_EQ(frame->HtmlControl()->LinkAtCaret(), "mailto:list@example.com?Subject=Q%26A");
  EXPECT_EQ(frame->HtmlControl()->PlainText().trimmed(), "Hello");
}

TEST_F(EditorInsertCommandsTest, CustomLineStoresTheSettingsAndInsertsTheLine) {
  EXPECT_EQ(settingsFile->Read().InsertLine.Size, 0);
  OnDialog<TdlgInsertHorzLine>([this](TdlgInsertHorzLine* d) {
    // The stored size is still 0, yet the dialog starts at 1, and that 1 is what OK stores below.
    EXPECT_EQ(Child<QSpinBox>(d, "edtLineSize")->value(), 1);
    Child<QSpinBox>(d, "edtLineWidth")->setValue(50);
    Child<QComboBox>(d, "cmbLineStyle")->setCurrentIndex(1);
    Child<QPushButton>(d, "btnOK")->click();
  });
  Trigger("actLineCustom");
  Settle();
  const THorizontalLine stored = settingsFile->Read().InsertLine;
  // Size 1 and the black colour are the dialog's own starting values; the width 50 and the style 1
  // were set in the handler.
  EXPECT_EQ(stored, (THorizontalLine{1, 50, QColor(0, 0, 0), 1}));
  EXPECT_TRUE(Source().contains("<hr", Qt::CaseInsensitive)) << Source().toStdString();

  OnDialog<TdlgInsertHorzLine>([this](TdlgInsertHorzLine* d) {
    Child<QSpinBox>(d, "edtLineWidth")->setValue(10);
    Child<QPushButton>(d, "btnCancel")->click();
  });
  Trigger("actLineCustom");
  // Cancel must not store the changed width of 10.
  EXPECT_EQ(settingsFile->Read().InsertLine, stored);
}

TEST_F(EditorInsertCommandsTest, NewTableEmbedsItsLocalBackgroundThenPropertiesEditTheCell) {
  ASSERT_TRUE(GetSettingsIniFilename().startsWith(Path())) << "the fresh defaults of the test's own settings";
  const QString picture = Picture("Pics/paper.png");
  OnDialog<TdlgTableProperties>([this, picture](TdlgTableProperties* d) {
    Child<QSpinBox>(d, "EditTableWidth")->setValue(80);
    Child<QLineEdit>(d, "EditCaption")->setText("Prices");
    Child<QLineEdit>(d, "edtTableBackground")->setText(picture);
    Child<TColorButton>(d, "cmbCellBackgroundColor")->SetColor(Qt::yellow);
    Child<QPushButton>(d, "btnOK")->click();
  });
  Trigger("actNewTable");
  Settle();
  IHtmlEditor* control = frame->HtmlControl();
  ASSERT_TRUE(control->CaretInTable());
  const THtmlTable table = control->CurrentTable();
  // The handler leaves rows and columns alone, so 2 and 3 are the dialog's defaults. This is why
  // the settings file is checked at the start of the test.
  EXPECT_EQ(table.Rows, 2);
  EXPECT_EQ(table.Columns, 3);
  EXPECT_EQ(table.Caption, "Prices");
  ASSERT_EQ(frame->EmbeddedImages().size(), 1);
  // The table has to refer to the file that was embedded, so the two are compared by file name.
  EXPECT_TRUE(table.Attributes.BackgroundImage.endsWith(QFileInfo(frame->EmbeddedImages().first()).fileName()))
      << table.Attributes.BackgroundImage.toStdString();
  EXPECT_TRUE(QFileInfo::exists(frame->EmbeddedImages().first()));

  OnDialog<TdlgTableProperties>([this](TdlgTableProperties* d) {
    EXPECT_TRUE(d->IsCellPageShown());
    EXPECT_EQ(Child<QSpinBox>(d, "EditTableWidth")->value(), 80);
    // The dialog must read back the properties of the existing table and cell before it changes
    // them.
    EXPECT_EQ(Child<TColorButton>(d, "cmbCellBackgroundColor")->Color(), QColor(Qt::yellow));
    Child<TColorButton>(d, "cmbCellBackgroundColor")->SetColor(Qt::blue);
    Child<QPushButton>(d, "btnOK")->click();
  });
  Trigger("actTableProperties");
  Settle();
  EXPECT_EQ(control->CurrentCell().BackgroundColor, QColor(Qt::blue));
  EXPECT_EQ(frame->EmbeddedImages().size(), 1);  // the table's own background is kept, not embedded again
}

TEST_F(EditorInsertCommandsTest, TablePropertiesOutsideATableDoNothing) {
  bool shown = false;
  OnDialog<TdlgTableProperties>([&shown](TdlgTableProperties* d) {
    shown = true;
    // Closes a dialog that should not have opened, so that a failing test ends instead of hanging.
    d->reject();
  });
  Trigger("actTableProperties");  // a dialog shown would be modal: it had run by now
  EXPECT_FALSE(shown);
}

}  // namespace
