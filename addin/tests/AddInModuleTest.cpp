#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "addin/AddInModule.h"
#include "addin/AddInRoutines.h"
#include "addin/LauncherCommand.h"
#include "addin/ToolbarSettings.h"
#include "addin/tests/FakeAddInHost.h"
#include "foundation/FolderRoutines.h"
#include "foundation/tests/MessageRecorder.h"
#include "platform/RegistryStore.h"
#include "platform/SpecialFolders.h"
#include "testsupport/TempDir.h"

namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");

QString RegValue(const QString& Name) {
  QString v;
  return TRegistryStore::Default().ReadValue(TRegRoot::CurrentUser, kKey, Name, v) ? v : QStringLiteral("<missing>");
}
void SetRegValue(const QString& Name, const QString& Value) {
  TRegistryStore::Default().WriteValue(TRegRoot::CurrentUser, kKey, Name, Value);
}

QByteArray ReadAll(const QString& Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A program start as the module asks for it.
struct Start {
  QString Program;
  QStringList Arguments;
  QString Folder;
};

// A private temporary folder and registry key of the test's own, a desktop
// program that exists, starts recorded and message boxes kept.
class AddInTest : public ::testing::Test {
protected:
  void SetUp() override {
    TRegistryStore::Default().DeleteKey(TRegRoot::CurrentUser, kKey);
    temp = QString::fromStdString(dir.file("temp"));
    SetSpecialFolderOverride(TSpecialFolder::Temp, temp);
    program = QString::fromStdString(dir.file("Quorvant Desk/QvtDesk"));
    QDir().mkpath(QFileInfo(program).absolutePath());
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    SetRegValue("EXEPath", program);
    services.StartProgram = [this](const QString& P, const QStringList& A, const QString& F) {
      starts.append({P, A, F});
    };
  }
  void TearDown() override {
    SetSpecialFolderOverride(TSpecialFolder::Temp, QString());
    TRegistryStore::Default().DeleteKey(TRegRoot::CurrentUser, kKey);
  }
  // A module over the host, initialized with the stored preferences.
  std::unique_ptr<TAddInModule> Module(bool Verbose = false) {
    SetRegValue("ShowOutlookToolbarErrors", Verbose ? "True" : "False");
    auto m = std::make_unique<TAddInModule>(host, services);
    m->Initialize();
    return m;
  }

  qvt::test::TempDir dir;
  QString temp;
  QString program;
  FakeAddInHost host;
  TAddInServices services;
  QList<Start> starts;
  MessageRecorder boxes;
};

// ---------------------------------------------------------------- routines

TEST(AddInRoutines, VersionCodesAndTheRibbonUseOfOlderHosts) {
  const struct {
    const char* Version;
    int Code;
  } cases[] = {{"", 0}, {"9", 3},     {"10.0", 2}, {"7.0", 1},  {"11.0", 3},
               {"12.0", 4}, {"14.0", 7}, {"15.0", 6}, {"16.0", 7}, {"8.5", 1}};
  for (const auto& c : cases) EXPECT_EQ(GetOutlookVersionCode(c.Version), c.Code) << c.Version;
}

TEST(AddInRoutines, AnEntryIDIsValidWhenItHoldsMoreThanDigitsAndSeparators) {
  const struct {
    QString S;
    bool Valid;
  } cases[] = {{"", false},
               {"12345", false},
               {"1, 2-3.4:5\r\n\b", false},
               {QString("12") + QChar(160) + "3", false},
               {"00000000A1", true},
               {"12x", true},
               {QString("1") + QChar(0x100), true}};
  for (const auto& c : cases) EXPECT_EQ(HasNonNumericChars(c.S), c.Valid) << c.S.toStdString();
}

TEST(AddInRoutines, IfThenTextAndTheLauncherCommandLine) {
  EXPECT_EQ(IfThenText(true, "/u "), "/u ");
  EXPECT_EQ(IfThenText(false, "/u "), "");
  const struct {
    QStringList Args;
    TLauncherKind Kind;
    int Action;
    bool Inspector;
    QStringList IDs;
  } cases[] = {
      {{"130", "A1", "B2"}, TLauncherKind::Action, 130, false, {"A1", "B2"}},
      {{"180", "--inspector", "A1"}, TLauncherKind::Action, 180, true, {"A1"}},
      {{"110"}, TLauncherKind::Action, 110, false, {}},
      {{"--options"}, TLauncherKind::Action, 160, false, {}},
      {{"--register"}, TLauncherKind::Register, 0, false, {}},
      {{"--unregister"}, TLauncherKind::Unregister, 0, false, {}},
      {{"--unregister", "x"}, TLauncherKind::Usage, 0, false, {}},
      {{"999"}, TLauncherKind::Usage, 0, false, {}},
      {{"abc"}, TLauncherKind::Usage, 0, false, {}},
      {{}, TLauncherKind::Usage, 0, false, {}},
  };
  for (const auto& c : cases) {
    const TLauncherCommand got = ParseLauncherArguments(c.Args);
    const std::string name = c.Args.join(' ').toStdString();
    EXPECT_EQ(got.Kind, c.Kind) << name;
    if (c.Kind != TLauncherKind::Action) continue;
    EXPECT_EQ(got.Action, c.Action) << name;
    EXPECT_EQ(got.FromInspector, c.Inspector) << name;
    EXPECT_EQ(got.EntryIDs, c.IDs) << name;
  }
}

// ---------------------------------------------------------------- clicks

TEST_F(AddInTest, TheItemActionsHandTheirEntryIDsOverAsAnArgumentVector) {
  using I = FakeAddInHost;
  const struct {
    const char* Name;
    int Action;
    QList<TAddInItem> Selection;
    QStringList Args;
  } cases[] = {
      {"one item", aaSendToSelection, {I::Item("ID1")}, {"/S", "ID1"}},
      {"invalid ones skipped", aaSendToSelection, {I::Item("12345"), I::Item(""), I::Item("ID3")}, {"/S", "ID3"}},
      {"forward takes the first valid", aaForwardToGroup, {I::Item("12345"), I::Item("F2"), I::Item("F3")},
       {"/F", "F2"}},
      {"mail last gives /A", aaAddToGroup, {I::Item("C1", olContact), I::Item("M2", olMail)}, {"/A", "<list>"}},
      {"contact last gives /B", aaAddToGroup, {I::Item("M1", olMail), I::Item("C2", olContact)}, {"/B", "<list>"}},
      {"an invalid last item still decides", aaAddToGroup, {I::Item("M1", olMail), I::Item("9", olContact)},
       {"/B", "M1"}},
      {"show", aaShowProgram, {}, {"/M"}},
      {"check", aaCheckForNew, {}, {"/C"}},
      {"sync", aaSyncContacts, {}, {"/X"}},
  };
  auto module = Module();
  for (const auto& c : cases) {
    host.selection = c.Selection;
    starts.clear();
    module->PerformAction(c.Action, true);
    ASSERT_EQ(starts.size(), 1) << c.Name;
    EXPECT_EQ(starts[0].Program, program) << c.Name;
    EXPECT_EQ(starts[0].Folder, QFileInfo(program).absolutePath()) << c.Name;
    QStringList args = starts[0].Arguments;
    if (c.Args.value(1) == "<list>") {
      ASSERT_EQ(args.size(), 2) << c.Name;
      EXPECT_TRUE(QFileInfo(args[1]).isFile()) << c.Name;
      args[1] = "<list>";
    }
    EXPECT_EQ(args, c.Args) << c.Name;
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
}

TEST_F(AddInTest, SeveralItemsGoThroughAPrivateListFileThatTheNextClickDoesNotReuse) {
  auto module = Module();
  host.selection = {FakeAddInHost::Item("ID1"), FakeAddInHost::Item("ID2")};
  module->PerformAction(aaSendToSelection, true);
  module->PerformAction(aaSendToSelection, true);
  ASSERT_EQ(starts.size(), 2);
  const QString first = starts[0].Arguments.value(1);
  const QString second = starts[1].Arguments.value(1);
  EXPECT_EQ(starts[0].Arguments.value(0), "/S");
  EXPECT_EQ(first, GetTempFolder() + "~EIDTEMP.eid");
  EXPECT_EQ(second, GetTempFolder() + "~EIDTEMP_2.eid");
  EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(temp).absoluteFilePath());
  EXPECT_EQ(ReadAll(first), QByteArray("ID1\r\nID2\r\n"));
  EXPECT_EQ(ReadAll(second), QByteArray("ID1\r\nID2\r\n"));
  EXPECT_EQ(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
  EXPECT_EQ(QFileInfo(temp).permissions() & (QFile::ExeGroup | QFile::ExeOther), 0);
}

TEST_F(AddInTest, ALinkPlantedAtTheListFileNameIsNeitherFollowedNorReplaced) {
  const QString target = QString::fromStdString(dir.file("target"));
  QFile t(target);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  t.write("keep");
  t.close();
  ASSERT_FALSE(GetTempFolder().isEmpty());
  ASSERT_TRUE(QFile::link(target, GetTempFolder() + "~EIDTEMP.eid"));
  auto module = Module();
  host.selection = {FakeAddInHost::Item("ID1"), FakeAddInHost::Item("ID2")};
  module->PerformAction(aaSendToSelection, true);
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts[0].Arguments.value(1), GetTempFolder() + "~EIDTEMP_2.eid");
  EXPECT_EQ(ReadAll(target), QByteArray("keep"));
  EXPECT_TRUE(QFileInfo(GetTempFolder() + "~EIDTEMP.eid").isSymLink());
}

TEST_F(AddInTest, ASelectionWithoutValidItemsStartsNothingAndSaysWhy) {
  const struct {
    const char* Name;
    bool Verbose;
    QList<TAddInItem> Selection;
    QString Box;
  } cases[] = {
      {"nothing valid, quiet", false, {FakeAddInHost::Item("12345"), FakeAddInHost::Item("")},
       "You have not made a valid selection."},
      {"nothing valid, verbose", true, {FakeAddInHost::Item("12345")}, "No valid EntryIDs"},
      {"nothing selected, verbose", true, {}, "No e-mail is selected"},
      {"nothing selected, quiet", false, {}, "You have not made a valid selection."},
  };
  for (const auto& c : cases) {
    auto module = Module(c.Verbose);
    host.selection = c.Selection;
    boxes.texts.clear();
    module->PerformAction(aaSendToSelection, true);
    EXPECT_TRUE(starts.isEmpty()) << c.Name;
    EXPECT_EQ(boxes.texts, QStringList{c.Box}) << c.Name;
  }
  auto module = Module(false);
  boxes.texts.clear();
  module->PerformAction(999, true);
  EXPECT_EQ(boxes.texts, QStringList{"You have not made a valid selection."});
  EXPECT_TRUE(starts.isEmpty());
}

TEST_F(AddInTest, AnItemWindowGivesItsOwnItemOrTheSaveMessage) {
  const QString save = "This message cannot be accessed.  You will need to save it before proceeding.";
  auto module = Module(true);
  host.hasInspector = false;
  module->PerformAction(aaAddToGroup, false);
  EXPECT_TRUE(starts.isEmpty());
  EXPECT_EQ(boxes.texts, QStringList{save});

  host.hasInspector = true;
  host.inspectorItem = FakeAddInHost::Item("", olMail);  // an unsaved message
  boxes.texts.clear();
  module->PerformAction(aaForwardToGroup, false);
  EXPECT_TRUE(starts.isEmpty());
  EXPECT_EQ(boxes.texts, QStringList{save});

  host.inspectorItem = FakeAddInHost::Item("CONTACT1", olContact);
  host.selection = {FakeAddInHost::Item("OTHER")};
  boxes.texts.clear();
  module->PerformAction(aaAddToGroup, false);
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts[0].Arguments, (QStringList{"/B", "CONTACT1"}));
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(AddInTest, OpenMessageSavesTheBodyAsHtmlAndPassesThePathAlone) {
  const struct {
    const char* Name;
    QString Html, Text;
    QByteArray Contains;  // '' when nothing may start
  } cases[] = {
      {"html", "<p>Hi <b>all</b></p>", "Hi all", "<p>Hi <b>all</b></p>"},
      {"text escaped", "", "a < b & c", "a &lt; b &amp; c"},
      {"no body", "", "", ""},
  };
  auto module = Module();
  host.hasInspector = true;
  for (const auto& c : cases) {
    host.inspectorItem = FakeAddInHost::Item("M1");
    host.inspectorItem.HTMLBody = c.Html;
    host.inspectorItem.Body = c.Text;
    starts.clear();
    boxes.texts.clear();
    module->PerformAction(aaOpenMessage, false);
    if (c.Contains.isEmpty()) {
      EXPECT_TRUE(starts.isEmpty()) << c.Name;
      EXPECT_EQ(boxes.texts, QStringList{"You have not selected a valid message."}) << c.Name;
      continue;
    }
    ASSERT_EQ(starts.size(), 1) << c.Name;
    ASSERT_EQ(starts[0].Arguments.size(), 1) << c.Name;
    const QString file = starts[0].Arguments[0];
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("~Outlook")) << c.Name;
    EXPECT_TRUE(file.endsWith(".html")) << c.Name;
    EXPECT_TRUE(ReadAll(file).contains(c.Contains)) << c.Name << ReadAll(file).toStdString();
  }
  EXPECT_TRUE(QFileInfo(GetTempFolder() + "~Outlook_2.html").isFile());
}

