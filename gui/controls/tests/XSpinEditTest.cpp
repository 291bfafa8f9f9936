#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include "foundation/ControlBeep.h"
#include "gui/controls/XSpinEdit.h"

namespace {

void Key(QWidget& W, int Code, const QString& Text = QString()) {
  QKeyEvent press(QEvent::KeyPress, Code, Qt::NoModifier, Text);
  QApplication::sendEvent(&W, &press);
}

class SpinEdit : public ::testing::Test {
protected:
  void SetUp() override { SetControlBeepHook([this] { ++beeps; }); }
  void TearDown() override { SetControlBeepHook({}); }
  int beeps = 0;
  TXSpinEdit spin;
};

}  // namespace

TEST_F(SpinEdit, EqualLimitsAcceptAnyNumber) {
  EXPECT_EQ(spin.text(), "0");
  spin.SetValue(-123456);
  EXPECT_EQ(spin.Value(), -123456);
  spin.SetValue(99999);
  EXPECT_EQ(spin.text(), "99999");
}

TEST_F(SpinEdit, ValuesAreClampedAndLeavingWritesTheClampedValue) {
  spin.MinValue = 1;
  spin.MaxValue = 10;
  spin.SetValue(25);
  EXPECT_EQ(spin.text(), "10");
  spin.setText("25");
  EXPECT_EQ(spin.Value(), 25);
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(&spin, &out);
  EXPECT_EQ(spin.text(), "10");
  spin.setText("abc");
  EXPECT_EQ(spin.Value(), 1);
  QApplication::sendEvent(&spin, &out);
  EXPECT_EQ(spin.text(), "abc");  // 1 lies within the limits
  spin.SetValue(-4);
  EXPECT_EQ(spin.text(), "1");
}

TEST_F(SpinEdit, ArrowsAndArrowKeysStepByTheIncrement) {
  spin.Increment = 5;
  spin.MinValue = 0;
  spin.MaxValue = 12;
  Key(spin, Qt::Key_Up);
  EXPECT_EQ(spin.Value(), 5);
  spin.UpButton()->click();
  spin.UpButton()->click();
  EXPECT_EQ(spin.Value(), 12);
  Key(spin, Qt::Key_Down);
  EXPECT_EQ(spin.Value(), 7);
  spin.DownButton()->click();
  spin.DownButton()->click();
  EXPECT_EQ(spin.Value(), 0);
}

TEST_F(SpinEdit, ZeroTextIsTypedByItsFirstLetterAndStepsFromTheDefault) {
  spin.SetZeroText("Unlimited");
  EXPECT_EQ(spin.text(), "Unlimited");
  spin.SetValue(7);
  Key(spin, Qt::Key_U, "u");
  EXPECT_EQ(spin.text(), "Unlimited");
  EXPECT_EQ(spin.Value(), 0);
  int proposed = -1;
  spin.Increment = 3;
  spin.OnGetDefaultValue = [&](QObject*, int& v) {
    proposed = v;
    v = 50;
  };
  spin.UpButton()->click();
  EXPECT_EQ(proposed, 3);
  EXPECT_EQ(spin.Value(), 50);
  spin.setText("unlimited");
  EXPECT_EQ(spin.Value(), 0);
  EXPECT_TRUE(spin.IsValidChar('U'));
  EXPECT_FALSE(spin.IsValidChar('u'));
  EXPECT_FALSE(spin.IsValidChar('x'));
  EXPECT_EQ(beeps, 0);
}

TEST_F(SpinEdit, ReadOnlyBeepsAndChangesNothing) {
  spin.SetValue(4);
  spin.setReadOnly(true);
  spin.UpButton()->click();
  Key(spin, Qt::Key_Down);
  EXPECT_EQ(spin.Value(), 4);
  EXPECT_EQ(beeps, 2);
}

TEST_F(SpinEdit, InvalidCharactersAndEnterBeep) {
  spin.setText("");
  Key(spin, Qt::Key_1, "1");
  Key(spin, Qt::Key_X, "x");
  Key(spin, Qt::Key_Return, "\r");
  EXPECT_EQ(spin.text(), "1");
  EXPECT_EQ(beeps, 2);
  spin.EditorEnabled = false;
  EXPECT_FALSE(spin.IsValidChar('5'));
  EXPECT_FALSE(spin.IsValidChar(QChar(8)));
  EXPECT_TRUE(spin.IsValidChar(QChar(9)));
}

TEST_F(SpinEdit, ArrowsFollowTheEditsEnabledState) {
  spin.setEnabled(false);
  EXPECT_FALSE(spin.UpButton()->isEnabled());
  EXPECT_FALSE(spin.DownButton()->isEnabled());
  spin.setEnabled(true);
  EXPECT_TRUE(spin.UpButton()->isEnabled());
}
