#include "gui/outlook/harvest/dlgProcessFolders.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include "dialogs/DialogHost.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ImageList.h"
#include "gui/dialogs/addresses/fraEmailsAdd.h"
#include "gui/outlook/FolderTreeItems.h"
#include "gui/outlook/NamedWidget.h"
#include "gui/outlook/OutlookFolderImages.h"
#include "outlook/harvest/EudoraAddressBooks.h"
#include "outlook/harvest/HarvestSink.h"
#include "outlook/harvest/InboxHarvest.h"
#include "outlook/harvest/WindowsContacts.h"
#include "ui_dlgProcessFolders.h"

namespace {

// The OE5 tree's items keep their folder's index here (-1 for the Inbox node).
constexpr int kOE5FolderRole = Qt::UserRole + 1;
constexpr int kNoOE5Folder = -1;

// The node and every node below it, depth first in tree order.
void CollectItems(QTreeWidgetItem* Item, QList<QTreeWidgetItem*>& Items) {
  Items.append(Item);
  for (int i = 0; i < Item->childCount(); ++i) CollectItems(Item->child(i), Items);
}

}  // namespace

TdlgProcessFolders::TdlgProcessFolders(const THarvestWizardHost& Host, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgProcessFolders>()), fHost(Host) {
  ui->setupUi(this);
  pgcWiz = ui->pgcWiz;
  lblHeading = ui->lblHeading;
  lblFolder = ui->lblFolder;
  trvOLFolders = ui->trvOLFolders;
  chkIncludeSubfolders = ui->chkIncludeSubfolders;
  pnlRetrieveFrom = ui->pnlRetrieveFrom;
  chkSender = ui->chkSender;
  chkRecipients = ui->chkRecipients;
  chkBody = ui->chkBody;
  chkAttachments = ui->chkAttachments;
  chkPrimaryOnly = ui->chkPrimaryOnly;
  btnPrevious = ui->btnPrevious;
  btnNext = ui->btnNext;
  btnCancel = ui->btnCancel;
  btnHelp = ui->btnHelp;
  btnFinish = ui->btnFinish;
  fSecondPage = fHost.Addresses != nullptr;
  SetAddressDetailLists(&fDetails);
  chkPrimaryOnly->hide();
  if (fHost.Addresses) {
    // The frame needs the program's link, so it is made here.
    EmailsAddFrame = Named(new TfraEmailsAdd(*fHost.Addresses, ui->tabAddresses), "EmailsAddFrame");
    ui->layAddresses->addWidget(EmailsAddFrame);
  }

  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnPrevious, &QPushButton::clicked, this, [this] { btnPreviousClick(); });
  connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(kHarvestHelpTopic); });
  connect(trvOLFolders, &QTreeWidget::itemSelectionChanged, this, [this] { trvOLFoldersClick(); });
  connect(trvOLFolders, &QTreeWidget::itemExpanded, this, &TdlgProcessFolders::trvOLFoldersExpanded);
  UpdateCaption();
}

TdlgProcessFolders::~TdlgProcessFolders() {
  if (AddressDetailLists() == &fDetails) SetAddressDetailLists(nullptr);
}

void TdlgProcessFolders::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  FormShow();
}

TAddressSources TdlgProcessFolders::Sources() const {
  return {chkSender->isChecked(), chkRecipients->isChecked(), chkBody->isChecked(),
          chkAttachments->isEnabled() && chkAttachments->isChecked()};
}

void TdlgProcessFolders::SetSources(const TAddressSources& S) {
  chkSender->setChecked(S.Sender);
  chkRecipients->setChecked(S.Recipients);
  chkBody->setChecked(S.Body);
  chkAttachments->setChecked(S.Attachments);
}

void TdlgProcessFolders::FormShow() {
  if (fHost.ProcessOnlyPrimaryAddress) chkPrimaryOnly->setChecked(*fHost.ProcessOnlyPrimaryAddress);
  const THourglass hourglass = ShowHourglass();
  THarvestPageTexts t = HarvestPageTextsFor(fMode, fHost.EmailSoftware);
  if (fMode == THarvestMode::OE5Folder) {
    FillOE5Tree();
    if (fOE5Folders.isEmpty()) {
      // Without a readable folder list the Inbox is read instead.
      fMode = THarvestMode::Inbox;
      t = HarvestPageTextsFor(fMode, fHost.EmailSoftware);
      t.RootText = QStringLiteral("Outlook Express");
    }
  }
  lblHeading->setText(t.Heading);
  lblFolder->setText(t.FolderLabel);
  chkAttachments->setEnabled(t.AttachmentsEnabled);
  chkIncludeSubfolders->setVisible(t.SubfoldersVisible);
  trvOLFolders->setEnabled(t.TreeEnabled);
  if (fMode == THarvestMode::Inbox) ShowInboxTree(t.RootText);
  else if (fMode == THarvestMode::ItemList) {
    trvOLFolders->clear();
    auto* root = new QTreeWidgetItem(QStringList{QStringLiteral("Outlook")});
    root->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Selected Items")}));
    trvOLFolders->addTopLevelItem(root);
    root->setExpanded(true);
  } else if (fMode != THarvestMode::OE5Folder) {
    // Once the window is on the screen.
    QTimer::singleShot(0, this, [this] { StartRetrieval(); });
  }
  SetSources(RetrievalFieldsFromText(fHost.DefaultAddressRetrievalFields ? *fHost.DefaultAddressRetrievalFields
                                                                         : QString()));
  UpdateCaption();
}

