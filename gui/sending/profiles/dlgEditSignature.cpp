#include "gui/sending/profiles/dlgEditSignature.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/HtmlRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "gui/sending/profiles/DialogParts.h"
#include "messages/editor/HtmlEditor.h"

namespace {

QString Wrapped(const QString& Html) {
  return QStringLiteral("<HTML><BODY>") + Html + QStringLiteral("</BODY></HTML>");
}

QString AskFile(QWidget* Owner, const QString& Filter) {
  QFileDialog dialog(Owner, QStringLiteral("Open"), QString(), Filter);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setObjectName(QStringLiteral("dlgOpenSignatureFile"));
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                 : QString();
}

bool ClipboardText(QString& Text) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Clipboard does not contain text!"));
    return false;
  }
  Text = data->text();
  return true;
}

}  // namespace

TdlgEditSignature::TdlgEditSignature(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgEditSignature"));
  setWindowTitle(QStringLiteral("Edit Signature"));
  auto* layout = new QVBoxLayout(this);
  pnlName = new QWidget;
  pnlName->setObjectName(QStringLiteral("pnlName"));
  auto* nameRow = new QHBoxLayout(pnlName);
  nameRow->setContentsMargins(0, 0, 0, 0);
  edtName = new QLineEdit;
  edtName->setObjectName(QStringLiteral("edtName"));
  nameRow->addWidget(new QLabel(QStringLiteral("Name:")));
  nameRow->addWidget(edtName, 1);
  layout->addWidget(pnlName);
  pnlHeading = new QWidget;
  pnlHeading->setObjectName(QStringLiteral("pnlHeading"));
  auto* headingRow = new QHBoxLayout(pnlHeading);
  headingRow->setContentsMargins(0, 0, 0, 0);
  lblHeading = new QLabel;
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->setWordWrap(true);
  headingRow->addWidget(lblHeading);
  pnlHeading->hide();
  layout->addWidget(pnlHeading);

  memPlainText = new QPlainTextEdit;
  memPlainText->setObjectName(QStringLiteral("memPlainText"));
  layout->addWidget(memPlainText, 1);
  const auto buttonRow = [&](QPushButton*& Load, const char* LoadName, QPushButton*& Paste, const char* PasteName) {
    auto* row = new QHBoxLayout;
    Load = new QPushButton(QStringLiteral("Load text from a file"));
    Load->setObjectName(QString::fromLatin1(LoadName));
    Paste = new QPushButton(QStringLiteral("Paste from clipboard"));
    Paste->setObjectName(QString::fromLatin1(PasteName));
    row->addWidget(Load);
    row->addWidget(Paste);
    row->addStretch();
    layout->addLayout(row);
  };
  buttonRow(btnLoadPlain, "btnLoadPlain", btnPastePlain, "btnPastePlain");

  chkCustomHtml = new QCheckBox(QStringLiteral("Use custom text for Rich Text (HTML) format messages:"));
  chkCustomHtml->setObjectName(QStringLiteral("chkCustomHtml"));
  layout->addWidget(chkCustomHtml);
  fHtml = CreateHtmlEditor(this);
  if (fHtml) {
    fHtml->Widget()->setObjectName(QStringLiteral("htmSignature"));
    layout->addWidget(fHtml->Widget(), 1);
    fReady = fHtml->IsDocumentReady();
    connect(fHtml, &IHtmlEditor::Created, this, &TdlgEditSignature::DocumentReady);
    connect(fHtml, &IHtmlEditor::DocumentReady, this, &TdlgEditSignature::DocumentReady);
    connect(fHtml, &IHtmlEditor::Changed, this, [this] {
      if (!fLoadingHtml) fChanged = true;
    });
  } else {
    chkCustomHtml->setEnabled(false);
    chkCustomHtml->setToolTip(QStringLiteral("No HTML editing control is available."));
  }
  buttonRow(btnLoadHtml, "btnLoadHtml", btnPasteHtml, "btnPasteHtml");

  AddOKCancelRow(layout, btnOK, btnCancel);
  resize(560, 520);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(memPlainText, &QPlainTextEdit::textChanged, this, &TdlgEditSignature::MirrorPlainText);
  connect(chkCustomHtml, &QCheckBox::toggled, this, [this] {
    if (!chkCustomHtml->isChecked()) MirrorPlainText();
    UpdateControls();
  });
  connect(btnLoadPlain, &QPushButton::clicked, this, [this] {
    const QString file = AskFile(this, QStringLiteral("Text Files (*.txt)"));
    if (!file.isEmpty()) LoadPlainFromFile(file);
  });
  connect(btnLoadHtml, &QPushButton::clicked, this, [this] {
    const QString file = AskFile(this, QStringLiteral("HTML Files (*.html *.htm)"));
    if (!file.isEmpty()) LoadHtmlFromFile(file);
  });
  connect(btnPastePlain, &QPushButton::clicked, this, &TdlgEditSignature::PastePlain);
  connect(btnPasteHtml, &QPushButton::clicked, this, &TdlgEditSignature::PasteHtml);
  UpdateControls();
}