// ---------------------------------------------------------------- program path

TEST_F(AddInTest, TheProgramPathFallsBackToTheSearchPathAndKeepsAStaleValue) {
  const QByteArray oldPath = qgetenv("PATH");
  const QString bin = QString::fromStdString(dir.file("bin"));
  QDir().mkpath(bin);
  const QString onPath = bin + "/QvtDesk";
  QFile f(onPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString stale = QString::fromStdString(dir.file("gone/QvtDesk"));
  const QString emptyBin = QString::fromStdString(dir.file("empty"));
  QDir().mkpath(emptyBin);
  const struct {
    const char* Name;
    QString ExePath;  // '<none>' for missing
    QString Path;
    QString Expected;
  } cases[] = {
      {"valid", program, bin, program},
      {"missing, on the path", "<none>", bin, onPath},
      {"stale, on the path", stale, bin, onPath},
      {"stale, nowhere", stale, emptyBin, stale},
      {"missing, nowhere", "<none>", emptyBin, ""},
  };
  for (const auto& c : cases) {
    TRegistryStore::Default().DeleteValue(TRegRoot::CurrentUser, kKey, "EXEPath");
    if (c.ExePath != "<none>") SetRegValue("EXEPath", c.ExePath);
    qputenv("PATH", c.Path.toLocal8Bit());
    EXPECT_EQ(GetProgramPath(), c.Expected) << c.Name;
  }
  qputenv("PATH", oldPath);
}

TEST_F(AddInTest, AMissingProgramIsToldWithItsCodeWhateverTheErrorSetting) {
  const QByteArray oldPath = qgetenv("PATH");
  const QString emptyBin = QString::fromStdString(dir.file("empty"));
  QDir().mkpath(emptyBin);
  qputenv("PATH", emptyBin.toLocal8Bit());
  TRegistryStore::Default().DeleteValue(TRegRoot::CurrentUser, kKey, "EXEPath");
  auto module = std::make_unique<TAddInModule>(host, services);  // not initialized: quiet
  module->PerformAction(aaCheckForNew, true);
  EXPECT_TRUE(starts.isEmpty());
  EXPECT_EQ(boxes.texts, QStringList{"An error was encountered launching Quorvant: Quorvant not found (969)"});

  // A stale path is tried; the real start's failure is told the same way.
  SetRegValue("EXEPath", QString::fromStdString(dir.file("gone/QvtDesk")));
  TAddInModule real(host);
  boxes.texts.clear();
  real.PerformAction(aaCheckForNew, true);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("An error was encountered launching Quorvant: ")) << boxes.texts[0].toStdString();
  EXPECT_TRUE(boxes.texts[0].endsWith(" (969)"));
  qputenv("PATH", oldPath);
}

