#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QUrl>

#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "mainwindow/utilities/ConnectionErrors.h"
#include "mainwindow/utilities/DatabaseActions.h"
#include "mainwindow/utilities/ExchangeAddressDetection.h"
#include "gui/controls/SafeHtmlView.h"
#include "gui/dialogs/help/frmHelpViewer.h"
#include "mainwindow/utilities/HelpTopics.h"
#include "mainwindow/utilities/LibraryRegistration.h"
#include "testsupport/TempDir.h"

namespace {

// Records the message boxes and answers them with Answer.
class UtilitiesTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return answer;
    });
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  }
  void TearDown() override {
    SetUserMessageHook({});
    SetDebugLogListenerForTests(nullptr);
    SetDesktopOpenerHook({});
  }
  QStringList messages, log;
  TMessageAnswer answer = TMessageAnswer::OK;
};

TEST(ConnectionErrorText, ChoosesTheTextOrTheRepairByTheErrorsWords) {
  struct Case {
    QString Error;
    bool Repair;
    QString Starts;
  } cases[] = {
      {"Class not registered", true, "An error was encountered connecting to Outlook (Class not registered).  \r\n\r\n"},
      {"Invalid class string", true, "An error was encountered connecting to Outlook (Invalid"},
      {"Ungültige Klassenzeichenfolge ProgID", true, "An error was encountered connecting to Outlook (Ung"},
      {"The remote procedure call failed", false, "An error was encountered connecting to Outlook. Try restarting"},
      {"The RPC server is unavailable", false, "A temporary error was encountered connecting to Outlook."},
      {"Wrong OS or OS version for SafeMailItem", false, "An error was encountered enabling Extended MAPI."},
      {"Something else", false, "An error was encountered connecting to Outlook: Something else"},
  };
  for (const Case& c : cases) {
    const TConnectionErrorText t = ConnectionErrorText(c.Error);
    EXPECT_EQ(t.OfferRepair, c.Repair) << c.Error.toStdString();
    EXPECT_TRUE(t.Text.startsWith(c.Starts)) << t.Text.toStdString();
  }
  EXPECT_TRUE(ConnectionErrorText("class not registered").Text.endsWith("Do you want Quorvant to correct this error now?"));
}

TEST_F(UtilitiesTest, AConnectionErrorIsShownUntilDontShowAgainIsTicked) {
  bool show = true, tick = false;
  int shown = 0, registered = 0;
  TConnectionErrorHost host;
  host.ShowConnectionErrors = [&] { return show; };
  host.SetShowConnectionErrors = [&](bool v) { show = v; };
  host.ShowWithDontShowAgain = [&](const QString& Caption, const QString&) {
    EXPECT_EQ(Caption, "Outlook Connection Error");
    ++shown;
    return tick;
  };
  host.RegisterLibraries = [&] { ++registered; };
  HandleOutlookConnectionError("The RPC server is unavailable", host);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(show);
  tick = true;
  HandleOutlookConnectionError("x", host);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(show);
  HandleOutlookConnectionError("x", host);  // turned off: nothing shown
  EXPECT_EQ(shown, 2);
  // A missing class asks; No repairs nothing, Yes registers again.
  answer = TMessageAnswer::No;
  HandleOutlookConnectionError("Class not registered", host);
  EXPECT_EQ(registered, 0);
  answer = TMessageAnswer::Yes;
  HandleOutlookConnectionError("Class not registered", host);
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(messages.size(), 2);
}

TEST_F(UtilitiesTest, TheExchangeQuestionIsAskedOncePerRunWhateverTheAnswer) {
  for (TMessageAnswer a : {TMessageAnswer::Yes, TMessageAnswer::No}) {
    ResetExchangeAddressDetection();
    messages.clear();
    answer = a;
    EXPECT_EQ(ExchangeAddressDetection(), -1);
    const int expected = a == TMessageAnswer::Yes ? 1 : 0;
    EXPECT_EQ(AskExchangeAddressDetection(), expected);
    answer = a == TMessageAnswer::Yes ? TMessageAnswer::No : TMessageAnswer::Yes;
    EXPECT_EQ(AskExchangeAddressDetection(), expected);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("An Exchange format address has been detected."));
  }
  ResetExchangeAddressDetection();
}

// A registrar whose steps fail when told to.
class TFakeRegistrar : public TLibraryRegistrar {
public:
  bool FactoriesFail = false, HtmlFails = false;
  QStringList Calls;
  void RegisterMailClientFactories(bool Register) override {
    Calls << (Register ? "register" : "unregister");
    if (FactoriesFail) throw EError("factory failure");
  }
  void CheckHtmlEditing() override {
    Calls << "html";
    if (HtmlFails) throw EError("no editor");
  }
};

