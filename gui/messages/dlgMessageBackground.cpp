/*
 * Chooses a message background: a plain colour, a generated pattern, a texture from a folder or an
 * image file. Choice() gathers the tab page and the selections, and free functions decide from it
 * which controls apply and which file results. Changes to the controls pass through
 * DelayedPreview, so that a burst of them redraws once, while OK calls UpdateBackgroundPreview at
 * once to write a pattern to the effect file. Open fills the lists and has to run before the
 * window is shown. Execute joins these steps and finally removes the effect file when it is not to
 * be kept.
 */
#include "gui/messages/dlgMessageBackground.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ProgramDataFiles.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XColorPanel.h"
#include "gui/messages/OkCancelRow.h"
#include "messages/BackgroundPatterns.h"
#include "messages/BoundedImage.h"
#include "messages/EditorSettings.h"
#include "messages/EmbeddedImageNames.h"

namespace {
// Side of a thumbnail in pixels, for the icons of both lists and for the patterns rendered for
// them.
constexpr int kThumbnail = 80;
// Used twice for the default folder: to look up the program data folder and as the name appended
// to it.
const QString kTextures = QStringLiteral("Textures");

// The preview: a colour, or a picture tiled as wallpaper.
class TBackgroundPreview : public QWidget {
public:
  explicit TBackgroundPreview(QWidget* Parent) : QWidget(Parent) { setMinimumSize(300, 300); }
  void Show(const QColor& Color, const QImage& Tile) {
    fColor = Color;
    fTile = Tile;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The colour is painted first and shows through transparent parts of a tile. An invalid
    // colour, set for pictures, gives the button colour instead.
    painter.fillRect(rect(), fColor.isValid() ? fColor : palette().button().color());
    // A brush made from an image repeats it over the whole area.
    if (!fTile.isNull()) painter.fillRect(rect(), QBrush(fTile));
  }

private:
  QColor fColor;
  QImage fTile;
};

QIcon Thumbnail(const QImage& Image) {
  // Fits the image into 80 x 80 with its proportions kept: 400 x 200 becomes 80 x 40. Smaller
  // images are enlarged.
  return QIcon(QPixmap::fromImage(Image.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QListWidget* ThumbnailView(QWidget* Parent, const char* Name) {
  auto* view = new QListWidget(Parent);
  view->setObjectName(QLatin1String(Name));
  view->setViewMode(QListView::IconMode);
  view->setIconSize(QSize(kThumbnail, kThumbnail));
  view->setResizeMode(QListView::Adjust);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Keeps the user from dragging thumbnails to other places.
  view->setMovement(QListView::Static);
  return view;
}

QSpinBox* AdvancedBox(QWidget* Parent, const char* Name, const QString& Hint) {
  auto* box = new QSpinBox(Parent);
  box->setObjectName(QLatin1String(Name));
  box->setRange(0, TBackgroundPatterns::kMaxParameter);
  box->setToolTip(Hint);
  // Starts disabled; EnableBackgroundControls decides when the box can be used.
  box->setEnabled(false);
  return box;
}
}  // namespace

// Builds the pages and connects them, but leaves both lists empty until Open. An empty
// TexturesFolder means the one in the program data folder, and the main colour starts as the one
// last stored in the editor settings.
TdlgMessageBackground::TdlgMessageBackground(const QString& EffectFile, QWidget* Parent, const QString& TexturesFolder)
    : QDialog(Parent), fEffectFile(EffectFile),
      fTexturesFolder(TexturesFolder.isEmpty() ? ProgramDataFolderOf(kTextures) + kTextures : TexturesFolder),
      fMainColor(EditorSettings().DefaultTextureColor) {
  setObjectName(QStringLiteral("dlgMessageBackground"));
  setWindowTitle(QStringLiteral("Background"));
  resize(782, 564);
  auto* layout = new QGridLayout(this);
  imgPreview = new TBackgroundPreview(this);
  imgPreview->setObjectName(QStringLiteral("imgPreview"));
  layout->addWidget(imgPreview, 0, 0);
  pgcBackground = new QTabWidget(this);
  pgcBackground->setObjectName(QStringLiteral("pgcBackground"));
  layout->addWidget(pgcBackground, 0, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);

  tabBackground = new QWidget(pgcBackground);
  tabBackground->setObjectName(QStringLiteral("tabBackground"));
  auto* background = new QVBoxLayout(tabBackground);
  lstEffects = ThumbnailView(tabBackground, "lstEffects");
  background->addWidget(lstEffects, 1);
  auto* colors = new QGroupBox(QStringLiteral(" Colors "), tabBackground);
  auto* colorsLayout = new QGridLayout(colors);
  lblColor1 = new QLabel(QStringLiteral("Main Color:"), colors);
  lblColor1->setObjectName(QStringLiteral("lblColor1"));
  pnlColor1 = new TXColorPanel(colors);
  pnlColor1->setObjectName(QStringLiteral("pnlColor1"));
  pnlColor1->setToolTip(QStringLiteral("Select the color of the texture effect"));
  lblColor2 = new QLabel(QStringLiteral("Background Color:"), colors);
  lblColor2->setObjectName(QStringLiteral("lblColor2"));
  pnlColor2 = new TXColorPanel(colors);
  pnlColor2->setObjectName(QStringLiteral("pnlColor2"));
  pnlColor2->setToolTip(QStringLiteral("Select the background color"));
  // Stands until Open brings a valid colour or the user picks one.
  pnlColor2->SetColor(Qt::white);
  for (TXColorPanel* panel : {pnlColor1, pnlColor2}) {
    panel->setFrameShape(QFrame::Box);
    panel->setMinimumSize(48, 20);
    panel->setCursor(Qt::PointingHandCursor);
    // Clicks on the panels reach pnlColor1Click through eventFilter.
    panel->installEventFilter(this);
  }
  colorsLayout->addWidget(lblColor1, 0, 0);
  colorsLayout->addWidget(pnlColor1, 0, 1);
  colorsLayout->addWidget(lblColor2, 1, 0);
  colorsLayout->addWidget(pnlColor2, 1, 1);
  background->addWidget(colors);
  grpAdvanced = new QGroupBox(QStringLiteral("Advanced"), tabBackground);
  grpAdvanced->setObjectName(QStringLiteral("grpAdvanced"));
  auto* advanced = new QGridLayout(grpAdvanced);
  edtSize = AdvancedBox(grpAdvanced, "edtSize",
                        QStringLiteral("Increase the size of the texture effect (not relevant to all effects)"));
  edtSpacing = AdvancedBox(
      grpAdvanced, "edtSpacing",
      QStringLiteral("Increase the spacing between lines in the texture effect (not relevant to all effects)"));
  edtThickness = AdvancedBox(
      grpAdvanced, "edtThickness",
      QStringLiteral("Increase the thickness of lines in the texture effect (not relevant to all effects)"));
  advanced->addWidget(new QLabel(QStringLiteral("Size:"), grpAdvanced), 0, 0);
  advanced->addWidget(edtSize, 0, 1);
  advanced->addWidget(new QLabel(QStringLiteral("Spacing:"), grpAdvanced), 1, 0);
  advanced->addWidget(edtSpacing, 1, 1);
  advanced->addWidget(new QLabel(QStringLiteral("Thickness:"), grpAdvanced), 2, 0);
  advanced->addWidget(edtThickness, 2, 1);
  chkCustomizeBackground = new QCheckBox(QStringLiteral("Customize styling of this background"), grpAdvanced);
  chkCustomizeBackground->setObjectName(QStringLiteral("chkCustomizeBackground"));
  chkCustomizeBackground->setToolTip(QStringLiteral("Change the default styling of the selected background effect"));
  advanced->addWidget(chkCustomizeBackground, 3, 0, 1, 2);
  background->addWidget(grpAdvanced);
  pgcBackground->addTab(tabBackground, QStringLiteral("Background"));

  tabTexture = new QWidget(pgcBackground);
  tabTexture->setObjectName(QStringLiteral("tabTexture"));
  auto* texture = new QVBoxLayout(tabTexture);
  lstTextures = ThumbnailView(tabTexture, "lstTextures");
  texture->addWidget(lstTextures);
  pgcBackground->addTab(tabTexture, QStringLiteral("Texture"));

  tabImage = new QWidget(pgcBackground);
  tabImage->setObjectName(QStringLiteral("tabImage"));
  auto* image = new QGridLayout(tabImage);
  lblFilename = new QLabel(QStringLiteral("Texture Image:"), tabImage);
  lblFilename->setObjectName(QStringLiteral("lblFilename"));
  edtImageFilename = new QLineEdit(tabImage);
  edtImageFilename->setObjectName(QStringLiteral("edtImageFilename"));
  // The name changes through Browse or Open, not by typing; setText still raises textChanged,
  // which updates the picture.
  edtImageFilename->setReadOnly(true);
  btnbrowse = new QPushButton(QStringLiteral("Browse..."), tabImage);
  btnbrowse->setObjectName(QStringLiteral("btnbrowse"));
  btnbrowse->setToolTip(QStringLiteral("Browse for a texture image file on your system"));
  // Keeps Enter from opening the file window when this button has the focus.
  btnbrowse->setAutoDefault(false);
  imgPicture = new QLabel(tabImage);
  imgPicture->setObjectName(QStringLiteral("imgPicture"));
  imgPicture->setAlignment(Qt::AlignCenter);
  image->addWidget(lblFilename, 0, 0);
  image->addWidget(edtImageFilename, 0, 1);
  image->addWidget(btnbrowse, 0, 2);
  image->addWidget(imgPicture, 1, 0, 1, 3);
  image->setRowStretch(1, 1);
  pgcBackground->addTab(tabImage, QStringLiteral("Image"));

  const TOkCancelRow buttons = MakeOkCancelRow(this, "btnOK", "btnCancel");
  btnOK = buttons.OK;
  btnCancel = buttons.Cancel;
  layout->addLayout(buttons.Layout, 1, 0, 1, 2);

  tmrDelayedUpdatePreview = new QTimer(this);
  tmrDelayedUpdatePreview->setObjectName(QStringLiteral("tmrDelayedUpdatePreview"));
  // One shot for each start; the handler starts it again itself if it fired before fDelay was due.
  tmrDelayedUpdatePreview->setSingleShot(true);
  // A coarse timer may be off by some percent and fire before fDelay is due.
  tmrDelayedUpdatePreview->setTimerType(Qt::PreciseTimer);
  connect(tmrDelayedUpdatePreview, &QTimer::timeout, this, &TdlgMessageBackground::tmrDelayedUpdatePreviewTimer);

  // Returns an invalid colour on Cancel, which pnlColor1Click takes as no change.
  ChooseColor = [this](const QColor& Current) {
    QColorDialog dialog(Current, this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
  };
  ChooseImageFile = [this](const QString& Current) {
    const TEditorSettings settings = EditorSettings();
    QFileDialog dialog(this, QStringLiteral("Insert Image"));
    dialog.setObjectName(QStringLiteral("dlgOpenImage"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    QString masks = GetImageFileMasks(settings.Images);
    // Qt separates masks by spaces, so "*.bmp;*.jpg" becomes "Images (*.bmp *.jpg)".
    dialog.setNameFilter(QStringLiteral("Images (%1)").arg(masks.replace(u';', u' ').trimmed()));
    if (SafeDirectoryExists(settings.DefaultImageFolder)) dialog.setDirectory(settings.DefaultImageFolder);
    if (!Current.isEmpty()) dialog.selectFile(Current);
    const bool confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    const QString file = confirmed ? dialog.selectedFiles().first() : QString();
    // Read afresh after the modal window, so that storing the folder does not undo settings
    // changed while it was open.
    TEditorSettings changed = EditorSettings();
    // The folder last shown is remembered even after Cancel, with a closing slash.
    changed.DefaultImageFolder = dialog.directory().absolutePath() + u'/';
    StoreEditorSettings(changed);
    return file;
  };

  connect(btnOK, &QPushButton::clicked, this, &TdlgMessageBackground::btnOKClick);
  connect(btnbrowse, &QPushButton::clicked, this, &TdlgMessageBackground::btnbrowseClick);
  connect(chkCustomizeBackground, &QCheckBox::clicked, this, [this](bool Checked) {
    // Customising starts from the selected pattern's own values.
    if (Checked) {
      // Without a current row the index is -1, which counts as pattern 0.
      const TPatternParameters defaults = TBackgroundPatterns::Defaults(qMax(0, lstEffects->currentRow()));
      // Blocks the three valueChanged signals; EnableBackgroundControls below requests one preview
      // for all of them.
      const QSignalBlocker size(edtSize), spacing(edtSpacing), thickness(edtThickness);
      edtSize->setValue(defaults.Size);
      edtSpacing->setValue(defaults.Spacing);
      edtThickness->setValue(defaults.Thickness);
    }
    EnableBackgroundControls();
  });
  // Another pattern, texture or page can change which controls apply. The slot also requests the
  // new preview, so these signals need no second connection.
  connect(lstEffects, &QListWidget::itemSelectionChanged, this, &TdlgMessageBackground::EnableBackgroundControls);
  connect(lstTextures, &QListWidget::itemSelectionChanged, this, &TdlgMessageBackground::EnableBackgroundControls);
  connect(pgcBackground, &QTabWidget::currentChanged, this, &TdlgMessageBackground::EnableBackgroundControls);
  for (QSpinBox* box : {edtSize, edtSpacing, edtThickness})
    connect(box, &QSpinBox::valueChanged, this, &TdlgMessageBackground::DelayedPreview);  // ControlChanged
  connect(edtImageFilename, &QLineEdit::textChanged, this, &TdlgMessageBackground::edtImageFilenameChange);
}

TdlgMessageBackground::~TdlgMessageBackground() = default;

void TdlgMessageBackground::Open(const QColor& Color, const QString& Background) {
  // Set before BuildEffects, which renders the patterns on this colour.
  if (Color.isValid()) pnlColor2->SetColor(Color);
  BuildEffects();
  LoadTextures();
  // A given colour opens the first page with pattern 0 selected.
  if (Color.isValid()) {
    pgcBackground->setCurrentWidget(tabBackground);
    lstEffects->setCurrentRow(0);
  }
  // Comes after the colour, so an existing file decides the page when both are given. A file that
  // is missing is ignored.
  if (!Background.isEmpty() && SafeFileExists(Background)) {
    pgcBackground->setCurrentWidget(tabImage);
    // The window is usually still hidden here, so the picture itself is loaded later by showEvent.
    edtImageFilename->setText(Background);
  }
}

// Renders the pattern thumbnails again in the current two colours and keeps the selected row.
void TdlgMessageBackground::BuildEffects() {
  // Taken before clear, which loses the row; -1 becomes 0, so a pattern is selected after the
  // first fill as well.
  const int selected = qMax(0, lstEffects->currentRow());
  lstEffects->setUpdatesEnabled(false);
  // Without the block, clearing and selecting would run EnableBackgroundControls on a half-filled
  // list.
  const QSignalBlocker block(lstEffects);
  lstEffects->clear();
  for (int i = 0; i < TBackgroundPatterns::kCount; ++i) {
    // The empty braces stand for default parameters, so customised sizes show in the preview but
    // not in the thumbnails.
    const QImage pattern =
        TBackgroundPatterns::Render(i, fMainColor, pnlColor2->Color(), {}, QSize(kThumbnail, kThumbnail));
    auto* item = new QListWidgetItem(Thumbnail(pattern), QString(), lstEffects);
    item->setData(Qt::UserRole, i);
    item->setToolTip(QStringLiteral("Pattern %1").arg(i));
  }
  lstEffects->setCurrentRow(selected);
  lstEffects->setUpdatesEnabled(true);
}

bool TdlgMessageBackground::LoadTextures() {
  lstTextures->clear();
  const QDir folder(fTexturesFolder);
  // The empty name needs its own test, because QDir takes it as the current folder, which exists.
  if (fTexturesFolder.isEmpty() || !folder.exists()) {
    ShowUserMessage(TMessageKind::Error, kTextureFolderMissing, TMessageButtons::OK, this);
    return false;
  }
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) {
    const TBoundedImage picture = ReadBoundedImage(file.absoluteFilePath());
    // Files that cannot be read as pictures are left out of the list without a message.
    if (picture.Image.isNull()) continue;
    auto* item = new QListWidgetItem(Thumbnail(picture.Image), QString(), lstTextures);
    // Choice() returns this full path as the texture; the list shows no text, just the tool tip.
    item->setData(Qt::UserRole, file.absoluteFilePath());
    item->setToolTip(file.fileName());
  }
  return true;
}

// Takes a snapshot of the controls, so that the functions deciding on it need no window.
TBackgroundChoice TdlgMessageBackground::Choice() const {
  TBackgroundChoice c;
  // The tab's index is cast to the enum, so the addTab calls must keep the order of
  // TBackgroundPage.
  c.Page = static_cast<TBackgroundPage>(qMax(0, pgcBackground->currentIndex()));
  c.Pattern = qMax(0, lstEffects->currentRow());
  // An item can be current without being selected; Texture then stays empty and counts as no
  // choice.
  if (QListWidgetItem* item = lstTextures->currentItem(); item && item->isSelected())
    c.Texture = item->data(Qt::UserRole).toString();
  c.ImageFile = edtImageFilename->text();
  return c;
}

// The leading :: calls the free function; without it the name would mean this method.
bool TdlgMessageBackground::IsPlainColour() const { return ::IsPlainColour(Choice()); }

// With Generate a pattern is first written to the effect file, and an empty result tells that it
// failed. Textures and images exist as files already, so for them just the name is returned.
QString TdlgMessageBackground::GetBackgroundFile(bool Generate) {
  const TBackgroundChoice choice = Choice();
  if (Generate && choice.Page == TBackgroundPage::Background && !IsPlainColour()) {
    UpdateBackgroundPreview(true);
    if (!fEffectSaved) return QString();
  }
  return BackgroundFileOf(choice, fEffectFile);
}

// Works out colour and tile from the current choice and shows them. SaveEffect also writes the
// tile to the effect file, which matters for patterns alone; the outcome is left in fEffectSaved
// for GetBackgroundFile.
void TdlgMessageBackground::UpdateBackgroundPreview(bool SaveEffect) {
  // This redraw covers any change still waiting, so both the timer and the delay it serves are
  // stopped.
  tmrDelayedUpdatePreview->stop();
  fDelay.Stop();
  // The constructor creates imgPreview as this class, which the cast relies on.
  auto* preview = static_cast<TBackgroundPreview*>(imgPreview);
  ++fPreviewCount;
  const TBackgroundChoice choice = Choice();
  if (::IsPlainColour(choice)) {
    fPreviewColor = pnlColor2->Color();
    fPreviewTile = QImage();
    preview->Show(fPreviewColor, fPreviewTile);
    return;
  }
  // An invalid colour marks the preview as a picture, so the button colour is painted behind the
  // tile.
  fPreviewColor = QColor();
  const QString file = BackgroundFileOf(choice, fEffectFile);
  // Nothing is chosen on this page, so the preview shows no tile.
  if (file.isEmpty()) {
    fPreviewTile = QImage();
  } else if (choice.Page == TBackgroundPage::Background) {
    // Stays at the defaults unless customising is checked. The braces below follow the order
    // thickness, spacing, size, which differs from the order of the boxes in the window.
    TPatternParameters parameters;
    if (chkCustomizeBackground->isChecked())
      parameters = {edtThickness->value(), edtSpacing->value(), edtSize->value()};
    fPreviewTile = TBackgroundPatterns::Tile(choice.Pattern, fMainColor, pnlColor2->Color(), parameters);
    if (SaveEffect) {
      QString error;
      fEffectSaved = WriteBackgroundFile(fPreviewTile, fEffectFile, GetJPEGQuality(EditorSettings().Images), &error);
      if (fEffectSaved) {
        // Stays true once a write succeeded, even if a later one fails, since Execute uses it to
        // decide about deleting the file.
        fWroteEffect = true;
      } else {
        AddToDebugLog(QStringLiteral("MessageBackground"), QStringLiteral("ERROR: ") + fEffectFile + u' ' + error);
        ShowUserMessage(TMessageKind::Error, kBackgroundNotSaved + error, TMessageButtons::OK, this);
      }
    }
  } else {
    // An unreadable texture or image gives a null tile and so an empty preview, without a message.
    fPreviewTile = ReadBoundedImage(file).Image;
  }
  preview->Show(fPreviewColor, fPreviewTile);
}

// Starts the waiting time over at each change, so a spin box held down redraws after its last step
// and not at each value.
void TdlgMessageBackground::DelayedPreview() {
  tmrDelayedUpdatePreview->stop();
  fDelay.Restart();
  tmrDelayedUpdatePreview->start(fDelay.RemainingMs());
}

void TdlgMessageBackground::tmrDelayedUpdatePreviewTimer() {
  // A due request is used up even while the window is hidden. The preview passes false, so looking
  // at patterns writes no file.
  if (fDelay.TakeIfDue()) {
    if (isVisible()) UpdateBackgroundPreview(false);
  } else if (fDelay.Pending()) {
    // Fired too early: waits for just the time that is left.
    tmrDelayedUpdatePreview->start(fDelay.RemainingMs());
  }
}

// Brings the controls in line with the choice and then requests a preview. It runs for a new
// selection, another page, the customise box and each show.
void TdlgMessageBackground::EnableBackgroundControls() {
  const TBackgroundControls enabled = BackgroundControlsOf(IsPlainColour(), chkCustomizeBackground->isChecked());
  lblColor1->setEnabled(enabled.MainColour);
  pnlColor1->setEnabled(enabled.MainColour);
  // A disabled panel is painted in the button colour, so it cannot be relied on for the main
  // colour; fMainColor keeps the real one and brings it back here.
  pnlColor1->SetColor(enabled.MainColour ? fMainColor : palette().button().color());
  grpAdvanced->setEnabled(enabled.Advanced);
  chkCustomizeBackground->setEnabled(enabled.Advanced);
  for (QSpinBox* box : {edtSize, edtSpacing, edtThickness}) box->setEnabled(enabled.Boxes);
  DelayedPreview();
}

bool TdlgMessageBackground::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == pnlColor1 || Watched == pnlColor2) && Event->type() == QEvent::MouseButtonRelease) {
    auto* panel = static_cast<TXColorPanel*>(Watched);
    // A release on a disabled panel is swallowed without opening the colour window.
    if (panel->isEnabled()) pnlColor1Click(panel);
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgMessageBackground::pnlColor1Click(TXColorPanel* Panel) {
  // For the main colour the window starts from fMainColor, not from the panel, which may show the
  // button colour.
  const QColor chosen = ChooseColor ? ChooseColor(Panel == pnlColor1 ? fMainColor : Panel->Color()) : QColor();
  if (chosen.isValid()) {
    Panel->SetColor(chosen);
    if (Panel == pnlColor1) fMainColor = chosen;
  }
  // Stores the main colour whenever its panel is enabled, whichever of the two panels was clicked
  // and also after Cancel, when the value is unchanged.
  if (pnlColor1->isEnabled()) {
    TEditorSettings settings = EditorSettings();
    settings.DefaultTextureColor = fMainColor;
    StoreEditorSettings(settings);
  }
  // Both colours go into the thumbnails, so a change of either needs new ones.
  BuildEffects();
  DelayedPreview();
}

void TdlgMessageBackground::btnbrowseClick() {
  const QString file = ChooseImageFile ? ChooseImageFile(edtImageFilename->text()) : QString();
  // An empty name means Cancel and leaves the former file in the box.
  if (!file.isEmpty()) edtImageFilename->setText(file);
}

void TdlgMessageBackground::edtImageFilenameChange() {
  // While the window is hidden the file is not read; showEvent calls this again once it is
  // visible.
  if (isVisible() && !edtImageFilename->text().isEmpty()) {
    const TBoundedImage picture = ReadBoundedImage(edtImageFilename->text());
    // The limit is 300 x 300 or the picture's own size if smaller: 1200 x 600 becomes 300 x 150,
    // while 100 x 50 stays as it is.
    if (picture.Image.isNull()) imgPicture->clear();
    else imgPicture->setPixmap(QPixmap::fromImage(picture.Image.scaled(QSize(300, 300).boundedTo(picture.Image.size()),
                                                                       Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  DelayedPreview();
}

void TdlgMessageBackground::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Loads the picture of a file that Open entered before the window was visible.
  edtImageFilenameChange();
  // Also requests the first preview, as it ends in DelayedPreview.
  EnableBackgroundControls();
}

void TdlgMessageBackground::btnOKClick() {
  // A plain colour needs no file and is accepted directly.
  if (!IsPlainColour()) {
    const bool pattern = Choice().Page == TBackgroundPage::Background;
    // Writes the pattern as a side effect, so the effect file is in place before the window
    // closes. An empty result keeps the window open.
    if (GetBackgroundFile(true).isEmpty()) {
      // A pattern that could not be written was reported as it failed.
      if (!pattern) ShowUserMessage(TMessageKind::Information, kNoBackgroundSelected, TMessageButtons::OK, this);
      return;
    }
  }
  accept();
}

QColor TdlgMessageBackground::ChosenColor() const { return pnlColor2->Color(); }

// Generate is false because btnOKClick has already written the pattern; a plain colour gives an
// empty name.
QString TdlgMessageBackground::ChosenBackground() { return IsPlainColour() ? QString() : GetBackgroundFile(false); }

// Color and Background are changed on OK alone. Choosing a plain colour empties Background.
bool TdlgMessageBackground::Execute(QColor& Color, QString& Background, const QString& EffectFile, QWidget* Parent) {
  TdlgMessageBackground dialog(EffectFile, Parent ? Parent : QApplication::activeWindow());
  dialog.Open(Color, Background);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Stays empty after Cancel, so the clean-up below sees that no file is in use.
  QString chosen;
  if (accepted) {
    Color = dialog.ChosenColor();
    chosen = dialog.ChosenBackground();
    Background = chosen;
  }
  // The deletion is tried only when the first function asks for it. A failure is logged and does
  // not change the result, since the user's choice stands.
  if (DeleteEffectFileAtEnd(dialog.WroteEffect(), accepted, chosen, EffectFile) && !SafeDeleteFile(EffectFile))
    AddToDebugLog(QStringLiteral("MessageBackground"), QStringLiteral("ERROR: not deleted: ") + EffectFile);
  return accepted;
}
