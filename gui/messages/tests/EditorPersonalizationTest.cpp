/*
 * Checks how the editor frame handles personalization fields and spelling, in the subject, in
 * attachment paths and in plain or HTML bodies. The field tests fill the frame, run a scan or open
 * the field menu, and look at the fields found and the questions asked. The spelling tests work
 * the modal check through its dialog, and drive the delayed start of live checking by calling its
 * timer function directly. Many calls depend on the state left by the ones before, so the steps
 * within a test cannot be reordered freely.
 */
#include <QListWidget>
#include <QTextDocument>

#include "messages/SpellChecker.h"
#include "gui/messages/XUrlRichEdit.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/frmSpellCheck.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "gui/messages/personalization/dlgPersonalizationFieldsSelect.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "gui/messages/tests/PersonalizationFixture.h"

namespace {

class EditorPersonalizationTest : public PersonalizationTest {};

TEST_F(EditorPersonalizationTest, WithoutPersonalizationAFieldIsRefusedAndNothingInserted) {
  // Clears the bit of value 8 and leaves the others, which gives 0xF7. Without that bit a field is
  // refused.
  frame->SetFeatures(0xFF & ~8);
  frame->SetPlainTextBody("Hello ");
  // The menu gets its items when it is about to show, so the signal is sent by hand and nothing
  // has to appear on screen.
  emit frame->PersonalizeMenu()->aboutToShow();
  QAction* first = MenuItem(frame->PersonalizeMenu(), "First Name");
  ASSERT_NE(first, nullptr);
  first->trigger();
  EXPECT_TRUE(asked.contains("Personalization fields cannot be inserted."));
  EXPECT_EQ(frame->TextControl()->toPlainText(), "Hello ");

  frame->SetFeatures(0xFF);
  // The field goes in at the cursor, which therefore has to stand behind "Hello ".
  frame->TextControl()->moveCursor(QTextCursor::End);
  first->trigger();
  EXPECT_EQ(frame->TextControl()->toPlainText(), "Hello %FirstName%");
  EXPECT_TRUE(frame->Personalized());
  // A read-only viewer is not refused.
  frame->SetFeatures(0xFF & ~8);
  // The feature bit is still off, so it is the read-only state alone that makes the check pass
  // without a question.
  frame->SetReadOnly(true);
  asked.clear();
  EXPECT_TRUE(frame->CheckPersonalization(true));
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(EditorPersonalizationTest, AFieldInTheSubjectOrAnAttachmentPathAloneMakesTheMessagePersonalized) {
  frame->SetPlainTextBody("No fields here");
  // The result tells whether the scan succeeded, not whether it found a field: a text without
  // fields gives true here, and Personalized stays false.
  EXPECT_TRUE(frame->ScanPersonalizationFields());
  EXPECT_FALSE(frame->Personalized());
  subject->setText("News for %FirstName%");
  EXPECT_TRUE(frame->ScanPersonalizationFields());
  EXPECT_TRUE(frame->Personalized());
  EXPECT_TRUE(frame->UsedFields.contains("%FirstName%")) << frame->UsedFields.join(",").toStdString();
  // The default is kept under the upper-case name without percent signs, here with an empty value.
  EXPECT_TRUE(frame->FieldDefaults.contains("FIRSTNAME="));

  subject->setText("News");
  frame->AttachmentFrame()->AddFile(Path("Messages/%Field:Shoe_Size%.pdf"), false);
  EXPECT_TRUE(frame->ScanPersonalizationFields());
  EXPECT_TRUE(frame->Personalized());
  // The list is built anew by each scan, so the field that has left the subject is gone.
  EXPECT_EQ(frame->UsedFields, QStringList{"%Field:Shoe_Size%"});

  // This local flag hides the fixture's list of the same name for the rest of the test.
  bool asked = false;
  frame->InitializeEditor(1, subject, [&] {
    TfraEditor::TEvents e;
    e.OnConfirmPersonalization = [&](QObject*, bool& Allow) {
      asked = true;
      // Setting Allow to false is how the handler refuses, and CheckPersonalization then returns
      // false.
      Allow = false;
    };
    return e;
  }(), 3);
  frame->AttachmentFrame()->AddFile(Path("Messages/%Field:Shoe_Size%.pdf"), false);
  EXPECT_FALSE(frame->CheckPersonalization(true));
  EXPECT_TRUE(asked);
  // Conditional text with a syntax error fails the scan.
  frame->SetPlainTextBody("%CONDITION:Country=France%Bonjour");
  EXPECT_FALSE(frame->ScanPersonalizationFields());
}

TEST_F(EditorPersonalizationTest, TheFieldMenuIsBuiltOnceWhileTheDialogsTakeTheGroupsAnew) {
  quint8 groups = pfgCommon;
  int calls = 0;
  TfraEditor::TEvents e;
  // Counts the requests and hands out the current value of groups, so the test can change the
  // groups between two requests.
  e.OnGetFieldGroups = [&](QObject*, quint8& Groups, QStringList&) {
    ++calls;
    Groups = groups;
  };
  frame->InitializeEditor(1, subject, e, pfgCommon);
  QMenu* menu = frame->PersonalizeMenu();
  emit menu->aboutToShow();
  const int items = menu->actions().size();
  EXPECT_NE(MenuItem(menu, "Attach Personalized File..."), nullptr);
  EXPECT_EQ(MenuItem(menu, "Insert Conditional Text..."), nullptr);
  EXPECT_EQ(MenuItem(menu, "Processing Summary"), nullptr);
  groups = pfgCommon | pfgAcknowledgement;
  emit menu->aboutToShow();
  // The groups have changed, but the second showing neither asks again nor adds items.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(menu->actions().size(), items);
  EXPECT_EQ(MenuItem(menu, "Processing Summary"), nullptr);

  QStringList categories;
  OnDialog<TdlgPersonalizationFieldsSelect>([&](TdlgPersonalizationFieldsSelect* d) {
    auto* list = Child<QListWidget>(d, "lbxCategories");
    for (int i = 0; i < list->count(); ++i) categories << list->item(i)->text();
    Click(d, "btnCancel");
  });
  MenuItem(menu, "Other Fields...")->trigger();
  // Opening the dialog asks a second time. It therefore lists the acknowledgement category that
  // the menu still lacks, and the frame's own groups are updated as well.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(categories.contains("Acknowledgement Fields")) << categories.join(",").toStdString();
  EXPECT_EQ(frame->FieldGroups(), pfgCommon | pfgAcknowledgement);
}

// The frame with its spelling configuration in the test's settings folder.
class EditorSpellingTest : public EditorWorkTest {
protected:
  void SetUp() override {
    // The folder is set before the base fixture runs, so that spelling settings read during its
    // set-up already come from the test's folder. TearDown goes the other way round.
    SetDatabaseSettings(Path() + "/", true);
    EditorWorkTest::SetUp();
  }
  void TearDown() override {
    EditorWorkTest::TearDown();
    SetDatabaseSettings(QString(), false);
  }
  QString Body() { return frame->GetMessageBody(false, false); }
  // Counts the spelling dialogs and cancels each.
  void CancelEverySpellCheck() {
    auto* timer = new QTimer(&host);
    QObject::connect(timer, &QTimer::timeout, timer, [this] {
      if (auto* d = qobject_cast<TfrmSpellCheck*>(QApplication::activeModalWidget())) {
        shown << d->CurrentWord();
        Click(d, "btnCancel");
      }
    });
    timer->start(20);
  }
  QStringList shown;
};

TEST_F(EditorSpellingTest, CancellingInTheSubjectLeavesTheBodyUnchecked) {
  ASSERT_TRUE(frame->SpellChecker()->DictionaryLoaded());
  subject->setText("Helo everyone");
  frame->SetPlainTextBody("Anothr mistake");
  CancelEverySpellCheck();
  EXPECT_FALSE(frame->CheckSpelling(subject, true));
  // Only the subject's word was shown, so the cancel ended the whole check before "Anothr" in the
  // body was reached.
  EXPECT_EQ(shown, QStringList{"Helo"});
  shown.clear();
  subject->setText("Hello %FirstName%");
  EXPECT_FALSE(frame->CheckSpelling(subject, true));
  // The field %FirstName% does not count as a misspelling: the subject passes and the check moves
  // on to the body.
  EXPECT_EQ(shown, QStringList{"Anothr"});
  frame->SetPlainTextBody("All words right");
  asked.clear();
  EXPECT_TRUE(frame->CheckSpelling(subject, true));
  EXPECT_EQ(asked, QStringList{"The spelling check is complete."});
  asked.clear();
  // With false as the second argument a check without mistakes ends silently, where the call
  // before reported completion.
  EXPECT_TRUE(frame->CheckSpelling(nullptr, false));
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(EditorSpellingTest, AChangeInTheHtmlBodyKeepsItsMarkup) {
  Show("<p>A <b>wrng</b> word</p>");
  OnDialog<TfrmSpellCheck>([](TfrmSpellCheck* d) {
    EXPECT_EQ(d->CurrentWord(), "wrng");
    Child<QLineEdit>(d, "edtChangeTo")->setText("wrong");
    Click(d, "btnChange");
  });
  EXPECT_TRUE(frame->CheckSpelling(nullptr, false));
  Settle();
  const QString body = Body();
  EXPECT_TRUE(body.contains("wrong")) << body.toStdString();
  EXPECT_FALSE(body.contains("wrng"));
  // The control may write bold as a style or as a tag, so either form will do.
  EXPECT_TRUE(body.contains("font-weight") || body.contains("<b>")) << body.toStdString();
}

TEST_F(EditorSpellingTest, LiveSpellingAskedBeforeTheDocumentStartsLaterOrNotAtAll) {
  Settle();
  auto* html = static_cast<TTextEditHtmlEditor*>(frame->HtmlControl());
  frame->SetHTMLBody("<p>Thiss is wrng</p>");
  // The body has been set but is not loaded yet. Switching live spelling on in this state starts a
  // 1500 ms timer, and GetLiveSpelling stays false until the tick.
  ASSERT_FALSE(frame->IsEditorReady());
  frame->SetLiveSpelling(true);
  EXPECT_TRUE(frame->LiveCheckTimer()->isActive());
  EXPECT_EQ(frame->LiveCheckTimer()->interval(), 1500);
  EXPECT_FALSE(frame->GetLiveSpelling());
  Settle();
  EXPECT_EQ(frame->LiveSpellControl(), html->Widget());
  EXPECT_TRUE(frame->IsSourceCached()) << "before";
  // Calling the tick directly saves the wait. It turns live checking on and stops the timer.
  frame->tmrLiveCheckTimer();  // the tick, driven here
  EXPECT_TRUE(frame->GetLiveSpelling());
  EXPECT_FALSE(frame->LiveCheckTimer()->isActive());
  EXPECT_EQ(html->LiveSpellChecker(), frame->SpellChecker());

  // The marks are not part of the body and keep its cached source.
  const QString body = Body();
  EXPECT_TRUE(frame->IsSourceCached());
  // Gives queued work of the checker the chance to run, since a late mark must not drop the cached
  // source either.
  QApplication::processEvents();
  EXPECT_TRUE(frame->IsSourceCached());
  EXPECT_EQ(Body(), body);
  bool marked = false;
  // The marks are looked for in the layout's additional formats. Qt keeps these apart from the
  // document's own character formats, so they do not reach the HTML.
  for (const auto& r : html->Edit()->document()->firstBlock().layout()->formats())
    marked = marked || r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
  EXPECT_TRUE(marked);
  EXPECT_FALSE(body.contains("underline")) << body.toStdString();

  // Off before the delay has passed: the start is cancelled.
  frame->SetLiveSpelling(false);
  frame->SetHTMLBody("<p>Again</p>");
  frame->SetLiveSpelling(true);
  EXPECT_TRUE(frame->LiveCheckTimer()->isActive());
  frame->SetLiveSpelling(false);
  EXPECT_FALSE(frame->LiveCheckTimer()->isActive());
  Settle();
  EXPECT_FALSE(frame->GetLiveSpelling());

  // A mode switch retargets the live checker.
  frame->SetHTMLMode(false, false);
  EXPECT_EQ(frame->LiveSpellControl(), frame->TextControl());
  EXPECT_EQ(html->LiveSpellChecker(), nullptr);
}

TEST_F(EditorSpellingTest, AViewerNeverChecksLiveAndTheToggleIsForLaterEditors) {
  settingsFile->Change([](TEditorSettings& s) {
    s.UseLiveSpellChecking = true;
    s.UseLiveAutoCorrect = true;
  });
  TfraEditor viewer(&host);
  // Both settings are on at this point, so the false results below come from the viewer itself,
  // and the explicit calls do not change them.
  viewer.InitializeViewer(nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.IsEditorReady(); }, 5000));
  QTest::qWait(20);
  EXPECT_FALSE(viewer.GetLiveSpelling());
  EXPECT_FALSE(viewer.GetLiveCorrect());
  viewer.SetLiveSpelling(true);
  viewer.SetLiveCorrect(true);
  EXPECT_FALSE(viewer.GetLiveSpelling());
  EXPECT_FALSE(viewer.GetLiveCorrect());

  settingsFile->Change([](TEditorSettings& s) { s.UseLiveSpellChecking = false; });
  Settle();
  // The action changes two things at once: the stored setting and the live state of this frame.
  frame->findChild<QAction*>("actLiveSpellCheck")->trigger();
  EXPECT_TRUE(settingsFile->Read().UseLiveSpellChecking);
  EXPECT_TRUE(frame->GetLiveSpelling());
  TfraEditor later(&host);
  later.InitializeEditor(1, nullptr, {}, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return later.IsEditorReady(); }, 5000));
  QTest::qWait(20);
  // An editor made after the toggle starts with live spelling on, which it takes from the stored
  // setting, as nothing here switches it on directly.
  EXPECT_TRUE(later.GetLiveSpelling());
  frame->findChild<QAction*>("actLiveSpellCheck")->trigger();
  EXPECT_FALSE(settingsFile->Read().UseLiveSpellChecking);
  EXPECT_FALSE(frame->GetLiveSpelling());
}

}  // namespace
