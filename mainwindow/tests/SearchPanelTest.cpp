/*
 * Drives the search panel of the real main window over 300 generated members. SetUp opens the
 * window, adds the members and switches to the mode with the panel; a test then runs search steps
 * and compares Shown, the sorted addresses in the grid, with Expected, which works out the same
 * list from a rule on the member number. Since country and town are derived from that number, the
 * expected result of a chain of steps is plain logic on i.
 */
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "foundation/AddressDataHooks.h"
#include "gui/controls/XSpinEdit.h"
#include "gui/memberdb/ConditionEditors.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MemberWindowFixture.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberSearch.h"

namespace {

// A multiple of 5, so each entry of kCountries gets 60 members, which is the count looked for in
// the status bar text.
constexpr int kMembers = 300;
const QStringList kCountries = {"Germany", "France", "Italy", "Spain", ""};

// Member i lives in kCountries[i % 5] and "Town<i % 7>".
class SearchPanelTest : public MemberGridTest {
protected:
  void SetUp() override {
    MemberGridTest::SetUp();
    SetCountryListHook([](QStringList& List) { List = {"France", "Germany", "Italy", "Spain"}; });
    StartProgramWindow();
    for (int i = 0; i < kMembers; ++i)
      AddMember(QStringLiteral("m%1@example.org").arg(i, 3, 10, QChar(u'0')), [i](TLORNEXTable& m) {
        m.FieldByName("Country")->SetAsString(kCountries[i % 5]);
        m.FieldByName("City")->SetAsString(QStringLiteral("Town%1").arg(i % 7));
        m.FieldByName("BounceCount")->SetAsInteger(i % 4);
      });
    window->GoToMode(5);
    panel = &window->SearchPanel();
  }
  void TearDown() override {
    SetCountryListHook({});
    MemberGridTest::TearDown();
  }
  // Three padded digits make text order equal number order (m009 before m010), so this list is
  // already sorted and can be compared with Shown directly.
  static QStringList Expected(const std::function<bool(int)>& Rule) {
    QStringList emails;
    for (int i = 0; i < kMembers; ++i)
      if (Rule(i)) emails << QStringLiteral("m%1@example.org").arg(i, 3, 10, QChar(u'0'));
    return emails;
  }
  QStringList Shown() {
    QStringList emails = Emails();
    emails.sort();
    return emails;
  }
  // A missing caption ends only this helper, with the failure recorded; the calling test goes on.
  void ChooseField(const QString& Caption) {
    const int index = panel->cmbSearchField->findText(Caption);
    ASSERT_GE(index, 0) << Caption.toStdString();
    panel->cmbSearchField->setCurrentIndex(index);
  }
  // Types Text into the search box and runs the step by the keyboard.
  void SearchText(const QString& Caption, int Operator, const QString& Text, int Type) {
    ChooseField(Caption);
    panel->SetSearchOperator(Operator);
    panel->cmbSearchType->setCurrentIndex(Type);
    QComboBox* box = panel->edtValues->TextEdit;
    ASSERT_TRUE(box->isVisible());
    // Keys are added to what the box holds, so text left by an earlier step has to go first.
    box->clearEditText();
    QTest::keyClicks(box, Text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  TSearchPanel* panel = nullptr;
};

TEST_F(SearchPanelTest, ACountrySearchShowsItsMembersAndStepsRefineIt) {
  ASSERT_TRUE(window->findChild<QWidget*>("pnlSearch")->isVisible());
  ChooseField("Country");
  panel->SetSearchOperator(0);
  auto* countries = window->findChild<QComboBox*>("cmbSearchOtherMulti");
  ASSERT_TRUE(countries && countries->isVisible());
  panel->SetSearchValue("Germany", false);
  ASSERT_TRUE(panel->btnSearch->isEnabled());
  QTest::mouseClick(panel->btnSearch, Qt::LeftButton);
  const auto germany = [](int i) { return i % 5 == 0; };
  EXPECT_EQ(Shown(), Expected(germany));
  EXPECT_TRUE(window->StatusPanelText(0).contains("Found 60 members")) << window->StatusPanelText(0).toStdString();
  EXPECT_EQ(panel->SearchSteps(), QStringList{"Country is Germany"});

  const QImage shot = window->grab().toImage();
  ASSERT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-member-search.png"), "PNG"));

  // The lower-case text must still find Town3. Members with i % 5 == 0 and i % 7 == 3 are 10, 45,
  // 80 up to 290: nine of the 60.
  SearchText("City", 2, "town3", stWithinResults);
  const auto within = [&](int i) { return germany(i) && i % 7 == 3; };
  EXPECT_EQ(Shown(), Expected(within));
  // Adding looks at all members again, not just those shown: the 43 with i % 7 == 4 join the nine,
  // making 52.
  SearchText("City", 0, "Town4", stAddToResults);
  const auto added = [&](int i) { return within(i) || i % 7 == 4; };
  EXPECT_EQ(Shown(), Expected(added));
  // Of Town0 to Town6 only Town4 contains a 4, so this step takes out just what the last one added
  // and the next puts it back.
  SearchText("City", 2, "4", stRemoveFromResults);
  EXPECT_EQ(Shown(), Expected(within));
  SearchText("City", 2, "4", stAddToResults);
  EXPECT_EQ(Shown(), Expected(added));
  EXPECT_EQ(panel->SearchSteps(), (QStringList{"Country is Germany", "AND City contains \"town3\"",
                                               "OR City is \"Town4\"", "AND NOT City contains \"4\"",
                                               "OR City contains \"4\""}));
  EXPECT_TRUE(panel->lbxSearchResults->isVisible());
  // The latest field comes first, and City is listed once although four steps used it.
  EXPECT_EQ(panel->RecentSearchFields(), (QStringList{"City", "Country"}));
  EXPECT_EQ(window->Settings().Records().Window.RecentSearchFields, (QStringList{"City", "Country"}));
}

TEST_F(SearchPanelTest, TheQueryRunnerReachesTheSearchBarThroughItsHook) {
  SearchText("City", 0, "Town1", stNewSearch);
  ASSERT_TRUE(MainWindowServices().SetSearchCancelled);
  EXPECT_TRUE(panel->btnSearch->isEnabled());
  // False stands for a running search and disables the button; true enables it again.
  MainWindowServices().SetSearchCancelled(false);
  EXPECT_FALSE(panel->btnSearch->isEnabled());
  MainWindowServices().SetSearchCancelled(true);
  EXPECT_TRUE(panel->btnSearch->isEnabled());
}

TEST_F(SearchPanelTest, ARefusedValueIsReportedAndNotListed) {
  QStringList shown;
  SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
    shown << Text;
    return TMessageAnswer::OK;
  });
  SearchText("City", 0, "Town1", stNewSearch);
  const QStringList before = Shown();
  ChooseField("Undeliverable Message Count");
  ASSERT_TRUE(panel->edtValues->SpinEdit->isVisible());
  panel->edtValues->SpinEdit->setText("abc");
  panel->PerformSearch(stWithinResults);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(panel->SearchSteps(), QStringList{"City is \"Town1\""});
  EXPECT_EQ(shown, QStringList{"An error was encountered performing your search: Invalid number: abc"});
  // The hook writes to a local list, so it is removed before that list goes out of scope.
  SetUserMessageHook({});
}

TEST_F(SearchPanelTest, TypingWhileASearchRunsStopsItAndKeepsThePreviousResult) {
  SearchText("City", 0, "Town2", stNewSearch);
  const QStringList before = Shown();
  ASSERT_EQ(before, Expected([](int i) { return i % 7 == 2; }));
  TMainWindowServices& services = MainWindowServices();
  const auto previous = services.ShowStatusProgress;
  bool typed = false;
  // Progress is reported from inside the running search, which gives the test a place to type in
  // the middle of it. The flag limits this to one key press, and the former handler is still
  // called.
  services.ShowStatusProgress = [&](int Position, int Max, bool Visible, bool Sending) {
    if (!typed && Visible) {
      typed = true;
      QTest::keyClicks(panel->edtValues->TextEdit, "x");
    }
    if (previous) previous(Position, Max, Visible, Sending);
  };
  ChooseField("Country");
  panel->SetSearchOperator(2);
  panel->cmbSearchType->setCurrentIndex(stAddToResults);
  // All four named countries contain an "a", so a search that ran to its end would add many
  // members to the 43 of Town2.
  panel->edtValues->TextEdit->setEditText("a");
  panel->PerformSearch(stAddToResults);
  // The replacement refers to locals of this test and must not outlive them.
  services.ShowStatusProgress = previous;
  EXPECT_TRUE(typed);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(panel->SearchSteps(), QStringList{"City is \"Town2\""});
}

}  // namespace
