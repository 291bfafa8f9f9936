#include "gui/sending/options/dlgOptionsSending.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

#include "dialogs/DialogHost.h"
#include "foundation/DesktopOpener.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/BrowseFolder.h"
#include "gui/controls/ExFontComboBox.h"
#include "gui/messages/dlgStationery.h"
#include "ui_dlgOptionsSending.h"

namespace {

// Item indexes of the combos.
constexpr int kUnitWeeks = 0;
constexpr int kUnitMonths = 1;
constexpr int kAnniversaryAnyMessage = 1;
constexpr int kOrderCreated = 0;
constexpr int kOrderInTurn = 1;
constexpr int kMethodWebApi = 0;
constexpr int kMethodSmtp = 1;

}  // namespace

TdlgOptionsSending::TdlgOptionsSending(const TOtherSendingRecords& Records, const TOtherSendingContext& Context,
                                       int Mode, QWidget* Owner)
    : QDialog(Owner), ui(std::make_unique<Ui::TdlgOptionsSending>()), fRecords(Records), fOtherTab(Mode == 0) {
  ui->setupUi(this);
  TakeComponents();
  // A tab not offered is taken off and stays a hidden child of the dialog.
  if (!fOtherTab) pgcOptions->removeTab(pgcOptions->indexOf(tsOtherOptions));
  if (Mode >= 2) pgcOptions->removeTab(pgcOptions->indexOf(tsMessageEditor));
  pgcOptions->setCurrentIndex(0);
  fOptions.Load(fRecords, Context);
  ShowValues();
  Connect();
  UpdateEnabled();
}

TdlgOptionsSending::~TdlgOptionsSending() = default;

void TdlgOptionsSending::TakeComponents() {
  pgcOptions = ui->pgcOptions;
  tsMessageEditor = ui->tsMessageEditor;
  tsOtherOptions = ui->tsOtherOptions;
  chkOneClickSending = ui->chkOneClickSending;
  chkShowPreviewBeforeSending = ui->chkShowPreviewBeforeSending;
  chkCheckSpellingBeforeSending = ui->chkCheckSpellingBeforeSending;
  cmbDefaultFont = ui->cmbDefaultFont;
  cmbDefaultFontSize = ui->cmbDefaultFontSize;
  chkWebSafeFontsOnly = ui->chkWebSafeFontsOnly;
  edtStationeryFolder = ui->edtStationeryFolder;
  btnStationeryFolder = ui->btnStationeryFolder;
  lblDefaultStationery = ui->lblDefaultStationery;
  edtDefaultStationery = ui->edtDefaultStationery;
  btnDefaultStationery = ui->btnDefaultStationery;
  edtClipArtFolder = ui->edtClipArtFolder;
  btnClipArtFolder = ui->btnClipArtFolder;
  edtJPEGQuality = ui->edtJPEGQuality;
  chkResizeLargeImages = ui->chkResizeLargeImages;
  edtImagesFolder = ui->edtImagesFolder;
  btnImagesFolder = ui->btnImagesFolder;
  btnViewImages = ui->btnViewImages;
  edtMaxSendAttempts = ui->edtMaxSendAttempts;
  lblResendDelay = ui->lblResendDelay;
  edtResendDelay = ui->edtResendDelay;
  lblReminderFrequency = ui->lblReminderFrequency;
  edtReminderFrequency = ui->edtReminderFrequency;
  cmbReminderUnits = ui->cmbReminderUnits;
  lblReminderAnniversary = ui->lblReminderAnniversary;
  cmbReminderAnniversary = ui->cmbReminderAnniversary;
  chkLogAutomatedMessages = ui->chkLogAutomatedMessages;
  chkPreventSleep = ui->chkPreventSleep;
  edtPreventSleepMinutes = ui->edtPreventSleepMinutes;
  chkShowSendingErrors = ui->chkShowSendingErrors;
  chkAddUserIDToHeader = ui->chkAddUserIDToHeader;
  cmbSendTasksOrder = ui->cmbSendTasksOrder;
  cmbXMailer = ui->cmbXMailer;
  edtCheckStopConditions = ui->edtCheckStopConditions;
  lblAmazonMethod = ui->lblAmazonMethod;
  cmbAmazonMethod = ui->cmbAmazonMethod;
  edtCustomHeader = ui->edtCustomHeader;
  chkShowProgress = ui->chkShowProgress;
  btnOK = ui->btnButtons->button(QDialogButtonBox::Ok);
  btnCancel = ui->btnButtons->button(QDialogButtonBox::Cancel);
  btnHelp = ui->btnButtons->button(QDialogButtonBox::Help);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnOK->setDefault(true);
}

