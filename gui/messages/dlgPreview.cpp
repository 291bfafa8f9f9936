#include "gui/messages/dlgPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/FileNames.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/SafeHtmlView.h"
#include "messages/PersonalizationMerge.h"
#include "messages/PreviewRecipients.h"
#include "messages/RandomField.h"
#include "messages/RecipientFieldValues.h"
#include "messages/editor/PreviewHooks.h"
#include "platform/AtomicFile.h"
#include "platform/ExclusiveFile.h"
#include "platform/SpecialFolders.h"

namespace {

template <class W>
W* Named(W* Widget, const char* Name) {
  Widget->setObjectName(QLatin1String(Name));
  return Widget;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text) {
  return Named(new QPushButton(Text, Parent), Name);
}

// A fresh private folder "~msg" (or "~msg_n") inside Temp; '' when none could be made.
QString MakePreviewFolder(const QString& Temp) {
  if (Temp.isEmpty()) return {};
  const QString base = QDir(Temp).filePath(QStringLiteral("~msg"));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString folder = MakeUniqueFolderName(base, QStringLiteral("_"));
    if (folder.isEmpty()) return {};
    // mkdir fails when the name exists, so the folder is the dialog's own.
    if (QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
      return folder;
    if (!QFileInfo::exists(folder)) return {};
  }
  return {};
}

}  // namespace

TdlgPreview::TdlgPreview(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgPreview"));
  setWindowTitle(QStringLiteral("Preview Message"));
  BuildForm();
  const QString temp = GetUserTempFolder();
  const QString folder = MakePreviewFolder(temp);
  fOwnFolder = !folder.isEmpty();
  fPreviewFolder = (fOwnFolder ? folder : temp);
  if (!fPreviewFolder.isEmpty() && !fPreviewFolder.endsWith(QLatin1Char('/'))) fPreviewFolder += QLatin1Char('/');
  fHtmlView->SetFolder(fPreviewFolder);
  AskFindText = [this](QString& Text) {
    bool ok = false;
    Text = QInputDialog::getText(this, QStringLiteral("Find Recipient"),
                                 QStringLiteral("Specify an email or name to locate"), QLineEdit::Normal, Text, &ok);
    return ok;
  };
  AskSaveFile = [this](const QString& Caption, const QString& Filter) {
    return QFileDialog::getSaveFileName(this, Caption, QString(), Filter);
  };
}

TdlgPreview::~TdlgPreview() { RemovePreviewFiles(); }

