#include "gui/importexport/ReportSettingsDialogs.h"

#include <QLineEdit>

#include "foundation/ProgramSettings.h"
#include "gui/importexport/dlgGroupReportProperties.h"
#include "gui/importexport/dlgMemberReportProperties.h"
#include "gui/importexport/dlgPDFProperties.h"
#include "gui/importexport/dlgSendingReportProperties.h"

bool EditSendingReportSettings(QWidget* Owner, TReportSettings& Settings, std::function<void()> Advanced) {
  TdlgSendingReportProperties dialog(Owner, Settings, std::move(Advanced));
  return dialog.exec() == QDialog::Accepted;
}

bool EditGroupReportSettings(QWidget* Owner, TReportSettings& Settings, bool ListReport,
                             std::function<void()> Advanced) {
  TdlgGroupReportProperties dialog(Owner, Settings, ListReport, std::move(Advanced));
  return dialog.exec() == QDialog::Accepted;
}

bool EditMemberReportSettings(QWidget* Owner, TReportSettings& Settings, std::function<void()> Advanced) {
  TdlgMemberReportProperties dialog(Owner, Settings, std::move(Advanced));
  return dialog.exec() == QDialog::Accepted;
}

bool EditPDFProperties(QWidget* Owner, TReportSettings& Settings, QString& Title, QString& Author, QString& Subject) {
  TdlgPDFProperties dialog(Owner, Title, Author.isEmpty() ? Settings.ReportAuthor : Author, Subject);
  if (dialog.exec() != QDialog::Accepted) return false;
  Title = dialog.edtTitle->text();
  Author = dialog.edtAuthor->text().trimmed();
  Subject = dialog.edtSubject->text();
  Settings.ReportAuthor = Author;
  return true;
}
