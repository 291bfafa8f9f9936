/*
 * Lets the user browse stationery folders, preview an entry and choose one, and keeps a personal
 * list of added files. The constructor loads that list and the destructor writes it back, while
 * the first show fills the list box. From then on a change of fCurrentFolder is followed by
 * RefreshFileList(), which rebuilds the rows and ends in lbxFilesClick() to renew the preview. OK,
 * a double click, Enter and Space share BtnOKClick(), which opens a folder entry in place and
 * closes the dialog for other entries. SelectStationery() wraps the whole round, from reading the
 * settings to storing a new default.
 */
#include "gui/messages/dlgStationery.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/StringListRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/SafeHtmlView.h"
#include "messages/EditorSettings.h"

namespace {
void Tell(QWidget* Owner, const QString& Text) {
  ShowUserMessage(TMessageKind::Information, Text, TMessageButtons::OK, Owner);
}
}  // namespace

// The list box stays empty here: it is filled on the first show, so SelectedEntry() returns ''
// until then.
TdlgStationery::TdlgStationery(QWidget* Owner, const TStationeryPlaces& Places, const QString& Default,
                               bool ShowDefaultOption)
    : QDialog(Owner), fPlaces(Places), fDefault(Default) {
  setObjectName(QStringLiteral("dlgStationery"));
  setWindowTitle(tr("Select Stationery"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(571, 530);
  auto* layout = new QVBoxLayout(this);
  auto* panes = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  fLbxFiles = new QListWidget(this);
  fLbxFiles->setObjectName(QStringLiteral("lbxFiles"));
  fLbxFiles->setToolTip(tr("Select a stationery file"));
  fLbxFiles->setUniformItemSizes(true);
  fLbxFiles->setIconSize(QSize(16, 16));
  fLbxFiles->setMaximumWidth(200);
  left->addWidget(fLbxFiles, 1);
  fBtnAddStat = new QPushButton(tr("Add File..."), this);
  fBtnAddStat->setObjectName(QStringLiteral("btnAddStat"));
  fBtnAddStat->setToolTip(tr("Add your own HTML file to use as a message template or stationery"));
  left->addWidget(fBtnAddStat);
  fBtnRemoveStat = new QPushButton(tr("Remove"), this);
  fBtnRemoveStat->setObjectName(QStringLiteral("btnRemoveStat"));
  fBtnRemoveStat->setToolTip(tr("Remove the selected file from your stationery list"));
  // RefreshFileList() shows the button again while the user's own list is the current folder.
  fBtnRemoveStat->hide();
  left->addWidget(fBtnRemoveStat);
  panes->addLayout(left);
  fWebPreview = new TSafeHtmlView(this);
  fWebPreview->setObjectName(QStringLiteral("webPreview"));
  panes->addWidget(fWebPreview, 1);
  layout->addLayout(panes, 1);
  fChkUseAsDefault = new QCheckBox(tr("Use as my default stationery"), this);
  fChkUseAsDefault->setObjectName(QStringLiteral("chkUseAsDefault"));
  fChkUseAsDefault->setToolTip(
      tr("Check this option to always use the selected stationery when you create a new message"));
  fChkUseAsDefault->setVisible(ShowDefaultOption);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(fChkUseAsDefault);
  fBtnMoreStationery = new QLabel(QStringLiteral("<a href=\"more\">%1</a>").arg(tr("Get More Stationery")), this);
  fBtnMoreStationery->setObjectName(QStringLiteral("btnMoreStationery"));
  fBtnMoreStationery->setToolTip(tr("Download more stationery from the Internet"));
  // No download page is configured for this build.
  fBtnMoreStationery->hide();
  bottom->addWidget(fBtnMoreStationery);
  bottom->addStretch(1);
  fBtnOK = new QPushButton(tr("OK"), this);
  fBtnOK->setObjectName(QStringLiteral("BtnOK"));
  fBtnOK->setDefault(true);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(fBtnOK);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);

  // The signal comes for keyboard moves as well as mouse clicks, so the preview follows both.
  connect(fLbxFiles, &QListWidget::currentRowChanged, this, [this] { lbxFilesClick(); });
  connect(fLbxFiles, &QListWidget::itemDoubleClicked, this, [this] { BtnOKClick(); });
  connect(fBtnOK, &QPushButton::clicked, this, &TdlgStationery::BtnOKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(fBtnAddStat, &QPushButton::clicked, this, &TdlgStationery::btnAddStatClick);
  connect(fBtnRemoveStat, &QPushButton::clicked, this, &TdlgStationery::btnRemoveStatClick);
  fLbxFiles->installEventFilter(this);

  // FormCreate: the own list, sorted and without repeats.
  QStringList own;
  // Entries go through AddToMyStationery() one by one because the file may be unsorted or hold
  // repeats, and the binary search there relies on sorted data. Blank lines are dropped.
  if (LoadListFromFile(own, fPlaces.OwnListFile()))
    for (const QString& file : own)
      if (!file.trimmed().isEmpty()) AddToMyStationery(file.trimmed());
}

// A failed write goes to the debug log and is not shown to the user.
TdlgStationery::~TdlgStationery() {
  if (!SaveListToFile(fMyStationery, fPlaces.OwnListFile()))
    AddToDebugLog(QStringLiteral("TdlgStationery"), QStringLiteral("Cannot write ") + fPlaces.OwnListFile());
}

// The dialog is a local object, so the own list is written when this method returns, after any new
// default has been stored.
bool TdlgStationery::SelectStationery(QWidget* Owner, bool ShowDefaultOption, QString& FileName) {
  const TEditorSettings settings = EditorSettings();
  TdlgStationery dialog(Owner, TStationeryPlaces::Program(settings.StationeryFolder), settings.StationeryFile,
                        ShowDefaultOption);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QString entry = dialog.SelectedEntry();
  // The entry for no stationery is turned into an empty name, so the caller and the stored setting
  // do not see the display text.
  FileName = entry.compare(kStationeryNone, Qt::CaseInsensitive) == 0 ? QString() : entry;
  if (ShowDefaultOption && dialog.UseAsDefault()) {
    // The settings are read again instead of reusing the copy made before exec(), so a change
    // stored while the dialog was open is not overwritten.
    TEditorSettings changed = EditorSettings();
    changed.StationeryFile = FileName;
    StoreEditorSettings(changed);
  }
  return true;
}

// Inserts at the position found by binary search, which keeps the list sorted and free of repeats.
// With "a.htm" and "c.htm" present, "b.htm" goes in at index 1, and a second "c.htm" is ignored.
// The comparison is case-sensitive.
void TdlgStationery::AddToMyStationery(const QString& File) {
  const auto at = std::lower_bound(fMyStationery.begin(), fMyStationery.end(), File);
  if (at == fMyStationery.end() || *at != File) fMyStationery.insert(at, File);
}

QString TdlgStationery::SelectedEntry() const {
  const QListWidgetItem* item = fLbxFiles->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

// The match is exact. Moving to another row emits currentRowChanged, which also renews the
// preview.
bool TdlgStationery::SelectEntry(const QString& Entry) {
  for (int i = 0; i < fLbxFiles->count(); ++i)
    if (fLbxFiles->item(i)->data(Qt::UserRole).toString() == Entry) {
      fLbxFiles->setCurrentRow(i);
      return true;
    }
  return false;
}

bool TdlgStationery::UseAsDefault() const { return fChkUseAsDefault->isChecked(); }

// The folder is read on the first show only, so hiding and showing the dialog again keeps the
// folder the user had reached.
void TdlgStationery::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  fCurrentFolder = fPlaces.StationeryFolder;
  if (fCurrentFolder.isEmpty()) Tell(this, tr("You have not specified a stationery folder!"));
  else RefreshFileList();
}

void TdlgStationery::RefreshFileList() {
  const THourglass hourglass = ShowHourglass();
  fBtnRemoveStat->setVisible(fCurrentFolder == kMyStationery);
  const QStringList entries = ListStationery(fPlaces, fCurrentFolder, fMyStationery);
  // Clearing and filling the list would emit currentRowChanged and load previews for passing rows.
  // With the signals held back, the direct call at the end loads the preview once.
  const QSignalBlocker block(fLbxFiles);
  fLbxFiles->clear();
  for (const QString& entry : entries) {
    auto* item = new QListWidgetItem(StationeryEntryText(entry), fLbxFiles);
    // The row text is a display form, so the full entry is kept as item data. SelectedEntry() and
    // SelectEntry() work on this data, not on the text.
    item->setData(Qt::UserRole, entry);
    item->setToolTip(entry);
    item->setSizeHint(QSize(0, 18));
    // Any value other than the three tested here leaves the row without an icon.
    const int image = StationeryEntryImage(entry);
    if (image == 168) item->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    else if (image == 40) item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    else if (image == 107) item->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  }
  // Each refresh goes back to the default entry; the row that was current before is not
  // remembered.
  fLbxFiles->setCurrentRow(DefaultStationeryIndex(entries, fDefault));
  lbxFilesClick();
}

void TdlgStationery::lbxFilesClick() {
  const THourglass hourglass = ShowHourglass();
  const QString entry = SelectedEntry();
  if (IsCssFile(entry)) {
    PreviewCss(entry);
  } else if (IsHtmlFileName(entry, false)) {
    // ShowFile() gets the bare file name, so the folder has to be set first. A file that cannot be
    // shown leaves a blank view, not the previous preview.
    fWebPreview->SetFolder(ExtractFilePath(entry));
    if (!fWebPreview->ShowFile(ExtractFileName(entry))) fWebPreview->ShowHtml(QString());
  } else {
    // Folder entries and an empty selection end up here and clear the preview.
    fWebPreview->SetFolder(QString());
    fWebPreview->ShowHtml(QString());
  }
}

// A style sheet has nothing to display by itself, so it is combined with the sample page from
// CssPreviewFile.
void TdlgStationery::PreviewCss(const QString& File) {
  try {
    const QString css = LoadFileToString(File);
    const QString page = CssPreviewPage(LoadFileToString(fPlaces.CssPreviewFile), css, File);
    // The folder is that of the sample page and not of the style sheet, because the page shown is
    // built from the sample.
    fWebPreview->SetFolder(ExtractFilePath(fPlaces.CssPreviewFile));
    fWebPreview->ShowHtml(page);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    tr("An error was encountered loading your CSS Preview: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

// A folder entry is opened instead of accepted, so the dialog does not return a folder as the
// chosen file.
void TdlgStationery::BtnOKClick() {
  const QString entry = SelectedEntry();
  if (entry.isEmpty()) {
    Tell(this, tr("You have not made a selection."));
    return;
  }
  if (!IsStationeryFolderEntry(entry)) {
    accept();
    return;
  }
  fCurrentFolder = OpenedStationeryFolder(fPlaces, fCurrentFolder, entry);
  RefreshFileList();
}

void TdlgStationery::btnAddStatClick() {
  QFileDialog dialog(this, tr("Specify an HTML Stationery File"));
  dialog.setObjectName(QStringLiteral("dlgOpenHTML"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters({tr("HTML Files (*.htm *.html)")});
  if (dialog.exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  // The name filter does not bind the result, so each file is checked again before it joins the
  // list.
  for (const QString& file : chosen)
    if (!file.isEmpty() && IsHtmlFileName(file, false)) AddToMyStationery(file);
  fCurrentFolder = kMyStationery;
  RefreshFileList();
  // The last chosen file is made current, since the refresh has just selected the default entry.
  // If it was not added, SelectEntry() finds no row and the selection stays.
  if (!chosen.isEmpty() && !chosen.constLast().isEmpty()) SelectEntry(chosen.constLast());
  lbxFilesClick();
}

void TdlgStationery::btnRemoveStatClick() {
  // An entry that is not in the own list matches nothing, so removing it has no effect.
  fMyStationery.removeAll(SelectedEntry());
  RefreshFileList();
}

bool TdlgStationery::eventFilter(QObject* Watched, QEvent* Event) {
  // Enter and Space act when released; their presses go no further.
  const bool press = Event->type() == QEvent::KeyPress, release = Event->type() == QEvent::KeyRelease;
  if (Watched == fLbxFiles && (press || release)) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
      // Acting on the release gives one action per key stroke: the repeats of a held key are
      // skipped. Swallowing the press keeps Enter from also reaching the default OK button.
      if (release && !key->isAutoRepeat()) BtnOKClick();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}