void TdlgPreview::BuildForm() {
  resize(760, 600);
  auto* root = new QVBoxLayout(this);
  fLblHeading = Named(new QLabel(this), "lblHeading");
  QFont bold = fLblHeading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  fLblHeading->setFont(bold);
  fLblHeading->setWordWrap(true);
  root->addWidget(fLblHeading);

  auto* nav = new QHBoxLayout;
  fBtnFirst = Button(this, "btnFirst", QStringLiteral("|<"));
  fBtnPrior = Button(this, "btnPrior", QStringLiteral("<"));
  fBtnNext = Button(this, "btnNext", QStringLiteral(">"));
  fBtnLast = Button(this, "btnLast", QStringLiteral(">|"));
  fBtnFind = Button(this, "btnFind", QStringLiteral("Find"));
  fBtnFirst->setToolTip(QStringLiteral("First recipient (Home)"));
  fBtnPrior->setToolTip(QStringLiteral("Previous recipient (Page Up)"));
  fBtnNext->setToolTip(QStringLiteral("Next recipient (Page Down)"));
  fBtnLast->setToolTip(QStringLiteral("Last recipient (End)"));
  fBtnFind->setToolTip(QStringLiteral("Find a recipient (Ctrl+F)"));
  for (QPushButton* b : {fBtnFirst, fBtnPrior, fBtnNext, fBtnLast, fBtnFind}) {
    b->setAutoDefault(false);
    nav->addWidget(b);
  }
  nav->addStretch();
  fBtnExclude = Button(this, "btnExclude", QStringLiteral("Exclude"));
  fBtnEditMember = Button(this, "btnEditMember", QStringLiteral("Edit this member"));
  fBtnExclude->setAutoDefault(false);
  fBtnEditMember->setAutoDefault(false);
  nav->addWidget(fBtnExclude);
  nav->addWidget(fBtnEditMember);
  root->addLayout(nav);

  auto* boxes = new QFormLayout;
  fEdtRecipient = Named(new QLineEdit(this), "edtRecipient");
  fEdtSender = Named(new QLineEdit(this), "edtSender");
  fEdtSubject = Named(new QLineEdit(this), "edtSubject");
  for (QLineEdit* e : {fEdtRecipient, fEdtSender, fEdtSubject}) e->setReadOnly(true);
  fLblSender = new QLabel(QStringLiteral("From:"), this);
  fLblSubject = new QLabel(QStringLiteral("Subject:"), this);
  boxes->addRow(QStringLiteral("To:"), fEdtRecipient);
  boxes->addRow(fLblSender, fEdtSender);
  boxes->addRow(fLblSubject, fEdtSubject);
  root->addLayout(boxes);

  fStkBody = Named(new QStackedWidget(this), "stkBody");
  fPgcPreview = Named(new QTabWidget(fStkBody), "pgcPreview");
  // The pages belong to the dialog; LoadMessage puts those of the kind into the page control.
  fHtmlView = Named(new TSafeHtmlView(this), "HTMLView");
  fMemSource = Named(new QPlainTextEdit(this), "memSource");
  fMemPlainText = Named(new QPlainTextEdit(this), "memPlainText");
  fMemLetter = Named(new QTextEdit(this), "memLetter");
  fGrdStatistics = Named(new QTreeWidget(this), "grdStatistics");
  const QList<QWidget*> pages{fHtmlView, fMemSource, fMemPlainText, fMemLetter, fGrdStatistics};
  for (QWidget* page : pages) page->hide();
  fMemSource->setReadOnly(true);
  fMemPlainText->setReadOnly(true);
  fMemLetter->setReadOnly(true);
  fGrdStatistics->setColumnCount(2);
  fGrdStatistics->setHeaderHidden(true);
  fGrdStatistics->setRootIsDecorated(false);
  fGrdStatistics->setSelectionMode(QAbstractItemView::NoSelection);
  fTsPreview = fHtmlView;
  fTsSource = fMemSource;
  fTsPlainText = fMemPlainText;
  fTsWordProcessor = fMemLetter;
  fTsStatistics = fGrdStatistics;
  fLblExcluded = Named(new QLabel(fStkBody), "lblExcluded");
  fLblExcluded->setAlignment(Qt::AlignCenter);
  fLblExcluded->setWordWrap(true);
  QFont big = fLblExcluded->font();
  big.setBold(true);
  fLblExcluded->setFont(big);
  fStkBody->addWidget(fPgcPreview);
  fStkBody->addWidget(fLblExcluded);
  root->addWidget(fStkBody, 1);

  auto* buttons = new QHBoxLayout;
  fBtnOptions = Button(this, "btnOptions", QStringLiteral("Options"));
  fBtnOptions->setAutoDefault(false);
  fPopPreview = Named(new QMenu(this), "popPreview");
  fPopPreview->addAction(QStringLiteral("Print..."), this, &TdlgPreview::PrintPreview)->setObjectName("actPrint");
  fPopPreview->addAction(QStringLiteral("Save to File..."), this, &TdlgPreview::SaveToFile)->setObjectName("actSave");
  fBtnOptions->setMenu(fPopPreview);
  fBtnPrintLetters = Button(this, "btnPrint", QStringLiteral("Print..."));
  fBtnShowAllLabels = Button(this, "btnShowAllLabels", QStringLiteral("Show All Labels"));
  fBtnShowAllLabels->hide();
  fBtnOK = Button(this, "btnOK", QStringLiteral("OK"));
  fBtnClose = Button(this, "btnClose", QStringLiteral("Close"));
  buttons->addWidget(fBtnOptions);
  buttons->addWidget(fBtnPrintLetters);
  buttons->addWidget(fBtnShowAllLabels);
  buttons->addStretch();
  buttons->addWidget(fBtnOK);
  buttons->addWidget(fBtnClose);
  root->addLayout(buttons);
  fBtnPrintLetters->hide();
  fBtnOK->hide();
  fBtnClose->setDefault(true);

  connect(fBtnFirst, &QPushButton::clicked, this, &TdlgPreview::FirstRecipient);
  connect(fBtnPrior, &QPushButton::clicked, this, &TdlgPreview::PriorRecipient);
  connect(fBtnNext, &QPushButton::clicked, this, &TdlgPreview::NextRecipient);
  connect(fBtnLast, &QPushButton::clicked, this, &TdlgPreview::LastRecipient);
  connect(fBtnFind, &QPushButton::clicked, this, &TdlgPreview::FindRecipient);
  connect(fBtnExclude, &QPushButton::clicked, this, &TdlgPreview::ExcludeRecipient);
  connect(fBtnEditMember, &QPushButton::clicked, this, &TdlgPreview::EditMember);
  connect(fBtnPrintLetters, &QPushButton::clicked, this, [this] { done(kPrintResult); });
  connect(fBtnShowAllLabels, &QPushButton::clicked, this, [this] {
    if (fShowAllLabels) fShowAllLabels();
  });
  connect(fBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(fBtnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgPreview::LoadMessage(int Kind, const QString& Caption, const QString& RecipientText, int RecipientCount,
                              const TSmtpAddress& Sender, const TSendingSignature& Signature,
                              const QString& SenderText, const TXMessage& Message, bool Personalize,
                              const QStringList& FieldsUsed, const QStringList& Defaults,
                              const QString& DateFormat, const QString& DateCurrentYear,
                              const TPreviewModes& Modes) {
  fKind = Kind;
  fModes = Modes;
  fRecipientCount = RecipientCount;
  fSender = Sender;
  fSignature = Signature;
  fRawSender = SenderText;
  fPersonalize = Personalize;
  fFieldsUsed = FieldsUsed;
  fDefaults = Defaults;
  fDateFormat = DateFormat;
  fDateCurrentYear = DateCurrentYear;
  fIsHTML = Message.IsHTML && Kind == pkEmail;
  if (!Caption.isEmpty()) setWindowTitle(Caption);

  const bool nav = Modes.CanNavigate;
  for (QPushButton* b : {fBtnFirst, fBtnPrior, fBtnNext, fBtnLast, fBtnFind}) b->setVisible(nav);
  fBtnExclude->setVisible(nav && Modes.CanExclude);
  fBtnEditMember->setVisible(nav && Modes.CanExclude && fRecipients && fRecipients->IsMemberSource());
  fBtnOK->setVisible(Modes.ConfirmMode);
  fBtnClose->setText(Modes.ConfirmMode ? QStringLiteral("Cancel") : QStringLiteral("Close"));
  if (Modes.ConfirmMode) {
    fBtnOK->setDefault(true);
    fBtnClose->setDefault(false);
  }
  fLblHeading->setText(PreviewLoadHeading(Modes, RecipientCount));

  fEdtRecipient->setText(RecipientText);
  fEdtSubject->setPlaceholderText(Message.Subject);  // the raw subject is the box's hint
  fRawSubject = Message.Subject;
  fEdtSubject->setText(Message.Subject);
  fEdtSender->setText(SenderText);
  fPages = PreviewPagesFor(Kind, fIsHTML);
  fLblSubject->setVisible(fPages.SubjectShown);
  fEdtSubject->setVisible(fPages.SubjectShown);
  fLblSender->setVisible(fPages.SenderShown);
  fEdtSender->setVisible(fPages.SenderShown);
  fBtnPrintLetters->setVisible(fPages.PrintButton);

  fPgcPreview->clear();
  if (fPages.Html) fPgcPreview->addTab(fTsPreview, QStringLiteral("Preview"));
  if (fPages.Source) fPgcPreview->addTab(fTsSource, QStringLiteral("HTML Source"));
  if (fPages.PlainText) fPgcPreview->addTab(fTsPlainText, fPages.PlainTextCaption);
  if (fPages.WordProcessor) fPgcPreview->addTab(fTsWordProcessor, QStringLiteral("Preview"));
  if (fGrdStatistics->topLevelItemCount() > 0) fPgcPreview->addTab(fTsStatistics, QStringLiteral("Statistics"));
  // Pages of other kinds stay with the dialog, hidden.
  for (QWidget* page : {fTsPreview, fTsSource, fTsPlainText, fTsWordProcessor, fTsStatistics}) {
    if (fPgcPreview->indexOf(page) >= 0) continue;
    page->setParent(this);
    page->hide();
  }

  if (fIsHTML) {
    fRawHTML = Message.Body;
    fRawPlain = Message.PlainTextBody;
  } else {
    fRawHTML.clear();
    fRawPlain = Message.Body;
  }
}

void TdlgPreview::SetSmsLimit(int Limit, std::function<int(const QString&)> Count) {
  fSmsLimit = Limit;
  fSmsCount = std::move(Count);
}

QString TdlgPreview::GetPreviewFolder() const { return fPreviewFolder; }

bool TdlgPreview::CopyIntoPreviewFolder(const QString& File) {
  const QString name = QFileInfo(File).fileName();
  if (name.isEmpty() || fPreviewFolder.isEmpty()) return false;
  const QString target = fPreviewFolder + name;
  // Only a copy the dialog made may be replaced.
  if (QFileInfo::exists(target) && !fWrittenFiles.contains(target)) return false;
  if (!CopyFileAtomically(File, target)) return false;
  if (!fWrittenFiles.contains(target)) fWrittenFiles << target;
  return true;
}

void TdlgPreview::SetShowAllLabels(bool Visible, std::function<void()> Handler) {
  fBtnShowAllLabels->setVisible(Visible);
  fShowAllLabels = std::move(Handler);
}

QTextDocument* TdlgPreview::LetterDocument() const { return fMemLetter->document(); }

void TdlgPreview::SetStatisticsLines(const QStringList& Lines) {
  fStatisticsLines = Lines;
  ShowStatistics(Lines);
}

void TdlgPreview::ShowStatistics(const QStringList& Lines) {
  fGrdStatistics->clear();
  for (QString line : Lines) {
    const bool emphasised = line.startsWith(QLatin1Char('^'));
    if (emphasised) line.remove(0, 1);
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    auto* item = new QTreeWidgetItem(fGrdStatistics,
                                     QStringList{bar < 0 ? line : line.left(bar), bar < 0 ? QString() : line.mid(bar + 1)});
    if (emphasised) {
      QFont f = item->font(0);
      f.setBold(true);
      item->setFont(0, f);
      item->setFont(1, f);
    }
  }
  fGrdStatistics->resizeColumnToContents(0);
  if (fPgcPreview->indexOf(fTsStatistics) < 0 && !Lines.isEmpty())
    fPgcPreview->addTab(fTsStatistics, QStringLiteral("Statistics"));
}

void TdlgPreview::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fShown) return;
  fShown = true;
  if (fModes.CanNavigate && fRecipients) fRecipients->First();
  ShowCurrentRecipient();
}

void TdlgPreview::ShowCurrentRecipient() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  fBtnExclude->setEnabled(false);
  bool excluded = false;
  const bool nav = fModes.CanNavigate && fRecipients;
  if (nav) {
    const bool first = fRecipients->IsFirst(), last = fRecipients->IsLast();
    fBtnFirst->setEnabled(!first);
    fBtnPrior->setEnabled(!first);
    fBtnNext->setEnabled(!last);
    fBtnLast->setEnabled(!last);
    const QStringList asked = FieldsNotFixed(fFieldsUsed, fModes.FixedValues);
    const TPreviewRecipient r = fRecipients->Current(fPersonalize ? &asked : nullptr);
    fRecipient = TSmtpAddress{r.Name, r.Email};
    fValues = r.Values;
    fEdtRecipient->setText(r.DisplayText);
    fLblHeading->setText(PreviewRecipientHeading(fModes, r.Email, fRecipients->Position(), fRecipients->Count()));
    if (!r.ExcludedReason.isEmpty()) {
      excluded = true;
      fLblExcluded->setText(PreviewExcludedText(fKind, r.ExcludedReason));
    } else {
      fBtnExclude->setEnabled(true);
    }
  } else if (fPersonalize) {
    GetExampleFieldValues(fValues, FieldsNotFixed(fFieldsUsed, fModes.FixedValues));
  }
  if (fPersonalize) SetFixedFieldValues(fValues, fFieldsUsed, fModes.FixedValues);
  fStkBody->setCurrentWidget(excluded ? static_cast<QWidget*>(fLblExcluded) : fPgcPreview);

  // A field that stays empty for this recipient is named, so it does not vanish unseen.
  if (nav && fPersonalize && !excluded)
    ShowStatistics(fStatisticsLines + EmptyFieldStatisticsLines(EmptyFieldsWithoutDefault(fFieldsUsed, fValues, fDefaults)));
  fShownSubject = fRawSubject;
  fShownPlain = fRawPlain;
  fShownHtml = fRawHTML;
  QString sender = fRawSender;
  if (fPersonalize && fKind != pkLetter) {
    ResetRandomFieldValue();
    const QStringList* defaults = &fDefaults;
    const QString plainSignature = fSignature.GetText(false, true, QString(), 0);
    ReplacePersonalizationFields(fRawSubject, false, fRecipient, fFieldsUsed, fValues, defaults, fSender,
                                 QString(), fDateFormat, fDateCurrentYear, fShownSubject);
    fShownSubject.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    ReplacePersonalizationFields(fRawPlain, false, fRecipient, fFieldsUsed, fValues, defaults, fSender,
                                 plainSignature, fDateFormat, fDateCurrentYear, fShownPlain);
    if (fIsHTML)
      ReplacePersonalizationFields(fRawHTML, true, fRecipient, fFieldsUsed, fValues, defaults, fSender,
                                   fSignature.GetText(true, true, QString(), 0), fDateFormat, fDateCurrentYear,
                                   fShownHtml);
    if (HasPersonalizationFields(fRawSender)) {
      QString merged;
      ReplacePersonalizationFields(fRawSender, false, fRecipient, fFieldsUsed, fValues, defaults, fSender,
                                   QString(), fDateFormat, fDateCurrentYear, merged);
      sender = MergedSenderText(merged, fSender);
    }
  } else if (fPersonalize && fKind == pkLetter) {
    ResetRandomFieldValue();
  }
  if (fKind == pkSms && !fShownPlain.isEmpty()) {
    const int length = fSmsCount ? fSmsCount(fShownPlain) : int(fShownPlain.size());
    fShownPlain += QStringLiteral("\n\n\n\n\n\n") + SmsLengthLine(length, fSmsLimit);
  }
  fEdtSubject->setText(fShownSubject);
  fEdtSender->setText(sender);
  if (fKind == pkLetter) {
    if (fFillLetter)
      fFillLetter(*fMemLetter->document());
    else
      fMemLetter->setPlainText(fShownPlain);
  } else {
    fMemPlainText->setPlainText(fShownPlain);
    if (fIsHTML) {
      fMemSource->setPlainText(fShownHtml);
      ShowHtmlPreview(fShownHtml);
    }
  }
  QApplication::restoreOverrideCursor();
}

