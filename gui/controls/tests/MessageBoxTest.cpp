/*
 * Builds a message box without showing it and checks its text, icon and buttons.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "gui/controls/ControlServices.h"

namespace {

// A member's name or a mail line that looks like markup is shown as typed.
TEST(MessageBox, ShowsItsTextAsPlainTextWithTheButtonsAskedFor) {
  const QString text = QStringLiteral("Member <b>Ann</b> <a href=\"http://x.example\">click</a> & co");
  const auto box = MakeMessageBox(TMessageKind::Question, text, TMessageButtons::YesNoCancel, nullptr);
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text(), text);
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  bool shownAsTyped = false;
  // The box's own format doesn't prove what is drawn, so the label holding the text is checked
  // too. If no label holds it, the flag stays false and the test fails.
  for (const QLabel* label : box->findChildren<QLabel*>())
    if (label->text() == text) shownAsTyped = label->textFormat() == Qt::PlainText;
  EXPECT_TRUE(shownAsTyped);
}

}  // namespace