void TdlgOptionsSending::Connect() {
  connect(ui->btnButtons, &QDialogButtonBox::helpRequested, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("other_sending_options.htm")); });
  connect(chkWebSafeFontsOnly, &QCheckBox::toggled, this, [this](bool On) {
    const QString font = cmbDefaultFont->GetFontName();
    cmbDefaultFont->SetWebSafeOnly(On);
    cmbDefaultFont->SetFontName(font);
  });
  connect(edtStationeryFolder, &QLineEdit::textChanged, this, [this] { UpdateEnabled(); });
  connect(btnStationeryFolder, &QPushButton::clicked, this, [this] { SelectFolder(edtStationeryFolder, true); });
  connect(btnClipArtFolder, &QPushButton::clicked, this, [this] { SelectFolder(edtClipArtFolder, true); });
  connect(btnImagesFolder, &QPushButton::clicked, this, [this] { SelectFolder(edtImagesFolder, false); });
  connect(btnDefaultStationery, &QPushButton::clicked, this, [this] { SelectStationery(); });
  connect(btnViewImages, &QPushButton::clicked, this, [this] {
    TImageSettings images = fRecords.Images;
    images.TemporaryImagesFolder = edtImagesFolder->text().trimmed();
    OpenWithDesktop(QUrl::fromLocalFile(GetImagesFolder(images)));
  });
  connect(edtMaxSendAttempts, &QSpinBox::valueChanged, this, [this] { UpdateEnabled(); });
  connect(chkPreventSleep, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
}

void TdlgOptionsSending::ShowValues() {
  const TOtherSendingOptions& o = fOptions;
  chkOneClickSending->setChecked(o.OneClickSending);
  chkShowPreviewBeforeSending->setChecked(o.ShowPreviewBeforeSending);
  chkCheckSpellingBeforeSending->setChecked(o.CheckSpellingBeforeSending);
  chkWebSafeFontsOnly->setChecked(o.WebSafeFontsOnly);
  cmbDefaultFont->SetWebSafeOnly(o.WebSafeFontsOnly);
  cmbDefaultFont->SetFontName(o.DefaultFontName);
  cmbDefaultFontSize->setCurrentText(o.DefaultFontSizeText);
  edtStationeryFolder->setText(o.StationeryFolder);
  edtDefaultStationery->setText(o.StationeryFileText);
  edtClipArtFolder->setText(o.ClipArtFolder);
  edtJPEGQuality->setValue(o.JPEGQuality);
  chkResizeLargeImages->setChecked(o.ResizeLargeImages);
  edtImagesFolder->setText(o.ImagesFolder);

  edtMaxSendAttempts->setValue(o.MaxSendAttempts);
  edtResendDelay->setValue(o.ResendDelayMinutes);
  edtReminderFrequency->setValue(o.ReminderCount);
  cmbReminderUnits->setCurrentIndex(o.ReminderInWeeks ? kUnitWeeks : kUnitMonths);
  cmbReminderAnniversary->setCurrentIndex(o.ReminderOnAnyMessage ? kAnniversaryAnyMessage : 0);
  chkLogAutomatedMessages->setChecked(o.LogAutomatedMessages);
  chkPreventSleep->setChecked(o.PreventSleep);
  edtPreventSleepMinutes->setValue(o.PreventSleepMinutes);
  chkShowSendingErrors->setChecked(o.ShowSendingErrors);
  chkAddUserIDToHeader->setChecked(o.AddUserIDToHeader);
  cmbSendTasksOrder->setCurrentIndex(o.SendTasksInOrder ? kOrderCreated : kOrderInTurn);
  cmbXMailer->setCurrentText(o.MailerText);
  cmbXMailer->setEnabled(o.MailerEnabled);
  edtCheckStopConditions->setValue(o.CheckStopConditionsDays);
  lblAmazonMethod->setVisible(o.AmazonMethodShown);
  cmbAmazonMethod->setVisible(o.AmazonMethodShown);
  cmbAmazonMethod->setCurrentIndex(o.AmazonUseWebApi ? kMethodWebApi : kMethodSmtp);
  edtCustomHeader->setText(o.CustomHeaderText);
  chkShowProgress->setChecked(o.ShowProgress);
  for (QWidget* w : std::initializer_list<QWidget*>{lblReminderFrequency, edtReminderFrequency, cmbReminderUnits,
                                                     lblReminderAnniversary, cmbReminderAnniversary})
    w->setEnabled(o.RemindersEnabled);
}