bool TdlgPreview::WriteNewPreviewFile(const QString& Html, QString& FileName) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const QString name = fPreviewFolder + QStringLiteral("~msg%1.htm").arg(QRandomGenerator::global()->bounded(9999));
    if (!CreateFileExclusive(name)) continue;
    fWrittenFiles << name;
    QFile f(name);
    const QByteArray data = Html.toUtf8();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush()) {
      f.close();
      return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) return false;
    FileName = name;
    return true;
  }
  return false;
}

void TdlgPreview::ShowHtmlPreview(const QString& Html) {
  if (!fPreviewFile.isEmpty()) {
    QFile::remove(fPreviewFile);
    fWrittenFiles.removeAll(fPreviewFile);
    fPreviewFile.clear();
  }
  QString file;
  if (fPreviewFolder.isEmpty() || !WriteNewPreviewFile(Html, file) || !fHtmlView->ShowFile(file)) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("Error encountered previewing message: ") +
                        QStringLiteral("the preview file could not be written in ") + fPreviewFolder,
                    TMessageButtons::OK, this);
    return;
  }
  fPreviewFile = file;
}

void TdlgPreview::RemovePreviewFiles() {
  for (const QString& f : std::as_const(fWrittenFiles)) QFile::remove(f);
  fWrittenFiles.clear();
  fPreviewFile.clear();
  // Only the dialog's own folder goes, and only when nothing else is left in it.
  if (fOwnFolder && !fPreviewFolder.isEmpty()) QDir().rmdir(fPreviewFolder);
  fOwnFolder = false;
}

