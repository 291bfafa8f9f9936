/*
 * Tests the attachment frame inside a plain host window, through its public calls, its child
 * controls found by object name, and simulated keys. Setup gives the frame a callback that counts
 * changes; opened files, beeps and the editor settings pass through process-wide hooks into
 * fixture members, which the tests compare after a step. Tests call Setup before they use the
 * frame. Dialogs block, so their answer is queued with WhenShown before the call that opens them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "foundation/ControlBeep.h"
#include "foundation/DesktopOpener.h"
#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/controls/ImageList.h"
#include "messages/EditorSettings.h"
#include "gui/messages/fraAttachment.h"

namespace {

// A frame in a host window, with the host's change count, a recording
// desktop opener and program settings held by the test.
class AttachmentFrameTest : public TempFolderTest {
protected:
  // The opener reports success without starting a program, and the settings live in a member, so a
  // test can preset them and read back what the frame stored.
  void SetUp() override {
    SetDesktopOpenerHook([this](const QUrl& url) {
      opened << url.toLocalFile();
      return true;
    });
    SetEditorSettingsHooks([this] { return settings; }, [this](const TEditorSettings& s) { settings = s; });
    SetControlBeepHook([this] { ++beeps; });
    host.resize(500, 200);
    // The host owns the frame as its parent, so nothing deletes it explicitly.
    frame = new TfraAttachment(&host);
    frame->setGeometry(0, 0, 500, 80);
  }
  // The hooks capture the fixture, so they must be gone before it is destroyed.
  void TearDown() override {
    SetDesktopOpenerHook({});
    SetEditorSettingsHooks({}, {});
    SetControlBeepHook({});
  }
  // The callback also checks, at every change, that the sender is the frame and the text is empty.
  // The defaults give an editable frame that stays visible and has no say from the host on added
  // files.
  void Setup(bool readOnly = false, bool autoShow = false, TfraAttachment::TAddFileEvent onAdd = nullptr,
             const QString& confirm = "-", bool outside = false) {
    frame->Setup(confirm, readOnly, [this](QObject* sender, const QString& text) {
      EXPECT_EQ(sender, frame);
      EXPECT_TRUE(text.isEmpty());
      ++changes;
    }, std::move(onAdd), autoShow, outside);
  }
  QListWidget* List() const { return frame->findChild<QListWidget*>("lbxAttachments"); }
  // Found by object name, so renaming an action in the frame shows up only when the tests run.
  QAction* Item(const char* name) const { return frame->findChild<QAction*>(name); }
  // Runs Answer on the first modal dialog of kind T once it shows.
  template <class T>
  void WhenShown(std::function<void(T*)> Answer) {
    // The zero timer fires only once an event loop runs, which is the dialog's own. While no modal
    // dialog of type T is active, it looks again every 20 ms.
    QTimer::singleShot(0, [Answer] {
      // The pending timer holds the retry; the retry itself only a weak link.
      auto tryOnce = std::make_shared<std::function<void()>>();
      std::weak_ptr<std::function<void()>> self = tryOnce;
      *tryOnce = [Answer, self] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) return Answer(d);
        if (auto again = self.lock()) QTimer::singleShot(20, [again] { (*again)(); });
      };
      (*tryOnce)();
    });
  }

  QWidget host;
  TfraAttachment* frame = nullptr;
  TEditorSettings settings;
  QStringList opened;
  int changes = 0;
  int beeps = 0;
};

// The second add repeats the first and is dropped, A.PDF differs in case and is kept, and the
// empty name is ignored: two entries, two changes.
TEST_F(AttachmentFrameTest, DuplicatesAreRecognisedByTheExactPath) {
  Setup();
  frame->AddFile("/data/a.pdf", true);
  frame->AddFile("/data/a.pdf", true);
  frame->AddFile("/data/A.PDF", true);
  frame->AddFile("", true);
  EXPECT_EQ(frame->GetAttachmentList(), QStringList({"/data/a.pdf", "/data/A.PDF"}));
  EXPECT_EQ(changes, 2);
}

TEST_F(AttachmentFrameTest, AStoredTextLoadsWithoutItsBlankLinesAndEmbeddedImages) {
  const QString file = Write("offer.pdf", "x");
  Setup(false, true);
  host.show();
  // With autoShow an empty frame hides itself even though its host is shown.
  EXPECT_TRUE(frame->isHidden());
  int shown = 0;
  frame->OnVisibilityChange = [&](QObject*) { ++shown; };
  // Of the lines in this text only the file remains: the blank line is dropped and the CID entry
  // is skipped. The load counts as one change, however many lines it has.
  frame->LoadFromMemoField(file + "\r\n\r\nCID//img1///" + Path("logo.png") + "\r\n", true);
  EXPECT_EQ(frame->GetAttachmentList(), QStringList{file});
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(shown, 1);

  // Without SkipEmbedded the image entry stays.
  frame->LoadFromMemoField(file + "\r\nCID//img1///" + Path("logo.png"), false);
  EXPECT_EQ(frame->GetAttachmentList().size(), 2);
}

TEST_F(AttachmentFrameTest, AnEmptyStoredTextGivesOneEmptyRowAndNoChange) {
  Setup(false, true);
  host.show();
  // Added with false, which reports no change, so the count below still stands at 0. The load then
  // replaces this entry.
  frame->AddFile("/data/a.pdf", false);
  frame->LoadFromMemoField("", true);
  EXPECT_TRUE(frame->GetAttachmentList().isEmpty());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(frame->height(), frame->GetDesiredHeight());
  EXPECT_TRUE(frame->isHidden());
}

// No entry and one entry take the same height, two add 18 pixels, and from three on it stays at 36
// more: five entries still give one + 36.
TEST_F(AttachmentFrameTest, TheHeightIsOneToThreeRows) {
  Setup();
  const int one = frame->GetDesiredHeight();
  frame->AddFile("/a", true);
  EXPECT_EQ(frame->GetDesiredHeight(), one);
  frame->AddFile("/b", true);
  EXPECT_EQ(frame->GetDesiredHeight(), one + 18);
  for (const char* e : {"/c", "/d", "/e"}) frame->AddFile(e, true);
  EXPECT_EQ(frame->GetDesiredHeight(), one + 36);
  EXPECT_EQ(frame->height(), one + 36);
}

TEST_F(AttachmentFrameTest, TheAttachDialogAddsWhatTheHostAcceptsAndRemembersTheFolder) {
  MakeDir("docs");
  const QString exe = Write("docs/a.exe"), pdf = Write("docs/b.pdf");
  // The entry arrives accepted, and the host can only turn it down by clearing the flag.
  Setup(false, false, [](QObject*, const QString& entry, bool& accept) {
    EXPECT_TRUE(accept);
    accept = !entry.endsWith(".exe");
  });
  settings.DefaultAttachmentFolder = Path("docs");
  WhenShown<QFileDialog>([](QFileDialog* d) {
    EXPECT_EQ(d->objectName(), "dlgOpenAttachment");
    EXPECT_EQ(d->windowTitle(), "Attach File");
    // Two quoted names choose both files at once. The field is a child of Qt's own file dialog, so
    // this does not work with a native one.
    d->findChild<QLineEdit*>("fileNameEdit")->setText("\"a.exe\" \"b.pdf\"");
    // QFileDialog declares accept as protected; through the base class it is public and still
    // calls the override.
    static_cast<QDialog*>(d)->accept();  // as the Open button does
  });
  frame->findChild<QPushButton*>("btnAttachment")->click();
  EXPECT_EQ(frame->GetAttachmentList(), QStringList{pdf});
  // Two files were chosen, but the refused one causes no change.
  EXPECT_EQ(changes, 1);
  // The preset folder had no trailing slash; the stored one does.
  EXPECT_EQ(settings.DefaultAttachmentFolder, Path("docs") + "/");
  EXPECT_EQ(frame->findChild<QFileDialog*>("dlgOpenAttachment")->directory().absolutePath(), Path("docs"));
  (void)exe;
}

TEST_F(AttachmentFrameTest, APersonalizedPathIsAskedFor) {
  Setup();
  WhenShown<QInputDialog>([](QInputDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Specify Personalized Attachment");
    EXPECT_EQ(d->labelText(), "Specify an attachment path containing personalization fields:");
    d->setTextValue("/offers/%Company%.pdf");
    d->accept();
  });
  // The path names no existing file and is still added, since its field has yet to be filled in.
  frame->AddPersonalizedAttachment();
  EXPECT_EQ(frame->GetAttachmentList(), QStringList{"/offers/%Company%.pdf"});
  EXPECT_EQ(changes, 1);
}

TEST_F(AttachmentFrameTest, KeysRemoveSelectAndDisplay) {
  const QString a = Write("a.txt"), b = Write("b.txt"), c = Write("c.txt");
  Setup();
  host.show();
  frame->AddFileList({a, b, c}, false);
  QListWidget* list = List();
  list->setFocus();
  // With nothing selected, this query and the removal below each beep once.
  EXPECT_FALSE(frame->HasSelection(true));
  EXPECT_EQ(beeps, 1);
  frame->RemoveSelected();
  EXPECT_EQ(beeps, 2);
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(list->selectedItems().size(), 3);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(opened, QStringList({a, b, c}));
  list->clearSelection();
  list->item(1)->setSelected(true);
  // Taken here so that only the change from the deletion is counted.
  const int before = changes;
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(frame->GetAttachmentList(), QStringList({a, c}));
  EXPECT_EQ(changes, before + 1);
}

// Read-only limits the user, not the program: AddFileList still fills the list, while the Delete
// key and the two add commands leave it alone.
TEST_F(AttachmentFrameTest, AReadOnlyFrameOnlyShowsAndOpens) {
  const QString a = Write("a.txt"), b = Write("b.txt");
  Setup(true, false, nullptr, "-");
  host.show();
  frame->AddFileList({a, b}, false);
  EXPECT_TRUE(frame->IsReadOnly());
  EXPECT_FALSE(frame->findChild<QPushButton*>("btnAttachment")->isVisible());
  EXPECT_TRUE(frame->findChild<QLabel*>("lblAttachmentRO")->isVisible());
  EXPECT_EQ(List()->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
  frame->popAttachmentsPopup();
  EXPECT_FALSE(Item("pitAddAttachment")->isVisible());
  EXPECT_FALSE(Item("pitRemoveAttachment")->isVisible());
  List()->item(0)->setSelected(true);
  QTest::keyClick(List(), Qt::Key_Delete);
  EXPECT_EQ(frame->GetAttachmentList().size(), 2);
  // No answer is queued, so a dialog opened by either call would block the test.
  frame->AddPersonalizedAttachment();  // no box: nothing is asked
  frame->AddFilesFromDialog();
  EXPECT_EQ(frame->GetAttachmentList().size(), 2);
  // Only the first row is selected, so only that file is opened.
  QTest::keyClick(List(), Qt::Key_Return);
  EXPECT_EQ(opened, QStringList{a});

  frame->SetReadOnly(false);
  EXPECT_FALSE(frame->IsReadOnly());
  EXPECT_FALSE(frame->findChild<QPushButton*>("btnAttachment")->isHidden());
}

TEST_F(AttachmentFrameTest, TheMenuFollowsTheEntriesAndTheSelection) {
  Setup();
  frame->AddFile("/a", true);
  frame->popAttachmentsPopup();
  EXPECT_FALSE(Item("pitSelectAll")->isVisible());
  EXPECT_FALSE(Item("pitDisplayAll")->isVisible());
  EXPECT_FALSE(Item("pitRemoveAttachment")->isEnabled());
  EXPECT_FALSE(Item("pitDisplayAttachment")->isEnabled());
  frame->AddFile("/b", true);
  List()->item(0)->setSelected(true);
  // The items are set up in this call, so it has to run again after the list or selection changes.
  frame->popAttachmentsPopup();
  EXPECT_TRUE(Item("pitSelectAll")->isVisible());
  EXPECT_TRUE(Item("pitDisplayAll")->isVisible());
  EXPECT_TRUE(Item("pitRemoveAttachment")->isEnabled());
  EXPECT_TRUE(Item("pitAddAttachment")->isVisible());
  // Looking for a selection on behalf of the menu must stay silent, unlike a command used with
  // nothing selected.
  EXPECT_EQ(beeps, 0);
  Item("pitSelectAll")->trigger();
  EXPECT_EQ(List()->selectedItems().size(), 2);
  Item("pitRemoveAttachment")->trigger();
  EXPECT_TRUE(frame->GetAttachmentList().isEmpty());
}

TEST_F(AttachmentFrameTest, AReceivedMessageAsksBeforeEveryFile) {
  const QString a = Write("photo.jpg");
  Setup(true, false, nullptr, "-", true);
  frame->AddFile(a, true);
  EXPECT_TRUE(frame->FromOutside());
  {
    // The block ends this recorder before the one that answers Yes is created.
    MessageRecorder no(TMessageAnswer::No);
    Item("pitDisplayAll")->trigger();
    EXPECT_EQ(no.texts.size(), 1);
    EXPECT_TRUE(opened.isEmpty());
  }
  MessageRecorder yes(TMessageAnswer::Yes);
  Item("pitDisplayAll")->trigger();
  EXPECT_EQ(opened, QStringList{a});
}

TEST_F(AttachmentFrameTest, MissingAndPersonalizedEntriesHaveTheirOwnIconAndFont) {
  const QString file = Write("report.pdf", QByteArray(3000, 'x'));
  Setup();
  frame->AddFileList({file, Path("%Company%.pdf"), Path("gone.doc"), "CID//img///" + file}, false);
  // Only a surface to paint on: DrawAttachment returns what it chose for the row, and the checks
  // read that instead of pixels.
  QImage canvas(400, 18, QImage::Format_ARGB32);
  QPainter p(&canvas);
  const auto drawn = [&](int i) { return frame->DrawAttachment(&p, QRect(0, 0, 400, 18), i, false); };

  const auto existing = drawn(0);
  EXPECT_EQ(existing.Look.Text, "report.pdf");
  // The file was written with 3000 bytes, which are shown as 3 KB.
  EXPECT_EQ(existing.Look.Suffix, " (3 KB)");
  EXPECT_FALSE(existing.Bold || existing.Italic);
  EXPECT_GE(existing.ImageIndex, 0);

  // No such file exists either, but the field in the path takes precedence over the missing state,
  // so the font stays normal.
  const auto personalized = drawn(1);
  EXPECT_EQ(personalized.Images, &frame->ToolbarImages());
  EXPECT_EQ(personalized.ImageIndex, TfraAttachment::kImagePersonalized);
  EXPECT_FALSE(personalized.Bold || personalized.Italic);

  const auto missing = drawn(2);
  EXPECT_EQ(missing.Images, &frame->ToolbarImages());
  EXPECT_EQ(missing.ImageIndex, TfraAttachment::kImageMissing);
  EXPECT_TRUE(missing.Bold && missing.Italic);
  // A missing entry shows its full path, where an existing one shows just the file name.
  EXPECT_EQ(missing.Look.Text, Path("gone.doc"));

  // The CID prefix decides the icon, although the file behind it exists.
  EXPECT_EQ(drawn(3).ImageIndex, TfraAttachment::kImageEmbedded);
}

TEST_F(AttachmentFrameTest, TheFrameWithAFileAPersonalizedPathAndAMissingFileIsSaved) {
  const QString file = Write("Price list 2027.pdf", QByteArray(150000, 'x'));
  Setup();
  host.resize(520, 80);
  frame->setGeometry(0, 0, 520, 80);
  frame->AddFileList({file, "/home/shared/offers/%Company%/offer.pdf", Path("Old brochure.pdf")}, false);
  host.show();
  // Lets pending layout and paint work finish before the picture is taken. The test checks that
  // the picture is saved, not how it looks.
  QApplication::processEvents();
  EXPECT_TRUE(frame->grab().save(QStringLiteral(QVT_BUILD_DIR "/fraAttachment.png"), "PNG"));
}

}  // namespace