void TdlgOptionsSending::UpdateEnabled() {
  const bool stationery = !edtStationeryFolder->text().isEmpty();
  lblDefaultStationery->setEnabled(stationery);
  edtDefaultStationery->setEnabled(stationery);
  btnDefaultStationery->setEnabled(stationery);
  const bool delay = edtMaxSendAttempts->value() > 0;
  lblResendDelay->setEnabled(delay);
  edtResendDelay->setEnabled(delay);
  edtPreventSleepMinutes->setEnabled(chkPreventSleep->isChecked());
}

void TdlgOptionsSending::TakeValues() {
  TOtherSendingOptions& o = fOptions;
  o.OneClickSending = chkOneClickSending->isChecked();
  o.ShowPreviewBeforeSending = chkShowPreviewBeforeSending->isChecked();
  o.CheckSpellingBeforeSending = chkCheckSpellingBeforeSending->isChecked();
  // A stored font the desktop lacks is kept as it is.
  if (!cmbDefaultFont->GetFontName().isEmpty()) o.DefaultFontName = cmbDefaultFont->GetFontName();
  o.DefaultFontSizeText = cmbDefaultFontSize->currentText();
  o.WebSafeFontsOnly = chkWebSafeFontsOnly->isChecked();
  o.StationeryFolder = edtStationeryFolder->text().trimmed();
  o.StationeryFileText = edtDefaultStationery->text().trimmed();
  o.ClipArtFolder = edtClipArtFolder->text().trimmed();
  o.JPEGQuality = edtJPEGQuality->value();
  o.ResizeLargeImages = chkResizeLargeImages->isChecked();
  o.ImagesFolder = edtImagesFolder->text().trimmed();

  o.MaxSendAttempts = edtMaxSendAttempts->value();
  o.ResendDelayMinutes = edtResendDelay->value();
  o.ReminderCount = edtReminderFrequency->value();
  o.ReminderInWeeks = cmbReminderUnits->currentIndex() == kUnitWeeks;
  o.ReminderOnAnyMessage = cmbReminderAnniversary->currentIndex() == kAnniversaryAnyMessage;
  o.LogAutomatedMessages = chkLogAutomatedMessages->isChecked();
  o.PreventSleep = chkPreventSleep->isChecked();
  o.PreventSleepMinutes = edtPreventSleepMinutes->value();
  o.ShowSendingErrors = chkShowSendingErrors->isChecked();
  o.AddUserIDToHeader = chkAddUserIDToHeader->isChecked();
  o.SendTasksInOrder = cmbSendTasksOrder->currentIndex() == kOrderCreated;
  o.MailerText = cmbXMailer->currentText();
  o.CheckStopConditionsDays = edtCheckStopConditions->value();
  o.AmazonUseWebApi = cmbAmazonMethod->currentIndex() == kMethodWebApi;
  o.CustomHeaderText = edtCustomHeader->text().isEmpty() ? TOtherSendingOptions::kHeaderPlaceholder
                                                         : edtCustomHeader->text();
  o.ShowProgress = chkShowProgress->isChecked();
}

void TdlgOptionsSending::accept() {
  TakeValues();
  if (fOtherTab) {
    const QString problem = fOptions.Check();
    if (!problem.isEmpty()) {
      ShowUserMessage(TMessageKind::Warning, problem, TMessageButtons::OK, this);
      pgcOptions->setCurrentWidget(tsOtherOptions);
      edtCustomHeader->setFocus();
      return;
    }
  }
  fOptions.Store(fRecords, fOtherTab);
  QDialog::accept();
}

void TdlgOptionsSending::SelectFolder(QLineEdit* Field, bool StartAtField) {
  TBrowseFolder browse;
  browse.Title = QStringLiteral("Select Folder");
  if (StartAtField) browse.InitialDir = Field->text().trimmed();
  if (browse.Execute()) Field->setText(QDir::fromNativeSeparators(browse.Path()));
}

void TdlgOptionsSending::SelectStationery() {
  QString file = edtDefaultStationery->text() == TOtherSendingOptions::kNoneText ? QString()
                                                                                : edtDefaultStationery->text();
  if (!TdlgStationery::SelectStationery(this, false, file) || file.isEmpty()) return;
  edtDefaultStationery->setText(file);
  fOptions.TurnOnHtmlFormat = true;
}

bool ShowOtherSendingOptions(QWidget* Owner, int Mode, const TOtherSendingRecords& Records,
                             const TOtherSendingContext& Context) {
  TdlgOptionsSending dialog(Records, Context, Mode, Owner);
  return dialog.exec() == QDialog::Accepted;
}
