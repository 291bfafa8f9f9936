/*
 * Picks one picture from the clip-art folder: a category box fills a list of thumbnails, and the
 * chosen picture is previewed beside it. The shared state is fSelectedFile: list events set it,
 * ShowPreview draws it and btnOKClick stores it in the settings. The lists are filled by the first
 * showEvent, LoadCategories before RefreshList, because the second reads the category box. Both
 * block their control's signals while filling it, so that no handler changes the choice halfway.
 * Size and category are remembered in done, after Cancel as well as OK.
 */
#include "gui/messages/dlgClipArt.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ListControlRoutines.h"
#include "gui/controls/WindowRoutines.h"
#include "gui/messages/OkCancelRow.h"
#include "messages/BoundedImage.h"
#include "messages/ClipArtCollection.h"
#include "messages/ThumbnailCache.h"
#include "messages/ThumbnailGeometry.h"

namespace {

constexpr int kThumbnailSlots = 80;
constexpr int kClipArtItemHeight = 36;
constexpr int kMinStoredSize = 80;
// Holds the full path of an entry; the entry's text is just the display name.
const int kPathRole = Qt::UserRole;

// Draws one clip-art entry: the thumbnail on the entry's background and the
// picture's name; thumbnails are kept in the window's cache.
class TClipArtItemDelegate : public QStyledItemDelegate {
 public:
  TClipArtItemDelegate(TThumbnailCache& Cache, QObject* Parent) : QStyledItemDelegate(Parent), Cache(Cache) {}

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const bool selected = Option.state & QStyle::State_Selected;
    const QColor background = Option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    const QString file = Index.data(kPathRole).toString();
    // The thumbnail is made on the row's background colour, so the key names that colour too. One
    // picture can therefore take two cache slots, one selected and one not.
    const QString key = ThumbnailKey(file, QLatin1String(selected ? "clHighlight" : "clWindow"));
    QImage thumbnail;
    if (!Cache.Lookup(thumbnail, key)) {
      const TBoundedImage picture = ReadBoundedImage(file);
      thumbnail = MakeThumbnail(picture.Image, background);
      // A picture that could not be read is not stored, so the next paint tries the file again.
      if (!picture.Image.isNull()) Cache.Store(thumbnail, key);
    }
    Painter->fillRect(Option.rect, background);
    // The row height left over by the thumbnail is split evenly above and below it.
    const QPoint at(Option.rect.left() + 2, Option.rect.top() + (Option.rect.height() - kThumbnailHeight) / 2);
    Painter->drawImage(at, thumbnail);
    Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The name starts 8 pixels after the thumbnail's width; sizeHint adds the same amount, so the
    // two must change together.
    Painter->drawText(Option.rect.adjusted(kThumbnailWidth + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      ClipArtDisplayName(file));
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    return QSize(QStyledItemDelegate::sizeHint(Option, Index).width() + kThumbnailWidth + 8, kClipArtItemHeight);
  }

 private:
  TThumbnailCache& Cache;
};

}  // namespace