void TdlgPreview::done(int Result) {
  RemovePreviewFiles();
  QDialog::done(Result);
}

void TdlgPreview::Step(const std::function<void()>& Move) {
  if (!fModes.CanNavigate || !fRecipients || fRecipients->Count() == 0) return;
  Move();
  ShowCurrentRecipient();
}

void TdlgPreview::FirstRecipient() { Step([this] { fRecipients->First(); }); }
void TdlgPreview::PriorRecipient() { Step([this] { fRecipients->Prior(); }); }
void TdlgPreview::NextRecipient() { Step([this] { fRecipients->Next(); }); }
void TdlgPreview::LastRecipient() { Step([this] { fRecipients->Last(); }); }

void TdlgPreview::FindRecipient() {
  if (!fModes.CanNavigate || !fRecipients || !AskFindText) return;
  QString text;
  if (!AskFindText(text) || text.trimmed().isEmpty()) return;
  if (fRecipients->Find(text)) ShowCurrentRecipient();
  else ShowUserMessage(TMessageKind::Information, QStringLiteral("The recipient could not be found."),
                       TMessageButtons::OK, this);
}

void TdlgPreview::ExcludeRecipient() {
  if (!fRecipients || fRecipient.Email.isEmpty()) return;
  fRecipients->Exclude(CleanEmailAddress(fRecipient.Email));
  ShowCurrentRecipient();
}

