#include "outlook/harvest/HarvestWizardRules.h"

#include <QLocale>

namespace {

constexpr int kOutlookSoftware = 1;
constexpr int kWindowsMailSoftware = 2;
constexpr int kOutlookExpressSoftware = 3;
constexpr int kEudoraSoftware = 4;
const QString kDefaultFields = QStringLiteral("1100");

}  // namespace

THarvestMode HarvestModeFor(int EmailSoftware, bool AddressBook) {
  if (!AddressBook) {
    if (EmailSoftware == kOutlookSoftware) return THarvestMode::OutlookFolder;
    if (EmailSoftware == kOutlookExpressSoftware) return THarvestMode::OE5Folder;
    return THarvestMode::Inbox;
  }
  switch (EmailSoftware) {
    case kWindowsMailSoftware: return THarvestMode::WindowsContacts;
    case kOutlookExpressSoftware: return THarvestMode::WindowsAddressBook;
    case kEudoraSoftware: return THarvestMode::Eudora;
    default: return THarvestMode::OutlookContacts;
  }
}

bool IsHarvestModeShown(THarvestMode Mode) {
  return Mode != THarvestMode::OutlookContacts && Mode != THarvestMode::WindowsAddressBook &&
         Mode != THarvestMode::Eudora && Mode != THarvestMode::WindowsContacts;
}

TAddressSources RetrievalFieldsFromText(const QString& Text) {
  const QString t = Text.size() < 4 ? kDefaultFields : Text;
  return {t[0] == u'1', t[1] == u'1', t[2] == u'1', t[3] == u'1'};
}

QString RetrievalFieldsToText(const TAddressSources& S) {
  return QStringLiteral("%1%2%3%4").arg(int(S.Sender)).arg(int(S.Recipients)).arg(int(S.Body)).arg(int(S.Attachments));
}

bool AnyRetrievalField(const TAddressSources& S) { return S.Sender || S.Recipients || S.Body || S.Attachments; }

THarvestPageTexts HarvestPageTextsFor(THarvestMode Mode, int EmailSoftware) {
  THarvestPageTexts t;
  switch (Mode) {
    case THarvestMode::OE5Folder:
      t.Heading = QStringLiteral("Retrieve Addresses from Outlook Express");
      t.FolderLabel = QStringLiteral("Select an Outlook Express folder:");
      t.AttachmentsEnabled = false;
      break;
    case THarvestMode::Inbox:
      if (EmailSoftware == kWindowsMailSoftware) {
        t.Heading = QStringLiteral("Retrieve Addresses from Windows Mail");
        t.FolderLabel = QStringLiteral("Retrieve addresses from messages in your Windows Mail Inbox:");
        t.RootText = QStringLiteral("Windows Mail");
      } else {
        t.Heading = QStringLiteral("Retrieve Addresses from your Inbox");
        t.FolderLabel = QStringLiteral("Retrieve addresses from messages in your Inbox:");
        t.RootText = QStringLiteral("Default E-mail Software");
      }
      t.AttachmentsEnabled = false;
      t.SubfoldersVisible = false;
      t.TreeEnabled = false;
      break;
    case THarvestMode::ItemList:
      t.Heading = QStringLiteral("Retrieve Addresses from Outlook");
      t.FolderLabel = QStringLiteral("Specify your options for processing your selection from Outlook:");
      t.SubfoldersVisible = false;
      t.TreeEnabled = false;
      break;
    default:
      t.Heading = QStringLiteral("Retrieve Addresses from Outlook");
      t.FolderLabel = QStringLiteral("Select an Outlook folder containing messages or contacts:");
      break;
  }
  return t;
}

QString HarvestCaption(THarvestMode Mode, int Page, bool SecondPage) {
  QString c;
  switch (Mode) {
    case THarvestMode::OE5Folder: c = QStringLiteral("Retrieve Addresses from Outlook Express"); break;
    case THarvestMode::Inbox: c = QStringLiteral("Retrieve Addresses from Windows Mail"); break;
    case THarvestMode::ItemList: c = QStringLiteral("Retrieve addresses from Outlook Folders"); break;
    default: c = QStringLiteral("Retrieve Addresses from Outlook"); break;
  }
  return SecondPage ? c + QStringLiteral(" (Step %1 of %2)").arg(Page).arg(2) : c;
}

QString HarvestedHeading(int Count) {
  return QStringLiteral("%1 addresses were retrieved from the specified folder:").arg(QLocale().toString(Count));
}