TdlgClipArt::TdlgClipArt(TClipArtSettings& Settings, QWidget* Parent)
    : QDialog(Parent), fSettings(Settings), fThumbnails(std::make_unique<TThumbnailCache>(kThumbnailSlots)) {
  setObjectName(QStringLiteral("dlgClipArt"));
  setWindowTitle(QStringLiteral("Insert Clip Art"));
  resize(584, 383);
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(this);
  auto* pnlLeft = new QWidget(splitter);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  auto* left = new QVBoxLayout(pnlLeft);
  left->setContentsMargins(0, 0, 0, 0);
  cmbCategory = new QComboBox(pnlLeft);
  cmbCategory->setObjectName(QStringLiteral("cmbCategory"));
  cmbCategory->setToolTip(QStringLiteral("List of Clip Art categories.  Select a category to select clip art "));
  FitComboItemHeight(cmbCategory);
  lbxClipArt = new QListWidget(pnlLeft);
  lbxClipArt->setObjectName(QStringLiteral("lbxClipArt"));
  lbxClipArt->setToolTip(QStringLiteral("Please select an object"));
  // A view does not take ownership of its delegate, so the list is given as the parent that
  // deletes it.
  lbxClipArt->setItemDelegate(new TClipArtItemDelegate(*fThumbnails, lbxClipArt));
  // Lets the view measure one row for all of them, which holds because sizeHint returns a fixed
  // height.
  lbxClipArt->setUniformItemSizes(true);
  left->addWidget(cmbCategory);
  left->addWidget(lbxClipArt, 1);
  auto* preview = new QGroupBox(QStringLiteral("Preview"), splitter);
  auto* previewLayout = new QVBoxLayout(preview);
  imgSample = new QLabel(preview);
  imgSample->setObjectName(QStringLiteral("imgSample"));
  imgSample->setAlignment(Qt::AlignCenter);
  imgSample->setMinimumSize(160, 160);
  previewLayout->addWidget(imgSample);
  splitter->addWidget(pnlLeft);
  splitter->addWidget(preview);
  layout->addWidget(splitter, 1);
  const TOkCancelRow row = MakeOkCancelRow(this, "btnOK", "btnCancel");
  btnOK = row.OK;
  btnCancel = row.Cancel;
  layout->addLayout(row.Layout);
  connect(btnOK, &QPushButton::clicked, this, &TdlgClipArt::btnOKClick);
  // The old choice is dropped first, so that RefreshList takes the first picture of the new
  // category instead of keeping a file from the former one.
  connect(cmbCategory, &QComboBox::currentIndexChanged, this, [this] {
    fSelectedFile.clear();
    RefreshList();
  });
  connect(lbxClipArt, &QListWidget::itemClicked, this, &TdlgClipArt::lbxClipArtClick);
  // Covers moves by keyboard. A click on another row raises both signals, and the second call
  // returns early in lbxClipArtClick because the file is already shown.
  connect(lbxClipArt, &QListWidget::currentRowChanged, this, &TdlgClipArt::lbxClipArtClick);
  connect(lbxClipArt, &QListWidget::itemDoubleClicked, this, [this] {
    if (lbxClipArt->currentItem()) btnOKClick();
  });
}

// Defined here, where TThumbnailCache is a complete type, as the unique_ptr needs to delete it.
TdlgClipArt::~TdlgClipArt() = default;

void TdlgClipArt::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // A later show keeps the size, category and choice the window already has.
  if (fShown) return;
  fShown = true;
  RestoreFormSize(this, QSize(fSettings.ClipArtDlgWidth, fSettings.ClipArtDlgHeight), kMinStoredSize, kMinStoredSize);
  if (fSelectedFile.isEmpty()) fSelectedFile = fSettings.DefaultClipArtFilename;
  // The category is the name of the folder that holds the file: for ".../Animals/cat.png" it is
  // "Animals". Show-all leaves it empty, which selects the first entry.
  const QString category =
      fSettings.ClipArtDlgShowAll ? QString() : QFileInfo(QFileInfo(fSelectedFile).absolutePath()).fileName();
  LoadCategories(fSelectedFile.isEmpty() ? QString() : category);
  RefreshList();
}

bool TdlgClipArt::LoadCategories(const QString& Category) {
  // Without the block, filling the box would run the category handler, which clears fSelectedFile
  // before RefreshList can find it.
  const QSignalBlocker block(cmbCategory);
  cmbCategory->clear();
  const QString folder = GetClipArtFolder(fSettings.ClipArtFolder);
  const bool found = QFileInfo(folder).isDir();
  cmbCategory->addItem(AllClipArtCategory());
  if (found) cmbCategory->addItems(ClipArtCategories(folder));
  SetComboText(cmbCategory, Category, 0);
  if (!found)
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Your Clip Art cannot be found.  Please reinstall Quorvant"),
                    TMessageButtons::OK, this);
  return found;
}