void TdlgProcessFolders::ShowInboxTree(const QString& RootText) {
  trvOLFolders->clear();
  auto* root = new QTreeWidgetItem(QStringList{RootText});
  root->setIcon(0, QIcon(OutlookFolderImages().Image(fkStore)));
  auto* inbox = new QTreeWidgetItem(QStringList{QStringLiteral("Inbox")});
  inbox->setIcon(0, QIcon(OutlookFolderImages().Image(fkInbox)));
  inbox->setData(0, kOE5FolderRole, kNoOE5Folder);
  root->addChild(inbox);
  trvOLFolders->addTopLevelItem(root);
  root->setExpanded(true);
  trvOLFolders->setCurrentItem(inbox);
  chkIncludeSubfolders->hide();
  chkPrimaryOnly->hide();
  chkAttachments->setEnabled(false);
  trvOLFolders->setEnabled(false);
}

void TdlgProcessFolders::FillOE5Tree() {
  TOE5Records records;
  fOE5Folders.clear();
  if (fHost.OE5StoreFolder.isEmpty() || !ReadOE5Records(fHost.OE5StoreFolder, kOE5FolderFile, records)) return;
  fOE5Folders = records.Folders;
  trvOLFolders->clear();
  QHash<int, QTreeWidgetItem*> items;
  for (const TOE5TreePlace& p : PlaceOE5Folders(fOE5Folders)) {
    auto* item = new QTreeWidgetItem(QStringList{fOE5Folders[p.Folder].Name});
    item->setData(0, kOE5FolderRole, p.Folder);
    item->setIcon(0, QIcon(OutlookFolderImages().Image(p.Image)));
    if (QTreeWidgetItem* parent = items.value(p.Parent)) parent->addChild(item);
    else trvOLFolders->addTopLevelItem(item);
    items.insert(p.Folder, item);
  }
  if (QTreeWidgetItem* first = trvOLFolders->topLevelItem(0)) {
    first->setExpanded(true);
    if (first->childCount() > 0) first->child(0)->setExpanded(true);
  }
}

void TdlgProcessFolders::FillOutlookTree() {
  trvOLFolders->clear();
  fTree.Clear();
  AddFoldersToOutlookTreeView(fTree, StrToOutlookFolder(QStringLiteral("Inbox")));
  for (auto& root : fTree.Roots) {
    QTreeWidgetItem* item = MakeFolderTreeItem(root.get());
    trvOLFolders->addTopLevelItem(item);
    ShowFolderTreeChildren(item, root.get());
  }
  if (QTreeWidgetItem* first = trvOLFolders->topLevelItem(0)) first->setExpanded(true);
  for (QTreeWidgetItemIterator it(trvOLFolders); *it; ++it)
    if (FolderNodeOfItem(*it) == fTree.Selected) trvOLFolders->setCurrentItem(*it);
}

bool TdlgProcessFolders::StartRetrieval() {
  switch (fMode) {
    case THarvestMode::OutlookContacts: {
      fContacts = true;
      fDetails = {};
      fAddresses.clear();
      TFolderProcessingRequest r;
      r.Addresses = &fAddresses;
      r.Folder = StrToOutlookFolder(QStringLiteral("Outlook Contacts"));
      r.Sources = Sources();
      const bool read = ProcessOutlookFolder(r);
      fAddresses.sort(Qt::CaseInsensitive);
      return read;
    }
    case THarvestMode::WindowsAddressBook: fAddresses.clear(); return ReadWindowsAddressBook();
    case THarvestMode::Eudora: {
      const bool read = ReadEudoraAddressBooks(fHost.EudoraDataFolder, AddressListSink(fAddresses));
      fAddresses.sort(Qt::CaseInsensitive);
      return read;
    }
    case THarvestMode::WindowsContacts: {
      const bool read = ReadWindowsContacts(fHost.ContactsFolder, AddressListSink(fAddresses));
      fAddresses.sort(Qt::CaseInsensitive);
      return read;
    }
    default: FillOutlookTree(); return true;
  }
}

void TdlgProcessFolders::trvOLFoldersClick() {
  if (fMode != THarvestMode::OutlookFolder) return;
  const TFolderTreeNode* node = FolderNodeOfItem(trvOLFolders->currentItem());
  fContacts = node && node->ImageIndex == fkContacts;
  chkPrimaryOnly->setVisible(fContacts);
  pnlRetrieveFrom->setVisible(!fContacts);
}

