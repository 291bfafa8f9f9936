/*
 * Drives a TfrmHelp panel through its child widgets, found by object name, and checks what the
 * panel asks of the program. The fixture hands the panel services that append each request to a
 * list and read the content input and web addresses from the fixture's own fields. A test
 * therefore sets those fields, acts on the panel and compares the lists. Page switching, the
 * greying of mode boxes, the delayed mode switch and the task and web links are covered this way.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "gui/dialogs/help/frmHelp.h"

namespace {

class HelpPanelTest : public ::testing::Test {
protected:
  // The lambdas capture the fixture and read its fields when called, so a change to input or
  // addresses counts from the panel's next request. The panel must not outlive the fixture; the
  // tests keep it on the stack.
  THelpPanelServices Services() {
    THelpPanelServices s;
    s.RunTask = [this](THelpTaskAction A) { tasks << A; };
    s.ShowSettings = [this](int Page) { settings << Page; };
    s.ShowTopic = [this](const QString& T) { topics << T; };
    s.OpenWebPage = [this](const QUrl& U) { pages << U; };
    s.SwitchMode = [this](int Mode) { modes << Mode; };
    s.ContentInput = [this] { return input; };
    s.WebAddress = [this](const QString& Setting) { return addresses.value(Setting); };
    return s;
  }
  template <class T>
  static T* Child(QWidget& W, const QString& Name) {
    // EXPECT_NE puts the missing widget's name in the failure message. An ASSERT cannot be used
    // here, because it returns without a value and this function has to return one.
    T* child = W.findChild<T*>(Name);
    EXPECT_NE(child, nullptr) << Name.toStdString();
    return child;
  }

  THelpContentInput input;
  QMap<QString, QString> addresses;
  QList<THelpTaskAction> tasks;
  QList<int> settings, modes;
  QStringList topics;
  QList<QUrl> pages;
};

TEST_F(HelpPanelTest, PagesAndTheirScreenshots) {
  input = {1, true, true, false};
  TfrmHelp panel(Services());
  panel.resize(520, 760);
  panel.show();
  // Saving an image does not create folders, so the directory has to exist before the first
  // screenshot.
  QDir().mkpath(QVT_BUILD_DIR "/screenshots");
  for (int page = 0; page < kHelpPageCount; ++page) {
    panel.SetPage(page);
    EXPECT_EQ(panel.PageIndex(), page);
    EXPECT_EQ(panel.GetPageTitle(), GetHelpPageTitle(page));
    EXPECT_TRUE(panel.grab().save(QString(QVT_BUILD_DIR "/screenshots/HelpPanelPage%1.png").arg(page)));
  }
  panel.SetPage(7);  // unknown: stays
  // The loop above ended on its last page, so the refused 7 leaves index 4. This also pins
  // kHelpPageCount at five.
  EXPECT_EQ(panel.PageIndex(), 4);
  for (const THelpModeBox& b : HelpModeBoxes()) {
    TfrmHelpModeBox* box = panel.ModeBox(b.Mode);
    ASSERT_NE(box, nullptr) << b.Mode;
    EXPECT_EQ(box->property("Tag").toInt(), b.Mode);
    EXPECT_EQ(Child<QLabel>(*box, QString("lblModeTitle%1").arg(b.Mode))->property("Tag").toInt(), b.Mode);
    EXPECT_EQ(Child<QToolButton>(*box, QString("btnMode%1").arg(b.Mode))->property("Tag").toInt(), b.Mode);
    EXPECT_EQ(box->cursor().shape(), Qt::PointingHandCursor);
  }
}

TEST_F(HelpPanelTest, ContentFollowsTheSettings) {
  TfrmHelp panel(Services());
  panel.show();
  struct Case {
    THelpContentInput Input;
    QList<int> Disabled;
  };
  // The first number of an input is the email software; the list holds the Mode numbers whose
  // boxes must be greyed. The first row greys none, the second, with software 4, greys only box
  // 11.
  const Case cases[] = {
      {{0, true, true, false}, {}},
      {{4, false, true, false}, {11}},
      {{1, true, false, true}, {14, 23, 25, 26}},
  };
  for (const Case& c : cases) {
    // One panel takes all the rows in turn, so boxes must recover as well as grey out: box 11 is
    // disabled by the second row and has to be enabled again in the third.
    input = c.Input;
    panel.UpdateContent();
    EXPECT_EQ(Child<QLabel>(panel, "lblTask1")->text(), HelpTasks(c.Input.EmailSoftware)[1].Text);
    EXPECT_EQ(Child<QLabel>(panel, "lblTaskHint1")->text(), AddressBookHint(c.Input.EmailSoftware));
    for (const THelpModeBox& b : HelpModeBoxes()) {
      SCOPED_TRACE(b.Mode);
      TfrmHelpModeBox* box = panel.ModeBox(b.Mode);
      const bool disabled = c.Disabled.contains(b.Mode);
      EXPECT_EQ(box->Colour(), disabled ? kHelpBoxDisabledRgb : kHelpBoxRgb);
      EXPECT_EQ(Child<QLabel>(*box, QString("lblModeTitle%1").arg(b.Mode))->isEnabled(), !disabled);
      EXPECT_EQ(Child<QToolButton>(*box, QString("btnMode%1").arg(b.Mode))->isEnabled(), !disabled);
    }
  }
}

TEST_F(HelpPanelTest, AModeBoxClickSwitchesAfterTheHandlerReturns) {
  TfrmHelp panel(Services());
  panel.resize(520, 760);
  panel.show();
  panel.SetPage(3);
  TfrmHelpModeBox* box = panel.ModeBox(16);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // The title, the button and a bare spot of the box, 3 pixels in from its top right corner, must
  // each ask for the switch once. That gives the three 16s expected below.
  QTest::mouseClick(Child<QLabel>(*box, "lblModeTitle16"), Qt::LeftButton);
  QTest::mouseClick(Child<QToolButton>(*box, "btnMode16"), Qt::LeftButton);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, 3));
  EXPECT_TRUE(modes.isEmpty());  // posted, not run inside the click
  QCoreApplication::processEvents();
  EXPECT_EQ(modes, QList<int>({16, 16, 16}));

  // The mouse over a box turns it grey until it leaves.
  QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
  QCoreApplication::sendEvent(box, &enter);
  EXPECT_EQ(box->Colour(), kHelpBoxHoverRgb);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(box, &leave);
  EXPECT_EQ(box->Colour(), kHelpBoxRgb);

  // A disabled box neither changes colour nor switches.
  input.DoubleOptIn = false;
  panel.UpdateContent();
  // sendEvent does not take ownership of the event, so the one on the stack can be sent again to
  // another box.
  QCoreApplication::sendEvent(panel.ModeBox(14), &enter);
  EXPECT_EQ(panel.ModeBox(14)->Colour(), kHelpBoxDisabledRgb);
  QTest::mouseClick(panel.ModeBox(14), Qt::LeftButton);
  QCoreApplication::processEvents();
  // Still the three switches from the first part of the test: the click on the disabled box has
  // added none, even after the posted events have run.
  EXPECT_EQ(modes.size(), 3);
}

TEST_F(HelpPanelTest, TaskLinksReachTheirCommands) {
  input.EmailSoftware = 1;
  addresses["HelpForumAddress"] = "https://forum.example.com/";
  TfrmHelp panel(Services());
  panel.show();
  QTest::mouseClick(Child<QPushButton>(panel, "lnkSettings0"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(panel, "lnkDoIt0"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(panel, "lnkMoreInfo1"), Qt::LeftButton);
  QTest::mouseClick(Child<QToolButton>(panel, "btnTask5"), Qt::LeftButton);  // no Do it!: Settings
  QTest::mouseClick(Child<QToolButton>(panel, "btnTask3"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(panel, "lnkHelpFile"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(panel, "lnkQuickStart"), Qt::LeftButton);
  // The lists keep the order of the clicks, which ties each entry to its link: settings page 1
  // comes from lnkSettings0 and 9 from btnTask5, CheckForNew from lnkDoIt0 and ImportMembers from
  // btnTask3.
  EXPECT_EQ(settings, QList<int>({1, 9}));
  EXPECT_EQ(tasks, QList<THelpTaskAction>({THelpTaskAction::CheckForNew, THelpTaskAction::ImportMembers}));
  EXPECT_EQ(topics, QStringList({"index7.htm", "index1.htm", "index4.htm"}));

  // Only the link with an address shows.
  EXPECT_FALSE(Child<QPushButton>(panel, "lnkFAQ")->isVisible());
  EXPECT_FALSE(Child<QPushButton>(panel, "lnkSupport")->isVisible());
  // An ASSERT, since the click that follows only makes sense on a button that is visible.
  ASSERT_TRUE(Child<QPushButton>(panel, "lnkForum")->isVisible());
  QTest::mouseClick(Child<QPushButton>(panel, "lnkForum"), Qt::LeftButton);
  EXPECT_EQ(pages, QList<QUrl>{QUrl("https://forum.example.com/")});
}

}  // namespace
