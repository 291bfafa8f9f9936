/*
 * Checks when progress calls reach the window, the application title and the status bar, with
 * recorders in place of the real ones and a clock that the tests move by hand. The fixture
 * installs its own callbacks as the services' host; the window factory among them returns a
 * recorder that writes into a struct of the fixture, so results can be read after HideProgress has
 * freed the window. Updates are throttled by time, so a test has to advance the clock before it
 * expects a second update to arrive.
 */
#include <gtest/gtest.h>

#include <QProgressBar>

#include "foundation/ProgressWindow.h"
#include "mainwindow/ProgressServices.h"
#include "testsupport/FixedClock.h"

namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0, 0));

// What the progress dialog was told, in place of the dialog.
struct TWindowState {
  int Made = 0;
  bool CancelEnabled = false;
  bool Shown = false;
  QString Title, Text;
  int Position = -1;
  int State = 0;
  // Points into the live window and is null without one, so a test can both press Cancel through
  // it and tell that the window was freed.
  std::function<void()>* Cancel = nullptr;
};

class TRecordingWindow : public TProgressWindow {
public:
  explicit TRecordingWindow(TWindowState& s) : fS(s) { fS.Cancel = &OnCancel; }
  ~TRecordingWindow() override { fS.Cancel = nullptr; }
  void Prepare(bool AllowCancel) override { fS.CancelEnabled = AllowCancel; }
  bool IsShown() const override { return fS.Shown; }
  void Show() override { fS.Shown = true; }
  void SetTitle(const QString& t) override { fS.Title = t; }
  void SetText(const QString& t) override { fS.Text = t; }
  void SetPosition(int p) override { fS.Position = p; }
  void SetState(TState s) override { fS.State = s; }

private:
  TWindowState& fS;
};

class ProgressServicesTest : public ::testing::Test {
protected:
  ProgressServicesTest() {
    fServices.Host.CreateProgressWindow = [this] {
      ++fWindow.Made;
      // The struct is shared by successive windows, so the flag is cleared here; title, text and
      // position keep the previous window's values.
      fWindow.Shown = false;
      return std::make_unique<TRecordingWindow>(fWindow);
    };
    fServices.Host.SetApplicationTitle = [this](const QString& t) { fTitle = t; };
    fServices.Host.RestoreApplicationTitle = [this] { fTitle = "Quorvant"; };
    fServices.Host.IsMinimizedOrInTray = [this] { return fInTray; };
    fServices.Host.ProcessMessages = [this] { ++fPumps; };
    fServices.Host.SetProcessingText = [this](const QString& t) { fProcessing = t; };
    fServices.Host.SetStatusHint = [this](const QString& t) { fHint = t; };
  }
  void Advance(int ms) {
    fNow = fNow.addMSecs(ms);
    fClock.Set(fNow);
  }

  QDateTime fNow = kStart;
  qvt::test::ScopedFixedClock fClock{kStart};
  TProgressServices fServices;
  TWindowState fWindow;
  QString fTitle = "Quorvant", fProcessing, fHint;
  bool fInTray = false;
  int fPumps = 0;
};

TEST_F(ProgressServicesTest, ShowsTitleTextAndPercentInWindowAndApplicationTitle) {
  EXPECT_TRUE(fServices.ShowProgress("Repairing Table", "Repairing qvt_main", 25, 200, false, true));
  EXPECT_EQ(fWindow.Made, 1);
  EXPECT_TRUE(fWindow.Shown);
  EXPECT_TRUE(fWindow.CancelEnabled);
  EXPECT_EQ(fWindow.Title, "Repairing Table");
  EXPECT_EQ(fWindow.Text, "Repairing qvt_main");
  // 25 of 200 is 12.5 percent; the fraction is dropped, here and in the title.
  EXPECT_EQ(fWindow.Position, 12);
  EXPECT_EQ(fWindow.State, TProgressWindow::psNormal);
  EXPECT_EQ(fTitle, "Quorvant (Repairing Table - 12%)");
  fServices.HideProgress(false);
  EXPECT_EQ(fServices.ProgressWindow(), nullptr);
  EXPECT_EQ(fTitle, "Quorvant");
}

TEST_F(ProgressServicesTest, UpdatesWithinASecondOfTheLastAcceptedOneAreDropped) {
  fServices.ShowProgress("C", "first", 10, 100, false, false);
  Advance(200);
  // Dropped although it reports 100 of 100: the last step gets no exemption from the throttle.
  fServices.ShowProgress("C", "last", 100, 100, false, false);
  EXPECT_EQ(fWindow.Text, "first");
  EXPECT_EQ(fWindow.Position, 10);
  Advance(800);  // 1000 ms after the accepted one
  // Accepted at exactly 1000 ms, so the limit itself is enough. The dropped call did not restart
  // the wait, or only 800 ms would count here.
  fServices.ShowProgress("C", "later", 50, 100, false, false);
  EXPECT_EQ(fWindow.Text, "later");
}

TEST_F(ProgressServicesTest, ASingleStepShowsNothing) {
  fServices.ShowProgress("C", "T", 0, 1, false, false);
  EXPECT_EQ(fWindow.Made, 0);
  EXPECT_EQ(fTitle, "Quorvant");
}

TEST_F(ProgressServicesTest, APositionBeyondTheMaximumShowsAsAHundredPercent) {
  fServices.ShowProgress("C", "T", 150, 100, false, false);
  EXPECT_EQ(fWindow.Position, 100);
  EXPECT_EQ(fTitle, "Quorvant (C - 100%)");
}

