/*
 * Runs spelling marks, automatic correction and the two spelling dialogs against one checker that
 * each test sets up afresh. The live tests type into a plain text editor and compare its text or
 * the underlined ranges of its layout. The dialog tests first queue their clicks with WhenShown
 * and then call Execute, which blocks until those clicks have closed the dialog. Results are read
 * from the document, the checker and the files in the settings folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>

#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "messages/SpellCheckSettings.h"
#include "messages/SpellChecker.h"
#include "gui/messages/LiveSpelling.h"
#include "gui/messages/frmSpellCheck.h"
#include "gui/messages/frmSpellOptions.h"
#include "messages/tests/SpellTestSupport.h"

namespace {

class SpellingWidgetsTest : public SpellSettingsTest {
protected:
  void SetUp() override {
    SpellSettingsTest::SetUp();
    ConfigureSpellChecker(spell, false);
    // Lets fields such as %FirstName% pass, so the first test expects a mark on the misspelt word
    // alone.
    spell.AddCustomIgnore(std::make_unique<TSpellCheckIgnorePersonalizationField>());
  }
  // The underlined ranges of Document's first block as "start+length".
  static QStringList Marks(QTextDocument* Document) {
    // Reads the layout's extra formats, where a highlighter puts its marks without changing the
    // document's own formats. Later blocks are not looked at.
    QStringList marks;
    for (const QTextLayout::FormatRange& r : Document->firstBlock().layout()->formats())
      if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
        marks << QString("%1+%2").arg(r.start).arg(r.length);
    return marks;
  }
  // Runs Work on the dialog of kind T once it shows modally.
  template <class T>
  static void WhenShown(std::function<void(T*)> Work) {
    // The pending timer holds the retry; the retry itself only a weak link.
    auto tryOnce = std::make_shared<std::function<void()>>();
    // If the function captured its own shared pointer, it would keep itself alive for good.
    std::weak_ptr<std::function<void()>> self = tryOnce;
    *tryOnce = [Work, self] {
      // Work runs once: after it no new timer is started, and the function is freed with the timer
      // that held it.
      if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) return Work(d);
      if (auto again = self.lock()) QTimer::singleShot(20, [again] { (*again)(); });
    };
    // The timer fires only when an event loop runs, which here is the one inside Execute.
    // WhenShown must therefore be called before Execute.
    QTimer::singleShot(0, [tryOnce] { (*tryOnce)(); });
  }
  // A missing button fails the test but leaves only this function; the caller carries on.
  static void Click(QWidget* Dialog, const char* Name) {
    auto* b = Dialog->findChild<QPushButton*>(Name);
    ASSERT_NE(b, nullptr) << Name;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  TSpellChecker spell;
};

TEST_F(SpellingWidgetsTest, LiveMarkingFollowsTheTextAndTheOption) {
  QPlainTextEdit editor;
  new TLiveSpellHighlighter(editor.document(), &spell);
  editor.show();
  QTest::keyClicks(&editor, "Dear %FirstName%, the hosue is ready");
  EXPECT_TRUE(Marks(editor.document()).isEmpty());  // live spelling is off
  // Switching the option on marks text that is already there. "Dear %FirstName%, the " has 22
  // characters, so the five letters of "hosue" give 22+5.
  spell.SetLiveSpelling(true);
  EXPECT_EQ(Marks(editor.document()), QStringList{"22+5"});
  // Correcting the word takes the mark away.
  QTextCursor c(editor.document());
  // Selects positions 24 and 25, the "su" of "hosue", and typing "us" over them makes "house".
  c.setPosition(24);
  c.setPosition(26, QTextCursor::KeepAnchor);
  c.insertText("us");
  EXPECT_EQ(editor.toPlainText(), "Dear %FirstName%, the house is ready");
  EXPECT_TRUE(Marks(editor.document()).isEmpty());
  // A word learnt is no longer marked.
  editor.setPlainText("a flobbit");
  EXPECT_EQ(Marks(editor.document()), QStringList{"2+7"});
  // Learning the word must clear the mark although the text itself does not change.
  ASSERT_TRUE(spell.AddWord("flobbit"));
  EXPECT_TRUE(Marks(editor.document()).isEmpty());
}

TEST_F(SpellingWidgetsTest, LiveCorrectionReplacesAListedMistake) {
  QPlainTextEdit editor;
  new TLiveCorrector(&editor, &spell);
  editor.show();
  spell.SetLiveCorrect(true);
  // Each mistake is followed by a blank, and the capital of "Teh" is kept in "The".
  QTest::keyClicks(&editor, "teh list. Teh end");
  EXPECT_EQ(editor.toPlainText(), "the list. The end");
  spell.SetLiveCorrect(false);
  // The blank after the word completes it, so only the switched-off option can explain that it
  // stays.
  QTest::keyClicks(&editor, " teh ");
  EXPECT_EQ(editor.toPlainText(), "the list. The end teh ");
}

TEST_F(SpellingWidgetsTest, TheCheckDialogChangesIgnoresAndAddsWords) {
  QTextDocument doc;
  doc.setPlainText("Teh hosue and the hosue.\nA zorblat here, zorblat there, quuxly done.");
  WhenShown<TfrmSpellCheck>([](TfrmSpellCheck* d) {
    // "Teh": changed to the first suggestion or a typed word.
    EXPECT_EQ(d->CurrentWord(), "Teh");
    d->findChild<QLineEdit*>("edtChangeTo")->setText("The");
    // Change moves on to the next unknown word by itself, which the following CurrentWord() shows.
    Click(d, "btnChange");
    EXPECT_EQ(d->CurrentWord(), "hosue");
    EXPECT_TRUE(d->findChild<QListWidget*>("lstSuggestions")->findItems("house", Qt::MatchExactly).size() == 1);
    d->findChild<QLineEdit*>("edtChangeTo")->setText("house");
    // Replaces both "hosue", so the next stop is already in the second line.
    Click(d, "btnChangeAll");
    EXPECT_EQ(d->CurrentWord(), "zorblat");
    Click(d, "btnIgnoreAll");
    EXPECT_EQ(d->CurrentWord(), "quuxly");
    // This settles the last unknown word, so the dialog closes without a further click and Execute
    // returns Completed.
    Click(d, "btnAdd");
  });
  EXPECT_EQ(TfrmSpellCheck::Execute(spell, &doc), TSpellCheckResult::Completed);
  EXPECT_EQ(doc.toPlainText(), "The house and the house.\nA zorblat here, zorblat there, quuxly done.");
  // Only the added word is stored; "zorblat", ignored for the whole check, is not.
  const QStringList learnt = ReadTextLines(ExpandSpellPath(GetSettingsFolder() + "%UserName%_sp.adl"));
  EXPECT_EQ(learnt, QStringList{"quuxly"});
}

TEST_F(SpellingWidgetsTest, IgnoreSkipsOneWordAndCancelEndsTheCheck) {
  QTextDocument doc;
  doc.setPlainText("one wrnog, two wrnog");
  WhenShown<TfrmSpellCheck>([](TfrmSpellCheck* d) {
    // The current word reads the same afterwards, but it is the second "wrnog": Ignore passes over
    // one occurrence only.
    Click(d, "btnIgnore");
    EXPECT_EQ(d->CurrentWord(), "wrnog");
    Click(d, "btnCancel");
  });
  EXPECT_EQ(TfrmSpellCheck::Execute(spell, &doc), TSpellCheckResult::Cancelled);
  EXPECT_EQ(doc.toPlainText(), "one wrnog, two wrnog");
  QTextDocument right;
  right.setPlainText("all words right");
  // Nothing is queued for this run, so a text without mistakes has to complete without waiting for
  // a click.
  EXPECT_EQ(TfrmSpellCheck::Execute(spell, &right), TSpellCheckResult::Completed);
}

TEST_F(SpellingWidgetsTest, TheOptionsDialogWritesTheConfigurationAndTheLiveSettings) {
  WhenShown<TfrmSpellOptions>([](TfrmSpellOptions* d) {
    EXPECT_FALSE(d->findChild<QCheckBox*>("cbxQuoted")->isVisible());
    // Each click flips a box. Live spelling ends up on and live correction off, as the checks
    // after Execute expect.
    QTest::mouseClick(d->findChild<QCheckBox*>("cbxLiveSpelling"), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QCheckBox*>("cbxLiveCorrect"), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QCheckBox*>("cbxUpcase"), Qt::LeftButton);
    Click(d, "btnOK");
  });
  ASSERT_TRUE(TfrmSpellOptions::Execute(spell));
  EXPECT_TRUE(spell.LiveSpelling());
  EXPECT_FALSE(spell.LiveCorrect());
  EXPECT_TRUE(settings.UseLiveSpellChecking);
  EXPECT_FALSE(settings.UseLiveAutoCorrect);
  EXPECT_TRUE(ReadTextFile(GetSettingsFolder() + "Spell.ini").contains("Options=9"));

  // The next run reads the same options.
  TSpellChecker next;
  // A new checker shows that the options come from what was stored, not from spell. The 9 in the
  // file is read back as the two flags below.
  ConfigureSpellChecker(next, true);
  EXPECT_TRUE(next.LiveSpelling());
  EXPECT_FALSE(next.LiveCorrect());
  EXPECT_EQ(next.Configuration().Options, unsigned(soLiveSpelling | soUpcase));

  // A folder without the dictionary keeps the dialog open with a message.
  WhenShown<TfrmSpellOptions>([this](TfrmSpellOptions* d) {
    // The test folder has no dictionary, so OK must not close the dialog. Cancel then ends
    // Execute, and the old folder stays in the configuration.
    d->findChild<QLineEdit*>("edtDictionaryFolder")->setText(Path());
    Click(d, "btnOK");
    EXPECT_TRUE(d->isVisible());
    Click(d, "btnCancel");
  });
  EXPECT_FALSE(TfrmSpellOptions::Execute(spell));
  EXPECT_EQ(spell.Configuration().MainDictionaryFolder, "/usr/share/hunspell");
}

}  // namespace
