/*
 * Shows the message preview without running it modally, so a test can click, type and read the
 * dialog's state step by step. Recipients, limits and statistics are set first; Open then loads
 * the message and shows the window. The dialog works on the fixture's own recipient list through a
 * pointer, which is why position and exclusions can be read back from that list. Message boxes are
 * diverted into a string list, and the temporary folder is redirected so that leftovers can be
 * counted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "foundation/UserMessages.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/controls/SafeHtmlView.h"
#include "messages/PreviewRecipients.h"
#include "messages/RecipientFieldValues.h"
#include "gui/messages/dlgPreview.h"
#include "platform/SpecialFolders.h"

namespace {

// The preview over recipients typed as a list, its folder in the test's
// temporary folder.
class PreviewDialogTest : public TempFolderTest {
protected:
  void SetUp() override {
    // A fixed locale keeps formatted text the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MakeDir("tmp");
    SetSpecialFolderOverride(TSpecialFolder::Temp, Path("tmp"));
    // Records the text and answers at once, so no message box can block the test.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      shown << Text;
      return CautiousAnswer(Buttons);
    });
  }
  void TearDown() override {
    // The hook captures this fixture and both settings outlive it, so they have to be reset before
    // it is destroyed.
    SetUserMessageHook({});
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
  }

  static TXMessage HtmlMessage(const QString& Subject, const QString& Html, const QString& Plain) {
    return MakeXMessage(Subject, Html, Plain, true, QString(), false);
  }
  // Loads Message and shows the dialog.
  void Open(TdlgPreview& Dialog, int Kind, const TXMessage& Message, const TPreviewModes& Modes, int Count,
            bool Personalize = false) {
    // Subject, HTML and plain text are searched together, so a field used in just one of them is
    // still found.
    QStringList fields;
    GetPersonalizationFieldsUsedInMessage(fields, Message.Subject + "\n" + Message.Body + "\n" + Message.PlainTextBody,
                                          false, nullptr, false);
    Dialog.LoadMessage(Kind, "Preview Message", "3 typed addresses", Count, TSmtpAddress{"Club", "club@example.com"},
                       TSendingSignature(), "Club <club@example.com>", Message, Personalize, fields, {}, QString(),
                       QString(), Modes);
    // show returns at once, unlike exec. The events handled next let the window settle before a
    // test looks at it.
    Dialog.show();
    QApplication::processEvents();
  }
  template <class T>
  static T* Child(QWidget& Dialog, const char* Name) {
    T* w = Dialog.findChild<T*>(Name);
    EXPECT_NE(w, nullptr) << Name;
    return w;
  }
  static QString Heading(QWidget& Dialog) { return Child<QLabel>(Dialog, "lblHeading")->text(); }
  // Lists files as well as folders, without the dot entries, so an empty folder gives an empty
  // list.
  QStringList TempEntries() const { return QDir(Path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

  // The third recipient has tags in the name, for the test on markup, and a domain that the other
  // two do not share, for the search by part of an address.
  TListPreviewRecipients list{{{"Anna Berg", "anna@example.com"}, {"Bob Stone", "bob@example.com"},
                               {"<b>Carl</b>", "carl@example.org"}}};
  QStringList shown;
};

TEST_F(PreviewDialogTest, ConfirmModeStepsWithButtonsAndKeys) {
  TdlgPreview dialog;
  dialog.SetRecipients(&list);
  TPreviewModes modes;
  modes.CanNavigate = modes.CanExclude = modes.ConfirmMode = true;
  Open(dialog, pkEmail, HtmlMessage("Hello %FirstName%", "<p>Dear %FirstName%</p>", "Dear %FirstName%"), modes,
       3, true);
  EXPECT_EQ(Heading(dialog), "Confirm delivery of message to 3 recipients? (Displaying message 1)");
  EXPECT_EQ(dialog.ShownSubject(), "Hello Anna");
  EXPECT_TRUE(Child<QPushButton>(dialog, "btnOK")->isVisible());
  // Confirming turns Close into Cancel, beside an OK button that accepts the dialog.
  EXPECT_EQ(Child<QPushButton>(dialog, "btnClose")->text(), "Cancel");
  // The list starts at the first recipient, so there is nothing to go back to.
  EXPECT_FALSE(Child<QPushButton>(dialog, "btnPrior")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(dialog, "btnEditMember")->isVisible());  // a typed list
  auto* pages = Child<QTabWidget>(dialog, "pgcPreview");
  ASSERT_EQ(pages->count(), 3);
  EXPECT_EQ(pages->tabText(0), "Preview");
  EXPECT_EQ(pages->tabText(1), "HTML Source");
  EXPECT_EQ(pages->tabText(2), "Plain Text");

  QTest::mouseClick(Child<QPushButton>(dialog, "btnNext"), Qt::LeftButton);
  EXPECT_EQ(Heading(dialog), "Confirm delivery of message to 3 recipients? (Displaying message 2)");
  EXPECT_EQ(Child<QLineEdit>(dialog, "edtRecipient")->text(), "Bob Stone <bob@example.com>");
  EXPECT_EQ(dialog.ShownPlainText(), "Dear Bob");
  // Moves the focus out of any text field before the navigation keys are tried.
  Child<QPushButton>(dialog, "btnClose")->setFocus();
  QTest::keyClick(&dialog, Qt::Key_End);
  // Positions count from 0 and headings from 1, so position 2 is message 3, the last, and Next is
  // disabled.
  EXPECT_EQ(list.Position(), 2);
  EXPECT_FALSE(Child<QPushButton>(dialog, "btnNext")->isEnabled());
  QTest::keyClick(&dialog, Qt::Key_PageUp);
  EXPECT_EQ(list.Position(), 1);
  QTest::keyClick(&dialog, Qt::Key_Home);
  EXPECT_EQ(list.Position(), 0);
  QTest::keyClick(&dialog, Qt::Key_PageDown);
  EXPECT_EQ(list.Position(), 1);
  // Keys in a text page stay with the page.
  QTest::keyClick(Child<QPlainTextEdit>(dialog, "memPlainText"), Qt::Key_PageDown);
  EXPECT_EQ(list.Position(), 1);
  dialog.resize(760, 560);
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/PreviewConfirm.png"), "PNG"));
  QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PreviewDialogTest, ExcludingShowsTheNotSentTextInPlaceOfTheMessage) {
  TdlgPreview dialog;
  dialog.SetRecipients(&list);
  TPreviewModes modes;
  modes.CanNavigate = modes.CanExclude = true;
  Open(dialog, pkEmail, MakeTextXMessage("Hi", "Body text", QString(), false), modes, 3);
  auto* exclude = Child<QPushButton>(dialog, "btnExclude");
  // The stack holds the message pages and the not-sent label, and shows one of them at a time.
  auto* body = Child<QStackedWidget>(dialog, "stkBody");
  EXPECT_TRUE(exclude->isEnabled());
  EXPECT_EQ(body->currentWidget()->objectName(), "pgcPreview");
  EXPECT_EQ(Heading(dialog), "Message 1 of 3");
  QTest::mouseClick(exclude, Qt::LeftButton);
  // The exclusion is recorded in the recipient list, by address and not by name.
  EXPECT_EQ(list.Exclusions(), QStringList({"anna@example.com"}));
  EXPECT_EQ(body->currentWidget()->objectName(), "lblExcluded");
  EXPECT_EQ(Child<QLabel>(dialog, "lblExcluded")->text(),
            "This message will not be sent!\n\nanna@example.com is listed in your excluded recipients list");
  // This recipient is already excluded, so the button has nothing more to do here.
  EXPECT_FALSE(exclude->isEnabled());
  QTest::mouseClick(Child<QPushButton>(dialog, "btnNext"), Qt::LeftButton);
  // The excluded state belongs to the recipient and not to the dialog: stepping on brings the
  // message and the button back.
  EXPECT_EQ(body->currentWidget()->objectName(), "pgcPreview");
  EXPECT_TRUE(exclude->isEnabled());
}

TEST_F(PreviewDialogTest, FindLocatesByNameOrAddress) {
  TdlgPreview dialog;
  dialog.SetRecipients(&list);
  // Lower case on purpose: it must still find "Bob Stone".
  QString answer = "bob stone";
  // Replaces the question for the search text; returning true means it was confirmed. It captures
  // answer by reference, so assigning a new value changes the next search.
  dialog.AskFindText = [&answer](QString& Text) {
    Text = answer;
    return true;
  };
  TPreviewModes modes;
  modes.CanNavigate = true;
  Open(dialog, pkEmail, MakeTextXMessage("Hi", "Body", QString(), false), modes, 3);
  QTest::mouseClick(Child<QPushButton>(dialog, "btnFind"), Qt::LeftButton);
  EXPECT_EQ(Heading(dialog), "Message 2 of 3");
  // Only part of the third address, which shows that a search need not match the whole of it.
  answer = "example.org";
  QTest::keyClick(&dialog, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(Heading(dialog), "Message 3 of 3");
  answer = "nobody";
  dialog.FindRecipient();
  // A failed search leaves the shown recipient where it was and only gives the message.
  EXPECT_EQ(Heading(dialog), "Message 3 of 3");
  EXPECT_EQ(shown, QStringList({"The recipient could not be found."}));
}

TEST_F(PreviewDialogTest, WithoutRecipientsExampleValuesAndOneRandomNumberPerPreview) {
  TdlgPreview dialog;
  // SetRecipients is not called, so fields are filled with EXAMPLE_ values, and the default modes
  // hide the navigation buttons.
  Open(dialog, pkEmail,
       HtmlMessage("For %FirstName% no. %Random:1000000%", "<p>%Company% %Random:1000000%</p>", "%Random:1000000%"),
       TPreviewModes(), 1, true);
  EXPECT_EQ(Heading(dialog), "Preview of Message");
  EXPECT_FALSE(Child<QPushButton>(dialog, "btnNext")->isVisible());
  // Captures the digits at the end of the subject. The same number must turn up in the HTML and in
  // the plain text; separate draws out of a million would hardly ever agree.
  const QRegularExpression number("no\\. (\\d+)$");
  const auto m = number.match(dialog.ShownSubject());
  ASSERT_TRUE(m.hasMatch()) << dialog.ShownSubject().toStdString();
  EXPECT_TRUE(dialog.ShownSubject().startsWith("For EXAMPLE_FIRSTNAME"));
  EXPECT_TRUE(dialog.ShownHtml().contains("EXAMPLE_COMPANY " + m.captured(1))) << dialog.ShownHtml().toStdString();
  EXPECT_EQ(dialog.ShownPlainText(), m.captured(1));
}

TEST_F(PreviewDialogTest, MarkupOfAValueIsShownAsText) {
  TdlgPreview dialog;
  dialog.SetRecipients(&list);
  list.Last();
  TPreviewModes modes;
  modes.CanNavigate = true;
  Open(dialog, pkEmail, HtmlMessage("Hi", "<p>Dear %FullName%</p>", "Dear %FullName%"), modes, 3, true);
  // Brings the recipient with tags in the name into view, wherever loading has left the list.
  dialog.LastRecipient();
  auto* view = Child<TSafeHtmlView>(dialog, "HTMLView");
  EXPECT_TRUE(view->toPlainText().contains("Dear <b>Carl</b>")) << view->toPlainText().toStdString();
  // The brackets are escaped in the source, so the view above prints the tags as letters instead
  // of making the name bold.
  EXPECT_TRUE(dialog.ShownHtml().contains("&lt;b&gt;Carl&lt;/b&gt;"));
  EXPECT_TRUE(QFileInfo(dialog.CurrentPreviewFile()).fileName().startsWith("~msg"));
  // The folder path ends in a slash, so the prefix match cannot be met by a folder whose name
  // merely begins the same.
  EXPECT_TRUE(dialog.CurrentPreviewFile().startsWith(dialog.GetPreviewFolder()));
}

TEST_F(PreviewDialogTest, AnSmsOverTheLimitShowsTheWarning) {
  TdlgPreview dialog;
  // Limit and counting function are both supplied by the test. Here each character counts as one,
  // so "Twelve chars" is 6 + 1 + 5 = 12 against 10.
  dialog.SetSmsLimit(10, [](const QString& Text) { return int(Text.size()); });
  Open(dialog, pkSms, MakeTextXMessage(QString(), "Twelve chars", QString(), false), TPreviewModes(), 1);
  auto* pages = Child<QTabWidget>(dialog, "pgcPreview");
  // An SMS has neither HTML source nor a subject, so one page remains and the subject field is
  // hidden.
  ASSERT_EQ(pages->count(), 1);
  EXPECT_EQ(pages->tabText(0), "Preview");
  EXPECT_FALSE(Child<QLineEdit>(dialog, "edtSubject")->isVisible());
  EXPECT_EQ(dialog.ShownPlainText(), "Twelve chars\n\n\n\n\n\n(WARNING! Characters: 12/10)");
}

TEST_F(PreviewDialogTest, ClosingLeavesNoPreviewFolderAndAForeignOneStays) {
  MakeDir("tmp/~msg");  // someone else's
  {
    // The inner block destroys the dialog before the folder is listed below, so its own clean-up
    // is included in the check.
    TdlgPreview dialog;
    // The name ~msg is taken, so a number is added instead of sharing the folder. The path is
    // known before any message is loaded.
    EXPECT_EQ(dialog.GetPreviewFolder(), Path("tmp/~msg_2") + "/");
    Open(dialog, pkEmail, HtmlMessage("Hi", "<p>x</p>", "x"), TPreviewModes(), 1);
    EXPECT_TRUE(dialog.CopyIntoPreviewFolder(Write("logo.png", "png")));
    // The preview's own file and the copied logo.
    EXPECT_EQ(QDir(dialog.GetPreviewFolder()).entryList(QDir::Files).size(), 2);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(TempEntries(), QStringList({"~msg"}));
}

TEST_F(PreviewDialogTest, StatisticsPageAndLetters) {
  TdlgPreview dialog;
  // The bar separates label from value, and a leading ^ makes the row bold without being shown.
  // The empty line still takes up a row, hence the count of 3 below.
  dialog.SetStatisticsLines({"Message Text:|<1 KB", "", "^Total Message Size:|2 KB"});
  Open(dialog, pkLetter, MakeTextXMessage(QString(), "Letter text", QString(), false), TPreviewModes(), 1);
  auto* pages = Child<QTabWidget>(dialog, "pgcPreview");
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->widget(0)->objectName(), "memLetter");
  EXPECT_EQ(pages->tabText(1), "Statistics");
  auto* grid = Child<QTreeWidget>(dialog, "grdStatistics");
  ASSERT_EQ(grid->topLevelItemCount(), 3);
  EXPECT_EQ(grid->topLevelItem(2)->text(0), "Total Message Size:");
  EXPECT_EQ(grid->topLevelItem(2)->text(1), "2 KB");
  EXPECT_TRUE(grid->topLevelItem(2)->font(0).bold());
  EXPECT_FALSE(grid->topLevelItem(0)->font(0).bold());
  EXPECT_FALSE(Child<QLineEdit>(dialog, "edtSender")->isVisible());
  QTest::mouseClick(Child<QPushButton>(dialog, "btnPrint"), Qt::LeftButton);
  // Printing closes the dialog with a result of its own, so the caller can tell it from the other
  // ways out.
  EXPECT_EQ(dialog.result(), TdlgPreview::kPrintResult);
}

}  // namespace
