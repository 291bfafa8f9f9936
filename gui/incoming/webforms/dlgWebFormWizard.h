#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "incoming/webforms/DelayedRefresh.h"
#include "incoming/webforms/WebFormHtml.h"
#include "incoming/webforms/WebFormWizardPages.h"

class QTimer;
class TWebFormMapping;
class TdmML;
namespace Ui {
class TdlgWebFormWizard;
}

// "Web Form Creation Wizard": the HTML of a sign-up, sign-off or update
// form whose inputs are named after the schema's labels, previewed, copied
// or saved with its style sheet. Its choices are kept in "WebFormWiz.ddt".
class TdlgWebFormWizard : public QDialog {
  Q_OBJECT
public:
  // Schema: the active schema as its opener holds it; DM: the open database
  // (null when none); Subjects: the web-form subject rules.
  TdlgWebFormWizard(TWebFormMapping& Schema, TdmML* DM, const QStringList& Subjects, QWidget* Parent = nullptr);
  ~TdlgWebFormWizard() override;

  TWebFormWizardPage Page() const { return fPage; }
  // "Next": checks the page being left, then the next used page.
  void Next();
  void Previous();
  // The choices as the pages hold them.
  TWebFormWizardSettings Choices() const;
  // The generator's input from the choices and the database.
  TWebFormHtmlInput HtmlInput() const;
  // Regenerates the preview now / when its delay has passed.
  void RefreshPreview();
  void CheckPreviewDelay();
  // "Save HTML to File..." to FileName; false (after a message) on failure.
  bool SaveHtmlTo(const QString& FileName);
  // The full page written to a fresh file of the user's temporary folder
  // and handed to the desktop's browser; the file, '' on failure.
  QString OpenPreview();
  // The settings file.
  static QString SettingsFileName();

  void done(int Result) override;

private:
  void SetUpControls();
  void LoadSettings();
  void ShowChoices(const TWebFormWizardSettings& S);
  void ShowPage(TWebFormWizardPage Page);
  void EnterKeyFields();
  void TypeChanged(bool ByUser);
  void HiddenFieldsChanged();
  void FillFieldList(const QList<TWebFormWizardField>& Fields);
  void MoveField(int By);
  void RenameField();
  void CheckAllFields(bool Checked);
  void NewGroup();
  void CopyHtml();
  void SaveHtml();
  void Changed(int DelayMs);
  bool LeavePage();

  std::unique_ptr<Ui::TdlgWebFormWizard> ui;
  TWebFormMapping& fSchema;
  TdmML* fDM;
  QStringList fSubjects;
  QString fStylesFolder;
  TWebFormWizardPage fPage = TWebFormWizardPage::FormType;
  int fGroupKind = -1;  // the group offer the group combo was last filled for
  bool fFilling = false;
  TDelayedRefresh fPreviewDelay;
  QList<TWebFormWizardField> fFields;  // list order, as cbxFields shows them

  QTimer* tmrPreview;
};
