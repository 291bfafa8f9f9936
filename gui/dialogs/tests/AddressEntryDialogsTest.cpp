/*
 * Covers the handling of address lists from the plain rules up to the dialogs and combo boxes that
 * use them. The first tests call the list functions without a window. The later ones get their
 * settings through the DialogHost callbacks set by the fixture, and drive each dialog from a
 * WhenShown handler registered before the call that opens it. The combo box test also follows the
 * address file, which is read when a combo is filled and rewritten when an address is chosen or
 * the list edited.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/AddressListRules.h"
#include "dialogs/DialogHost.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/TextFiles.h"
#include "gui/dialogs/AddressCombo.h"
#include "gui/dialogs/dlgAddressFailureDisplay.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "testsupport/TempDir.h"

namespace {

using qvt::test::MessageAnswers;
using qvt::test::WhenShown;

QStringList Numbered(int Count) {
  QStringList items;
  for (int i = 1; i <= Count; ++i) items << QString("user%1@example.com").arg(i);
  return items;
}

// An address already in the list is found without regard to case and replaced by the spelling
// given. An empty address stands for "None", which moves up if present; without it the list stays
// as it was and the result is false.
TEST(AddressComboRules, MovingAnAddressToTheTopKeepsElevenItemsWithoutDuplicates) {
  struct TCase {
    const char* what;
    QStringList items;
    TSmtpAddress address;
    QStringList expected;
    bool changed;
  };
  // With "None" added this makes eleven items, a full list. The new address goes to the front and
  // the last item, "None", drops out.
  const QStringList ten = Numbered(10);
  const QList<TCase> cases = {
      {"known bare address moves up", {"a@example.com", "b@example.com"}, {"", "B@example.com"},
       {"B@example.com", "a@example.com"}, true},
      {"known display text moves up", {"a@example.com", "Bob <b@example.com>"}, {"BOB", "b@example.com"},
       {"BOB <b@example.com>", "a@example.com"}, true},
      {"new address on a full list pushes the last out", ten + QStringList{"None"}, {"", "new@example.com"},
       QStringList{"new@example.com"} + ten, true},
      {"empty address with None", {"a@example.com", "None"}, {}, {"None", "a@example.com"}, true},
      {"empty address without None", {"a@example.com"}, {}, {"a@example.com"}, false},
  };
  for (const TCase& c : cases) {
    // A copy, because the function changes the list it is given.
    QStringList items = c.items;
    EXPECT_EQ(MoveAddressToTop(items, c.address), c.changed) << c.what;
    EXPECT_EQ(items, c.expected) << c.what;
  }
  // Holds eleven items at first; the call adds the twelfth address, and user11 at the end has to
  // go.
  QStringList twelve = Numbered(11);
  MoveAddressToTop(twelve, {"", "twelfth@example.com"});
  EXPECT_EQ(twelve.size(), kMaxAddressComboItems);
  EXPECT_EQ(twelve.first(), "twelfth@example.com");
  EXPECT_FALSE(twelve.contains("user11@example.com"));
  // The two fixed entries of the combo are not addresses and give an empty e-mail.
  EXPECT_EQ(AddressOfComboItem("Edit Addresses...").Email, "");
  EXPECT_EQ(AddressOfComboItem("None").Email, "");
  EXPECT_EQ(AddressOfComboItem("Ann <ann@example.com>").Name, "Ann");
}

// Contrasts the same function with both options on and with default options. On, it turns
// "@example.org" into "*@example.org", strips blanks and angle brackets, and drops empty lines,
// restricted addresses and repeats that differ in case.
TEST(AddressComboRules, EditedLinesWithoutTheCheck) {
  const auto restricted = [](const QString& Email) { return Email.endsWith("@vantrel.com"); };
  QStringList list;
  AppendEditedAddresses(list, {"@example.org", "Ann@Example.com", "", "ann@example.com", "  <cid@example.net> ",
                               "joe@vantrel.com"},
                        TAddressListOptions{true, true}, restricted);
  EXPECT_EQ(list, (QStringList{"*@example.org", "Ann@Example.com", "cid@example.net"}));
  list.clear();
  // With default options the lines are taken literally: the restricted address stays, and so do
  // the blanks around "x".
  AppendEditedAddresses(list, {"joe@vantrel.com", " x "}, TAddressListOptions{}, restricted);
  EXPECT_EQ(list, (QStringList{"joe@vantrel.com", " x "}));
}

TEST(AddressComboRules, TheCheckRejectsRestrictedNeverSendAndInvalidLinesAndStopsOnCancel) {
  TAddressCheck check;
  check.IsRestricted = [](const QString& Email) { return Email.endsWith("@vantrel.com"); };
  // Mixes a pattern for a whole domain with a single address, separated by a comma; one line of
  // the input below matches each.
  check.NeverSendDomains = "*@blocked.example,one@example.com";
  // Asks only for an @ sign, so "nonsense" fails and "@domain.example" passes. The latter is added
  // without a leading star.
  check.IsValid = [](const TSmtpAddress& A) { return A.Email.contains('@'); };
  QStringList shown;
  // Returning false cancels the check. The line arrives already trimmed, as the first recorded one
  // shows.
  check.ShowProgress = [&shown](const QString& Line) {
    shown << Line;
    return Line != "stop";
  };
  QStringList list{"kept@example.com"};
  // Starts as true, so the call has to reset it for the check below to pass.
  bool cancelled = true;
  // The repeated KEPT address and the empty line end up in neither list: they are skipped without
  // being reported as rejected.
  const QStringList rejected = CheckEditedAddresses(
      list, {" ann@example.com ", "KEPT@example.com", "", "joe@vantrel.com", "x@blocked.example", "one@example.com",
             "nonsense", "@domain.example"},
      check, cancelled);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(list, (QStringList{"kept@example.com", "ann@example.com", "@domain.example"}));
  EXPECT_EQ(rejected, (QStringList{"joe@vantrel.com", "x@blocked.example", "one@example.com", "nonsense"}));
  EXPECT_EQ(shown.first(), "ann@example.com");

  list.clear();
  // Cancelling at "stop" keeps what was accepted before it: the first address stays in the list
  // and the third is not reached.
  EXPECT_TRUE(CheckEditedAddresses(list, {"a@example.com", "stop", "b@example.com"}, check, cancelled).isEmpty());
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(list, QStringList{"a@example.com"});

  EXPECT_EQ(AddressFailuresHeading(1, false), "One address was rejected because it was invalid");
  // The count is formatted by the locale, so the expected text is built with QLocale and not with
  // a fixed thousands separator.
  EXPECT_EQ(AddressFailuresHeading(1234, true),
            QString("%1 addresses were rejected because they were invalid \n\nAre you sure you want to continue?")
                .arg(QLocale().toString(1234)));
}

// Installs the global callbacks that the dialogs query and removes them after each test. The
// removal matters because one of them refers to the fixture, which is destroyed afterwards.
class AddressDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    DialogHost().AddressValidationSettings = [] { return TAddressValidationSettings{}; };
    DialogHost().NeverSendDomains = [] { return QStringLiteral("*@blocked.example"); };
    // Reads the member at the time of the call, so a test can change the mail program between two
    // dialogs.
    DialogHost().EmailSoftware = [this] { return emailSoftware; };
  }
  void TearDown() override {
    DialogHost().AddressValidationSettings = {};
    DialogHost().NeverSendDomains = {};
    DialogHost().EmailSoftware = {};
  }
  int emailSoftware = 0;
  qvt::test::TempDir dir;
  MessageAnswers messages;
};

// Calls accept(), which the dialog may refuse; the caller then checks whether it is still visible
// or has closed.
void TypeAndAccept(TdlgAskEmail& Dlg, const QString& Name, const QString& Email) {
  Dlg.findChild<QLineEdit*>("edtName")->setText(Name);
  Dlg.findChild<QLineEdit*>("edtEmail")->setText(Email);
  Dlg.accept();
}

// The last step of a dialog: it must close, else the test fails (and the
// dialog is closed so that the test goes on).
template <class T>
void MustClose(T& Dlg) {
  if (!Dlg.isVisible()) return;
  ADD_FAILURE() << "the dialog stayed open";
  Dlg.reject();
}

// Goes through the outcomes of one dialog: an empty address is refused, an invalid one may be kept
// after a question, a personalization field passes unasked, and a restricted one is turned down.
TEST_F(AddressDialogs, TheSingleAddressDialogRefusesEmptyAsksForInvalidAndRefusesRestricted) {
  TSmtpAddress address{"Old", " old@example.com "};
  // Counts the refusals passed inside the handler, so that the check after the call shows that it
  // ran to its last stage.
  int step = 0;
  WhenShown<TdlgAskEmail>([&](TdlgAskEmail& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Specify E-mail Address");
    EXPECT_EQ(dlg.findChild<QLineEdit*>("edtEmail")->text(), "old@example.com");
    EXPECT_EQ(dlg.findChild<QLabel*>("lblMessage")->text(), "Whom?");
    TypeAndAccept(dlg, "Ann", "");
    EXPECT_TRUE(dlg.isVisible());
    step = 1;
    // Queued just before the question it is meant for: No keeps the dialog open, and Yes further
    // down accepts the same text.
    messages.answers = {TMessageAnswer::No};
    TypeAndAccept(dlg, "Ann", "not an address");
    EXPECT_TRUE(dlg.isVisible());
    step = 2;
    messages.answers = {TMessageAnswer::Yes};
    TypeAndAccept(dlg, "Ann", "not an address");
    MustClose(dlg);
  });
  EXPECT_TRUE(AskEmailAddress(nullptr, "Whom?", address));
  EXPECT_EQ(step, 2);
  EXPECT_EQ(address.Email, "not an address");
  EXPECT_EQ(address.Name, "Ann");
  // One message for the empty address and two for the invalid one. The test ends here on another
  // count, since the texts are then read by index.
  ASSERT_EQ(messages.texts.size(), 3);
  EXPECT_EQ(messages.texts[0], "You have not specified an e-mail address.");
  EXPECT_TRUE(messages.texts[1].startsWith("The e-mail address that you specified does not appear to be valid."));

  WhenShown<TdlgAskEmail>([](TdlgAskEmail& dlg) {
    TypeAndAccept(dlg, "", "%Email%");
    MustClose(dlg);
  });
  EXPECT_TRUE(AskEmailAddress(nullptr, "Whom?", address)) << "a personalization field is not checked";
  // Still three, so the field raised no question.
  EXPECT_EQ(messages.texts.size(), 3);

  // Here the dialog does close, unlike with an empty address. The refusal shows in the false
  // result, and the address keeps its earlier value.
  WhenShown<TdlgAskEmail>([](TdlgAskEmail& dlg) {
    TypeAndAccept(dlg, "", "joe@vantrel.com");
    MustClose(dlg);
  });
  EXPECT_FALSE(AskEmailAddress(nullptr, "Whom?", address));
  EXPECT_EQ(messages.texts.last(), "You have specified a restricted address.");
  EXPECT_EQ(address.Email, "%Email%");

  WhenShown<TdlgAskEmail>([](TdlgAskEmail& dlg) { dlg.reject(); });
  EXPECT_FALSE(AskEmailAddress(nullptr, "Whom?", address));
}

TEST_F(AddressDialogs, TheListDialogRebuildsTheListWithAndWithoutTheCheck) {
  QStringList list{"old@example.com"};
  WhenShown<TdlgAskEmailList>([](TdlgAskEmailList& dlg) {
    EXPECT_TRUE(dlg.findChild<QCheckBox*>("chkCheckValid")->isHidden());
    EXPECT_EQ(dlg.findChild<QPlainTextEdit*>("memAddresses")->toPlainText(), "old@example.com");
    // Four lines become two entries: the domain gets its star, the empty line goes, and the last
    // line repeats the second in other case.
    dlg.findChild<QPlainTextEdit*>("memAddresses")->setPlainText("@example.org\nAnn@example.com\n\nann@EXAMPLE.com");
    dlg.accept();
  });
  EXPECT_TRUE(AskEmailAddressList(nullptr, list, "Addresses:", false, false, false, false));
  EXPECT_EQ(list, (QStringList{"*@example.org", "Ann@example.com"}));

  WhenShown<TdlgAskEmailList>([](TdlgAskEmailList& dlg) {
    dlg.findChild<QPlainTextEdit*>("memAddresses")->setPlainText("\n\n");
    dlg.accept();
  });
  EXPECT_TRUE(AskEmailAddressList(nullptr, list, "Addresses:", false, false, false, false))
      << "lines that are all empty still count";
  EXPECT_TRUE(list.isEmpty());

  // Cancelling must leave the caller's list untouched.
  list = {"keep@example.com"};
  WhenShown<TdlgAskEmailList>([](TdlgAskEmailList& dlg) { dlg.reject(); });
  EXPECT_FALSE(AskEmailAddressList(nullptr, list, "Addresses:", false, false, false, false));
  EXPECT_EQ(list, QStringList{"keep@example.com"});

  QStringList heading;
  // With the check offered, accepting the list opens a second dialog with the rejected lines. Its
  // handler is registered inside the first one, before accept().
  WhenShown<TdlgAskEmailList>([&](TdlgAskEmailList& dlg) {
    EXPECT_FALSE(dlg.findChild<QCheckBox*>("chkCheckValid")->isHidden());
    EXPECT_TRUE(dlg.findChild<QCheckBox*>("chkCheckValid")->isChecked());
    // The second address matches the fixture's never-send pattern, which is what gets it rejected.
    dlg.findChild<QPlainTextEdit*>("memAddresses")->setPlainText("ann@example.com\nx@blocked.example\n");
    WhenShown<TdlgAddressFailureDisplay>([&](TdlgAddressFailureDisplay& failures) {
      heading << failures.findChild<QLabel*>("lblHeading")->text() << failures.Lines();
      EXPECT_TRUE(failures.findChild<QPushButton*>("btnClose"));
      const QString saved = QDir(QString::fromStdString(dir.path().string())).filePath("rejected.txt");
      EXPECT_TRUE(failures.SaveToFile(saved));
      EXPECT_EQ(ReadTextLines(saved), QStringList{"x@blocked.example"});
      failures.reject();
    });
    dlg.accept();
  });
  EXPECT_TRUE(AskEmailAddressList(nullptr, list, "Addresses:", true, false, false, false));
  EXPECT_EQ(list, QStringList{"ann@example.com"});
  EXPECT_EQ(heading, (QStringList{"One address was rejected because it was invalid", "x@blocked.example"}));

  // The text form splits at the commas, shows one trimmed address per line, and joins the result
  // again without blanks.
  QString result;
  WhenShown<TdlgAskEmailList>([](TdlgAskEmailList& dlg) {
    EXPECT_EQ(dlg.findChild<QPlainTextEdit*>("memAddresses")->toPlainText(), "a@example.com\nb@example.com");
    dlg.accept();
  });
  EXPECT_TRUE(AskEmailAddressListText(nullptr, " a@example.com , b@example.com", "Addresses:",
                                      false, false, false, false, result));
  EXPECT_EQ(result, "a@example.com,b@example.com");
}

TEST_F(AddressDialogs, TheMailFolderSourceIsOfferedOnlyForAddressesWithAMailProgram) {
  struct TCase {
    int software;
    bool phones, offered;
  };
  // Only the combination of a mail program and addresses offers the folder source: code 0 hides
  // it, and so does asking for phone numbers.
  for (const TCase c : {TCase{0, false, false}, TCase{2, false, true}, TCase{2, true, false}}) {
    // Set before the dialog is built, as its menu depends on the mail program.
    emailSoftware = c.software;
    TdlgAskEmailList dlg(nullptr, c.phones);
    QStringList entries;
    for (QAction* a : dlg.GetFromMenu()->actions()) entries << a->text();
    EXPECT_EQ(entries.contains("Addresses from Email Folder..."), c.offered) << c.software << c.phones;
    EXPECT_TRUE(entries.contains("Import from File..."));
    EXPECT_TRUE(entries.contains("Members or Groups..."));
    if (c.offered) {
      dlg.SetMessage("Specify the addresses:");
      dlg.SetLines({"ann@example.com", "*@example.org"});
      dlg.SetValidityCheckShown(true);
      qvt::test::SaveScreenshot(dlg, "QvtDesk-address-list.png");
    }
  }
}

TEST_F(AddressDialogs, ComboBoxesLoadTheirFileAndSaveTheAddressGiven) {
  const QString file = QDir(QString::fromStdString(dir.path().string())).filePath("ToAddresses.ddt");
  // The file holds the fixed entries in the middle and an empty line. Filling the combo drops the
  // empty line and places "None" and "Edit Addresses..." once each at the end.
  ASSERT_TRUE(WriteTextLines(file, {"b@example.com", "None", "", "Edit Addresses...", "Cid <c@example.com>"}));
  QComboBox combo;
  FillEmailAddressCombo(combo, {"", "b@example.com"}, file, true, true);
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  EXPECT_EQ(items, (QStringList{"b@example.com", "Cid <c@example.com>", "None", "Edit Addresses..."}));
  EXPECT_EQ(combo.currentIndex(), 0);
  FillEmailAddressCombo(combo, {"Cid", "c@example.com"}, file, true, true);
  items.clear();
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  EXPECT_EQ(items, (QStringList{"Cid <c@example.com>", "b@example.com", "None", "Edit Addresses..."}))
      << "the display text is found when the bare address is not";
  EXPECT_EQ(GetEmailAddressFromCombo(combo).Email, "c@example.com");
  EXPECT_FALSE(combo.itemIcon(0).isNull());

  combo.setCurrentIndex(2);  // "None": the dialog starts from the default
  EXPECT_EQ(GetEmailAddressFromCombo(combo).Email, "");
  WhenShown<TdlgAskEmail>([](TdlgAskEmail& dlg) {
    EXPECT_EQ(dlg.findChild<QLineEdit*>("edtEmail")->text(), "default@example.com");
    TypeAndAccept(dlg, "Dee", "d@example.com");
    MustClose(dlg);
  });
  // Accepting puts the new address at the top of the combo and saves the list to the file in the
  // same step.
  EXPECT_TRUE(AskEmailAddressForCombo(nullptr, combo, "To:", file, {"", "default@example.com"}));
  EXPECT_EQ(combo.currentText(), "Dee <d@example.com>");
  EXPECT_EQ(ReadTextLines(file),
            (QStringList{"Dee <d@example.com>", "Cid <c@example.com>", "b@example.com", "None", "Edit Addresses..."}));
  // This reader leaves out the fixed entries, which the raw lines above still contain.
  EXPECT_EQ(ReadAddressListFile(file), (QStringList{"Dee <d@example.com>", "Cid <c@example.com>", "b@example.com"}));

  WhenShown<TdlgAskEmailList>([](TdlgAskEmailList& dlg) {
    EXPECT_EQ(dlg.findChild<QLabel*>("lblMessage")->text(), "Edit your address list:");
    // Turned off so that the lines are taken over without the check.
    dlg.findChild<QCheckBox*>("chkCheckValid")->setChecked(false);
    dlg.findChild<QPlainTextEdit*>("memAddresses")->setPlainText("z@example.com\nb@example.com");
    dlg.accept();
  });
  EXPECT_TRUE(EmailAddressComboChange(combo, {"", "b@example.com"}, file, true, false));
  items.clear();
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  // The address given to the call moves to the top of the combo, while the file below keeps the
  // order typed, with z first. "None" is absent from both.
  EXPECT_EQ(items, (QStringList{"b@example.com", "z@example.com", "Edit Addresses..."}));
  EXPECT_EQ(ReadTextLines(file), (QStringList{"z@example.com", "b@example.com"}));
}

}  // namespace
