#include "gui/messages/frmSpellOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/EditorSettings.h"
#include "messages/SpellCheckSettings.h"
#include "messages/SpellChecker.h"

TfrmSpellOptions::TfrmSpellOptions(TSpellChecker& Spell, QWidget* Parent) : QDialog(Parent), fSpell(Spell) {
  setObjectName(QStringLiteral("frmSpellOptions"));
  setWindowTitle(QStringLiteral("Spelling Options"));
  const TSpellConfiguration& c = Spell.Configuration();
  const auto box = [this, &c](const char* Name, const QString& Caption, TSpellOption Option) {
    auto* b = new QCheckBox(Caption, this);
    b->setObjectName(QString::fromLatin1(Name));
    b->setChecked(c.Options & Option);
    b->setVisible(c.AllowedOptions & Option);
    return b;
  };
  cbxLiveSpelling = box("cbxLiveSpelling", QStringLiteral("Mark misspelt words as you &type"), soLiveSpelling);
  cbxLiveCorrect = box("cbxLiveCorrect", QStringLiteral("&Correct common mistakes as you type"), soLiveCorrect);
  cbxUpcase = box("cbxUpcase", QStringLiteral("Check words in &UPPER CASE"), soUpcase);
  cbxQuoted = box("cbxQuoted", QStringLiteral("Check &quoted text"), soQuoted);
  edtDictionaryFolder = new QLineEdit(c.MainDictionaryFolder, this);
  edtDictionaryFolder->setObjectName(QStringLiteral("edtDictionaryFolder"));
  edtLanguage = new QLineEdit(c.Language, this);
  edtLanguage->setObjectName(QStringLiteral("edtLanguage"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOK = buttons->button(QDialogButtonBox::Ok);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = buttons->button(QDialogButtonBox::Cancel);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSpellOptions::btnOKClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Dictionary &folder:"), edtDictionaryFolder);
  form->addRow(QStringLiteral("&Dictionary:"), edtLanguage);
  auto* layout = new QVBoxLayout(this);
  for (QCheckBox* b : {cbxLiveSpelling, cbxLiveCorrect, cbxUpcase, cbxQuoted}) layout->addWidget(b);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

bool TfrmSpellOptions::Execute(TSpellChecker& Spell, QWidget* Parent) {
  TfrmSpellOptions dialog(Spell, Parent);
  return dialog.exec() == QDialog::Accepted;
}

void TfrmSpellOptions::btnOKClick() {
  TSpellConfiguration c = fSpell.Configuration();
  const QString folder = edtDictionaryFolder->text().trimmed();
  const QString language = edtLanguage->text().trimmed();
  if (!SafeDirectoryExists(folder) || language.isEmpty() || language.contains('/') ||
      !QFileInfo::exists(IncludeTrailingSlash(folder) + language + ".dic")) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("No dictionary \"%1\" was found in the folder \"%2\".").arg(language, folder),
                    TMessageButtons::OK, this);
    return;
  }
  TSpellOptions o = 0;
  if (cbxLiveSpelling->isChecked()) o |= soLiveSpelling;
  if (cbxLiveCorrect->isChecked()) o |= soLiveCorrect;
  if (cbxUpcase->isChecked()) o |= soUpcase;
  if (cbxQuoted->isChecked()) o |= soQuoted;
  c.Options = o & c.AllowedOptions;
  c.MainDictionaryFolder = folder;
  c.Language = language;
  if (!c.Save()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The spelling options could not be saved."),
                    TMessageButtons::OK, this);
    return;
  }
  fSpell.SetConfiguration(c);
  ApplyLiveSpellOptions(fSpell);
  TEditorSettings settings = EditorSettings();
  settings.UseLiveSpellChecking = fSpell.LiveSpelling();
  settings.UseLiveAutoCorrect = fSpell.LiveCorrect();
  StoreEditorSettings(settings);
  accept();
}
