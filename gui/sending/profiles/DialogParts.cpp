#include "gui/sending/profiles/DialogParts.h"

#include <QBoxLayout>
#include <QPushButton>

#include "foundation/UserMessages.h"
#include "gui/sending/profiles/SendingProfileEditorServices.h"
#include "sending/mailsend/dmMailSend.h"

QPushButton* AddNamedButton(QBoxLayout* Layout, const QString& Text, const char* Name) {
  auto* button = new QPushButton(Text);
  button->setObjectName(QString::fromLatin1(Name));
  Layout->addWidget(button);
  return button;
}

void AddOKCancelRow(QBoxLayout* Layout, QPushButton*& OK, QPushButton*& Cancel, QPushButton* Left) {
  auto* row = new QHBoxLayout;
  if (Left) row->addWidget(Left);
  row->addStretch();
  OK = AddNamedButton(row, QStringLiteral("OK"), "btnOK");
  OK->setDefault(true);
  Cancel = AddNamedButton(row, QStringLiteral("Cancel"), "btnCancel");
  Layout->addLayout(row);
}

void SendProfileTestEmail(QWidget* Owner, TSendingProfile& Profile) {
  const auto& mailSend = ProfileEditorServices().MailSend;
  TdmMailSend* module = mailSend ? mailSend() : nullptr;
  if (!module) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("This command is not available."), TMessageButtons::OK,
                    Owner);
    return;
  }
  module->SendProfileTestMessage(Owner, Profile);
}
