#include "gui/messages/personalization/DialogButtonRow.h"

#include <QBoxLayout>
#include <QPushButton>

TDialogButtonRow AddDialogButtonRow(QWidget* Dialog, QBoxLayout* Layout) {
  auto* buttons = new QHBoxLayout;
  Layout->addLayout(buttons);
  const auto button = [Dialog](const QString& Caption, const char* Name) {
    auto* b = new QPushButton(Caption, Dialog);
    b->setObjectName(QLatin1String(Name));
    return b;
  };
  TDialogButtonRow row;
  row.Help = button(QStringLiteral("Help"), "btnHelp");
  buttons->addWidget(row.Help);
  buttons->addStretch(1);
  row.OK = button(QStringLiteral("OK"), "btnOK");
  row.OK->setDefault(true);
  row.Cancel = button(QStringLiteral("Cancel"), "btnCancel");
  buttons->addWidget(row.OK);
  buttons->addWidget(row.Cancel);
  return row;
}
