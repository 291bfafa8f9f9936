/*
 * Drives the member properties frame and a few dialogs through widgets, then checks what reached
 * the database, the photo folder and the screen. A database test usually adds groups and members
 * first, positions the member table through Show, edits by page and widget name, and ends in
 * SaveMember. The fixture builds the frame on first use and hands it callbacks to the database and
 * to the live settings records, so a test can alter settings after the frame exists. Modal dialogs
 * are answered by zero timers queued before the blocking call, and message boxes by a recorder
 * object in scope. The vacation tests at the end need neither database nor fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "foundation/DateTimeText.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/XStringGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/dlgEditDate.h"
#include "gui/memberdb/GroupTree.h"
#include "mainwindow/CustomFieldImport.h"
#include "mainwindow/MemberMap.h"
#include "mainwindow/MemberPhotos.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/dlgGroupSubInfo.h"
#include "mainwindow/dlgVacationStatus.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/tests/MemberSaveFixture.h"
#include "memberdb/CustomFields.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/ReminderCache.h"

namespace {

// Positions of the pages in the member tab widget, given to SetActivePage and isTabVisible. Adding
// or moving a tab before one of them shifts these numbers.
constexpr int kPageGroups = 3, kPageCustomFields = 4, kPagePhotos = 5, kPageMap = 9;

// The member window's frame over the program's database and settings.
class MemberPagesTest : public MemberSaveTest {
protected:
  // The base class goes first because the later steps work on what it sets up. Clearing the cache
  // last keeps reminder data read during an earlier test or during start-up from being taken for
  // this test's groups.
  void SetUp() override {
    MemberSaveTest::SetUp();
    StartProgramWindow();
    SkipExampleMember();
    ClearReminderCache();
  }
  // The frame must go before the base class takes the database down, since its callbacks reach for
  // both database and settings. The opener hook is replaced because the map test installs a lambda
  // that refers to a local list, which is gone by now.
  void TearDown() override {
    frame.reset();
    SetDesktopOpenerHook([](const QUrl&) { return false; });
    ClearReminderCache();
    MemberSaveTest::TearDown();
  }
  TSettingsRecords& Records() { return window->Settings().Records(); }
  // Creates the frame on the first call and returns the same one afterwards, so Panel matters in
  // that first call alone. It has no Qt parent, which leaves the unique_ptr as its owner. The
  // settings records are captured by reference: a change made through Records() later is seen by
  // the frame.
  TfraMemberProperties& Frame(bool Panel = false) {
    if (!frame) {
      TSettingsRecords& records = Records();
      frame.reset(TfraMemberProperties::CreateMemberPropertiesFrame(
          nullptr, Panel, {}, {[this] { return &DB(); }, [&records]() -> TSettingsRecords& { return records; }}));
      // A fixed size well below 2000 pixels, which the photo zoom test relies on to see a
      // scaled-down picture.
      frame->resize(520, 620);
    }
    return *frame;
  }
  // The frame is not told the member's number: it gets -1, and the row located here decides whom
  // it shows. A failed ASSERT leaves this helper but not the calling test, which would go on with
  // the frame as it was.
  void Show(int Member) {
    ASSERT_TRUE(LocateMemberID(DB(), Member, true));
    Frame().SetMode(memEdit);
    Frame().ShowMember(-1);
  }
  TXjvCheckTreeView* Tree() { return Frame().findChild<TXjvCheckTreeView*>("trvGroups"); }
  // Returns the first node with that text, or null if there is none. Most callers pass the result
  // straight to the tree, so the name has to match an existing group exactly.
  TXjvTreeNode* Node(const QString& Name) {
    for (TXjvTreeNode* n : Tree()->AllNodes())
      if (n->Text() == Name) return n;
    return nullptr;
  }
  // There is no null check, so a label renamed in the frame ends the test run with a crash and not
  // with a failed expectation.
  QString Label(const char* Name) { return Frame().findChild<QLabel*>(Name)->text(); }
  TXStringGrid* CustomGrid() { return Frame().findChild<TXStringGrid*>("sgdCustomFields"); }
  // Column 0 holds the field names and column 1 the values. Mind the argument order: Cells takes
  // column then row, while setCurrentCell takes row then column. A name that is not listed gives
  // -1.
  int CustomRow(const QString& Name) {
    for (int r = 0; r < CustomGrid()->RowCount(); ++r)
      if (CustomGrid()->Cells(0, r) == Name) return r;
    return -1;
  }
  // Writes the bytes unchanged, without line end translation, so a test decides between "\r\n" and
  // "\n" itself. The file is flushed and closed when f goes out of scope, before the caller hands
  // the path on.
  QString Write(const QString& Name, const QByteArray& Bytes) {
    const QString path = scratch.filePath(Name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return path;
  }
  // The content is PNG whatever the extension says, so "red.jpg" holds PNG data. The photo tests
  // therefore show that a copy is named by the extension of its source and not by its content.
  QString PngFile(const QString& Name, QColor Colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Colour);
    const QString path = scratch.filePath(Name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  std::unique_ptr<TfraMemberProperties> frame;
  // A new directory for each test, deleted with its contents when the fixture object is destroyed.
  QTemporaryDir scratch;
};

// Starts with Alpha joined, checks Beta and unchecks Alpha, so the selected count runs 1, 2, 1.
// The save must add one link and remove the other, not just add.
TEST_F(MemberPagesTest, TheGroupsPageWritesExactlyTheCheckedGroups) {
  const int a = AddGroup("Alpha"), b = AddGroup("Beta");
  AddGroup("Gamma");
  const int m = AddMember("ann@example.com");
  Join(m, a);
  Show(m);
  Frame().SetActivePage(kPageGroups);
  ASSERT_EQ(Frame().GroupsState(), 1);
  EXPECT_EQ(Label("lblGroupCount"), "1 Group");
  Tree()->ToggleNode(Node("Beta"));
  EXPECT_EQ(Frame().GroupsState(), 2);
  EXPECT_TRUE(Frame().Modified());
  // The wording depends on whether there are unsaved changes: "1 Group" while the page matches the
  // database, "2 Groups Selected" once it differs.
  EXPECT_EQ(Label("lblGroupCount"), "2 Groups Selected");
  // No group sends a welcome message of its own: no welcome option.
  EXPECT_TRUE(Frame().findChild<QCheckBox*>("chkSendWelcomeMessage")->isHidden());
  Tree()->ToggleNode(Node("Alpha"));
  EXPECT_EQ(Label("lblGroupCount"), "1 Group Selected");
  ASSERT_TRUE(Frame().SaveMember());
  // Each entry is "member|group". One entry naming Beta proves both that the new link was written
  // and that Alpha's was removed.
  EXPECT_EQ(Links(), QStringList{QStringLiteral("%1|%2").arg(m).arg(b)});
  EXPECT_FALSE(Frame().Modified());
  EXPECT_EQ(Frame().GroupsState(), 1);
  // Unchecking the last group is refused.
  Tree()->ToggleNode(Node("Beta"));
  // Created this late so that it counts the messages of the refused save alone.
  MessageRecorder messages;
  EXPECT_FALSE(Frame().SaveMember());
  EXPECT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(Frame().Modified());
  EXPECT_EQ(Links(), QStringList{QStringLiteral("%1|%2").arg(m).arg(b)});
}

TEST_F(MemberPagesTest, CheckingAGroupOffersTheWelcomeMessageWhenAGroupSendsOne) {
  const int a = AddGroup("Alpha");
  AddGroup("Beta");
  // Edit works on the table's current row, so the group has to be located first.
  ASSERT_TRUE(LocateGroupByID(DB(), a, false));
  DB().tblGroups->Edit();
  DB().tblGroups->FieldByName("SendWelcomeMessage")->SetAsInteger(1);
  DB().tblGroups->Post();
  // The table was changed behind the cache's back; clearing it makes the new flag be read from the
  // database.
  ClearReminderCache();
  // Set before the member is shown, as the check box is expected to start from this remembered
  // value.
  Records().Automated.AckManualEntries = true;
  const int m = AddMember("ann@example.com");
  Join(m, a);
  Show(m);
  Frame().SetActivePage(kPageGroups);
  auto* welcome = Frame().findChild<QCheckBox*>("chkSendWelcomeMessage");
  // Alpha sends a welcome message but was joined already, so nothing is offered until another
  // group is checked. The tests ask isHidden and not isVisible because the frame itself is mostly
  // never shown, and isVisible would then be false for its children regardless.
  EXPECT_TRUE(welcome->isHidden());
  Tree()->ToggleNode(Node("Beta"));
  EXPECT_FALSE(welcome->isHidden());
  EXPECT_TRUE(welcome->isChecked());  // the remembered choice
  welcome->setChecked(false);
  ASSERT_TRUE(Frame().SaveMember());
  EXPECT_FALSE(Records().Automated.AckManualEntries);  // the choice is remembered
}

TEST_F(MemberPagesTest, NumberAndDateFieldsAreEditedInTheGridAndSaved) {
  CreateCustomField(DB(), "Age", cftNumber, QString());
  CreateCustomField(DB(), "Renewal", cftDate, QString());
  const int a = AddGroup("Alpha");
  const int m = AddMember("ann@example.com");
  Join(m, a);
  Show(m);
  Frame().SetActivePage(kPageCustomFields);
  ASSERT_GE(CustomRow("Age"), 0);
  // Selecting a value cell of a number field brings up the spin box as its editor; Return then
  // moves the number into the cell as text.
  CustomGrid()->setCurrentCell(CustomRow("Age"), 1);
  auto* number = Frame().findChild<QSpinBox*>("spnEditNumber");
  ASSERT_FALSE(number->isHidden());
  number->setValue(42);
  QTest::keyClick(number, Qt::Key_Return);
  EXPECT_EQ(CustomGrid()->Cells(1, CustomRow("Age")), "42");
  EXPECT_TRUE(Frame().CustomFieldsModified());
  EXPECT_TRUE(Frame().Modified());

  CustomGrid()->setCurrentCell(CustomRow("Renewal"), 1);
  EXPECT_TRUE(number->isHidden());
  // The expected text comes from the program's own formatting, so the comparison does not depend
  // on how a date is written out.
  const QString day = DateToShortText(EncodeDateTime(QDate(2027, 3, 1)));
  QString title;
  // EditSelectedCustomField blocks in a modal dialog, so the answer is queued beforehand and runs
  // inside the dialog's event loop. The locals captured by reference are still alive then. An
  // ASSERT in here returns from the lambda alone, not from the test.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TdlgEditDate*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    dialog->SetDateText(day);
    dialog->accept();
  });
  Frame().EditSelectedCustomField();
  EXPECT_EQ(title, "Edit Custom Field");
  EXPECT_EQ(CustomGrid()->Cells(1, CustomRow("Renewal")), day);
  ASSERT_TRUE(Frame().SaveMember());
  // GetCustomFieldValueText takes no member and reads for the current row, so the member is
  // located again after the save.
  ASSERT_TRUE(LocateMemberID(DB(), m, true));
  EXPECT_EQ(GetCustomFieldValueText(DB(), "Age"), "42");
  EXPECT_EQ(GetCustomFieldValueText(DB(), "Renewal"), day);
  EXPECT_FALSE(Frame().CustomFieldsModified());
}

TEST_F(MemberPagesTest, AValueFileIsImportedWithEitherSeparator) {
  CreateCustomField(DB(), "Town", cftText, QString());
  CreateCustomField(DB(), "a", cftText, QString());
  const int m = AddMember("ann@example.com");
  Show(m);
  MessageRecorder yes(TMessageAnswer::Yes);
  // "=" before the first ",": "=" throughout.
  EXPECT_TRUE(Frame().ImportCustomFieldsFromFile(Write("equals.txt", "Town=Springfield\r\na=b,c\r\n\r\nno separator\n")));
  EXPECT_EQ(CustomGrid()->Cells(1, CustomRow("Town")), "Springfield");
  // The line "a=b,c" is split at its "=", and the comma stays part of the value. The blank line
  // and the line without a separator are passed over without a message.
  EXPECT_EQ(CustomGrid()->Cells(1, CustomRow("a")), "b,c");
  EXPECT_TRUE(yes.texts.isEmpty());
  // "," first: an unknown field asks once and, on Yes, becomes a Text field.
  EXPECT_TRUE(Frame().ImportCustomFieldsFromFile(Write("comma.csv", "Colour,red\nShape,round\ntown, Shelbyville\n")));
  // Colour and Shape are both unknown, yet there is one question, and it names the first of them.
  EXPECT_EQ(yes.texts.size(), 1);
  EXPECT_TRUE(yes.texts.first().contains("such as Colour."));
  EXPECT_EQ(GetCustomFieldType(DB(), "Colour"), cftText);
  EXPECT_EQ(CustomGrid()->Cells(1, CustomRow("Colour")), "red");
  EXPECT_EQ(CustomGrid()->Cells(1, CustomRow("Shape")), "round");
  // "town, Shelbyville" shows that names match regardless of case, that blanks around a value are
  // dropped, and that an import replaces an earlier value.
  EXPECT_EQ(CustomGrid()->Cells(1, CustomRow("Town")), "Shelbyville");
  EXPECT_TRUE(Frame().CustomFieldsModified());
  // Answered No, unknown fields are skipped; files without a separator or text are refused.
  MessageRecorder no(TMessageAnswer::No);
  // The file's one line is skipped, which leaves nothing to import, hence false.
  EXPECT_FALSE(Frame().ImportCustomFieldsFromFile(Write("unknown.txt", "Size=large\n")));
  EXPECT_EQ(CustomRow("Size"), -1);
  EXPECT_FALSE(Frame().ImportCustomFieldsFromFile(Write("empty.txt", "  \n")));
  EXPECT_FALSE(Frame().ImportCustomFieldsFromFile(Write("plain.txt", "no separator here\n")));
  // The first text is the question about Size, so the two refusals start at index 1. A file of
  // blanks counts as empty.
  EXPECT_EQ(no.texts.mid(1),
            (QStringList{"An error was encountered importing your custom field data: Import file is empty",
                         "An error was encountered importing your custom field data: Import file does not contain any "
                         "separating characters (comma or equals)"}));
}

TEST_F(MemberPagesTest, PhotosAreCopiedUnderTheMembersNamesAndTheDefaultComesFirst) {
  const int m = AddMember("ann@example.com");
  Join(m, AddGroup("Alpha"));
  Show(m);
  Frame().SetActivePage(kPagePhotos);
  const QString folder = GetPhotoFolder(DB());
  const QString red = PngFile("red.jpg", Qt::red), green = PngFile("green.jpg", Qt::green),
                blue = PngFile("blue.png", Qt::blue);
  // Taken before any photo is added, to compare with the source file at the end.
  const QByteArray source = [&] {
    QFile f(red);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  Frame().AddPhoto(red);
  Frame().AddPhoto(green);
  // The folder is joined to the name directly, so it must end in a separator. The first copy has
  // no number and the second gets "-2".
  const QString first = folder + QStringLiteral("Member_%1.jpg").arg(m),
                second = folder + QStringLiteral("Member_%1-2.jpg").arg(m);
  EXPECT_TRUE(QFileInfo::exists(first));
  EXPECT_TRUE(QFileInfo::exists(second));
  EXPECT_EQ(Frame().PhotoList(), (QStringList{second, first}));  // each added photo is shown
  Frame().AddPhoto(blue);
  // The third in the list becomes the default.
  Frame().MovePhoto(1);
  // A new photo goes to the front, so the list is now blue, green, red with blue shown at index 0.
  // Two steps forward reach red, the file called first, at index 2.
  Frame().MovePhoto(1);
  ASSERT_EQ(Frame().PhotoIndex(), 2);
  EXPECT_FALSE(Frame().findChild<QPushButton*>("btnDefaultImage")->isHidden());
  Frame().btnDefaultImageClick();
  EXPECT_EQ(Frame().PhotoIndex(), 0);
  EXPECT_EQ(Frame().PhotoList().first(), first);
  EXPECT_EQ(Frame().ShownPhotoFile(), first);
  ASSERT_TRUE(Frame().SaveMember());
  // The record stores the paths in list order, one to a line, so the default photo is the first
  // line.
  EXPECT_EQ(FieldOfHistory(m), Frame().PhotoList().join("\r\n"));
  // Sources are only read; nothing but the copies is written.
  QFile f(red);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), source);
  EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
  // A missing source is refused and changes nothing.
  EXPECT_THROW(Frame().AddPhoto(scratch.filePath("gone.jpg")), EError);
  EXPECT_EQ(Frame().PhotoList().size(), 3);
}

TEST_F(MemberPagesTest, ThePhotoZoomsByDoubleClickAndTheLabelShowsThePaths) {
  const int m = AddMember("ann@example.com");
  Join(m, AddGroup("Alpha"));
  Show(m);
  // The frame is really shown here, because the picture is fitted to the laid-out view and the
  // mouse events need a visible widget.
  Frame().show();
  Frame().SetActivePage(kPagePhotos);
  QImage big(2000, 1500, QImage::Format_RGB32);
  big.fill(Qt::darkCyan);
  const QString file = scratch.filePath("big.png");
  ASSERT_TRUE(big.save(file, "PNG"));
  Frame().AddPhoto(file);
  auto* view = Frame().findChild<QLabel*>("ievPhotos");
  // Measures the picture and not the label: at full size the pixmap is 2000 wide while the label
  // stays narrower.
  const auto shownWidth = [&] { return view->pixmap().width(); };
  EXPECT_LT(shownWidth(), 2000);
  QTest::mouseDClick(view, Qt::LeftButton);
  EXPECT_TRUE(Frame().PhotoFullSize());
  EXPECT_EQ(shownWidth(), 2000);
  EXPECT_LT(view->width(), 2000);  // the view keeps its size
  QTest::mouseDClick(view, Qt::LeftButton);
  EXPECT_LT(shownWidth(), 2000);

  auto* paths = Frame().findChild<QListWidget*>("lbxPhotos");
  ASSERT_TRUE(paths->isHidden());
  QTest::mouseClick(Frame().findChild<QLabel*>("lblPhotos"), Qt::LeftButton);
  EXPECT_FALSE(paths->isHidden());
  EXPECT_EQ(paths->count(), 1);
}

TEST_F(MemberPagesTest, TheGroupsPopupOffersTheSubscriptionInfoOfAJoinedGroup) {
  const int alpha = AddGroup("Alpha");
  AddGroup("Beta");
  const int m = AddMember("ann@example.com");
  Join(m, alpha);
  Show(m);
  Frame().SetActivePage(kPageGroups);
  for (const auto& [group, enabled] : std::vector<std::pair<QString, bool>>{{"Alpha", true}, {"Beta", false}}) {
    SCOPED_TRACE(group.toStdString());
    TXjvTreeNode* node = Node(group);
    ASSERT_NE(node, nullptr);
    // The popup is built for the tree's current item, so the node has to be selected before the
    // menu is asked for.
    Tree()->setCurrentItem(node);
    const std::unique_ptr<QMenu> menu = Frame().CreateEditGroupPopup();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Member's Subscription Info...");
    // For a group the member has not joined the entry stays in the menu but is disabled.
    EXPECT_EQ(menu->actions()[0]->isEnabled(), enabled);
  }
}

// Calls the photo functions directly and uses the fixture for its scratch files. The Photos folder
// does not exist at first, so the first copy has to create it.
TEST_F(MemberPagesTest, PhotoNamesForANewMemberAndAMovedDatabase) {
  const QString folder = scratch.filePath("Photos/");
  const QString jpg = PngFile("face.jpg", Qt::red);
  // Asking for the name reserves nothing: the copy that follows gets the same one. With that file
  // in place, the next copy moves on to "-2".
  EXPECT_EQ(MemberPhotoTargetName(folder, 15023, jpg), folder + "Member_15023.jpg");
  EXPECT_EQ(CopyMemberPhoto(folder, 15023, jpg), folder + "Member_15023.jpg");
  EXPECT_EQ(CopyMemberPhoto(folder, 15023, jpg), folder + "Member_15023-2.jpg");
  // Number 0 stands for a member without an ID yet. The name then carries no number, and a repeat
  // is counted with "_2" instead of "-2".
  EXPECT_EQ(CopyMemberPhoto(folder, 0, jpg), folder + "Member.jpg");
  EXPECT_EQ(CopyMemberPhoto(folder, 0, jpg), folder + "Member_2.jpg");
  // An extension is reduced to a plain one.
  EXPECT_EQ(MemberPhotoTargetName(folder, 7, scratch.filePath("x.j/../pg")), folder + "Member_7");
  // The list holds the old folder's paths; the photo folder's file of that name is shown.
  EXPECT_EQ(ResolveMemberPhoto(folder, "C:\\Old Place\\DB\\Photos\\Member_15023-2.jpg"), folder + "Member_15023-2.jpg");
  // Found neither at its recorded path nor by name in the photo folder, a photo resolves to an
  // empty string. A path that exists as recorded is kept, even outside the folder.
  EXPECT_EQ(ResolveMemberPhoto(folder, "/old/DB/Photos/Member_99.jpg"), "");
  EXPECT_EQ(ResolveMemberPhoto(folder, jpg), jpg);
}

TEST_F(MemberPagesTest, TheMapOpensTheEncodedAddressAndNeedsALocation) {
  QList<QUrl> opened;
  // Collects the addresses instead of opening them; returning true reports success to the caller.
  SetDesktopOpenerHook([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  Records().Window.MapAddressURL = "https://maps.example.test/search?q=%s&zoom=%z";
  // Zero leaves the zoom level unset, and the address below then carries 15. A set level such as
  // 12 is used as it is.
  Records().Window.MapZoomLevel = 0;
  const int m = AddMember("ann@example.com", [](TLORNEXTable& m) {
    m.FieldByName("Address")->SetAsString("1 Main St\r\nFlat <b>2</b> & \"3\"");
    m.FieldByName("City")->SetAsString("Leeds");
    m.FieldByName("Country")->SetAsString("UK");
  });
  // A ZIP alone does not count as a location, so the map tab stays hidden for this member.
  const int zipOnly = AddMember("zip@example.com", [](TLORNEXTable& m) { m.FieldByName("ZIP")->SetAsString("LS1"); });
  Show(zipOnly);
  auto* tabs = Frame().findChild<QTabWidget*>("pgcMember");
  EXPECT_FALSE(tabs->isTabVisible(kPageMap));
  Show(m);
  EXPECT_TRUE(tabs->isTabVisible(kPageMap));
  auto* text = Frame().findChild<QLineEdit*>("edtMap");
  // Address, city and country are joined by commas, and the line break inside the address becomes
  // a comma too.
  EXPECT_EQ(text->text(), "1 Main St,Flat <b>2</b> & \"3\",Leeds,UK");
  EXPECT_TRUE(Frame().UpdateMapPage(true));
  ASSERT_EQ(opened.size(), 1);
  // The markup, quotes, ampersand and commas of the address all arrive percent-encoded, so the "&"
  // typed by a user cannot be confused with the one that starts the zoom parameter.
  EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded),
            "https://maps.example.test/search?q=1%20Main%20St%2CFlat%20%3Cb%3E2%3C%2Fb%3E%20%26%20%223%22%2CLeeds%2CUK"
            "&zoom=15");
  // Line breaks of a typed text become blanks; a template that is no web address opens nothing.
  EXPECT_EQ(MemberMapUrl("https://m.example/?q=%s", "a\r\nb", 12).toString(QUrl::FullyEncoded),
            "https://m.example/?q=a%20%20b");
  EXPECT_EQ(GetMapZoomLevel(12), 12);
  EXPECT_FALSE(MemberMapUrl("javascript:alert(%s)", "x", 15).isValid());
  MessageRecorder messages;
  // The frame reads the setting at the time of the call, so emptying it now takes effect. The
  // count of opened addresses must stay at 1.
  Records().Window.MapAddressURL.clear();
  Frame().ShowMap();
  EXPECT_EQ(opened.size(), 1);
  EXPECT_EQ(messages.texts, QStringList{"An error was encountered loading your map: No map service has been set up"});
}

TEST_F(MemberPagesTest, AFailedSaveKeepsTheFrameModifiedAndTheTablesAsTheyWere) {
  const int m = AddMember("ann@example.com");
  Join(m, AddGroup("Alpha"));
  CreateCustomField(DB(), "Town", cftText, QString());
  Show(m);
  Frame().ImportCustomFieldsFromFile(Write("town.txt", "Town=Leeds\n"));
  // Property 1 is the full name, as the FullName check after the successful save shows.
  Frame().SetTextProperty(1, "Ann Changed");
  Frame().SetModified(true);
  // The edits so far live in the frame alone, so this is the state a failed save has to leave
  // behind.
  const QStringList before = Snapshot();
  // A closed table makes writing the custom field values fail, while the name change goes to a
  // different table. The equal snapshots show that no part of the save remained.
  DB().tblAssignedCustomFields->Close();
  MessageRecorder messages;
  EXPECT_FALSE(Frame().SaveMember());
  EXPECT_TRUE(Frame().Modified());
  EXPECT_TRUE(Frame().CustomFieldsModified());
  EXPECT_EQ(Frame().GetTextProperty(1), "Ann Changed");
  EXPECT_EQ(Snapshot(), before);
  // Once the table can be written again the same edits save.
  DB().tblAssignedCustomFields->Open();
  // Nothing is entered again: the frame must have kept both the name and the custom field value
  // through the failure.
  ASSERT_TRUE(Frame().SaveMember());
  ASSERT_TRUE(LocateMemberID(DB(), m, true));
  EXPECT_EQ(DB().tblMain->FieldByName("FullName")->AsString(), "Ann Changed");
  EXPECT_EQ(GetCustomFieldValueText(DB(), "Town"), "Leeds");
}

TEST_F(MemberPagesTest, TheSubscriptionDialogShowsTheJoinDateAndTheStoredMessage) {
  const int a = AddGroup("Alpha");
  const int m = AddMember("ann@example.com");
  const QString message = Write("subscribe.eml", "From: ann@example.com\r\nSubject: subscribe\r\n\r\nplease\r\n");
  const TDateTime joined = EncodeDateTime(QDate(2026, 2, 3), QTime(10, 30));
  // A result of 0 means the member was added. The message file passed here is what later makes
  // HasStoredMessage true and the view button appear.
  ASSERT_EQ(AddUserToGroup(DB(), true, m, a, joined, QString(), false, false, false, message, true, true), 0);
  const TGroupSubscriptionInfo info = ReadGroupSubscriptionInfo(DB(), m, a);
  EXPECT_EQ(info.GroupName, "Alpha");
  EXPECT_EQ(info.Email, "ann@example.com");
  EXPECT_EQ(info.JoinDate, DateTimeToText(joined));
  EXPECT_EQ(info.Attempts, 1);
  EXPECT_TRUE(info.HasStoredMessage);
  EXPECT_EQ(info.RemindersSent, "None");
  QString shownDate;
  bool viewShown = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    shownDate = dialog->findChild<QLabel*>("lblJoinDate")->text();
    viewShown = !dialog->findChild<QPushButton*>("btnViewSubscribeMessage")->isHidden();
    dialog->close();
  });
  EXPECT_TRUE(ShowGroupSubscriptionInfo(nullptr, DB(), m, a, nullptr));
  EXPECT_EQ(shownDate, DateTimeToText(joined));
  EXPECT_TRUE(viewShown);
  MessageRecorder messages;
  // No timer is queued for this call, so it must answer with a message and false without opening a
  // dialog; a modal one would block the test.
  EXPECT_FALSE(ShowGroupSubscriptionInfo(nullptr, DB(), m, AddGroup("Beta"), nullptr));
  EXPECT_EQ(messages.texts, QStringList{"The user could not be found in the group"});
  // A group name that does not exist raises an error, unlike an existing group the member is not
  // in, which gives a message.
  EXPECT_THROW(ShowGroupSubscriptionInfoByName(nullptr, DB(), m, "No Such Group"), EError);
}

TEST_F(MemberPagesTest, ScreenshotOfTheGroupsPage) {
  const int a = AddGroup("Alpha");
  AddGroup("Beta");
  const int m = AddMember("ann@example.com", [](TLORNEXTable& m) { m.FieldByName("FullName")->SetAsString("Ann Example"); });
  Join(m, a);
  Show(m);
  Frame().show();
  Frame().SetActivePage(kPageGroups);
  // Lets pending layout and paint events run before the frame is grabbed. The test checks that the
  // picture could be saved, not what it looks like.
  QApplication::processEvents();
  EXPECT_TRUE(Frame().grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-member-groups.png"), "PNG"));
}

TEST(VacationStatusDialog, TheExpiryChoiceFollowsTheStoredDay) {
  const QDate today = QDate::currentDate();
  // An expiry exactly the given number of days ahead is shown as a day count: today + 90 with 90
  // gives vekDays. Today + 30 with 90 does not match and gives vekDate with that date.
  const TVacationChoice days = VacationChoiceFor(true, EncodeDateTime(today.addDays(90)), 90, today);
  EXPECT_EQ(days.Expiry, vekDays);
  EXPECT_EQ(days.Days, 90);
  const TVacationChoice date = VacationChoiceFor(true, EncodeDateTime(today.addDays(30)), 90, today);
  EXPECT_EQ(date.Expiry, vekDate);
  EXPECT_EQ(date.Date, today.addDays(30));
  // No stored expiry, written as 0, and one already past both come back as no expiry.
  EXPECT_EQ(VacationChoiceFor(true, 0, 90, today).Expiry, vekNone);
  EXPECT_EQ(VacationChoiceFor(true, EncodeDateTime(today.addDays(-2)), 90, today).Expiry, vekNone);
  EXPECT_EQ(VacationChoiceFor(false, 0, 0, today).Days, 90);  // 0 or less means 90
  // The way back from choice to stored value: 90 days becomes today + 90, and no expiry becomes 0.
  EXPECT_EQ(VacationExpiryOf(days, today), EncodeDateTime(today.addDays(90)));
  EXPECT_EQ(VacationExpiryOf(VacationChoiceFor(true, 0, 90, today), today), 0);
  // A chosen date must lie after today: today is refused and tomorrow accepted.
  EXPECT_FALSE(IsVacationChoiceValid(TVacationChoice{true, vekDate, 90, today}, today));
  EXPECT_TRUE(IsVacationChoiceValid(TVacationChoice{true, vekDate, 90, today.addDays(1)}, today));
}

TEST(VacationStatusDialog, RoundTripsItsChoicesAndRefusesAnExpiryOfToday) {
  // Put on vacation for 90 days...
  TDateTime expiry = 0;
  // These variables are both input and result, and carry the state from one dialog to the next
  // through the three calls below.
  bool on = false;
  QString message;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    message = d->findChild<QLabel*>("lblMessage")->text();
    // The expiry group is disabled while vacation is off. Clicking On enables it with the day
    // count chosen, so the date box stays disabled.
    EXPECT_FALSE(d->findChild<QWidget*>("grpVacationExpiry")->isEnabled());
    QTest::mouseClick(d->findChild<QRadioButton*>("rdbVacationOn"), Qt::LeftButton);
    EXPECT_TRUE(d->findChild<QWidget*>("spnExpiryDays")->isEnabled());
    EXPECT_FALSE(d->findChild<QWidget*>("dtExpiryDate")->isEnabled());
    QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(ShowVacationStatusDialog(nullptr, TSmtpAddress{"Ann", "ann@example.com"}, 1, 90, expiry, on));
  EXPECT_EQ(message, "Specify the vacation status for: ann@example.com");
  EXPECT_TRUE(on);
  EXPECT_EQ(expiry, EncodeDateTime(QDate::currentDate().addDays(90)));
  // ...shows that choice again; a chosen end of today is refused.
  MessageRecorder messages;
  bool daysChosen = false, stillOpen = false;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    // The dialog got just the expiry of today + 90 and the 90, and has to work out from them that
    // a day count was chosen.
    daysChosen = d->findChild<QRadioButton*>("rdbVacationExpiryDays")->isChecked() &&
                 d->findChild<QSpinBox*>("spnExpiryDays")->value() == 90;
    d->findChild<QRadioButton*>("rdbVacationExpiryDate")->setChecked(true);
    d->findChild<QDateEdit*>("dtExpiryDate")->setDate(QDate::currentDate());
    QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    // Read between the two clicks on OK: the refused one must leave the dialog open, and the
    // accepted one closes it.
    stillOpen = d->isVisible();
    d->findChild<QDateEdit*>("dtExpiryDate")->setDate(QDate::currentDate().addDays(30));
    QTest::mouseClick(d->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  ASSERT_TRUE(ShowVacationStatusDialog(nullptr, TSmtpAddress{}, 3, 90, expiry, on));
  EXPECT_TRUE(daysChosen);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(messages.texts, QStringList{"You have not specified a valid expiry date."});
  EXPECT_EQ(expiry, EncodeDateTime(QDate::currentDate().addDays(30)));
  // Cancel changes nothing.
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLabel*>("lblMessage")->text(), "Specify the vacation status for the 2 selected members");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  // Escape returns false and leaves the expiry at the 30 days set before. A count of 2 changes the
  // message from an address to a number of members.
  EXPECT_FALSE(ShowVacationStatusDialog(nullptr, TSmtpAddress{}, 2, 90, expiry, on));
  EXPECT_EQ(expiry, EncodeDateTime(QDate::currentDate().addDays(30)));
}

}  // namespace