// ---------------------------------------------------------------- life cycle

TEST_F(AddInTest, InitializeReadsThePreferencesAndFinalizeWritesThem) {
  const struct {
    const char* Errors;
    bool Verbose;
  } settings[] = {{"0", false}, {"No", false}, {"no", false}, {"maybe", true}, {"", true}, {"-1", true}};
  for (const auto& s : settings) {
    SetRegValue("ShowOutlookToolbarErrors", s.Errors);
    TAddInModule m(host, services);
    m.Initialize();
    EXPECT_EQ(m.VerboseErrors(), s.Verbose) << s.Errors;
  }

  SetRegValue("OutlookToolbarExplorer", "False");
  SetRegValue("OutlookToolbarInspectors", "yes");
  TAddInModule m(host, services);
  m.Initialize();
  EXPECT_FALSE(m.ToolbarInExplorer());
  EXPECT_TRUE(m.ToolbarInInspector());
  EXPECT_FALSE(host.BarVisible(TAddInBar::ExplorerCommandBar));
  EXPECT_FALSE(host.BarVisible(TAddInBar::ExplorerRibbonGroups));
  EXPECT_TRUE(host.BarVisible(TAddInBar::InspectorCommandBar));
  m.Finalize();
  EXPECT_EQ(RegValue("OutlookToolbarExplorer"), "False");
  EXPECT_EQ(RegValue("OutlookToolbarInspectors"), "True");
  EXPECT_EQ(RegValue("OutlookToolbarVersion"), "1700");
  EXPECT_FALSE(m.ToolbarVisibilityChanged());
}