TdlgEditSignature::~TdlgEditSignature() = default;

void TdlgEditSignature::SetName(const QString& Name) { edtName->setText(Name); }
QString TdlgEditSignature::Name() const { return edtName->text().trimmed(); }

void TdlgEditSignature::SetHeading(const QString& Heading) {
  lblHeading->setText(Heading);
  pnlHeading->show();
  pnlName->hide();
}

void TdlgEditSignature::SetPlainText(const QString& Text) { memPlainText->setPlainText(Text); }
QString TdlgEditSignature::PlainText() const { return memPlainText->toPlainText(); }

bool TdlgEditSignature::CustomHtml() const { return chkCustomHtml->isChecked(); }
void TdlgEditSignature::SetCustomHtml(bool On) {
  chkCustomHtml->setChecked(On && fHtml);
  UpdateControls();
}

void TdlgEditSignature::SetHtmlText(const QString& Html) {
  fLastHtml = Html;
  fChanged = false;
  if (!fHtml) return;
  if (!fReady) {
    fPendingHtml = Wrapped(Html);
    fPending = true;
    return;
  }
  fLoadingHtml = true;
  fHtml->LoadFromString(Wrapped(Html));
}

QString TdlgEditSignature::HtmlText() const {
  if (!fHtml || !fReady || !fChanged) return fLastHtml;
  if (fPending) return fPendingHtml;
  fHtml->SelectAll();
  return fHtml->SelectionHtml();
}

void TdlgEditSignature::DocumentReady() {
  if (fLoadingHtml) {
    fLoadingHtml = false;
    fChanged = false;
  }
  if (fReady && !fPending) return;
  fReady = true;
  if (fPending) {
    fPending = false;
    fLoadingHtml = true;
    fHtml->LoadFromString(fPendingHtml);
  } else if (!CustomHtml()) {
    MirrorPlainText();
  }
}

void TdlgEditSignature::MirrorPlainText() {
  if (CustomHtml()) return;
  SetHtmlText(TextToHtml(PlainText()));
}

void TdlgEditSignature::UpdateControls() {
  const bool custom = CustomHtml();
  if (fHtml) fHtml->SetBrowseMode(!custom);
  btnLoadHtml->setEnabled(custom);
  btnPasteHtml->setEnabled(custom);
}

void TdlgEditSignature::LoadPlainFromFile(const QString& FileName) {
  bool ok = false;
  const QString text = ReadTextFile(FileName, &ok);
  if (!ok) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Load Error"), TMessageButtons::OK, this);
    return;
  }
  SetPlainText(text);
}

void TdlgEditSignature::LoadHtmlFromFile(const QString& FileName) {
  if (!fHtml || !fHtml->LoadFromFile(FileName)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Load Error"), TMessageButtons::OK, this);
    return;
  }
  fChanged = true;
}

void TdlgEditSignature::PastePlain() {
  QString text;
  if (ClipboardText(text)) memPlainText->insertPlainText(text);
}

void TdlgEditSignature::PasteHtml() {
  QString text;
  if (!fHtml || !ClipboardText(text)) return;
  fHtml->InsertHtml(text.toHtmlEscaped());
  fChanged = true;
}
