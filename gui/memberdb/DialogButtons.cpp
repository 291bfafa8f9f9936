/*
 * Builds a button row whose leading stretch takes up the spare width and pushes the buttons right.
 */
#include "gui/memberdb/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* RightButtonRow(std::initializer_list<QPushButton*> Buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* button : Buttons) row->addWidget(button);
  return row;
}