void TdlgClipArt::RefreshList() {
  // Keeps clear and the new current row from calling lbxClipArtClick, which would replace
  // fSelectedFile. That is why the choice and the preview are brought up to date by hand at the
  // end.
  const QSignalBlocker block(lbxClipArt);
  lbxClipArt->clear();
  const QString folder = GetClipArtFolder(fSettings.ClipArtFolder);
  QStringList files;
  // Entry 0 is "All Clip Art", and -1 (no entry) is treated the same. The files are sorted by full
  // path, so pictures of one subfolder stand together.
  if (cmbCategory->currentIndex() <= 0) {
    CollectClipArt(files, folder);
    files.sort();
  } else {
    const QString category = QDir(folder).filePath(cmbCategory->currentText());
    if (!QFileInfo(category).isDir())
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to change to the folder, %1.").arg(category),
                      TMessageButtons::OK, this);
    files = ClipArtFilesIn(category);
  }
  for (const QString& file : files) {
    auto* item = new QListWidgetItem(ClipArtDisplayName(file), lbxClipArt);
    item->setData(kPathRole, file);
  }
  const qsizetype at = files.indexOf(fSelectedFile);
  SetListBoxIndex(lbxClipArt, at < 0 ? 0 : int(at));
  // With nothing chosen yet, the row just made current becomes the choice, since its signal was
  // blocked.
  if (fSelectedFile.isEmpty() && lbxClipArt->currentItem())
    fSelectedFile = lbxClipArt->currentItem()->data(kPathRole).toString();
  ShowPreview();
}

void TdlgClipArt::ShowPreview() {
  // Cleared before loading, so a failure leaves no picture of another file. lbxClipArtClick takes
  // the empty label as a sign to try again.
  imgSample->clear();
  if (fSelectedFile.isEmpty()) return;
  const TBoundedImage picture = ReadBoundedImage(fSelectedFile);
  if (picture.Image.isNull()) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered showing the preview for your clip art:") +
                        QStringLiteral("\n\n") + fSelectedFile + QStringLiteral("\n\n") + picture.Error,
                    TMessageButtons::OK, this);
    return;
  }
  // Fits the picture into the label and keeps its proportions, enlarging small ones too: in a 160
  // x 160 label, 640 x 320 becomes 160 x 80.
  imgSample->setPixmap(QPixmap::fromImage(picture.Image.scaled(imgSample->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation)));
}

void TdlgClipArt::lbxClipArtClick() {
  const QListWidgetItem* item = lbxClipArt->currentItem();
  if (!item) return;
  const QString file = item->data(kPathRole).toString();
  // Spares a second load of the picture on view; after a failed preview the label is empty, so
  // another click reads the file again.
  if (file == fSelectedFile && !imgSample->pixmap().isNull()) return;
  fSelectedFile = file;
  ShowPreview();
}

void TdlgClipArt::btnOKClick() {
  // The remembered file changes on OK alone; Cancel leaves the former one in the settings.
  fSettings.DefaultClipArtFilename = fSelectedFile;
  if (fSelectedFile.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not selected an image"), TMessageButtons::OK, this);
    return;
  }
  accept();
}

// OK, Cancel and closing the window all end here, so size and category are written each time.
void TdlgClipArt::done(int Result) {
  fSettings.ClipArtDlgWidth = width();
  fSettings.ClipArtDlgHeight = height();
  fSettings.ClipArtDlgShowAll = cmbCategory->currentIndex() == 0;
  QDialog::done(Result);
}

bool TdlgClipArt::SelectClipArt(QString& FileName, TClipArtSettings& Settings, QWidget* Parent) {
  FileName.clear();
  TdlgClipArt dialog(Settings, Parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  FileName = dialog.SelectedFile();
  return true;
}
