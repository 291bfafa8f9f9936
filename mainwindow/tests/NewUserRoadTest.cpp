/*
 * Runs the whole program the way a new user meets it and checks what that user would see.
 * RunProgramUntilShown calls a function once the main window is up; that function acts through
 * keys, clicks and actions and stores its findings in variables outside, which are checked after
 * the program has ended. Dialogs block the step that opens them, so OnNextWindow must be armed
 * before that step to operate the dialog from within. The remaining tests cover data file lookup,
 * acknowledgement by mail and the restored window layout.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "gui/dialogs/dlgAboutBox.h"
#include "foundation/DateRoutines.h"
#include "foundation/ProgramDataFiles.h"
#include "foundation/ServerSettings.h"
#include "incoming/RetrievalAccount.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/MainWindowHooks.h"
#include "foundation/SmtpAddress.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "foundation/tests/MessageRecorder.h"
#include "mainwindow/ActionDefinitions.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/dlgGroupsOfUser.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/membereditor/dlgMemberEdit.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/dmML.h"
#include "memberdb/GroupMembership.h"
#include "gui/memberdb/ConditionEditors.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "tasks/automated/AckTemplateContent.h"
#include "messages/automated/AckTemplateFiles.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/dlgViewLogMessage.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "platform/Clock.h"
#include "tableengine/sql/LORNEXTable.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "testsupport/FixedClock.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"

namespace {

using NewUserRoadTest = MainWindowTest;

// Message boxes answered as a cautious user does (OK, else No); their texts kept.
class CautiousAnswers {
public:
  CautiousAnswers() {
    // The hook is one for the whole process and holds a pointer to this object. The destructor
    // therefore removes it, and copying is forbidden, as a copy's end would remove the hook of the
    // original.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      texts << Text;
      // A box with more than an OK button is declined, so a question can never make the program go
      // further than the test asked.
      return Buttons == TMessageButtons::OK ? TMessageAnswer::OK : TMessageAnswer::No;
    });
  }
  ~CautiousAnswers() { SetUserMessageHook({}); }
  CautiousAnswers(const CautiousAnswers&) = delete;
  CautiousAnswers& operator=(const CautiousAnswers&) = delete;
  QStringList texts;
};

// Runs Work once on the first shown top-level widget for which Match holds.
void OnNextWindow(const std::function<bool(QWidget*)>& Match, const std::function<void(QWidget*)>& Work) {
  // Polls from a timer because a modal dialog runs its own event loop, in which timers still fire
  // while the caller waits. Call it before the step that opens the window; it keeps looking until
  // a window matches.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, Match, Work] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && Match(w)) {
        // Stopped before Work, since Work may itself process events and the timer would then run
        // it a second time. The timer is deleted later because this code runs inside its own
        // signal.
        timer->stop();
        timer->deleteLater();
        Work(w);
        // Leaves the loop at once: Work may have closed windows, and the remaining pointers in the
        // list may no longer be valid.
        return;
      }
  });
  timer->start();
}

void OnNextWindow(const QString& Name, const std::function<void(QWidget*)>& Work) {
  OnNextWindow([Name](QWidget* w) { return w->objectName() == Name; }, Work);
}

// Finds a node by its exact caption and returns null if there is none. With equal captions the
// first in the tree's order wins.
TXjvTreeNode* Node(TXjvCheckTreeView& Tree, const QString& Name) {
  for (TXjvTreeNode* n : Tree.AllNodes())
    if (n->Text() == Name) return n;
  return nullptr;
}

QStringList NodeNames(TXjvCheckTreeView& Tree) {
  QStringList names;
  for (TXjvTreeNode* n : Tree.AllNodes()) names << n->Text();
  return names;
}

int GridRows(Tfrmmain& Window) {
  // Counts the rows the model holds at this moment and fetches no more. A grid without a model
  // counts as empty.
  QAbstractItemModel* model = Window.MemberGridView()->model();
  return model ? model->rowCount() : 0;
}

QString DocsText() {
  QFile file(QStringLiteral(QVT_SOURCE_DIR "/docs/not-built.md"));
  // An unreadable file gives an empty text, which the test using it reports as a missing document.
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every command of the window either has its work, or is disabled, says
// why in its status tip and is listed with the issue that brings it.
TEST_F(NewUserRoadTest, EveryActionHasItsWorkOrIsDisabledWithItsHintAndListed) {
  const QString docs = DocsText();
  ASSERT_FALSE(docs.isEmpty()) << "docs/not-built.md is missing";
  // Offending names are collected and compared with empty lists at the end, so one run names all
  // of them instead of stopping at the first.
  QStringList enabledWithoutWork, withoutHint, unlisted, listedButHandled, worked;
  int handled = 0;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TActionList& list = Window.ActionList();
    // The states the rules give in a member view with a member shown.
    Window.GoToMode(3);
    // Enabled states depend on the current view, so they are recomputed after the switch to the
    // member view and before they are read.
    Window.ActionListUpdate();
    for (const TActionDefinition& d : ActionDefinitions()) {
      const QString name = QString::fromUtf8(d.Name);
      QAction* action = list.Action(name);
      // A failed ASSERT here leaves only this function; the checks after the program's end still
      // run.
      ASSERT_TRUE(action) << d.Name;
      // The name is searched with its backquotes, so an action whose name is the beginning of a
      // longer one is not taken as listed because of the other.
      const bool listed = docs.contains(QStringLiteral("`%1`").arg(name));
      if (list.HasWork(name)) {
        ++handled;
        worked << name;
        if (listed) listedButHandled << name;
        // An action with work may be enabled or disabled at this moment, so its state is not
        // judged.
        continue;
      }
      if (action->isEnabled()) enabledWithoutWork << name;
      if (!action->statusTip().contains(QLatin1String("not available"))) withoutHint << name;
      if (!listed) unlisted << name;
    }
  });
  EXPECT_EQ(result, 0);
  // The commands this program connects to their work.
  for (const char* name : {"actGroupsFindGroup", "actExportGroupTree", "actCopyDBToFolder", "actCopySettingsToFolder",
                           "actRenameMailingList", "actAboutQVT", "actBackup", "actHistoryViewMessage", "actImportHeader",
                           "actExportHeader", "actPrintHeader", "actNewMember", "actNewGroup", "actGroupMembership"})
    EXPECT_TRUE(worked.contains(name)) << name;
  // Guards the empty lists below: they would also be empty if the loop had never run.
  EXPECT_GT(handled, 90);
  EXPECT_EQ(enabledWithoutWork, QStringList());
  EXPECT_EQ(withoutHint, QStringList());
  EXPECT_EQ(unlisted, QStringList()) << "add them to docs/not-built.md";
  EXPECT_EQ(listedButHandled, QStringList()) << "remove them from docs/not-built.md";
}

// The data files the build writes beside the program are found there from
// any current folder; a missing one is named to the user once.
TEST(ProgramDataFiles, FoundBesideTheProgramFromAnyCurrentFolderAndAMissingOneToldOnce) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QString previous = QDir::currentPath();
  // The current folder belongs to the whole process, so the old one is kept and set again at the
  // end, before the temporary folder is removed.
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  // A file of the wanted name does exist in the current folder. A lookup that tried that folder
  // would find it, and the test would fail.
  QFile decoy(elsewhere.filePath("Nowhere.ddt"));
  ASSERT_TRUE(decoy.open(QIODevice::WriteOnly) && decoy.write("x") == 1);
  decoy.close();
  // Names already reported are remembered, so an earlier test could otherwise suppress the message
  // expected here.
  ResetMissingDataFileNotices();
  MessageRecorder messages;
  for (const char* name : {"Countries.ddt", "Lookup.dat", "Localize.txt", "SMSHosts/Clickatell.xsms"}) {
    const QString file = ProgramDataFile(QLatin1String(name));
    EXPECT_FALSE(file.isEmpty()) << name;
    EXPECT_FALSE(file.startsWith(elsewhere.path())) << name;
  }
  EXPECT_TRUE(messages.texts.isEmpty());
  // In the current folder only: not found, and told once.
  EXPECT_EQ(ProgramDataFile("Nowhere.ddt"), QString());
  // The second lookup fails the same way but adds no message, which leaves exactly one.
  EXPECT_EQ(ProgramDataFile("Nowhere.ddt"), QString());
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].contains("\"Nowhere.ddt\"")) << messages.texts[0].toStdString();
  EXPECT_FALSE(ProgramDataFolders().contains(QDir::cleanPath(elsewhere.path()) + "/"));
  ResetMissingDataFileNotices();
  QDir::setCurrent(previous);
}

// A new user's first steps in the running program, with screenshots of the
// home page, the member editor and the Groups view with a checked group.
TEST_F(NewUserRoadTest, TheFirstStepsOfANewUser) {
  // The program's time stands still until the test moves it, so steps that wait for an interval
  // are controlled from here.
  qvt::test::ScopedFixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
  QStringList groupsAtStart, groupsAfterNew;
  bool groupEditorOpened = false, memberEditorOpened = false, aboutShown = false, viewerShown = false;
  QString groupStatus, countBefore, countAfter, searchStatus;
  int groupRows = -1, searchRows = -1, joinedChess = 0, members = 0;
  QStringList messages;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    // Lives only as long as the steps do; its texts are copied out at the end, because they are
    // checked after the program has finished.
    CautiousAnswers answers;
    // The viewer's message control without a browser engine.
    SetHtmlEditorFactoryHook([](QWidget* Parent) { return new TTextEditHtmlEditor(Parent); });
    SetCheckDHTMLAvailableHook([] {});
    Window.resize(1024, 700);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    Window.GoToMode(0);
    // Lets pending layout and painting happen before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-new-user-home.png"), "PNG"));

    // The Groups view lists the groups of the new list.
    Window.GoToMode(4);
    TXjvCheckTreeView& tree = *Window.GroupTree();
    groupsAtStart = NodeNames(tree);

    // Alt+G: the group editor for a new top-level group; it shows at once.
    OnNextWindow([](QWidget* w) { return qobject_cast<TdlgGroupEdit*>(w) != nullptr; }, [&](QWidget* w) {
      auto* dlg = static_cast<TdlgGroupEdit*>(w);
      groupEditorOpened = true;
      dlg->edtGroupName->setText("Chess");
      QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    tree.setFocus();
    // The key press returns only after the group editor has been filled in and closed by the
    // function armed above, so the tree can be read right away.
    QTest::keyClick(&Window, Qt::Key_G, Qt::AltModifier);
    groupsAfterNew = NodeNames(tree);
    const int chess = GetGroupID(*db->tblGroups, "Chess", false, false, false);
    ASSERT_GT(chess, 0);

    // Members of the list: fifty in General, one of them also in Chess (the
    // example member of the new list goes first).
    const int general = GetGroupID(*db->tblGroups, "General", false, false, false);
    TLORNEXTable& m = *db->tblMain;
    m.SetFiltered(false);
    // Deletes the first record until the table is empty, so the counts below start from zero.
    while (!m.IsEmpty()) {
      m.First();
      m.Delete();
    }
    for (int i = 0; i < 50; ++i) {
      m.Append();
      // The number is padded to two digits, so 4 gives m04 and 40 gives m40. Without the padding
      // the later search for "m4" would also find the fifth member, eleven rows instead of ten.
      m.FieldByName("Email")->SetAsString(QStringLiteral("m%1@example.org").arg(i, 2, 10, QChar(u'0')));
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
      m.Post();
      const int id = m.FieldByName("Index")->AsInteger();
      AddUserToGroup(*db, true, id, general, 0, QString(), false, false, false, QString(), true, true);
      // Member m07 is the only one in Chess at this point, which is why the Groups view must show
      // one row.
      if (i == 7) AddUserToGroup(*db, true, id, chess, 0, QString(), false, false, false, QString(), true, true);
    }

    // Ctrl+Alt+N: the member editor; the new member raises the count at once.
    Window.GoToMode(3);
    countBefore = Window.StatusPanelText(0);
    OnNextWindow("dlgMemberEdit", [&](QWidget* w) {
      auto* editor = static_cast<TdlgMemberEdit*>(w);
      memberEditorOpened = true;
      QApplication::processEvents();
      EXPECT_TRUE(editor->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-new-user-member-editor.png"), "PNG"));
      QTest::keyClicks(editor->findChild<QLineEdit*>("edtEmail"), "nina@members-mail.net");
      constexpr int kGroupsPage = 3;
      editor->Frame().SetActivePage(kGroupsPage);
      auto* groups = editor->findChild<TXjvCheckTreeView*>("trvGroups");
      // A member without a group is refused by the save, so General is ticked before saving.
      if (TXjvTreeNode* general = groups ? Node(*groups, "General") : nullptr) groups->ToggleNode(general);
      editor->Action("actSave")->trigger();
      // A refused save leaves the editor open, and the key press that opened it would never
      // return. Closing it lets the test go on and fail on the counts.
      if (editor->isVisible()) editor->done(QDialog::Rejected);
    });
    Window.MemberGridView()->setFocus();
    QTest::keyClick(&Window, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    countAfter = Window.StatusPanelText(0);
    // The filter is lifted first, and then the stored records are counted: the fifty added above
    // and the one from the editor.
    m.SetFiltered(false);
    members = m.GetPhysicalRecordCount();

    // Checking Chess in the Groups view shows its member once the filter
    // interval has passed on the program clock.
    Window.GoToMode(4);
    ASSERT_TRUE(Node(tree, "Chess"));
    tree.SetNodeChecked(Node(tree, "Chess"), true, true);
    // The handler is called by hand after the node is checked from code, so that the panel learns
    // of the change as it would from a click.
    if (tree.OnNodeCheckedChange) tree.OnNodeCheckedChange(&tree, Node(tree, "Chess"));
    // The clock moves one minute ahead and the timer's method is called directly, so the interval
    // has passed without any real waiting.
    clock.Set(QDateTime(QDate(2026, 12, 14), QTime(10, 1)));
    Window.GroupPanel().tmrUpdateFilterTimer();
    QApplication::processEvents();
    groupRows = GridRows(Window);
    groupStatus = Window.StatusPanelText(0);
    EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-new-user-groups-view.png"), "PNG"));
    // Unchecked again, so the group does not stay selected during the steps that follow.
    tree.SetNodeChecked(Node(tree, "Chess"), false, true);

    // Three checked members of All Members join Chess through Membership.
    Window.GoToMode(3);
    m.SetFiltered(false);
    QList<int> checked;
    for (const char* email : {"m01@example.org", "m02@example.org", "m03@example.org"}) {
      ASSERT_TRUE(m.Locate("Email", QString::fromLatin1(email), 0));
      m.Edit();
      // The check mark in the grid is the stored field Tagged. The IDs are kept to recognise these
      // members among the links later.
      m.FieldByName("Tagged")->SetAsBoolean(true);
      m.Post();
      checked << m.FieldByName("Index")->AsInteger();
    }
    Window.UpdateDisplay(true, false);
    OnNextWindow("dlgGroupsOfUser", [&](QWidget* w) {
      auto* dialog = static_cast<TdlgGroupsOfUser*>(w);
      for (TXjvTreeNode* n : dialog->trvGroupMembership->AllNodes())
        if (n->Text() == "Chess") dialog->trvGroupMembership->SetCheckState(n, gcsTicked);
      QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    // Returns once the armed function has ticked Chess and pressed OK, so the links can be counted
    // directly.
    Window.ActionList().Execute("actGroupMembership");
    TLORNEXTable& links = *db->tblLinks;
    // Counts only links to Chess of the three checked members. Member m07 also belongs to Chess
    // but is not among them, so the result is 3 and not 4.
    links.SetFiltered(false);
    for (links.First(); !links.Eof(); links.Next())
      if (links.FieldByName("GroupID")->AsInteger() == chess && checked.contains(links.FieldByName("UserID")->AsInteger()))
        ++joinedChess;

    // Enter in the search box searches.
    Window.GoToMode(5);
    TSearchPanel& search = Window.SearchPanel();
    int field = -1;
    // The field is chosen by the data of its entry, not by the caption or position. If it is
    // missing, the list gathered below goes into the failure message.
    for (int i = 0; i < search.cmbSearchField->count() && field < 0; ++i)
      if (search.cmbSearchField->itemData(i).toString() == "Email Address") field = i;
    QStringList offered;
    for (int i = 0; i < search.cmbSearchField->count(); ++i)
      offered << search.cmbSearchField->itemText(i) + "=" + search.cmbSearchField->itemData(i).toString();
    ASSERT_GE(field, 0) << offered.join(", ").toStdString();
    search.cmbSearchField->setCurrentIndex(field);
    search.SetSearchOperator(2);
    QComboBox* box = search.edtValues->TextEdit;
    box->setFocus();
    // Text left in the box would otherwise become part of the search value.
    box->clearEditText();
    QTest::keyClicks(box, "m4");
    QTest::keyClick(box, Qt::Key_Return);
    searchRows = GridRows(Window);
    searchStatus = Window.StatusPanelText(0);

    // About.
    OnNextWindow([](QWidget* w) { return qobject_cast<TdlgAboutBox*>(w) != nullptr; }, [&](QWidget* w) {
      aboutShown = true;
      static_cast<QDialog*>(w)->done(QDialog::Accepted);
    });
    Window.ActionList().Execute("actAboutQVT");

    // A sent message opens in the viewer from the sending history.
    const TSendLogMessage message{"Welcome to Chess", "<html><body><p>Hello</p></body></html>", "Hello", true};
    // Writes a log entry as if the message had been sent, so no mail server is needed. A result of
    // 0 or less means that no entry was made.
    ASSERT_GT(db->AddToSendLog(false, 0, MakeSmtpAddress("owner@example.org", "Owner", false), "m07@example.org",
                               QString(), 1, message, false, QString(), CurrentDateTime(), nullptr, QString()),
              0);
    Window.GoToMode(18);
    QApplication::processEvents();
    QAbstractItemView* history = Window.GetActiveGrid();
    ASSERT_TRUE(history && history->model() && history->model()->rowCount() > 0);
    // The view command works on the current row, so one is selected, and the action states are
    // then updated before the command is run.
    history->setCurrentIndex(history->model()->index(0, 0));
    OnNextWindow("dlgViewLogMessage", [&](QWidget* w) {
      viewerShown = static_cast<TdlgViewLogMessage*>(w)->windowTitle().contains("Welcome to Chess") ||
                    w->findChild<QLineEdit*>() != nullptr;
      static_cast<QDialog*>(w)->reject();
    });
    Window.ActionListUpdate();
    Window.ActionList().Execute("actHistoryViewMessage");
    messages = answers.texts;
  });
  // The editor hooks hold for the whole process, so they are cleared before other tests run.
  SetHtmlEditorFactoryHook({});
  SetCheckDHTMLAvailableHook({});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(groupsAtStart.contains("General")) << groupsAtStart.join(",").toStdString();
  EXPECT_TRUE(groupEditorOpened);
  EXPECT_TRUE(groupsAfterNew.contains("Chess")) << groupsAfterNew.join(",").toStdString();
  EXPECT_TRUE(memberEditorOpened);
  EXPECT_EQ(countBefore.trimmed(), "Mailing list contains 50 members");
  EXPECT_EQ(members, 51);
  EXPECT_EQ(countAfter.trimmed(), QStringLiteral("Mailing list contains %1 members").arg(members));
  EXPECT_EQ(groupRows, 1);
  EXPECT_TRUE(groupStatus.contains(QStringLiteral("Selected group contains 1 members (")) &&
              groupStatus.contains(QStringLiteral("% of the total membership of %1)").arg(members)))
      << groupStatus.toStdString();
  EXPECT_EQ(joinedChess, 3);
  // The addresses from m40 to m49 match; nina's address and m04 do not.
  EXPECT_EQ(searchRows, 10) << searchStatus.toStdString();  // m40 .. m49
  EXPECT_TRUE(aboutShown);
  EXPECT_TRUE(viewerShown);
  // None of the steps may bring up a message box, so an unexpected warning fails the test with its
  // text.
  EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// A fresh settings folder gets the default acknowledgement and confirmation
// templates at the first start, so a subscribe by mail is acknowledged with
// the built-in subscribe acknowledgement.
TEST_F(NewUserRoadTest, ASubscribeByMailOnAFreshInstallIsAcknowledgedWithTheDefaultTemplate) {
  // The mail servers run locally, and the subscribe message already waits in the mailbox when the
  // program starts. One retrieval is therefore enough to receive it.
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  pop.AddMessage("listbox", 1,
                 "From: Ann Lee <ann@members-mail.net>\r\nTo: list@example.net\r\nSubject: subscribe General\r\n"
                 "Date: Wed, 16 Dec 2026 10:00:00 +0000\r\n\r\nplease\r\n");
  qvt::test::PythonSmtpServer smtp({});
  QStringList templates;
  bool installed = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    // Asked while the program runs, because the services belong to the running program and the
    // checks come after its end.
    installed = ListMailProcessorInstalled();
    for (const QString& file : {GetDefaultSubscribeMessageFile(), GetDefaultUnsubscribeMessageFile(),
                                GetDefaultSubDoubleOptMessageFile(), GetDefaultUnsubDoubleOptMessageFile()})
      if (QFileInfo::exists(file)) templates << QFileInfo(file).fileName();
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    // Switched on for this run before the mail is retrieved, so that the subscription is answered.
    Window.Settings().Records().Automated.SubAcknowledgement = true;
    // The outgoing route is set first, then the mail is retrieved and processed, and only then are
    // the waiting automated messages sent.
    qvt::test::SendAutomatedMessagesThroughLoopback(smtp.Port());
    qvt::test::RetrieveListAccount(pop.PlainPort(), "listbox", "pw-listbox");
    ASSERT_TRUE(MainWindowHooks().SendAutomatedMessages);
    MainWindowHooks().SendAutomatedMessages(false);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  // The names are collected in the order of the loop above, so this list must keep the same order.
  // A template that was not created would be absent from it.
  EXPECT_EQ(templates, (QStringList{QFileInfo(GetDefaultSubscribeMessageFile()).fileName(),
                                    QFileInfo(GetDefaultUnsubscribeMessageFile()).fileName(),
                                    QFileInfo(GetDefaultSubDoubleOptMessageFile()).fileName(),
                                    QFileInfo(GetDefaultUnsubDoubleOptMessageFile()).fileName()}));
  const QString subject = BuiltInAckTemplate(TAckTemplateKind::SubscribeAck).Subject;
  // Exactly one message may arrive: the acknowledgement. If the number differs, the processing
  // lines of the log are printed.
  ASSERT_EQ(smtp.Messages().size(), 1) << log.filter("Process").join("\n").toStdString();
  const QString mail = QString::fromUtf8(smtp.Messages()[0]);
  EXPECT_TRUE(mail.contains("ann@members-mail.net"));
  // Takes the rest of the line after the first subject header and trims the carriage return from
  // its end.
  const QString sent = mail.section("\nSubject: ", 1).section('\n', 0, 0).trimmed();
  // The template's subject may hold fields between percent signs that are filled in on sending.
  // Only the part before the first one is compared: a subject "A %x% B" is checked by "A".
  EXPECT_TRUE(sent.startsWith(subject.section('%', 0, 0).trimmed())) << sent.toStdString() << " | " << subject.toStdString();
  EXPECT_TRUE(log.filter("-112").isEmpty()) << log.filter("-112").join("\n").toStdString();
}

// The window comes back where the user left it: its size and place, the
// width of the mode tree and the last view; a first start fits the screen.
TEST_F(NewUserRoadTest, TheWindowsPlaceSizePanelWidthAndViewAreRestoredAtTheNextStart) {
  // The last view comes back when the user does not always start at home.
  ReturningUser("[Defaults]\nAlwaysStartInHome=False\n[Settings]\nEmailSoftware=1\n");
  // Nothing about the window's place has been saved yet, so this start shows the size chosen for
  // the screen.
  Start();
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_LE(window->width(), screen.width());
  EXPECT_LE(window->height(), screen.height());
  window->setGeometry(30, 40, 900, 640);
  auto* split = window->findChild<QSplitter*>("splMode");
  ASSERT_TRUE(split);
  QList<int> sizes = split->sizes();
  ASSERT_GE(sizes.size(), 2);
  // The sum of both parts is kept, so the splitter has no reason to spread the sizes anew. With a
  // sum of 880 the second part gets 620 and the first stays at 260.
  const int total = sizes[0] + sizes[1];
  sizes[0] = 260;
  sizes[1] = total - 260;
  split->setSizes(sizes);
  window->GoToMode(3);
  // The window is closed as the user would close it, and the count confirms that it really closed
  // before the run is ended.
  window->close();
  ASSERT_EQ(closed, 1);
  Stop();

  Start();
  // Pending resize and layout events are handled first, as the sizes read before that may not be
  // final.
  QApplication::processEvents();
  EXPECT_EQ(window->size(), QSize(900, 640));
  // The platform's frame may move the place by its margin.
  EXPECT_LE((window->pos() - QPoint(30, 40)).manhattanLength(), 8) << window->pos().x() << "," << window->pos().y();
  EXPECT_EQ(window->ModeTree()->width(), 260);
  EXPECT_EQ(window->GetCurrentMode(), 3);
}

}  // namespace
