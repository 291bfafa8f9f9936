/*
 * Checks how address text becomes a list of single addresses, whether it starts as a string, as
 * the clipboard content or as a file. The splitting and recognition tests are plain tables of
 * input and expected output. The paste tests go through the real application clipboard and count
 * beeps through a hook. The loading tests write small files into a temporary folder, and the
 * loader reaches the address check setting, the recipient file reader and the browse prompt
 * through replaceable functions. These functions stay installed beyond a single call and capture
 * objects of the running test, so TearDown has to clear them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

#include "dialogs/DialogHost.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/ControlBeep.h"
#include "foundation/Exceptions.h"
#include "gui/dialogs/AddressText.h"
#include "testsupport/TempDir.h"

namespace {

// The items come back joined by CRLF with no break at the end, trimmed and without empty ones. A
// comma inside quotes does not cut, so "Doe, Ann" keeps its address. Text without any address
// stays whole even if it holds a separator, as "Smith; John" shows.
TEST(SplitAddressText, CutsTextIntoOneItemALine) {
  struct TCase {
    QString text, items;
  };
  const QList<TCase> cases = {
      {"", ""},
      {"ann@example.com", "ann@example.com"},
      {"ann@example.com, bob@example.org;cid@example.net", "ann@example.com\r\nbob@example.org\r\ncid@example.net"},
      {"\"Doe, Ann\" <ann@example.com>, bob@example.org", "\"Doe, Ann\" <ann@example.com>\r\nbob@example.org"},
      {",;, ann@example.com", "ann@example.com"},
      {"ann@example.com,,;bob@example.org", "ann@example.com\r\nbob@example.org"},
      {"  one  \r\n\r\n two\nthree\r", "one\r\ntwo\r\nthree"},
      {"Smith; John", "Smith; John"},
      {"ann@example.com ,", "ann@example.com"},
  };
  for (const TCase& c : cases) EXPECT_EQ(SplitAddressText(c.text), c.items) << c.text.toStdString();
}

TEST(LooksLikeAddressList, AtLeastHalfOfTheFirstTenLinesAreAddresses) {
  // Five addresses come first, then fifteen other lines. Over all twenty that is only a quarter,
  // so a true result proves that just the first ten count: 5 of 10 is exactly half. Dropping the
  // first line with mid(1) leaves 4 of 10, which is too few.
  QStringList twenty;
  for (int i = 0; i < 5; ++i) twenty << QString("user%1@example.com").arg(i);
  for (int i = 0; i < 15; ++i) twenty << "not an address";
  struct TCase {
    const char* what;
    QStringList lines;
    bool result;
  };
  const QList<TCase> cases = {
      {"empty", {}, false},
      {"5 of the first 10", twenty, true},
      {"1 of 3", {"ann@example.com", "x", "y"}, false},
      {"1 of 2", {"x", "Ann <ann@example.com>"}, true},
      {"4 of the first 10", QStringList(twenty.mid(1)), false},
  };
  for (const TCase& c : cases) EXPECT_EQ(LooksLikeAddressList(c.lines), c.result) << c.what;
}

class PasteTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hook captures the fixture, so it may not stay installed after the fixture is gone;
    // TearDown replaces it with an empty one.
    SetControlBeepHook([this] { ++beeps; });
  }
  void TearDown() override {
    SetControlBeepHook({});
    QApplication::clipboard()->clear();
  }
  // A text of exactly Length characters whose splitting changes it.
  static QString CommaText(qsizetype Length) {
    // Pieces of 17 characters are added until the text is long enough, then it is cut to one less
    // than Length and closed with an x. For a Length of 20, two pieces give 34 characters, the cut
    // leaves 19 and the x makes 20. The x also keeps the text from ending in a blank or comma.
    // Length must be at least 1.
    QString text;
    while (text.size() < Length) text += QStringLiteral("ann@example.com, ");
    return text.left(Length - 1) + u'x';
  }
  int beeps = 0;
};

TEST_F(PasteTest, TheSplitLimitIsCheckedOnBothSides) {
  // A text of exactly the limit is still split, while one character more is pasted as it stands.
  for (const qsizetype length : {kMaxSplitPasteLength, kMaxSplitPasteLength + 1}) {
    const QString text = CommaText(length);
    QApplication::clipboard()->setText(text);
    QPlainTextEdit edit;
    ASSERT_TRUE(PasteAddressesIntoEdit(edit, false, false));
    QStringList list;
    ASSERT_TRUE(PasteAddressesIntoList(list, false));
    if (length == kMaxSplitPasteLength) {
      // The edit control hands its line breaks back as a bare LF, so the CRLF of the splitter must
      // be converted before comparing.
      EXPECT_EQ(edit.toPlainText(), SplitAddressText(text).replace("\r\n", "\n"));
      // At 17 characters an item, more than 20000 items can only come from a limit above 340000
      // characters.
      EXPECT_GT(list.size(), 20000);
      EXPECT_EQ(list.first(), "ann@example.com");
    } else {
      EXPECT_EQ(edit.toPlainText(), text);
      EXPECT_EQ(list, QStringList{text});
    }
  }
  // Falling back to the unsplit text counts as a successful paste, so neither length beeps.
  EXPECT_EQ(beeps, 0);
}

TEST_F(PasteTest, RawExtractOnlyAndAnEmptyClipboard) {
  QApplication::clipboard()->setText("To: Ann <ann@example.com>, bob@example.org");
  QPlainTextEdit edit;
  edit.setPlainText("keep ");
  edit.moveCursor(QTextCursor::End);
  // The last argument asks for the raw text, which goes in at the cursor: "keep " stays in front
  // and the comma does not cut.
  ASSERT_TRUE(PasteAddressesIntoEdit(edit, false, true));
  EXPECT_EQ(edit.toPlainText(), "keep To: Ann <ann@example.com>, bob@example.org");
  // Extracting only the addresses replaces the whole content instead, so neither "keep " nor the
  // names are left.
  ASSERT_TRUE(PasteAddressesIntoEdit(edit, true, false));
  EXPECT_EQ(edit.toPlainText(), "ann@example.com\nbob@example.org");
  QStringList list{"old"};
  ASSERT_TRUE(PasteAddressesIntoList(list, true));
  EXPECT_EQ(list, (QStringList{"ann@example.com", "bob@example.org"}));
  // Without extraction the text is merely cut at the comma, so the first item keeps its "To: Ann"
  // part. The list is replaced here too, not extended.
  ASSERT_TRUE(PasteAddressesIntoList(list, false));
  EXPECT_EQ(list, (QStringList{"To: Ann <ann@example.com>", "bob@example.org"}));

  // With nothing to paste both functions return false, leave their target as it was and beep once
  // each, which gives the total of 2 below.
  QApplication::clipboard()->clear();
  EXPECT_FALSE(PasteAddressesIntoEdit(edit, false, false));
  EXPECT_FALSE(PasteAddressesIntoList(list, false));
  EXPECT_EQ(edit.toPlainText(), "ann@example.com\nbob@example.org");
  EXPECT_EQ(list, (QStringList{"To: Ann <ann@example.com>", "bob@example.org"}));
  EXPECT_EQ(beeps, 2);
}

// Files in a temporary folder, with the address check setting held here.
class LoadAddressesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The loader reads and changes the setting through these two functions, so the tests can watch
    // it in a plain member.
    DialogHost().CheckAddressesValid = [this] { return checkAddressesValid; };
    DialogHost().SetCheckAddressesValid = [this](bool Value) { checkAddressesValid = Value; };
  }
  void TearDown() override {
    DialogHost().CheckAddressesValid = {};
    DialogHost().SetCheckAddressesValid = {};
    // Hooks set by the tests capture local variables by reference, so they must be gone once the
    // test body has ended.
    SetRecipientsFromFileHook({});
    SetBrowseForImportFileHook({});
  }
  // Writes the bytes unchanged, so the line ends in the tables reach the loader as given. The
  // checks are EXPECT because the fatal ASSERT forms need a function that returns void. The file
  // is closed when f goes out of scope, before the caller can load it.
  QString File(const QString& Name, const QByteArray& Content) {
    const QString path = QDir(QString::fromStdString(dir.path().string())).filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(f.write(Content), Content.size());
    return path;
  }
  qvt::test::TempDir dir;
  qvt::test::MessageAnswers messages;
  // Starts as false, so a loader that switches the check on and does not restore it is noticed.
  bool checkAddressesValid = false;
};

TEST_F(LoadAddressesTest, TextFilesGiveTheirValidAddresses) {
  struct TCase {
    const char* what;
    QString name;
    QByteArray content;
    bool result;
    QStringList added;
    QString message;  // %1 the file
  };
  const QList<TCase> cases = {
      {"address list", "list.txt", "ann@example.com\r\nBob <bob@example.org>\r\nann@exam_ple.com\r\nnot one\n", true,
       {"ann@example.com", "Bob <bob@example.org>"}, ""},
      {"free text", "notes.htm", "<p>Write to ann@example.com, or to bob@example.org.</p>\nThanks\n", true,
       {"ann@example.com", "bob@example.org"}, ""},
      {"empty file", "empty.txt", "", false, {}, "No email addresses were found in the file, %1."},
      {"no valid address", "ids.txt", "See UID42 and UID7 for details.\n", false, {},
       "No valid email addresses were found in the file, %1."},
      {"xml read as text", "data.xml", "<list><m>ann@example.com</m></list>", true, {"ann@example.com"}, ""},
  };
  for (const TCase& c : cases) {
    const QString path = File(c.name, c.content);
    // An entry that is already there shows that loading appends and that a failed load removes
    // nothing.
    QStringList addresses{"before"};
    messages.texts.clear();
    EXPECT_EQ(LoadAddressesFromFile(nullptr, path, addresses, false, true), c.result) << c.what;
    EXPECT_EQ(addresses, QStringList{"before"} + c.added) << c.what;
    EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message.arg(path)}) << c.what;
    EXPECT_FALSE(checkAddressesValid) << c.what;
  }
}

TEST_F(LoadAddressesTest, AFileThatCannotBeReadIsReportedAndTheSettingRestored) {
  // A real owner is passed so that the test can see whether its painting is switched on again
  // after the failure.
  QWidget owner;
  QStringList addresses;
  const QString missing = QString::fromStdString(dir.file("missing.txt"));
  EXPECT_FALSE(LoadAddressesFromFile(&owner, missing, addresses, false, true));
  EXPECT_TRUE(addresses.isEmpty());
  EXPECT_EQ(messages.texts, QStringList{"An error was encountered loading the file, " + missing + "."});
  EXPECT_FALSE(checkAddressesValid);
  EXPECT_TRUE(owner.updatesEnabled());
  messages.texts.clear();
  // The last argument turns messages off; the load still fails, but silently.
  EXPECT_FALSE(LoadAddressesFromFile(&owner, missing, addresses, false, false));
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(LoadAddressesTest, FormattedFilesGoToTheRecipientFileReader) {
  const QString sheet = File("members.xlsx", "not really a workbook");
  QStringList addresses;
  // No reader hook is installed yet, so the workbook cannot be read and the loader says so. The
  // content of the file does not matter, as the hook used later never opens it.
  EXPECT_FALSE(LoadAddressesFromFile(nullptr, sheet, addresses, false, true));
  EXPECT_TRUE(addresses.isEmpty());
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].contains("cannot be read from the file, " + sheet)) << messages.texts[0].toStdString();

  QWidget owner;
  // The hook records what it sees, and the checks follow after the load. All three start as false,
  // so they also fail if the hook is never called.
  bool checkedWhileReading = false, paintingLocked = false, phones = false;
  SetRecipientsFromFileHook([&](QWidget* Owner, const QString& FileName, bool Phones, QStringList& Recipients) {
    checkedWhileReading = checkAddressesValid;
    paintingLocked = Owner == &owner && !owner.updatesEnabled();
    phones = Phones;
    EXPECT_EQ(FileName, sheet);
    // The reader reports success with a broken entry among its recipients. The loader must filter
    // that result itself, so only two of the three arrive.
    Recipients = {"Ann <ann@example.com>", "broken@", "bob@example.org"};
    return true;
  });
  EXPECT_TRUE(LoadAddressesFromFile(&owner, sheet, addresses, true, true));
  EXPECT_EQ(addresses, (QStringList{"Ann <ann@example.com>", "bob@example.org"}));
  EXPECT_TRUE(checkedWhileReading);
  EXPECT_TRUE(paintingLocked);
  EXPECT_TRUE(phones);
  EXPECT_FALSE(checkAddressesValid);
  EXPECT_TRUE(owner.updatesEnabled());

  // A reader that fails by an exception restores them too.
  SetRecipientsFromFileHook([](QWidget*, const QString&, bool, QStringList&) -> bool {
    // The loader has to catch this and report it with the same message as a missing file, without
    // the text of the exception.
    throw EError(QStringLiteral("Unreadable workbook"));
  });
  messages.texts.clear();
  EXPECT_FALSE(LoadAddressesFromFile(&owner, sheet, addresses, false, true));
  EXPECT_EQ(messages.texts, QStringList{"An error was encountered loading the file, " + sheet + "."});
  EXPECT_FALSE(checkAddressesValid);
  EXPECT_TRUE(owner.updatesEnabled());
  // A cancelled reader ends without a message.
  SetRecipientsFromFileHook([](QWidget*, const QString&, bool, QStringList&) { return false; });
  messages.texts.clear();
  EXPECT_FALSE(LoadAddressesFromFile(&owner, sheet, addresses, false, true));
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(LoadAddressesTest, TheFileDialogAsksThroughTheImportFilePrompt) {
  QStringList addresses;
  EXPECT_FALSE(LoadAddressesFromFileDialog(nullptr, addresses, false));
  EXPECT_EQ(messages.texts, QStringList{"The import-file dialog is not available yet."});
  const QString list = File("list.txt", "ann@example.com\n");
  QString answer;
  // The hook reads answer by reference, so one hook serves both cases: empty stands for a
  // cancelled prompt, and a path set later for a chosen file.
  SetBrowseForImportFileHook([&](QWidget*, QString& FileName) {
    FileName = answer;
    return !answer.isEmpty();
  });
  EXPECT_FALSE(LoadAddressesFromFileDialog(nullptr, addresses, false));
  answer = list;
  EXPECT_TRUE(LoadAddressesFromFileDialog(nullptr, addresses, false));
  EXPECT_EQ(addresses, QStringList{"ann@example.com"});
}

}  // namespace
