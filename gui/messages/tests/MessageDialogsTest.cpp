/*
 * Exercises the link, horizontal line and table dialogs and the colour button by finding widgets
 * under their object names, changing them and clicking the real buttons. The settings file in the
 * temporary folder serves as input and output: tests store defaults in it before a dialog is made
 * and read back what the dialog saved. The line dialog and the new-table test run modally, with a
 * callback queued beforehand, while the other dialogs are made and shown directly. Table tests
 * apply their results to an editor and then ask it for the table and cell under the caret.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "foundation/IniFile.h"
#include "gui/controls/ColorButton.h"
#include "gui/messages/dlgInsertHorzLine.h"
#include "gui/messages/dlgInsertLink.h"
#include "gui/messages/dlgTableProperties.h"
#include "gui/messages/tests/MessageDialogTestSupport.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"

namespace {

// Finds a widget by type and object name and records a failure with the name when there is none.
// The test is not stopped, because the fatal checks can't be used in a function that returns a
// value, so a null pointer still reaches the caller. Renaming a widget in a dialog means renaming
// it in these calls too.
template <class W>
W* Child(QWidget& Parent, const char* Name) {
  // The search goes through all descendants, so widgets on tab pages are found from the dialog
  // itself.
  W* w = Parent.findChild<W*>(QLatin1String(Name));
  EXPECT_NE(w, nullptr) << Name;
  return w;
}

class InsertLinkDialogTest : public MessageDialogTest {};

TEST_F(InsertLinkDialogTest, StoredMailtoOpensAsEmailWithTheDefaultSubject) {
  {
    // The inner scope ends this object's life before the dialog opens the same file.
    TIniFile ini(IniFile());
    ini.WriteString("Link_Defaults", "LinkTo", "mailto:list@example.com");
  }
  TdlgInsertLink dialog(nullptr, IniFile());
  dialog.show();
  EXPECT_EQ(Child<QComboBox>(dialog, "cmbLinkType")->currentText(), "Email Link (mailto:)");
  EXPECT_EQ(dialog.GetLinkType(), 0);
  EXPECT_TRUE(Child<QLineEdit>(dialog, "edtMailToSubject")->isEnabled());
  EXPECT_TRUE(Child<QLabel>(dialog, "lnkMailToSubject")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtMailToSubject")->text(), "Unsubscribe");
  EXPECT_EQ(dialog.GetHref(), "mailto:list@example.com?Subject=Unsubscribe");
  SaveScreenshot(dialog, "dlgInsertLink.png");
  QTest::mouseClick(Child<QPushButton>(dialog, "btnok"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(messages.isEmpty());
}

// The type indexes seen in these tests are 0 for mailto, 1 for http and 2 for https.
TEST_F(InsertLinkDialogTest, TheUsersTypeChangeRewritesTheAddressAndTheSubjectFollows) {
  TdlgInsertLink dialog(nullptr, IniFile());
  dialog.show();
  auto* linkTo = Child<QLineEdit>(dialog, "edtLinkTo");
  auto* type = Child<QComboBox>(dialog, "cmbLinkType");
  linkTo->setText("mailto:joe@example.com");
  dialog.SyncLinkType();
  EXPECT_EQ(type->currentIndex(), 0);
  type->setCurrentIndex(2);
  // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test emits
  // it to act as the user.
  emit type->activated(2);
  // The whole address is replaced by the bare prefix; the email address is not carried over into
  // the web link.
  EXPECT_EQ(linkTo->text(), "https://");
  EXPECT_FALSE(Child<QLineEdit>(dialog, "edtMailToSubject")->isEnabled());
  // A web link with an email address in it is refused: the message appears and the dialog stays
  // open for a correction.
  linkTo->setText("https://joe@example.com");
  QTest::mouseClick(Child<QPushButton>(dialog, "btnok"), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages, QStringList{"You have specified an email address for your web link"});
  linkTo->setText("javascript:alert(1)");
  QTest::mouseClick(Child<QPushButton>(dialog, "btnok"), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages.last(), "Links can only be web (http:, https:) or email (mailto:) links");
  // OK on an empty address closes the dialog but counts as a cancel, so the caller gets no link.
  linkTo->clear();
  QTest::mouseClick(Child<QPushButton>(dialog, "btnok"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(InsertLinkDialogTest, EveryCloseWritesTheDefaultsButNeverSelectedText) {
  {
    TdlgInsertLink dialog(nullptr, IniFile());
    dialog.show();
    Child<QLineEdit>(dialog, "edtLinkText")->setText("Our site");
    Child<QLineEdit>(dialog, "edtLinkTo")->setText("http://www.example.com");
    // Cancel saves the defaults just as OK does, which the block below reads back.
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  }
  {
    TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadString("Link_Defaults", "LinkText", ""), "Our site");
    EXPECT_EQ(ini.ReadString("Link_Defaults", "LinkTo", ""), "http://www.example.com");
    // The subject was never edited, so the default text itself is what gets stored.
    EXPECT_EQ(ini.ReadString("Link_Defaults", "MailToSubject", ""), "Unsubscribe");
  }
  TdlgInsertLink dialog(nullptr, IniFile());
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtLinkText")->text(), "Our site");
  EXPECT_EQ(Child<QComboBox>(dialog, "cmbLinkType")->currentIndex(), 1);
  // From here the link text belongs to the editor's selection: its box is disabled, GetDisplayText
  // is empty, and the stored LinkText must survive the next close.
  dialog.UseSelectedText();
  // The key is matched whatever its case, and the value is percent-decoded: %20 gives a space and
  // %26 an ampersand, so "a%20b%26c" is shown as "a b&c".
  dialog.SetLinkTo("mailto:a@example.com?SUBJECT=a%20b%26c");
  EXPECT_FALSE(Child<QLineEdit>(dialog, "edtLinkText")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtMailToSubject")->text(), "a b&c");
  EXPECT_EQ(dialog.GetLinkType(), 0);
  EXPECT_EQ(dialog.GetDisplayText(), "");
  dialog.show();
  QTest::mouseClick(Child<QPushButton>(dialog, "btnok"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  TIniFile ini(IniFile());
  EXPECT_EQ(ini.ReadString("Link_Defaults", "LinkText", ""), "Our site");
  // Address and subject are stored under separate keys, so the query part is cut from LinkTo.
  EXPECT_EQ(ini.ReadString("Link_Defaults", "LinkTo", ""), "mailto:a@example.com");
  EXPECT_EQ(ini.ReadString("Link_Defaults", "MailToSubject", ""), "a b&c");
}

class InsertLineDialogTest : public MessageDialogTest {};

TEST_F(InsertLineDialogTest, OkReturnsTheFourValuesCancelAndEscapeLeaveThem) {
  const THorizontalLine start{0, 100, QColor(0, 0, 0), 0};
  // Execute reads its starting values from this variable and writes to it only on OK, so each
  // cancelled run below must leave it as it was.
  THorizontalLine line = start;
  // The callback serves one dialog only, as its timer stops before the work begins; each Execute
  // below therefore needs its own OnNextDialog call first.
  OnNextDialog<TdlgInsertHorzLine>([this](TdlgInsertHorzLine& d) {
    EXPECT_EQ(Child<QSpinBox>(d, "edtLineSize")->value(), 1);  // the standard line shows the minimum
    EXPECT_EQ(Child<QSpinBox>(d, "edtLineWidth")->singleStep(), 5);
    EXPECT_EQ(Child<QComboBox>(d, "cmbLineStyle")->count(), 3);
    Child<QSpinBox>(d, "edtLineSize")->setValue(4);
    Child<QSpinBox>(d, "edtLineWidth")->setValue(60);
    Child<TColorButton>(d, "cmbLineColor")->SetColor(QColor(169, 169, 169));
    Child<QComboBox>(d, "cmbLineStyle")->setCurrentIndex(2);
    SaveScreenshot(d, "dlgInsertHorzLine.png");
    QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
  });
  EXPECT_TRUE(TdlgInsertHorzLine::Execute(line));
  // In order: size, width, colour and the index of the style.
  EXPECT_EQ(line, (THorizontalLine{4, 60, QColor(169, 169, 169), 2}));

  const THorizontalLine chosen = line;
  OnNextDialog<TdlgInsertHorzLine>([](TdlgInsertHorzLine& d) {
    Child<QSpinBox>(d, "edtLineSize")->setValue(9);
    QTest::mouseClick(Child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(TdlgInsertHorzLine::Execute(line));
  // The 9 typed before Cancel is dropped and the size stays 4.
  EXPECT_EQ(line, chosen);
  OnNextDialog<TdlgInsertHorzLine>([](TdlgInsertHorzLine& d) {
    Child<QSpinBox>(d, "edtLineWidth")->setValue(10);
    // QDialog turns Escape into reject, so this checks the way out that doesn't pass through the
    // Cancel button.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_FALSE(TdlgInsertHorzLine::Execute(line));
  EXPECT_EQ(line, chosen);
}

TEST(ColorButton, SwatchesNoneAndOtherColors) {
  TColorButton button;
  // Starts as a valid colour, so the checks below can only pass if the signal really delivered
  // something.
  QColor signalled(1, 2, 3);
  QObject::connect(&button, &TColorButton::ColorChanged, [&](const QColor& c) { signalled = c; });
  EXPECT_FALSE(button.Color().isValid());
  // The swatch can be clicked through its object name without opening the menu.
  button.findChild<QToolButton*>("Swatch16")->click();
  EXPECT_EQ(button.Color(), QColor("#FF0000"));
  EXPECT_EQ(signalled, QColor("#FF0000"));
  QAction* none = button.findChild<QAction*>("actNone");
  ASSERT_NE(none, nullptr);
  none->trigger();
  // No colour is expressed as an invalid QColor, both in the button and in the signal.
  EXPECT_FALSE(button.Color().isValid());
  EXPECT_FALSE(signalled.isValid());
  button.OtherColorsDialog = [](const QColor&) { return QColor(0x12, 0x34, 0x56); };
  button.findChild<QAction*>("actOtherColors")->trigger();
  EXPECT_EQ(button.Color(), QColor(0x12, 0x34, 0x56));
  // An invalid colour from the picker means it was cancelled, so the button keeps its colour; only
  // the actNone action clears it.
  button.OtherColorsDialog = [](const QColor&) { return QColor(); };  // cancelled
  button.findChild<QAction*>("actOtherColors")->trigger();
  EXPECT_EQ(button.Color(), QColor(0x12, 0x34, 0x56));
  QStringList texts;
  for (QAction* a : button.menu()->actions()) texts << a->text();
  EXPECT_FALSE(texts.contains("Automatic"));
  EXPECT_EQ(TColorButton::Swatches().size(), 40);
}

class TablePropertiesDialogTest : public MessageDialogTest {
protected:
  // An editor on the QTextEdit control with one 2 x 2 table, the caret in its first cell.
  void MakeEditorWithTable() {
    // Call this before using editor, which is null until then. Width, background image and cell
    // colour all differ from the fresh defaults, so a test can tell loaded values from defaults.
    editor = std::make_unique<TTextEditHtmlEditor>(&host);
    THtmlTableAttributes table;
    table.Width = 50;
    table.BackgroundImage = "Images/old.png";
    THtmlCellAttributes cell;
    cell.BackgroundColor = Qt::yellow;
    editor->InsertTable(2, 2, "Prices", table, cell);
  }
  // Declared before the editor so that it is destroyed after it, since the editor is given this
  // widget as its parent.
  QWidget host;
  std::unique_ptr<TTextEditHtmlEditor> editor;
};

TEST_F(TablePropertiesDialogTest, FreshDefaultsOnBothPages) {
  TdlgTableProperties dialog(nullptr, IniFile());
  dialog.ShowCellPage(true);
  dialog.LoadDefaults();
  dialog.show();
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditCols")->value(), 3);
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditRows")->value(), 2);
  // A width of 0 leaves the unit box disabled, as there is nothing to measure; setting 80 further
  // down enables it.
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditTableWidth")->value(), 0);
  EXPECT_FALSE(Child<QComboBox>(dialog, "cmbTableWidthPercent")->isEnabled());
  EXPECT_EQ(Child<QComboBox>(dialog, "cmbTableWidthPercent")->currentText(), "Percent");
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditCellSpacing")->value(), 1);
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditCellPadding")->value(), 1);
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditBorderWidth")->value(), 1);
  for (const char* name : {"cmbTableBorderColor", "cmbTableBackgroundColor", "cmbCellBorderColor",
                           "cmbCellBackgroundColor"})
    EXPECT_FALSE(Child<TColorButton>(dialog, name)->Color().isValid()) << name;
  EXPECT_TRUE(Child<QCheckBox>(dialog, "chkWrapText")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(dialog, "rgpTableAlignment0")->isChecked());
  EXPECT_EQ(Child<QRadioButton>(dialog, "rgpCellVertAlignment4")->text(), "Baseline");
  EXPECT_TRUE(dialog.IsCellPageShown());
  auto* pages = Child<QTabWidget>(dialog, "pgcProperties");
  // Showing the cell page makes it available but doesn't bring it to the front; the table page is
  // still the current one.
  EXPECT_EQ(pages->currentWidget()->objectName(), "tabTable");
  Child<QSpinBox>(dialog, "EditTableWidth")->setValue(80);
  EXPECT_TRUE(Child<QComboBox>(dialog, "cmbTableWidthPercent")->isEnabled());
  // Height and width units are enabled independently: 5 in the height opens its own unit box,
  // while the cell width is still 0 and keeps its box disabled.
  Child<QSpinBox>(dialog, "EditCellHeight")->setValue(5);
  EXPECT_TRUE(Child<QComboBox>(dialog, "cmbCellHeightPercent")->isEnabled());
  EXPECT_FALSE(Child<QComboBox>(dialog, "cmbCellWidthPercent")->isEnabled());
  SaveScreenshot(dialog, "dlgTableProperties_Table.png");
  pages->setCurrentWidget(Child<QWidget>(dialog, "tabCell"));
  SaveScreenshot(dialog, "dlgTableProperties_Cell.png");
  dialog.ShowCellPage(false);
  EXPECT_FALSE(dialog.IsCellPageShown());
}

TEST_F(TablePropertiesDialogTest, StoredBackgroundsThatAreGoneAreEmptiedWebAddressesKept) {
  {
    TIniFile ini(IniFile());
    // This file is never created, so LoadDefaults finds nothing at the path and empties the field.
    // The web address in the next key is no local file and is kept as stored.
    ini.WriteString("HTML_Table_Defaults", "TableBackground", Path("gone.png"));
    ini.WriteString("HTML_Table_Defaults", "CellBackground", "http://www.example.com/bg.png");
    ini.WriteString("HTML_Table_Defaults", "ColumnCount", "4");
  }
  TdlgTableProperties dialog(nullptr, IniFile());
  dialog.LoadDefaults();
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtTableBackground")->text(), "");
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtCellBackground")->text(), "http://www.example.com/bg.png");
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditCols")->value(), 4);
}

TEST_F(TablePropertiesDialogTest, AnInvalidImageOrTooManyCellsKeepTheWindowWithItsMessage) {
  TdlgTableProperties dialog(nullptr, IniFile());
  dialog.NewTable = true;
  dialog.show();
  Child<QLineEdit>(dialog, "edtCellBackground")->setText(Path("missing.png"));
  QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages, QStringList{"The image you have specified for your cell background cannot be located"});
  // The cell background is still invalid at this point, yet the message is about the table: the
  // table background is checked first, and one message is shown per click.
  Child<QLineEdit>(dialog, "edtTableBackground")->setText(Path("missing.png"));
  QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(messages.last(), "The image you have specified for your table background cannot be located");
  Child<QLineEdit>(dialog, "edtTableBackground")->setText(Picture("bg.png"));
  Child<QLineEdit>(dialog, "edtCellBackground")->setText("https://www.example.com/a.png");
  // The limit is on the product and includes 10,000 itself: 200 x 51 = 10,200 is refused, 200 x 50
  // = 10,000 is accepted.
  Child<QSpinBox>(dialog, "EditCols")->setValue(200);
  Child<QSpinBox>(dialog, "EditRows")->setValue(51);
  QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(messages.last(), "Please specify at most 10,000 cells");
  Child<QSpinBox>(dialog, "EditRows")->setValue(50);
  QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // One message for each refused click, so the accepted one added none.
  EXPECT_EQ(messages.size(), 3);
}

TEST_F(TablePropertiesDialogTest, ANewTableIsInsertedWithTheDefaultsSavedWithTheCellKeys) {
  QWidget parent;
  TTextEditHtmlEditor control(&parent);
  QStringList embedded;
  TTableDialogServices services;
  // Stands in for the service that takes a picture into the document: it notes the file it was
  // given and returns the name the table should then carry.
  services.EmbedImage = [&embedded](const QString& File) {
    embedded << File;
    return QStringLiteral("Images/bg.png");
  };
  const QString picture = Picture("bg.png");
  // Capturing by reference works because the callback runs inside RunTablePropertiesDialog, while
  // these locals still exist.
  OnNextDialog<TdlgTableProperties>([&](TdlgTableProperties& d) {
    EXPECT_TRUE(d.IsCellPageShown());
    Child<QSpinBox>(d, "EditRows")->setValue(3);
    Child<QSpinBox>(d, "EditTableWidth")->setValue(80);
    Child<QLineEdit>(d, "EditCaption")->setText("Prices");
    Child<QLineEdit>(d, "edtTableBackground")->setText(picture);
    Child<TColorButton>(d, "cmbCellBackgroundColor")->SetColor(Qt::green);
    QTest::mouseClick(Child<QPushButton>(d, "btnOK"), Qt::LeftButton);
  });
  // The dialog reads and writes the program's settings file here.
  EXPECT_TRUE(RunTablePropertiesDialog(&parent, control, true, services));
  // Only the table background was filled in, so the service is called exactly once, with the path
  // as typed.
  EXPECT_EQ(embedded, QStringList{picture});
  // The checks below ask for the table and cell at the caret, so the test ends here if the caret
  // is not in the new table.
  ASSERT_TRUE(control.CaretInTable());
  const THtmlTable table = control.CurrentTable();
  EXPECT_EQ(table.Rows, 3);
  // The callback never sets the columns, so 3 comes from the defaults.
  EXPECT_EQ(table.Columns, 3);
  EXPECT_EQ(table.Caption, "Prices");
  EXPECT_EQ(table.Attributes.Width, 80);
  EXPECT_EQ(table.Attributes.BackgroundImage, "Images/bg.png");
  EXPECT_EQ(control.CurrentCell().BackgroundColor, QColor(Qt::green));
}

TEST_F(TablePropertiesDialogTest, OkOnAnExistingTableChangesTableAndCellButLeavesTheCellKeys) {
  MakeEditorWithTable();
  TTableDialogServices services;
  QStringList embedded;
  // Must not be called in this test: the background is already part of the document and stays
  // unchanged.
  services.EmbedImage = [&embedded](const QString& File) {
    embedded << File;
    return File;
  };
  {
    TIniFile ini(IniFile());
    // A marker for the cell settings: it differs from the fresh default, where wrapping is on, so
    // a rewrite of the cell keys could be noticed.
    ini.WriteString("HTML_Table_Defaults", "CellWrapText", "False");
  }
  TdlgTableProperties dialog(&host, IniFile());
  dialog.Services = services;
  // Fills the dialog from the caret's table first and then its cell; the cell page is offered only
  // if the caret is in a cell.
  dialog.LoadFromTable(*editor);
  dialog.ShowCellPage(editor->CaretInTableCell());
  dialog.LoadFromCell(*editor);
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditRows")->value(), 2);
  EXPECT_EQ(Child<QSpinBox>(dialog, "EditTableWidth")->value(), 50);
  EXPECT_EQ(Child<QLineEdit>(dialog, "EditCaption")->text(), "Prices");
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtTableBackground")->text(), "Images/old.png");
  EXPECT_EQ(Child<TColorButton>(dialog, "cmbCellBackgroundColor")->Color(), QColor(Qt::yellow));
  dialog.show();
  Child<QSpinBox>(dialog, "EditBorderWidth")->setValue(3);
  Child<TColorButton>(dialog, "cmbCellBackgroundColor")->SetColor(Qt::blue);
  QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(dialog.result(), QDialog::Accepted);  // the document's own background is taken as it is
  EXPECT_TRUE(messages.isEmpty());
  // Clicking OK only validates and closes, so the test saves and applies by hand. The false keeps
  // the cell settings out of the defaults, while both kinds of attributes still go to the editor.
  dialog.SaveDefaults(false);
  dialog.ApplyTableAttributes(*editor);
  dialog.ApplyCellAttributes(*editor);
  EXPECT_TRUE(embedded.isEmpty());
  EXPECT_EQ(editor->CurrentTable().Attributes.BorderSize, 3);
  // No file exists at this relative path, so the name has to pass validation and be written back
  // without being looked up or embedded.
  EXPECT_EQ(editor->CurrentTable().Attributes.BackgroundImage, "Images/old.png");
  EXPECT_EQ(editor->CurrentCell().BackgroundColor, QColor(Qt::blue));
  TIniFile ini(IniFile());
  EXPECT_EQ(ini.ReadString("HTML_Table_Defaults", "BorderWidth", ""), "3");
  EXPECT_EQ(ini.ReadString("HTML_Table_Defaults", "CellWrapText", ""), "False");
  // The blue was applied to the cell but left no key behind, while the border width of 3, a table
  // setting, was saved.
  EXPECT_FALSE(ini.ValueExists("HTML_Table_Defaults", "CellBackgroundColor"));
}

}  // namespace