TEST_F(ProgressServicesTest, InTheTrayTheWindowStaysHiddenWhileTheTitleShowsThePercentage) {
  fInTray = true;
  fServices.ShowProgress("Sending", "T", 3, 4, false, false);
  EXPECT_EQ(fWindow.Made, 1);
  EXPECT_FALSE(fWindow.Shown);
  EXPECT_EQ(fTitle, "Quorvant (Sending - 75%)");
}

TEST_F(ProgressServicesTest, CancelMakesTheNextCallAnswerFalseUntilANewWindow) {
  ASSERT_TRUE(fServices.ShowProgress("C", "T", 1, 10, true, true));
  ASSERT_NE(fWindow.Cancel, nullptr);
  (*fWindow.Cancel)();
  // A full second each time keeps the throttle out of the answers below.
  Advance(1000);
  EXPECT_FALSE(fServices.ShowProgress("C", "T", 2, 10, true, true));
  Advance(1000);
  // The answer stays false, so reading the cancel flag does not use it up.
  EXPECT_FALSE(fServices.ShowProgress("C", "dropped", 3, 10, true, true));
  fServices.HideProgress(false);
  Advance(1000);
  EXPECT_TRUE(fServices.ShowProgress("C", "T", 1, 10, true, true));  // a new window clears the flag
}

TEST_F(ProgressServicesTest, MessagesArePumpedEveryCallOnlyWhenAskedAndCancellable) {
  fServices.ShowProgress("C", "T", 1, 10, false, true);
  // Later counts are taken relative to this, which leaves open how often the first call pumps.
  const int first = fPumps;
  Advance(1000);
  fServices.ShowProgress("C", "T", 2, 10, false, true);
  EXPECT_EQ(fPumps, first);  // less than 2.5 s since the last pump
  Advance(1000);
  // Only 2000 ms after the start, yet it pumps: both flags are set, and that overrides the 2.5 s
  // wait.
  fServices.ShowProgress("C", "T", 3, 10, true, true);
  EXPECT_EQ(fPumps, first + 1);
  // 2600 ms since that pump is past the limit, so the next call pumps with both flags off.
  Advance(2600);
  fServices.ShowProgress("C", "T", 4, 10, false, false);
  EXPECT_EQ(fPumps, first + 2);
}

TEST_F(ProgressServicesTest, AnErrorSwitchesTheOpenWindowToItsErrorState) {
  fServices.ShowProgressError();  // no window: nothing happens
  fServices.ShowProgress("C", "T", 1, 10, false, false);
  // No time has passed since the update above: the error state is not throttled.
  fServices.ShowProgressError();
  EXPECT_EQ(fWindow.State, TProgressWindow::psError);
}

TEST_F(ProgressServicesTest, StatusProgressShowsSendingCountsAndSearchPercent) {
  QProgressBar bar;
  bar.setRange(0, 100);
  fServices.SetStatusProgressBar(&bar);
  // The last argument picks the kind: true counts messages for the processing text, false reports
  // a search in hint and title.
  fServices.ShowStatusProgress(1500, 3000, true, true);
  EXPECT_EQ(bar.value(), 50);
  EXPECT_EQ(fProcessing, "Sending 1,500 of 3,000");
  EXPECT_EQ(fTitle, "Quorvant");  // sending leaves the title alone
  Advance(300);
  fServices.ShowStatusProgress(2000, 3000, true, true);
  EXPECT_EQ(bar.value(), 50);  // throttled
  Advance(1000);
  fServices.ShowStatusProgress(30, 100, true, false);
  EXPECT_EQ(fHint, "Searching - 30%");
  EXPECT_EQ(fTitle, "Quorvant (Searching - 30%)");
  fServices.HideStatusProgress();
  EXPECT_EQ(bar.value(), 0);
  EXPECT_FALSE(fServices.StatusProgressShown());
  EXPECT_EQ(fHint, "");
  EXPECT_EQ(fTitle, "Quorvant");
}

}  // namespace

namespace {

// A dialog whose showing runs the events that end the long operation.
class THidingWindow : public TRecordingWindow {
public:
  THidingWindow(TWindowState& s, TProgressServices& Services) : TRecordingWindow(s), fServices(Services) {}
  void Show() override {
    TRecordingWindow::Show();
    // Runs while ShowProgress is still inside this Show, so the window must not be deleted yet;
    // otherwise the next line would write into freed memory.
    fServices.HideProgress(false);
    shownAfterHide = true;  // still alive here
  }
  bool shownAfterHide = false;

private:
  TProgressServices& fServices;
};

TEST_F(ProgressServicesTest, AHideWhileTheWindowIsBeingShownFreesItAfterShowReturns) {
  fServices.Host.CreateProgressWindow = [this] {
    ++fWindow.Made;
    return std::make_unique<THidingWindow>(fWindow, fServices);
  };
  fServices.ShowProgress("Sending Automated Messages", "ann@example.com", 1, 10, false, true);
  EXPECT_EQ(fWindow.Made, 1);
  EXPECT_EQ(fServices.ProgressWindow(), nullptr);
  EXPECT_EQ(fWindow.Cancel, nullptr);  // the window was freed
  // The recorder never clears a title, so empty also means that none was set before Show.
  EXPECT_TRUE(fWindow.Title.isEmpty());  // and not written to afterwards
}

}  // namespace
