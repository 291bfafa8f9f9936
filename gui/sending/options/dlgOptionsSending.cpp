#include "gui/sending/options/dlgOptionsSending.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/DesktopOpener.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/BrowseFolder.h"
#include "gui/controls/ExFontComboBox.h"
#include "messages/editor/dlgStationery.h"

namespace {

constexpr int kMaxAttempts = 100;
constexpr int kMaxResendDelay = 100;
constexpr int kMaxSleepMinutes = 100000;
constexpr int kMaxStopCheckDays = 1000;
constexpr int kMaxReminderFrequency = 9999;
// Item indexes of the combos.
constexpr int kUnitWeeks = 0;
constexpr int kUnitMonths = 1;
constexpr int kAnniversaryAnyMessage = 1;
constexpr int kOrderCreated = 0;
constexpr int kMethodWebApi = 0;

template <typename T>
T* Named(T* Widget, const char* Name) {
  Widget->setObjectName(QString::fromLatin1(Name));
  return Widget;
}

QSpinBox* Spin(QWidget* Parent, const char* Name, int Minimum, int Maximum) {
  auto* box = Named(new QSpinBox(Parent), Name);
  box->setRange(Minimum, Maximum);
  return box;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text) {
  return Named(new QPushButton(Text, Parent), Name);
}

// A line of widgets with a stretch at its end.
QHBoxLayout* Line(std::initializer_list<QWidget*> Widgets) {
  auto* line = new QHBoxLayout();
  for (QWidget* w : Widgets) line->addWidget(w);
  line->addStretch(1);
  return line;
}

}  // namespace

TdlgOptionsSending::TdlgOptionsSending(const TOtherSendingRecords& Records, const TOtherSendingContext& Context,
                                       int Mode, QWidget* Owner)
    : QDialog(Owner), fRecords(Records), fOtherTab(Mode == 0) {
  setObjectName(QStringLiteral("dlgOptionsSending"));
  setWindowTitle(QStringLiteral("Other Sending Options"));
  fOptions.Load(fRecords, Context);
  pgcOptions = Named(new QTabWidget(this), "pgcOptions");
  tsMessageEditor = BuildEditorTab();
  tsOtherOptions = BuildOtherTab();
  if (Mode < 2) pgcOptions->addTab(tsMessageEditor, QStringLiteral("Message Editor"));
  if (fOtherTab) pgcOptions->addTab(tsOtherOptions, QStringLiteral(" Other Sending Options "));
  // A tab not offered stays a hidden child of the dialog.
  if (Mode >= 2) tsMessageEditor->hide();
  if (!fOtherTab) tsOtherOptions->hide();
  pgcOptions->setCurrentIndex(0);

  auto* buttons = new QDialogButtonBox(this);
  btnOK = Named(buttons->addButton(QDialogButtonBox::Ok), "btnOK");
  btnCancel = Named(buttons->addButton(QDialogButtonBox::Cancel), "btnCancel");
  btnHelp = Named(buttons->addButton(QDialogButtonBox::Help), "btnHelp");
  btnOK->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("other_sending_options.htm")); });
  auto* top = new QVBoxLayout(this);
  top->addWidget(pgcOptions);
  top->addWidget(buttons);
  ShowValues();
  UpdateEnabled();
}

