#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "gui/controls/AlignLayout.h"
#include "gui/controls/XSplitter.h"

namespace {

// A 400 x 300 form: a top panel, a top splitter, a bottom panel with a
// bottom splitter above it, and a client area.
class Splitter : public ::testing::Test {
protected:
  void SetUp() override {
    form.resize(400, 300);
    auto* layout = new TAlignLayout(&form);
    top = new QWidget(&form);
    top->resize(400, 100);
    topBar = new TXSplitter(&form);
    topBar->resize(400, 3);
    topBar->SetAlign(alTop);
    bottom = new QWidget(&form);
    bottom->resize(400, 80);
    bottomBar = new TXSplitter(&form);
    bottomBar->resize(400, 3);
    client = new QWidget(&form);
    layout->AddControl(top, alTop);
    layout->AddControl(topBar, alTop);
    layout->AddControl(bottom, alBottom);
    layout->AddControl(bottomBar, alBottom);
    layout->AddControl(client, alClient);
    bottomBar->SetAlign(alBottom);
    topBar->OnMoved = [this](QObject*) { ++moved; };
    form.show();
    layout->activate();
  }

  QWidget form;
  QWidget *top, *bottom, *client;
  TXSplitter *topBar, *bottomBar;
  int moved = 0;
};

}  // namespace

TEST_F(Splitter, LaysOutAndFindsTheNeighbour) {
  EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 100));
  EXPECT_EQ(topBar->geometry(), QRect(0, 100, 400, 3));
  EXPECT_EQ(bottom->geometry(), QRect(0, 220, 400, 80));
  EXPECT_EQ(bottomBar->geometry(), QRect(0, 217, 400, 3));
  EXPECT_EQ(topBar->FindControl(), top);
  EXPECT_EQ(bottomBar->FindControl(), bottom);
  EXPECT_EQ(topBar->cursor().shape(), Qt::SplitVCursor);
}

TEST_F(Splitter, DragIsLimitedAndStopsAtTheLargestSize) {
  ASSERT_TRUE(topBar->StartSizing(QPoint(10, 101)));
  // 300 - 30 - (100 + 3 + 80 + 3) + 100
  EXPECT_EQ(topBar->MaxSize(), 184);
  topBar->MoveSizing(QPoint(10, 400));
  topBar->StopSizing(true);
  EXPECT_EQ(top->height(), 184);
  EXPECT_EQ(moved, 2);  // applied, then stopped
  EXPECT_EQ(topBar->y(), 184);
}

TEST_F(Splitter, AtOrBelowMinSizeTheControlCollapses) {
  ASSERT_TRUE(topBar->StartSizing(QPoint(10, 101)));
  topBar->MoveSizing(QPoint(10, 40));  // 100 - 61 = 39: still above 30
  topBar->MoveSizing(QPoint(10, 31));  // 30: snaps to 0
  topBar->StopSizing(true);
  EXPECT_EQ(top->height(), 0);
  topBar->AutoSnap = false;
  top->resize(400, 100);
  form.layout()->activate();
  ASSERT_TRUE(topBar->StartSizing(QPoint(10, 101)));
  topBar->MoveSizing(QPoint(10, 0));
  topBar->StopSizing(true);
  EXPECT_EQ(top->height(), 30);
}

TEST_F(Splitter, RefusedSizesAreNotTaken) {
  topBar->OnCanResize = [](QObject*, int& size, bool& accept) { accept = size != 150; };
  ASSERT_TRUE(topBar->StartSizing(QPoint(10, 101)));
  topBar->MoveSizing(QPoint(10, 121));
  topBar->MoveSizing(QPoint(10, 151));
  topBar->StopSizing(true);
  EXPECT_EQ(top->height(), 120);
}

TEST_F(Splitter, BottomSplitterMovesItsControlsTop) {
  ASSERT_TRUE(bottomBar->StartSizing(QPoint(10, 218)));
  bottomBar->MoveSizing(QPoint(10, 228));
  bottomBar->StopSizing(true);
  EXPECT_EQ(bottom->geometry(), QRect(0, 230, 400, 70));
}

TEST_F(Splitter, EscapeLeavesEverySizeAndStillReportsTheMove) {
  client->setFocusPolicy(Qt::StrongFocus);
  QApplication::setActiveWindow(&form);
  client->setFocus();
  ASSERT_TRUE(topBar->StartSizing(QPoint(10, 101)));
  topBar->MoveSizing(QPoint(10, 150));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &esc);
  EXPECT_FALSE(topBar->Sizing());
  EXPECT_EQ(top->height(), 100);
  EXPECT_EQ(moved, 1);
}

TEST_F(Splitter, HiddenTopPanelStillReducesTheLargestSize) {
  auto* hidden = new QWidget(&form);
  hidden->resize(400, 40);
  static_cast<TAlignLayout*>(form.layout())->AddControl(hidden, alTop);
  hidden->hide();
  ASSERT_TRUE(topBar->StartSizing(QPoint(10, 101)));
  EXPECT_EQ(topBar->MaxSize(), 144);
  topBar->StopSizing(false);
}

TEST(SplitterAlone, LeftSplitterWithNothingBesideItDoesNothing) {
  QWidget form;
  form.resize(300, 200);
  auto* bar = new TXSplitter(&form);
  bar->move(0, 0);
  EXPECT_EQ(bar->FindControl(), nullptr);
  EXPECT_FALSE(bar->StartSizing(QPoint(1, 10)));
  auto* left = new QWidget(&form);
  left->setGeometry(9, 0, 0, 200);  // no width: widened toward the bar
  bar->move(10, 0);
  EXPECT_EQ(bar->FindControl(), left);
}