TEST_F(UtilitiesTest, RegistrationCountsAndMessagesForEveryFlagCombination) {
  const QString allDone = "All of the DLL files that QVT uses have been registered.  You may need to restart Quorvant.";
  const QString someFailed = "Quorvant was unable to register all of the DLL files that it uses.";
  const QString allFailed = "Quorvant encountered errors attempting to register the DLL files that it uses.";
  struct Case {
    int Libraries;
    bool FactoriesFail, HtmlFails;
    int Registered, Failed;
    QStringList Calls;
    QString Closing;
  } cases[] = {
      {1, false, false, 1, 0, {"register"}, allDone},
      {2, false, false, 0, 0, {}, ""},  // nothing to register: nothing claimed
      {3, false, false, 1, 0, {"register"}, allDone},
      {4, false, false, 1, 0, {"html"}, allDone},
      {5, false, false, 2, 0, {"register", "html"}, allDone},
      {7, false, false, 2, 0, {"register", "html"}, allDone},
      {7, true, false, 1, 1, {"register", "html"}, someFailed},
      {7, false, true, 1, 1, {"register", "html"}, someFailed},
      {7, true, true, 0, 2, {"register", "html"}, allFailed},
      {1, true, false, 0, 1, {"register"}, allFailed},
      {6, false, true, 0, 1, {"html"}, allFailed},
  };
  for (const Case& c : cases) {
    TFakeRegistrar registrar;
    registrar.FactoriesFail = c.FactoriesFail;
    registrar.HtmlFails = c.HtmlFails;
    messages.clear();
    const TRegistrationCounts counts = RegisterQVTDLLs(true, c.Libraries, true, registrar);
    const std::string label = std::to_string(c.Libraries) + (c.FactoriesFail ? " f" : "") + (c.HtmlFails ? " h" : "");
    EXPECT_EQ(counts.Registered, c.Registered) << label;
    EXPECT_EQ(counts.Failed, c.Failed) << label;
    EXPECT_EQ(registrar.Calls, c.Calls) << label;
    // One box per failure, then the closing message.
    ASSERT_EQ(messages.size(), c.Failed + (c.Closing.isEmpty() ? 0 : 1)) << label;
    for (int i = 0; i < c.Failed; ++i) EXPECT_TRUE(messages[i].startsWith("Error encountered registering \"")) << label;
    if (!c.Closing.isEmpty()) {
      EXPECT_TRUE(messages.last().startsWith(c.Closing)) << label;
    }
  }
  // Without messages nothing is shown, and unregistering reaches the factories.
  TFakeRegistrar registrar;
  registrar.HtmlFails = true;
  messages.clear();
  RegisterQVTDLLs(false, 7, false, registrar);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(registrar.Calls, (QStringList{"unregister", "html"}));
  EXPECT_FALSE(log.filter("RegSvr32: the HTML editing component - ERROR: no editor").isEmpty());
  EXPECT_EQ(RegistrationMessage({1, 0}, 2, true).left(33), "The Quorvant toolbar has been reg");
}

TEST(UpdateDatabaseActions, EnablesTheEightDatabaseActionsExactlyWhenOpen) {
  std::map<QString, std::unique_ptr<QAction>> actions;
  for (const QString& name : DatabaseActionNames()) actions[name] = std::make_unique<QAction>(name);
  QAction other("actOther");
  const auto find = [&](const QString& name) { return actions.count(name) ? actions[name].get() : nullptr; };
  EXPECT_EQ(DatabaseActionNames().size(), 8);
  UpdateDatabaseActions(find, false);
  for (auto& [name, action] : actions) EXPECT_FALSE(action->isEnabled()) << name.toStdString();
  EXPECT_TRUE(other.isEnabled());
  UpdateDatabaseActions(find, true);
  for (auto& [name, action] : actions) EXPECT_TRUE(action->isEnabled()) << name.toStdString();
}

TEST_F(UtilitiesTest, AHelpTopicShowsItsPageOfTheHelpFolderInTheHelpWindow) {
  qvt::test::TempDir dir;
  const QString help = QString::fromStdString(dir.path().string()) + "/Help/";
  ASSERT_TRUE(QDir().mkpath(help));
  QFile page(help + "index67.htm");
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html><body><p>Members</p><a name=\"CustomFields\"></a><p>Fields</p></body></html>");
  page.close();
  QFile outside(QString::fromStdString(dir.path().string()) + "/secret.htm");
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write("<p>hidden content</p>");
  outside.close();
  QList<QUrl> opened;
  SetDesktopOpenerHook([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  TfrmHelpViewer& viewer = TfrmHelpViewer::Instance();
  EXPECT_TRUE(ShowHelpTopic("index67.htm#CustomFields", help));
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(viewer.CurrentPage(), "index67.htm");
  EXPECT_EQ(viewer.CurrentAnchor(), "CustomFields");
  EXPECT_TRUE(viewer.View()->toPlainText().contains("Fields"));
  EXPECT_TRUE(opened.isEmpty());  // shown by the program, not handed out
  EXPECT_TRUE(messages.isEmpty());

  // A missing page or folder: one message in the window naming it.
  EXPECT_FALSE(ShowHelpTopic("nothere.htm", help));
  EXPECT_TRUE(viewer.View()->toPlainText().contains("\"nothere.htm\" cannot be found"));
  EXPECT_FALSE(ShowHelpTopic("index67.htm", help + "gone/"));
  EXPECT_TRUE(viewer.View()->toPlainText().contains("cannot be found in " + help + "gone/"));
  // A topic with a path part is refused before anything is looked up.
  for (const char* topic : {"../secret.htm", "sub/index67.htm", "..\\x.htm", ".."}) {
    EXPECT_FALSE(ShowHelpTopic(topic, help)) << topic;
    EXPECT_TRUE(viewer.View()->toPlainText().contains("is not a page of the help")) << topic;
    EXPECT_FALSE(viewer.View()->toPlainText().contains("hidden content")) << topic;
  }
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(log.filter("ShowHelpTopic: Refused topic: ").size(), 4);
  viewer.close();
}

}  // namespace
