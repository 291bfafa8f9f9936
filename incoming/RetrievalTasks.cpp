#include "incoming/RetrievalTasks.h"

#include <QFileInfo>

#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "incoming/OutlookFolder.h"

TRetrievalTask ReadRetrievalTask(TCustomIniFile& Ini, const QString& Section) {
  TRetrievalTask t;
  t.Name = Section;
  t.Active = ReadIniBool(Ini, Section, QStringLiteral("Active"), false);
  t.SelectedRetrievalFields = Ini.ReadString(Section, QStringLiteral("SelectedRetrievalFields"), QString());
  t.ProcessFolder = Ini.ReadString(Section, QStringLiteral("ProcessFolder"), QString());
  t.MoveProcessed = Ini.ReadString(Section, QStringLiteral("MoveProcessed"), QString());
  t.Action = ReadIniInteger(Ini, Section, QStringLiteral("Action"), ftaAdd);
  t.Group = Ini.ReadString(Section, QStringLiteral("Group"), QString());
  t.BounceType = ReadIniInteger(Ini, Section, QStringLiteral("BounceType"), 0);
  t.AfterMessageProcessing = ReadIniInteger(Ini, Section, QStringLiteral("AfterMessageProcessing"), ampNothing);
  t.WebFormSchema = Ini.ReadString(Section, QStringLiteral("WebFormSchema"), QString());
  t.ExportFileName = Ini.ReadString(Section, QStringLiteral("ExportFileName"), QString());
  t.WebFormFieldDelimiter = Ini.ReadString(Section, QStringLiteral("WebFormFieldDelimiter"), QString());
  t.DisplayName = Ini.ReadString(Section, QStringLiteral("DisplayName"), QString());
  return t;
}

void WriteRetrievalTask(TCustomIniFile& Ini, const QString& Section, const TRetrievalTask& Task) {
  WriteIniBool(Ini, Section, QStringLiteral("Active"), Task.Active);
  Ini.WriteString(Section, QStringLiteral("SelectedRetrievalFields"), Task.SelectedRetrievalFields);
  Ini.WriteString(Section, QStringLiteral("ProcessFolder"), Task.ProcessFolder);
  Ini.WriteString(Section, QStringLiteral("FolderName"), StrToOutlookFolder(Task.ProcessFolder).GetDisplayName());
  Ini.WriteString(Section, QStringLiteral("MoveProcessed"), Task.MoveProcessed);
  WriteIniInteger(Ini, Section, QStringLiteral("Action"), Task.Action);
  Ini.WriteString(Section, QStringLiteral("Group"), Task.Group);
  WriteIniInteger(Ini, Section, QStringLiteral("BounceType"), Task.BounceType);
  WriteIniInteger(Ini, Section, QStringLiteral("AfterMessageProcessing"), Task.AfterMessageProcessing);
  Ini.WriteString(Section, QStringLiteral("WebFormSchema"), Task.WebFormSchema);
  Ini.WriteString(Section, QStringLiteral("ExportFileName"), Task.ExportFileName);
  Ini.WriteString(Section, QStringLiteral("WebFormFieldDelimiter"), Task.WebFormFieldDelimiter);
  Ini.WriteString(Section, QStringLiteral("DisplayName"), Task.DisplayName);
  WriteIniInteger(Ini, Section, QStringLiteral("DisplayImage"), kFolderTaskDisplayImage);
}

QList<TRetrievalTask> ReadRetrievalTasks(const QString& FileName, const QString& TaskName) {
  QList<TRetrievalTask> tasks;
  if (!QFileInfo::exists(FileName)) return tasks;
  TMemIniFile ini(FileName);
  if (!TaskName.isEmpty()) {
    if (ini.SectionExists(TaskName)) tasks.append(ReadRetrievalTask(ini, TaskName));
    return tasks;
  }
  for (const QString& section : ini.ReadSections()) {
    TRetrievalTask t = ReadRetrievalTask(ini, section);
    if (t.Active) tasks.append(t);
  }
  return tasks;
}
