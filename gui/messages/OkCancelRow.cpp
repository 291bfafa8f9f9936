#include "gui/messages/OkCancelRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

TOkCancelRow MakeOkCancelRow(QDialog* Dialog, const char* OkName, const char* CancelName) {
  TOkCancelRow row{new QHBoxLayout, new QPushButton(QStringLiteral("OK"), Dialog),
                   new QPushButton(QStringLiteral("Cancel"), Dialog)};
  row.OK->setObjectName(QLatin1String(OkName));
  row.OK->setDefault(true);
  row.Cancel->setObjectName(QLatin1String(CancelName));
  row.Cancel->setAutoDefault(false);
  row.Layout->addStretch(1);
  row.Layout->addWidget(row.OK);
  row.Layout->addWidget(row.Cancel);
  QObject::connect(row.Cancel, &QPushButton::clicked, Dialog, &QDialog::reject);
  return row;
}