QWidget* TdlgOptionsSending::BuildEditorTab() {
  auto* tab = Named(new QWidget(this), "tsMessageEditor");
  chkOneClickSending = Named(new QCheckBox(QStringLiteral("Allow one-click sending"), tab), "chkOneClickSending");
  chkShowPreviewBeforeSending = Named(new QCheckBox(QStringLiteral("Always preview message before sending"), tab),
                                      "chkShowPreviewBeforeSending");
  chkCheckSpellingBeforeSending = Named(new QCheckBox(QStringLiteral("Always check spelling before sending"), tab),
                                        "chkCheckSpellingBeforeSending");
  cmbDefaultFont = Named(new TExFontComboBox(tab), "cmbDefaultFont");
  cmbDefaultFontSize = Named(new QComboBox(tab), "cmbDefaultFontSize");
  cmbDefaultFontSize->setEditable(true);
  cmbDefaultFontSize->addItems({"8", "10", "12", "14", "18", "24", "36"});
  chkWebSafeFontsOnly = Named(new QCheckBox(QStringLiteral("Only show web safe fonts"), tab), "chkWebSafeFontsOnly");
  edtStationeryFolder = Named(new QLineEdit(tab), "edtStationeryFolder");
  btnStationeryFolder = Button(tab, "btnStationeryFolder", QStringLiteral("Select..."));
  lblDefaultStationery = Named(new QLabel(QStringLiteral("Default Stationery:"), tab), "lblDefaultStationery");
  edtDefaultStationery = Named(new QLineEdit(tab), "edtDefaultStationery");
  btnDefaultStationery = Button(tab, "btnDefaultStationery", QStringLiteral("Select..."));
  edtClipArtFolder = Named(new QLineEdit(tab), "edtClipArtFolder");
  btnClipArtFolder = Button(tab, "btnClipArtFolder", QStringLiteral("Select..."));
  edtJPEGQuality = Spin(tab, "edtJPEGQuality", 1, 100);
  edtJPEGQuality->setSuffix(QStringLiteral(" %"));
  chkResizeLargeImages =
      Named(new QCheckBox(QStringLiteral("Reduce large images to displayed size for faster delivery"), tab),
            "chkResizeLargeImages");
  edtImagesFolder = Named(new QLineEdit(tab), "edtImagesFolder");
  btnImagesFolder = Button(tab, "btnImagesFolder", QStringLiteral("Select..."));
  btnViewImages = Button(tab, "btnViewImages", QStringLiteral("View..."));

  auto* grid = new QGridLayout();
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Default Font:"), tab), row, 0);
  grid->addLayout(Line({cmbDefaultFont, new QLabel(QStringLiteral("Size:"), tab), cmbDefaultFontSize}), row++, 1, 1, 3);
  grid->addWidget(chkWebSafeFontsOnly, row++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Stationery Folder:"), tab), row, 0);
  grid->addWidget(edtStationeryFolder, row, 1, 1, 2);
  grid->addWidget(btnStationeryFolder, row++, 3);
  grid->addWidget(lblDefaultStationery, row, 0);
  grid->addWidget(edtDefaultStationery, row, 1, 1, 2);
  grid->addWidget(btnDefaultStationery, row++, 3);
  grid->addWidget(new QLabel(QStringLiteral("Clip Art Folder:"), tab), row, 0);
  grid->addWidget(edtClipArtFolder, row, 1, 1, 2);
  grid->addWidget(btnClipArtFolder, row++, 3);
  grid->addWidget(new QLabel(QStringLiteral("Quality for JPEG saving:"), tab), row, 0);
  grid->addLayout(Line({edtJPEGQuality}), row++, 1, 1, 3);
  grid->addWidget(chkResizeLargeImages, row++, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("Save images to:"), tab), row, 0);
  grid->addWidget(edtImagesFolder, row, 1);
  grid->addWidget(btnImagesFolder, row, 2);
  grid->addWidget(btnViewImages, row++, 3);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(chkOneClickSending);
  layout->addWidget(chkShowPreviewBeforeSending);
  layout->addWidget(chkCheckSpellingBeforeSending);
  layout->addLayout(grid);
  layout->addStretch(1);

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
  return tab;
}