void TdlgPreview::EditMember() {
  if (!fRecipients || fRecipient.Email.isEmpty()) return;
  EditPreviewMember(this, fRecipient.Email);
  ShowCurrentRecipient();
}

bool TdlgPreview::TextHasFocus() const {
  const QWidget* f = QApplication::focusWidget();
  for (const QWidget* w : {static_cast<QWidget*>(fHtmlView), static_cast<QWidget*>(fMemSource),
                           static_cast<QWidget*>(fMemPlainText), static_cast<QWidget*>(fMemLetter)})
    if (f && (f == w || w->isAncestorOf(f))) return true;
  return false;
}

void TdlgPreview::keyPressEvent(QKeyEvent* Event) {
  if (Event->matches(QKeySequence::Find)) {
    FindRecipient();
    return;
  }
  if (!TextHasFocus() && Event->modifiers() == Qt::NoModifier) {
    switch (Event->key()) {
      case Qt::Key_PageUp: PriorRecipient(); return;
      case Qt::Key_PageDown: NextRecipient(); return;
      case Qt::Key_Home: FirstRecipient(); return;
      case Qt::Key_End: LastRecipient(); return;
      default: break;
    }
  }
  QDialog::keyPressEvent(Event);
}

void TdlgPreview::PrintPreview() {
  QPrinter printer;
  printer.setDocName(QStringLiteral("Preview"));
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  QWidget* page = fPgcPreview->currentWidget();
  if (page == fHtmlView) fHtmlView->document()->print(&printer);
  else if (page == fMemLetter) fMemLetter->document()->print(&printer);
  else fMemPlainText->document()->print(&printer);
  if (printer.printerState() == QPrinter::Error)
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered printing your preview."),
                    TMessageButtons::OK, this);
}

void TdlgPreview::SaveToFile() {
  QWidget* page = fPgcPreview->currentWidget();
  QString file;
  QByteArray data;
  if (page == fHtmlView || page == fMemSource) {
    file = AskSaveFile(QStringLiteral("Save Preview to File"), QStringLiteral("HTML File (*.html)"));
    data = fShownHtml.toUtf8();
  } else if (page == fMemLetter) {
    file = AskSaveFile(QStringLiteral("Save Preview to File"),
                       QStringLiteral("HTML File (*.html);;Text File (*.txt)"));
    data = (file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? fMemLetter->toPlainText()
                                                                      : fMemLetter->toHtml()).toUtf8();
  } else {
    file = AskSaveFile(QStringLiteral("Save Preview to File"), QStringLiteral("Text File (*.txt)"));
    data = fShownPlain.toUtf8();
  }
  if (file.isEmpty()) return;
  if (!WriteFileAtomically(file, data, false))
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your preview."),
                    TMessageButtons::OK, this);
}
