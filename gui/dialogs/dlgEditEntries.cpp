#include "gui/dialogs/dlgEditEntries.h"

#include <QLineEdit>

#include "dialogs/EntryListRules.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/XFormPlacement.h"
#include "gui/dialogs/TextLoading.h"
#include "ui_dlgEditEntries.h"

TdlgEditEntries::TdlgEditEntries(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgEditEntries>()), fPlacement(new TXFormPlacement(this)) {
  ui->setupUi(this);
  fPlacement->setObjectName(QStringLiteral("FormPlacement"));
  fPlacement->IniFileName = GetSettingsIniFilename();
  fPlacement->IniSection = QStringLiteral("dlgEditEntries");
  connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnPaste, &QPushButton::clicked, ui->memItems, &QPlainTextEdit::paste);
  connect(ui->btnLoad, &QPushButton::clicked, this, [this] { LoadTextFileInto(*ui->memItems); });
}

TdlgEditEntries::~TdlgEditEntries() = default;

void TdlgEditEntries::SetHeading(const QString& Heading) { ui->lblHeading->setText(Heading); }

void TdlgEditEntries::SetNote(const QString& Note) { ui->lblNote->setText(Note); }

void TdlgEditEntries::SetLines(const QStringList& Lines) { ui->memItems->setPlainText(Lines.join(u'\n')); }

QStringList TdlgEditEntries::Lines() const { return ui->memItems->toPlainText().split(u'\n'); }

bool EditEntryList(QWidget* Owner, const QString& Caption, int Flags, QStringList& Items, const QString& Note,
                   const QString& Heading) {
  TdlgEditEntries dlg(Owner);
  if (!Caption.isEmpty()) dlg.setWindowTitle(Caption);
  if (!Heading.isEmpty()) dlg.SetHeading(Heading);
  if (!Note.isEmpty()) dlg.SetNote(Note);
  dlg.SetLines(Items);
  if (dlg.exec() != QDialog::Accepted) return false;
  Items = ApplyEntryListFlags(dlg.Lines(), Flags);
  return true;
}

bool EditCommaList(QLineEdit* Control, QWidget* Owner, const QString& Caption, int Flags, const QString& Note,
                   const QString& Heading) {
  QStringList entries = SplitCommaList(Control->text());
  if (!EditEntryList(Owner, Caption, Flags, entries, Note, Heading)) return false;
  Control->setText(JoinCommaList(entries));
  return true;
}