QWidget* TdlgOptionsSending::BuildOtherTab() {
  auto* tab = Named(new QWidget(this), "tsOtherOptions");
  edtMaxSendAttempts = Spin(tab, "edtMaxSendAttempts", 0, kMaxAttempts);
  lblResendDelay = Named(new QLabel(QStringLiteral("After a"), tab), "lblResendDelay");
  edtResendDelay = Spin(tab, "edtResendDelay", 1, kMaxResendDelay);
  lblReminderFrequency =
      Named(new QLabel(QStringLiteral("Send reminder messages every"), tab), "lblReminderFrequency");
  edtReminderFrequency = Spin(tab, "edtReminderFrequency", 1, kMaxReminderFrequency);
  cmbReminderUnits = Named(new QComboBox(tab), "cmbReminderUnits");
  cmbReminderUnits->addItems({QStringLiteral("Weeks"), QStringLiteral("Months")});
  lblReminderAnniversary =
      Named(new QLabel(QStringLiteral("Send reminder on anniversary of"), tab), "lblReminderAnniversary");
  cmbReminderAnniversary = Named(new QComboBox(tab), "cmbReminderAnniversary");
  cmbReminderAnniversary->addItems({QStringLiteral("Last Reminder Message"), QStringLiteral("Any Message")});
  chkLogAutomatedMessages = Named(new QCheckBox(QStringLiteral("Add automated messages to sending history"), tab),
                                  "chkLogAutomatedMessages");
  chkPreventSleep = Named(
      new QCheckBox(QStringLiteral("Prevent Windows from sleeping if a task is scheduled in next"), tab),
      "chkPreventSleep");
  edtPreventSleepMinutes = Spin(tab, "edtPreventSleepMinutes", 1, kMaxSleepMinutes);
  chkShowSendingErrors =
      Named(new QCheckBox(QStringLiteral("Always show sending errors"), tab), "chkShowSendingErrors");
  chkAddUserIDToHeader = Named(new QCheckBox(QStringLiteral("Embed Member ID in header of sent messages"), tab),
                               "chkAddUserIDToHeader");
  cmbSendTasksOrder = Named(new QComboBox(tab), "cmbSendTasksOrder");
  cmbSendTasksOrder->addItems({QStringLiteral("In the order they were created"), QStringLiteral("In turn")});
  cmbXMailer = Named(new QComboBox(tab), "cmbXMailer");
  cmbXMailer->setEditable(true);
  cmbXMailer->addItems({TOtherSendingOptions::kDefaultMailer, QStringLiteral(" Microsoft Outlook 15.0"),
                        QStringLiteral("Microsoft Office Outlook, Build 12.0.4210"), TOtherSendingOptions::kNoneText});
  edtCheckStopConditions = Spin(tab, "edtCheckStopConditions", 1, kMaxStopCheckDays);
  lblAmazonMethod = Named(new QLabel(QStringLiteral("Amazon Method:"), tab), "lblAmazonMethod");
  cmbAmazonMethod = Named(new QComboBox(tab), "cmbAmazonMethod");
  cmbAmazonMethod->addItems({QStringLiteral("Web API"), QStringLiteral("SMTP")});
  edtCustomHeader = Named(new QLineEdit(tab), "edtCustomHeader");
  edtCustomHeader->setPlaceholderText(TOtherSendingOptions::kHeaderPlaceholder);
  chkShowProgress = Named(new QCheckBox(QStringLiteral("Display progress while sending"), tab), "chkShowProgress");

  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(Line({new QLabel(QStringLiteral("Retry"), tab), edtMaxSendAttempts,
                          new QLabel(QStringLiteral("time(s) when delivery of an automated message fails"), tab)}));
  layout->addLayout(Line({lblResendDelay, edtResendDelay, new QLabel(QStringLiteral("minute delay"), tab)}));
  layout->addLayout(Line({lblReminderFrequency, edtReminderFrequency, cmbReminderUnits}));
  layout->addLayout(Line({lblReminderAnniversary, cmbReminderAnniversary}));
  layout->addWidget(chkLogAutomatedMessages);
  layout->addLayout(Line({chkPreventSleep, edtPreventSleepMinutes, new QLabel(QStringLiteral("minutes"), tab)}));
  layout->addWidget(chkShowSendingErrors);
  layout->addWidget(chkAddUserIDToHeader);
  layout->addLayout(Line({new QLabel(QStringLiteral("Send active tasks:"), tab), cmbSendTasksOrder}));
  layout->addLayout(Line({new QLabel(QStringLiteral("Identify sending software as:"), tab), cmbXMailer}));
  layout->addLayout(
      Line({new QLabel(QStringLiteral("Re-check for unsubscribed recipients of scheduled messages every"), tab),
            edtCheckStopConditions, new QLabel(QStringLiteral("days"), tab)}));
  layout->addLayout(Line({lblAmazonMethod, cmbAmazonMethod}));
  auto* header = new QHBoxLayout();
  header->addWidget(new QLabel(QStringLiteral("Add field to message headers:"), tab));
  header->addWidget(edtCustomHeader, 1);
  layout->addLayout(header);
  layout->addWidget(chkShowProgress);
  layout->addStretch(1);

  connect(edtMaxSendAttempts, &QSpinBox::valueChanged, this, [this] { UpdateEnabled(); });
  connect(chkPreventSleep, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
  return tab;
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
  cmbSendTasksOrder->setCurrentIndex(o.SendTasksInOrder ? kOrderCreated : 1);
  cmbXMailer->setCurrentText(o.MailerText);
  cmbXMailer->setEnabled(o.MailerEnabled);
  edtCheckStopConditions->setValue(o.CheckStopConditionsDays);
  lblAmazonMethod->setVisible(o.AmazonMethodShown);
  cmbAmazonMethod->setVisible(o.AmazonMethodShown);
  cmbAmazonMethod->setCurrentIndex(o.AmazonUseWebApi ? kMethodWebApi : 1);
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
