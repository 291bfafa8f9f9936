/*
 * Checks the update window from the outside: its size, its page text, its frequency list and where
 * its links go. ShowAndClose arms a handler for the modal window, calls ShowUpdateAvailable and
 * returns what the handler read before it clicked Close. The list and link tests use a
 * TdlgXCheckForUpdates directly instead. Child widgets are looked up by object name, so renaming
 * one in the form breaks these tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "foundation/DesktopOpener.h"
#include "gui/controls/SafeHtmlView.h"
#include "gui/dialogs/dlgXCheckForUpdates.h"
#include "testsupport/ModalDialogs.h"

using namespace qvt::test;

namespace {

struct Shown {
  QSize client;
  QString combo;
  QString text;
  // Starts at a value other than the expected NoContextMenu, so a handler that did not run cannot
  // pass for a correct window.
  Qt::ContextMenuPolicy menu = Qt::DefaultContextMenu;
};

// ShowUpdateAvailable with Reply and Frequency; what the window showed, with
// Choice picked in the list (when not empty) before Close is clicked.
Shown ShowAndClose(const QString& Reply, int& Frequency, const QString& Choice = {}, const QString& Shot = {}) {
  Shown s;
  // Armed before the window opens. It captures s and the arguments by reference, so it has to run
  // before this function returns.
  OnModal<TdlgXCheckForUpdates>([&](TdlgXCheckForUpdates& dlg) {
    auto* combo = dlg.findChild<QComboBox*>("cmbCheckFrequency");
    auto* view = dlg.findChild<TSafeHtmlView*>("webCheckForUpdates");
    s.client = dlg.size();
    // Read before Choice is applied: this is the entry the incoming Frequency selected, not the
    // one picked below.
    s.combo = combo->currentText();
    s.text = view->toPlainText();
    s.menu = view->contextMenuPolicy();
    if (!Choice.isEmpty()) combo->setCurrentText(Choice);
    if (!Shot.isEmpty()) SaveScreenshot(dlg, Shot);
    QTest::mouseClick(dlg.findChild<QPushButton*>("btnlater"), Qt::LeftButton);
  });
  ShowUpdateAvailable(nullptr, Reply, Frequency);
  return s;
}

}  // namespace

TEST(UpdateWindow, TheFrequencyListShowsAndGivesBackTheDays) {
  struct Case {
    int in;
    const char* shown;
    int out;
  };
  // 14 and -1 have no entry of their own: both show as Weekly and come back as 7, not as the
  // number put in.
  for (const Case c : {Case{30, "Monthly", 30}, Case{0, "Never", 0}, Case{7, "Weekly", 7}, Case{14, "Weekly", 7},
                       Case{-1, "Weekly", 7}}) {
    TdlgXCheckForUpdates dlg;
    dlg.SetCheckFrequency(c.in);
    EXPECT_EQ(dlg.findChild<QComboBox*>("cmbCheckFrequency")->currentText(), c.shown) << c.in;
    EXPECT_EQ(dlg.GetCheckFrequency(), c.out) << c.in;
  }
}

TEST(UpdateWindow, TheDesignedPageSizeSetsTheWindowAndTheUsersChoiceComesBack) {
  int frequency = 14;
  const Shown designed = ShowAndClose(
      "<html><body><!-- UPDATE_AVAILABLE DESIGN_WIDTH: 600 DESIGN_HEIGHT:400 --><h2>Quorvant 6.0 is "
      "available</h2><p>See <a href=\"https://www.quorvant.example/new\">what is new</a>.</p></body></html>",
      frequency, {}, "dlgXCheckForUpdates.png");
  // The window comes out 16 wider and 55 taller than the 600 by 400 the page asks for.
  EXPECT_EQ(designed.client, QSize(616, 455));
  EXPECT_EQ(designed.combo, "Weekly");
  // Nothing was picked, yet 14 comes back as 7, because the value passes through the list.
  EXPECT_EQ(frequency, 7);
  EXPECT_TRUE(designed.text.contains("Quorvant 6.0 is available"));
  EXPECT_EQ(designed.menu, Qt::NoContextMenu);

  frequency = 30;
  const Shown plain = ShowAndClose("<p>UPDATE_AVAILABLE</p>", frequency, "Never");
  // Without design sizes in the page the window keeps its own size.
  EXPECT_EQ(plain.client, QSize(480, 346));
  EXPECT_EQ(plain.combo, "Monthly");
  EXPECT_EQ(frequency, 0);
}

TEST(UpdateWindow, APageWithAScriptAndARemoteImageRunsAndFetchesNeither) {
  QTcpServer remote;
  // No port is given, so the system picks a free one and the page's addresses are built from it.
  ASSERT_TRUE(remote.listen(QHostAddress("127.0.0.1")));
  int connections = 0;
  QObject::connect(&remote, &QTcpServer::newConnection, [&] {
    ++connections;
    delete remote.nextPendingConnection();
  });
  const QString url = QString("http://127.0.0.1:%1/").arg(remote.serverPort());
  int frequency = 7;
  const Shown s = ShowAndClose("<html><head><script>document.write('SCRIPT RAN');</script></head><body>"
                               "UPDATE_AVAILABLE<img src=\"" + url + "pixel.png\"><iframe src=\"" + url +
                                   "frame\"></iframe><p>Page text</p></body></html>",
                               frequency);
  QTest::qWait(50);  // a fetch would have connected by now
  EXPECT_EQ(connections, 0);
  EXPECT_TRUE(s.text.contains("Page text"));
  EXPECT_FALSE(s.text.contains("SCRIPT RAN"));
}

TEST(UpdateWindow, ALinkOpensOutsideOnlyOnAClick) {
  QList<QUrl> opened;
  // Records the addresses in place of opening them. The hook refers to the local list, so it is
  // removed again before the test ends.
  SetDesktopOpenerHook([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  TdlgXCheckForUpdates dlg;
  dlg.SetReply("<a href=\"https://www.quorvant.example/download\">Download</a>");
  dlg.show();
  auto* view = dlg.findChild<TSafeHtmlView*>("webCheckForUpdates");
  EXPECT_TRUE(opened.isEmpty());
  emit view->anchorClicked(QUrl("https://www.quorvant.example/download"));
  // Only web links may reach the opener: the list compared below holds the https address and not
  // this one.
  emit view->anchorClicked(QUrl("file:///usr/bin/env"));
  SetDesktopOpenerHook({});
  EXPECT_EQ(opened, QList<QUrl>{QUrl("https://www.quorvant.example/download")});
}