void TdlgProcessFolders::trvOLFoldersExpanded(QTreeWidgetItem* Item) {
  if (fMode != THarvestMode::OutlookFolder) return;
  TFolderTreeNode* node = FolderNodeOfItem(Item);
  if (!node || !node->HasChildren || !node->Children.empty()) return;
  ExpandOutlookFolderNode(fTree, node, false);
  ShowFolderTreeChildren(Item, node);
}

bool TdlgProcessFolders::ReadInbox() {
  return HarvestInboxMessages(fHost.ProfileName, fHost.ProfilePassword, Sources(), AddressListSink(fAddresses));
}

bool TdlgProcessFolders::ProcessNode(QTreeWidgetItem* Item) {
  if (fMode == THarvestMode::OE5Folder) {
    if (Item->text(0).toUpper() == QStringLiteral("INBOX")) return ReadInbox();
    const int index = Item->data(0, kOE5FolderRole).toInt();
    if (index < 0 || index >= fOE5Folders.size()) return true;
    TAddressSources s = Sources();
    s.Attachments = false;
    return ProcessOutlookExpressDBXFolder(fHost.OE5StoreFolder, fOE5Folders[index], s, AddressListSink(fAddresses));
  }
  TFolderProcessingRequest r;
  r.Addresses = &fAddresses;
  NodeToOutlookFolder(fTree, FolderNodeOfItem(Item), r.Folder);
  r.Action = kCollectAddressesOnly;
  r.Sources = Sources();
  return ProcessOutlookFolder(r);
}

void TdlgProcessFolders::btnNextClick() {
  if (fHost.ProcessOnlyPrimaryAddress) *fHost.ProcessOnlyPrimaryAddress = chkPrimaryOnly->isChecked();
  QTreeWidgetItem* item = trvOLFolders->currentItem();
  if (fMode == THarvestMode::OutlookFolder) {
    TFolderTreeNode* node = FolderNodeOfItem(item);
    if (node && !IsSelectableOutlookFolderNode(node, true, true, true)) return;
    if (node && chkIncludeSubfolders->isChecked()) {
      ExpandOutlookFolderNode(fTree, node, true);
      ShowFolderTreeChildren(item, node);
    }
  }
  if (!fContacts && !AnyRetrievalField(Sources())) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Specify which fields Quorvant will retrieve addresses from."), TMessageButtons::OK,
                    this);
    return;
  }
  fAddresses.clear();
  fDetails = {};
  if (fMode == THarvestMode::Inbox) {
    ReadInbox();
  } else if (fMode == THarvestMode::ItemList) {
    ProcessOutlookItemList(fAddresses, fEntryIDs, Sources(), QString(), QString(), true);
  } else {
    if (!item || (fMode == THarvestMode::OutlookFolder && !FolderNodeOfItem(item))) {
      ShowUserMessage(TMessageKind::Information, QStringLiteral("You did not select a folder to process."),
                      TMessageButtons::OK, this);
      return;
    }
    QList<QTreeWidgetItem*> items;
    if (chkIncludeSubfolders->isVisible() && chkIncludeSubfolders->isChecked()) CollectItems(item, items);
    else items.append(item);
    for (QTreeWidgetItem* i : items)
      if (!ProcessNode(i)) break;
  }
  fAddresses.sort(Qt::CaseInsensitive);
  if (!fSecondPage) {
    accept();
    return;
  }
  EmailsAddFrame->SetHeading(HarvestedHeading(int(fAddresses.size())));
  EmailsAddFrame->AppendAddresses(fAddresses);
  if (!fDetails.Keys.isEmpty())
    EmailsAddFrame->SetEntryLists(fDetails.CategoriesGiven ? &fDetails.Categories : nullptr, &fDetails.Details,
                                  &fDetails.Keys, fDetails.CategoriesGiven);
  pgcWiz->setCurrentIndex(1);
  UpdateCaption();
}

void TdlgProcessFolders::btnPreviousClick() {
  pgcWiz->setCurrentIndex(0);
  UpdateCaption();
}

void TdlgProcessFolders::btnFinishClick() {
  if (EmailsAddFrame && EmailsAddFrame->ProcessAddressList()) accept();
}

void TdlgProcessFolders::UpdateCaption() {
  const int page = pgcWiz->currentIndex() + 1;
  setWindowTitle(HarvestCaption(fMode, page, fSecondPage));
  btnPrevious->setEnabled(page == 2);
  btnFinish->setVisible(page == 2);
  btnNext->setVisible(page != 2);
  if (page == 2) btnFinish->setDefault(true);
}

void TdlgProcessFolders::done(int Result) {
  if (fHost.SaveDatabase) fHost.SaveDatabase();
  if (!fContacts && fHost.DefaultAddressRetrievalFields)
    *fHost.DefaultAddressRetrievalFields = RetrievalFieldsToText(Sources());
  QDialog::done(Result);
}
