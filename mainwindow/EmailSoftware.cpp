#include "mainwindow/EmailSoftware.h"

#include <QFileInfo>

#include "platform/ConfigFolder.h"
#include "platform/Registry.h"

int EmailSoftwareOfClientName(const QString& Client) {
  const QString name = Client.toUpper();
  if (name.isEmpty()) return 0;
  if (name.contains(QLatin1String("EUDORA"))) return 4;
  if (name.contains(QLatin1String("EXPRESS"))) return 3;
  if (name.contains(QLatin1String("OUTLOOK"))) return 1;
  if (name.contains(QLatin1String("WINDOWS MAIL")) || name.contains(QLatin1String("WINDOWS LIVE MAIL"))) return 2;
  return 5;
}

int DetectEmailSoftware(const QString& StoreRoot) {
  TRegistry reg(TRegRoot::LocalMachine);
  if (reg.OpenKeyReadOnly(QStringLiteral("Software\\Clients\\Mail"))) {
    const int named = EmailSoftwareOfClientName(reg.ReadString(QString()));
    if (named != 0) return named;
  }
  QString root = StoreRoot;
  if (root.isEmpty()) {
    const QString config = ProgramConfigFolder(false);
    if (config.isEmpty()) return 0;
    root = config + QStringLiteral("MailStore");
  }
  // Only a store set up before counts; detecting never makes one.
  return QFileInfo::exists(root + QStringLiteral("/MailClient.ini")) ? 1 : 0;
}

int AddressBookKind(int Kind) {
  switch (Kind) {
    case 0: return 3;
    case 1: return 0;
    case 2: return 4;
    case 3: return 1;
    case 4: return 2;
    default: return 3;
  }
}

int MailStoreKind(int Kind) {
  switch (Kind) {
    case 0: return 3;
    case 1: return 0;
    case 3: return 1;
    default: return 2;
  }
}

TActionChanges EmailSoftwareRules(int Kind) {
  TActionChanges c;
  c["actAddMemberToContacts"].Visible = Kind == 1;
  c["actFindMemberInOutlook"].Visible = Kind == 1;
  const int book = AddressBookKind(Kind);
  switch (book) {
    case 0: c["actAddFromAddressBook"].Caption = QStringLiteral("Add from Outlook Contacts..."); break;
    case 1: c["actAddFromAddressBook"].Caption = QStringLiteral("Add from Windows Address Book..."); break;
    case 2: c["actAddFromAddressBook"].Caption = QStringLiteral("Add from Eudora Address Book..."); break;
    case 4: c["actAddFromAddressBook"].Caption = QStringLiteral("Add from Windows Contacts..."); break;
    default: break;
  }
  c["actAddFromAddressBook"].Visible = book == 1 || book == 2 || book == 4;
  c["actSyncWithOutlook"].Visible = book == 0;
  const int store = MailStoreKind(Kind);
  TActionChange& add = c["actAddFromOutlook"];
  add.Visible = store != 3;
  const QString tail = QStringLiteral(" and add or remove them from your mailing list");
  if (store == 0) {
    add.Caption = QStringLiteral("Add from Outlook");
    add.Hint = QStringLiteral("Retrieve addresses from messages in your Outlook folders") + tail;
  } else if (store == 1) {
    add.Caption = QStringLiteral("Add from OE");
    add.Hint = QStringLiteral("Retrieve addresses from messages in your Outlook Express folders") + tail;
  } else if (store == 2 && Kind == 2) {
    add.Caption = QStringLiteral("Add from Windows Mail");
    add.Hint = QStringLiteral("Retrieve addresses from messages in your Windows Mail Inbox") + tail;
  } else if (store == 2) {
    add.Caption = QStringLiteral("Add from Email");
    add.Hint = QStringLiteral("Retrieve addresses from messages in the Inbox of your email software") + tail;
  }
  return c;
}
