#include "gui/messages/fraAttachment.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "foundation/ControlBeep.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/ImageList.h"
#include "gui/controls/ListBox_NoFocus.h"
#include "gui/controls/ListControlRoutines.h"
#include "gui/controls/OwnerDrawRoutines.h"
#include "messages/AttachmentLaunch.h"
#include "messages/EditorSettings.h"
#include "gui/messages/XShellIcons.h"

namespace {

const int kItemHeight = 18;

// Draws the list's entries through the frame.
class TAttachmentDelegate : public QStyledItemDelegate {
public:
  explicit TAttachmentDelegate(TfraAttachment* Frame) : QStyledItemDelegate(Frame), fFrame(Frame) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    fFrame->DrawAttachment(Painter, Option.rect, Index.row(), Option.state & QStyle::State_Selected);
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), kItemHeight);
  }

private:
  TfraAttachment* fFrame;
};

}  // namespace

TfraAttachment::TfraAttachment(QWidget* Parent) : QWidget(Parent), fImages(std::make_unique<TImageList>()) {
  setObjectName(QStringLiteral("fraAttachment"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setAttribute(Qt::WA_AlwaysShowToolTips);

  pnlLeft = new QWidget(this);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  btnAttachment = new QPushButton(QStringLiteral("Attach..."), pnlLeft);
  btnAttachment->setObjectName(QStringLiteral("btnAttachment"));
  btnAttachment->setToolTip(QStringLiteral("Attach a file"));
  lblAttachmentRO = new QLabel(QStringLiteral("Attachments:"), pnlLeft);
  lblAttachmentRO->setObjectName(QStringLiteral("lblAttachmentRO"));
  lblAttachmentRO->hide();
  auto* left = new QVBoxLayout(pnlLeft);
  left->setContentsMargins(0, 0, 4, 0);
  left->addWidget(btnAttachment);
  left->addWidget(lblAttachmentRO);
  left->addStretch();

  lbxAttachments = new TListBox_NoFocus(this);
  lbxAttachments->setObjectName(QStringLiteral("lbxAttachments"));
  lbxAttachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbxAttachments->setUniformItemSizes(true);
  lbxAttachments->setItemDelegate(new TAttachmentDelegate(this));
  lbxAttachments->setToolTip(QStringLiteral(
      "The attachments that will be sent with the message.  Click Delete to remove an attachment or Enter to display it"));
  lbxAttachments->setContextMenuPolicy(Qt::CustomContextMenu);
  lbxAttachments->installEventFilter(this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlLeft);
  layout->addWidget(lbxAttachments, 1);

  dlgOpenAttachment = new QFileDialog(this, QStringLiteral("Attach File"));
  dlgOpenAttachment->setObjectName(QStringLiteral("dlgOpenAttachment"));
  dlgOpenAttachment->setOption(QFileDialog::DontUseNativeDialog);
  dlgOpenAttachment->setFileMode(QFileDialog::ExistingFiles);
  dlgOpenAttachment->setNameFilters(FilterToNameFilters(QStringLiteral("All Files|*.*")));

  popAttachments = new QMenu(this);
  popAttachments->setObjectName(QStringLiteral("popAttachments"));
  const auto item = [this](const char* Name, const QString& Caption, void (TfraAttachment::*Handler)()) {
    QAction* a = popAttachments->addAction(Caption);
    a->setObjectName(QString::fromLatin1(Name));
    connect(a, &QAction::triggered, this, Handler);
    return a;
  };
  pitSelectAll = item("pitSelectAll", QStringLiteral("Select All"), &TfraAttachment::pitSelectAllClick);
  popAttachments->addSeparator();
  pitAddAttachment = item("pitAddAttachment", QStringLiteral("Attach..."), &TfraAttachment::btnAttachmentClick);
  pitRemoveAttachment = item("pitRemoveAttachment", QStringLiteral("Remove"), &TfraAttachment::pitRemoveAttachmentClick);
  popAttachments->addSeparator();
  pitDisplayAttachment =
      item("pitDisplayAttachment", QStringLiteral("Display..."), &TfraAttachment::pitDisplayAttachmentClick);
  pitDisplayAll = item("pitDisplayAll", QStringLiteral("Display All..."), &TfraAttachment::pitDisplayAllClick);
  connect(popAttachments, &QMenu::aboutToShow, this, &TfraAttachment::popAttachmentsPopup);

  ShellIcons = new TXShellIcons(this);
  ShellIcons->setObjectName(QStringLiteral("ShellIcons"));
  QStyle* style = QApplication::style();
  for (QStyle::StandardPixmap p : {QStyle::SP_FileDialogInfoView, QStyle::SP_FileIcon, QStyle::SP_FileLinkIcon,
                                   QStyle::SP_MessageBoxWarning})
    fImages->Add(style->standardIcon(p).pixmap(16, 16));

  connect(btnAttachment, &QPushButton::clicked, this, &TfraAttachment::btnAttachmentClick);
  connect(lbxAttachments, &QListWidget::itemDoubleClicked, this, [this] { lbxAttachmentsDblClick(); });
  connect(lbxAttachments, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    popAttachments->popup(lbxAttachments->viewport()->mapToGlobal(At));
  });
}

TfraAttachment::~TfraAttachment() = default;

void TfraAttachment::Setup(const QString& ConfirmExtensions, bool ReadOnly, TChangeEvent OnChange,
                           TAddFileEvent OnAddFile, bool AutoShow, bool FromOutside) {
  setMinimumHeight(GetDesiredHeight());
  fConfirmExtensions = ConfirmExtensions;
  lbxAttachments->clear();
  fAutoShow = AutoShow;
  fFromOutside = FromOutside;
  SetReadOnly(ReadOnly);
  fOnChange = std::move(OnChange);
  fOnAddFile = std::move(OnAddFile);
  // An empty frame under AutoShow starts hidden.
  UpdateSize();
}

void TfraAttachment::LoadFromMemoField(const QString& FieldText, bool SkipEmbedded) {
  lbxAttachments->clear();
  AddFromMemoField(FieldText, SkipEmbedded);
}

void TfraAttachment::AddFromMemoField(const QString& FieldText, bool SkipEmbedded) {
  if (!FieldText.isEmpty())
    AddFileList(AttachmentMemoLines(FieldText), SkipEmbedded);
  else
    UpdateSize();
}

void TfraAttachment::AddFileList(const QStringList& List, bool SkipEmbedded) {
  for (const QString& entry : List)
    if (!(SkipEmbedded && HasAddressId(entry))) AddFile(entry, false);
  NotifyChange();
}

void TfraAttachment::AddFile(const QString& Entry, bool Notify) {
  if (Entry.isEmpty() || AttachmentListContains(GetAttachmentList(), Entry)) return;
  bool accept = true;
  if (fOnAddFile) fOnAddFile(this, Entry, accept);
  if (!accept) return;
  lbxAttachments->addItem(Entry);
  if (Notify) NotifyChange();
}

QStringList TfraAttachment::GetAttachmentList() const {
  QStringList entries;
  for (int i = 0; i < lbxAttachments->count(); ++i) entries << lbxAttachments->item(i)->text();
  return entries;
}

void TfraAttachment::NotifyChange() {
  UpdateSize();
  if (fOnChange) fOnChange(this, QString());
}

void TfraAttachment::AddFilesFromDialog() {
  if (!fInitialFolderSet) {
    const QString folder = EditorSettings().DefaultAttachmentFolder;
    if (!folder.isEmpty() && SafeDirectoryExists(folder)) {
      dlgOpenAttachment->setDirectory(folder);
      fInitialFolderSet = true;
    }
  }
  if (IsReadOnly() || dlgOpenAttachment->exec() != QDialog::Accepted) return;
  const THourglass hourglass = ShowHourglass();
  const QStringList files = dlgOpenAttachment->selectedFiles();
  if (!files.isEmpty()) {
    TEditorSettings settings = EditorSettings();
    settings.DefaultAttachmentFolder = IncludeTrailingSlash(ExtractFilePath(QFileInfo(files.first()).absoluteFilePath()));
    StoreEditorSettings(settings);
    fInitialFolderSet = true;
  }
  for (const QString& file : files)
    if (!file.isEmpty() && !AttachmentListContains(GetAttachmentList(), file)) AddFile(file, false);
  NotifyChange();
}

void TfraAttachment::AddPersonalizedAttachment() {
  if (IsReadOnly()) return;
  QInputDialog box(this);
  box.setObjectName(QStringLiteral("InputBox"));
  box.setWindowTitle(QStringLiteral("Specify Personalized Attachment"));
  box.setLabelText(QStringLiteral("Specify an attachment path containing personalization fields:"));
  if (box.exec() != QDialog::Accepted) return;
  const QString entry = box.textValue();
  if (entry.isEmpty() || AttachmentListContains(GetAttachmentList(), entry)) return;
  AddFile(entry, false);
  NotifyChange();
}

void TfraAttachment::RemoveSelected() {
  if (IsReadOnly() || !HasSelection(true)) return;
  for (int i = lbxAttachments->count() - 1; i >= 0; --i)
    if (lbxAttachments->item(i)->isSelected()) delete lbxAttachments->takeItem(i);
  if (QListWidgetItem* current = lbxAttachments->currentItem()) current->setSelected(true);
  NotifyChange();
}

void TfraAttachment::SelectAll() { SelectAllHidden(lbxAttachments); }

bool TfraAttachment::HasSelection(bool Beep) const {
  const bool any = !lbxAttachments->selectedItems().isEmpty();
  if (!any && Beep) ControlBeep();
  return any;
}

QStringList TfraAttachment::SelectedEntries() const {
  QStringList entries;
  for (int i = 0; i < lbxAttachments->count(); ++i)
    if (lbxAttachments->item(i)->isSelected()) entries << lbxAttachments->item(i)->text();
  return entries;
}

void TfraAttachment::DisplaySelected(bool Beep) {
  if (HasSelection(Beep)) LaunchAttachmentFiles(SelectedEntries(), IsReadOnly(), fConfirmExtensions, this, fFromOutside);
}

bool TfraAttachment::IsReadOnly() const { return !lblAttachmentRO->isHidden(); }

void TfraAttachment::SetReadOnly(bool ReadOnly) {
  lblAttachmentRO->setVisible(ReadOnly);
  btnAttachment->setVisible(!ReadOnly);
  QPalette palette = lbxAttachments->palette();
  palette.setColor(QPalette::Base, ReadOnly ? QApplication::palette().color(QPalette::Button)
                                            : QApplication::palette().color(QPalette::Base));
  lbxAttachments->setPalette(palette);
  pitAddAttachment->setVisible(!ReadOnly);
  pitRemoveAttachment->setVisible(!ReadOnly);
}

int TfraAttachment::GetDesiredHeight() const {
  const QMargins m = lbxAttachments->contentsMargins();
  return AttachmentListHeight(lbxAttachments->count(), kItemHeight, m.top() + m.bottom(), false);
}

void TfraAttachment::UpdateSize() {
  setFixedHeight(GetDesiredHeight());
  if (!fAutoShow) return;
  const bool wasShown = !isHidden();
  const bool show = lbxAttachments->count() > 0;
  setVisible(show);
  if (wasShown != show && OnVisibilityChange) OnVisibilityChange(this);
}

TfraAttachment::TDrawnAttachment TfraAttachment::DrawAttachment(QPainter* Canvas, const QRect& Rect, int Index,
                                                                bool Selected) const {
  TDrawnAttachment drawn;
  if (Index < 0 || Index >= lbxAttachments->count()) return drawn;
  const QString entry = lbxAttachments->item(Index)->text();
  const int shellIndex = GetShellIconIndex(StripAddressId(entry));
  drawn.Look = AttachmentLook(entry, shellIndex > 0 && ShellIcons->SmallImages().Count() > shellIndex);
  drawn.Images = fImages.get();
  switch (drawn.Look.Icon) {
    case TAttachmentIcon::Embedded: drawn.ImageIndex = kImageEmbedded; break;
    case TAttachmentIcon::ShellIcon:
      drawn.Images = &ShellIcons->SmallImages();
      drawn.ImageIndex = shellIndex;
      break;
    case TAttachmentIcon::GenericFile: drawn.ImageIndex = kImageFile; break;
    case TAttachmentIcon::Personalized: drawn.ImageIndex = kImagePersonalized; break;
    case TAttachmentIcon::Missing: drawn.ImageIndex = kImageMissing; break;
  }
  QFont font = lbxAttachments->font();
  font.setBold(drawn.Look.BoldItalic);
  font.setItalic(drawn.Look.BoldItalic);
  drawn.Bold = font.bold();
  drawn.Italic = font.italic();
  if (Canvas)
    DrawListBoxItem(lbxAttachments, Canvas, Rect, drawn.Look.Text, -1, -1, -1, -1, true, drawn.ImageIndex,
                    drawn.Images, drawn.Look.Suffix, Selected, &font);
  return drawn;
}

const TImageList& TfraAttachment::ToolbarImages() const { return *fImages; }

void TfraAttachment::btnAttachmentClick() { AddFilesFromDialog(); }
void TfraAttachment::pitRemoveAttachmentClick() { RemoveSelected(); }
void TfraAttachment::pitSelectAllClick() { SelectAll(); }
void TfraAttachment::pitDisplayAttachmentClick() { DisplaySelected(true); }
void TfraAttachment::pitDisplayAllClick() {
  LaunchAttachmentFiles(GetAttachmentList(), IsReadOnly(), fConfirmExtensions, this, fFromOutside);
}
void TfraAttachment::lbxAttachmentsDblClick() { DisplaySelected(false); }

void TfraAttachment::popAttachmentsPopup() {
  const TAttachmentMenuState state = AttachmentMenuState(lbxAttachments->count(), HasSelection(false), IsReadOnly());
  pitSelectAll->setVisible(state.SelectAllVisible);
  pitDisplayAll->setVisible(state.DisplayAllVisible);
  pitRemoveAttachment->setEnabled(state.RemoveEnabled);
  pitDisplayAttachment->setEnabled(state.DisplayEnabled);
  pitAddAttachment->setVisible(state.AddVisible);
  pitRemoveAttachment->setVisible(state.RemoveVisible);
}

void TfraAttachment::lbxAttachmentsKeyUp(int Key, Qt::KeyboardModifiers Modifiers) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
    DisplaySelected(true);
  else if (Key == Qt::Key_Delete)
    RemoveSelected();
  else if (Key == Qt::Key_A && (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier |
                                             Qt::MetaModifier)) == Qt::ControlModifier)
    SelectAll();
}

bool TfraAttachment::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == lbxAttachments && Event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    if (!key->isAutoRepeat()) lbxAttachmentsKeyUp(key->key(), key->modifiers());
  }
  return QWidget::eventFilter(Watched, Event);
}