TEST_F(AddInTest, TheRibbonUseIsOnlyForVersionCodesOneToFour) {
  const struct {
    const char* Version;
    int Use;
  } cases[] = {{"7.0", 1}, {"10.0", 1}, {"12.0.0", 1}, {"9", 1}, {"14.0", 0}, {"15.0", 0}, {"16.0", 0}};
  for (const auto& c : cases) {
    host.version = c.Version;
    host.useForRibbon = -1;
    TAddInModule m(host, services);
    m.Initialize();
    EXPECT_EQ(host.useForRibbon, c.Use) << c.Version;
  }
}

TEST_F(AddInTest, WithoutAMainWindowInitializeEndsAtOnceAndFinalizeWritesNothing) {
  SetRegValue("ShowOutlookToolbarErrors", "True");
  host.hasExplorer = false;
  TAddInModule m(host, services);
  m.Initialize();
  EXPECT_TRUE(boxes.texts.isEmpty());  // the error setting was not read yet
  EXPECT_FALSE(m.ToolbarInExplorer());
  EXPECT_FALSE(m.ToolbarInInspector());
  EXPECT_EQ(host.useForRibbon, -1);
  m.Finalize();
  EXPECT_EQ(RegValue("OutlookToolbarExplorer"), "<missing>");
  EXPECT_EQ(RegValue("OutlookToolbarInspectors"), "<missing>");
  EXPECT_EQ(RegValue("OutlookToolbarVersion"), "<missing>");
}

