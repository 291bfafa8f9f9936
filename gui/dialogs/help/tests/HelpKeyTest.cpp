/*
 * Checks that F1, once InstallHelpKey has run, clicks the enabled btnHelp button or triggers the
 * actHelp action of the dialog whose line edit has the focus. Each row of the table builds a fresh
 * dialog and counts what the key sets off.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "gui/controls/HelpKey.h"

namespace {

// F1 reaches the Help button or command of the window that has the focus.
TEST(HelpKey, F1ClicksTheWindowsHelpButtonOrCommand) {
  InstallHelpKey();
  InstallHelpKey();  // once is enough; a second call adds nothing
  struct Case {
    bool Button;
    bool ButtonEnabled;
    bool Action;
    int Clicks;
    int Triggers;
  };
  // The second row puts a disabled button beside an action: the button must get no click and the
  // action triggers once. The last row has neither, and F1 then does nothing.
  const Case cases[] = {
      {true, true, false, 1, 0},
      {true, false, true, 0, 1},
      {false, false, true, 0, 1},
      {false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    layout->addWidget(edit);
    int clicks = 0, triggers = 0;
    if (c.Button) {
      auto* help = new QPushButton("Help", &dialog);
      help->setObjectName("btnHelp");
      help->setEnabled(c.ButtonEnabled);
      layout->addWidget(help);
      QObject::connect(help, &QPushButton::clicked, [&] { ++clicks; });
    }
    if (c.Action) {
      auto* action = new QAction("Help", &dialog);
      action->setObjectName("actHelp");
      QObject::connect(action, &QAction::triggered, [&] { ++triggers; });
    }
    dialog.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    // Both counts stay as the plain F1 left them, so a press with Shift that got through would
    // show as 2.
    QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);  // not the help key
    EXPECT_EQ(clicks, c.Clicks);
    EXPECT_EQ(triggers, c.Triggers);
  }
}

}  // namespace
