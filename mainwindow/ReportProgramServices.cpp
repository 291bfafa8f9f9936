#include "mainwindow/ReportProgramServices.h"

#include <QApplication>
#include <QPointer>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/importexport/ReportSettingsDialogs.h"
#include "importexport/reports/ReportStyle.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/reports/GroupReportProgramSource.h"
#include "mainwindow/reports/MemberReportProgramSource.h"
#include "mainwindow/reports/SendTaskReportSource.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "memberdb/dmML.h"
#include "sending/sms/SmsHostSettings.h"

namespace {

QPointer<Tfrmmain> gReportWindow;

TdmML* ReportDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

TReportSettings& ProgramReportSettings() {
  static TReportSettings fallback;
  return gReportWindow ? gReportWindow->Settings().Records().Reports : fallback;
}

void SaveProgramReportSettings() {
  if (gReportWindow) gReportWindow->Settings().SaveEntries();
}

// The style of the settings file, written back once a day (or after the
// database changed) so the file shows every key.
TPDFReportStyle ProgramReportStyle() {
  TdmML* db = ReportDatabase();
  const QString name = db ? db->DatabaseProperties.DatabaseName : QString();
  const int unique = db ? db->DatabaseProperties.UniqueRecords : 0;
  TMemIniFile ini(GetSettingsIniFilename());
  return LoadReportStyle(ini, ReportStyleStamp(CurrentDate(), name, unique));
}

QWidget* ReportOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return gReportWindow;
}

TListSummarySwitches ReportSummarySwitches() {
  TListSummarySwitches s;
  if (!gReportWindow) return s;
  const TSettingsRecords& r = gReportWindow->Settings().Records();
  s.MemberSending = r.MemberSending.AllowMemberSending;
  s.DoubleOptIn = r.OptIn.SubscribeDoubleOptIn;
  s.DoubleOptOut = r.OptIn.UnsubscribeDoubleOptIn;
  return s;
}

bool WriteSendingReport(const TSendingReportRequest& Request) {
  TdmML* db = ReportDatabase();
  if (!db) return false;
  TSendTaskPropertySettings properties;
  if (gReportWindow) properties.SendField = gReportWindow->Settings().Records().GeneralSending.SendField;
  properties.SmsGatewayName = SmsHostSettings().GetDisplayName();
  return OutputSendingReport(Request, *db, ProgramReportSettings(), ProgramReportStyle(), properties);
}

bool WriteGroupReportOf(TfraStatistics& Panel, const TGroupReportJob& Job) {
  TdmML* db = ReportDatabase();
  if (!db) return false;
  const TReportSettings& settings = ProgramReportSettings();
  TReportJob job;
  job.FileName = Job.FileName;
  job.Format = ReportPageFormatOf(settings);
  job.Style = ProgramReportStyle();
  job.Information = InitializePDFPrinter(Job.Title, QString(), true, Job.Author, settings);
  TGroupReportProgramSource source(Panel, *db, ReportSummarySwitches(), Panel.Settings().Flags.TimeScale);
  return CreateGroupReport(job, settings, source, Job.GroupName, Job.Title);
}

bool WriteMemberReport(TdmML& DM, int MemberID, const QString& FileName, IMemberReportLines* FrameLines) {
  const TReportSettings& settings = ProgramReportSettings();
  TMemberRecordReportLines record(DM, MemberID);
  if (!record.Found()) {
    ShowUserMessage(TMessageKind::Error, kMemberReportFailure);
    return false;
  }
  IMemberReportLines& lines = FrameLines ? *FrameLines : record;
  TMemberRecordReportImages images(DM, MemberID);
  TReportJob job;
  job.FileName = FileName;
  job.Format = ReportPageFormatOf(settings);
  job.Style = ProgramReportStyle();
  const QString title = lines.GetReportTitle();
  job.Information = InitializePDFPrinter(title, QStringLiteral("Member Report"), true, title, settings);
  return CreateMemberReport(job, settings, lines, images);
}

// "Advanced..." of the sending and member report settings: the document
// properties, whose author becomes the default report author.
void EditReportAuthor(QWidget* Owner) {
  QString title, author, subject;
  if (EditPDFProperties(Owner, ProgramReportSettings(), title, author, subject)) SaveProgramReportSettings();
}

bool EditProgramPdfProperties(QString& Author, QString& Title) {
  QString subject;
  if (!EditPDFProperties(ReportOwner(), ProgramReportSettings(), Title, Author, subject)) return false;
  SaveProgramReportSettings();
  return true;
}

}  // namespace

void InstallReportProgramServices(Tfrmmain& Window) {
  gReportWindow = &Window;
  SetSendingReportOutputHook(WriteSendingReport);
  SetSendingReportSettingsHook([](QWidget* Owner) {
    ProgramReportStyle();
    const auto advanced = [Owner] { EditReportAuthor(Owner); };
    if (!EditSendingReportSettings(Owner, ProgramReportSettings(), advanced)) return false;
    SaveProgramReportSettings();
    return true;
  });
  SetSendingReportPropertiesHook([](QWidget* Owner, QString& Title, QString& Author, QString& Subject) {
    if (!EditPDFProperties(Owner, ProgramReportSettings(), Title, Author, Subject)) return false;
    SaveProgramReportSettings();
    return true;
  });
  SetGroupReportWriterHook(WriteGroupReportOf);
  SetGroupReportSettingsHook([](bool ListReport) {
    ProgramReportStyle();
    const auto advanced = [] { EditProgramPdfProperties(TfraStatistics::ReportAuthor(), TfraStatistics::ReportTitle()); };
    if (EditGroupReportSettings(ReportOwner(), ProgramReportSettings(), ListReport, advanced)) SaveProgramReportSettings();
  });
  SetPDFPropertiesHook(EditProgramPdfProperties);
  SetMemberReportHook(WriteMemberReport);
  SetMemberReportSettingsHook([](QWidget* Owner) {
    ProgramReportStyle();
    const auto advanced = [Owner] { EditReportAuthor(Owner); };
    if (!EditMemberReportSettings(Owner, ProgramReportSettings(), advanced)) return false;
    SaveProgramReportSettings();
    return true;
  });
  // "PDF Settings...": the document properties of the statistics reports.
  Window.ActionList().SetHandler(QStringLiteral("actPDFProperties"), [] {
    QString author = TfraStatistics::ReportAuthor(), title = TfraStatistics::ReportTitle();
    if (!EditPDFPropertiesDialog(author, title)) return;
    TfraStatistics::ReportAuthor() = author;
    TfraStatistics::ReportTitle() = title;
  });
}
