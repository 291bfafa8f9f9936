#include "gui/sending/mailsend/dlgSendLog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TdlgSendLog::TdlgSendLog(QWidget* Parent) : QDialog(Parent), fMemo(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("dlgSendLog"));
  setWindowTitle(QStringLiteral("Sending Log"));
  setModal(false);
  fMemo->setObjectName(QStringLiteral("Memo"));
  fMemo->setReadOnly(true);
  fMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fMemo->setMaximumBlockCount(MaxLines);
  fMemo->setPlainText(QStringLiteral("Enabling logging..."));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(fMemo);
  resize(480, 200);
}

void TdlgSendLog::AddLine(const QString& Line) { fMemo->appendPlainText(Line); }

void TdlgSendLog::FormClose() {
  fMemo->clear();
  if (OnStoreHeight) OnStoreHeight(height());
}


void TdlgSendLog::reject() {
  FormClose();
  QDialog::reject();
}