TEST_F(AddInTest, RegistrationMarksAndTheUnregisterStepOfTheOptions) {
  TAddInModule m(host, services);
  m.AfterAddinRegister();
  EXPECT_EQ(RegValue("OutlookToolbarRegistered"), "True");
  EXPECT_EQ(RegValue("OutlookToolbarVersion"), "1700");
  EXPECT_TRUE(ToolbarRegistered());
  m.BeforeAddinUnregister();
  EXPECT_EQ(RegValue("OutlookToolbarRegistered"), "False");
  EXPECT_FALSE(ToolbarRegistered());

  // The options closed with OK and both boxes clear unregister; Cancel and
  // one box left on do not.
  int unregistered = 0;
  bool answer = true, explorer = false, inspectors = false;
  services.Unregister = [&] { ++unregistered; };
  services.ShowOptionsDialog = [&](bool& E, bool& I) {
    E = explorer;
    I = inspectors;
    return answer;
  };
  const struct {
    bool Ok, Explorer, Inspectors;
    int Unregistered;
    bool Notice;
  } cases[] = {{true, false, false, 1, true}, {true, true, false, 0, true}, {false, false, false, 0, false}};
  for (const auto& c : cases) {
    auto module = Module();
    answer = c.Ok;
    explorer = c.Explorer;
    inspectors = c.Inspectors;
    unregistered = 0;
    boxes.texts.clear();
    module->PerformAction(aaOptions, true);
    EXPECT_EQ(unregistered, c.Unregistered) << c.Ok << c.Explorer;
    EXPECT_EQ(boxes.texts.contains("Your changes will take effect when you restart Outlook"), c.Notice);
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_EQ(module->ToolbarInExplorer(), c.Ok ? c.Explorer : true);
  }
}

TEST_F(AddInTest, ABarClosedByTheUserInAMailOrContactsFolderSwitchesItsPreferenceOff) {
  const struct {
    const char* Name;
    int FolderType;  // -1 unreadable
    bool Expected;   // the preference afterwards
  } cases[] = {{"mail folder", olMailItem, false},
               {"contacts folder", olContactItem, false},
               {"calendar folder", 1, true},
               {"unreadable folder", -1, true}};
  for (const auto& c : cases) {
    auto module = Module();
    ASSERT_TRUE(module->ToolbarInExplorer());
    host.folderItemType = c.FolderType;
    host.SetBarVisible(TAddInBar::ExplorerCommandBar, false);
    module->CheckExplorerToolbarVisibility();
    EXPECT_EQ(module->ToolbarInExplorer(), c.Expected) << c.Name;
  }
  auto module = Module();
  host.SetBarVisible(TAddInBar::InspectorCommandBar, false);
  module->CheckInspectorToolbarVisibility();
  EXPECT_FALSE(module->ToolbarInInspector());
  module->ShowInspectorToolbar(true);
  EXPECT_TRUE(host.BarVisible(TAddInBar::InspectorCommandBar));
  host.SetBarVisible(TAddInBar::InspectorRibbonGroups, true);
  module->ShowInspectorToolbar(false);
  EXPECT_FALSE(host.BarVisible(TAddInBar::InspectorRibbonGroups));
}

}  // namespace
