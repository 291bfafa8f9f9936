#include "mainwindow/RetrievalTasks.h"

#include <QFileInfo>

#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"

namespace {

TRetrievalTask ReadTask(TCustomIniFile& Ini, const QString& Section) {
  TRetrievalTask t;
  t.Name = Section;
  t.Active = ReadIniBool(Ini, Section, QStringLiteral("Active"), false);
  t.SelectedRetrievalFields = Ini.ReadString(Section, QStringLiteral("SelectedRetrievalFields"), QString());
  t.ProcessFolder = Ini.ReadString(Section, QStringLiteral("ProcessFolder"), QString());
  t.MoveProcessed = Ini.ReadString(Section, QStringLiteral("MoveProcessed"), QString());
  t.Action = ReadIniInteger(Ini, Section, QStringLiteral("Action"), 1);
  t.Group = Ini.ReadString(Section, QStringLiteral("Group"), QString());
  t.BounceType = ReadIniInteger(Ini, Section, QStringLiteral("BounceType"), 0);
  t.AfterMessageProcessing = ReadIniInteger(Ini, Section, QStringLiteral("AfterMessageProcessing"), 0);
  t.WebFormSchema = Ini.ReadString(Section, QStringLiteral("WebFormSchema"), QString());
  t.ExportFileName = Ini.ReadString(Section, QStringLiteral("ExportFileName"), QString());
  t.WebFormFieldDelimiter = Ini.ReadString(Section, QStringLiteral("WebFormFieldDelimiter"), QString());
  return t;
}

}  // namespace

QList<TRetrievalTask> ReadRetrievalTasks(const QString& FileName, const QString& TaskName) {
  QList<TRetrievalTask> tasks;
  if (!QFileInfo::exists(FileName)) return tasks;
  TMemIniFile ini(FileName);
  if (!TaskName.isEmpty()) {
    if (ini.SectionExists(TaskName)) tasks.append(ReadTask(ini, TaskName));
    return tasks;
  }
  for (const QString& section : ini.ReadSections()) {
    TRetrievalTask t = ReadTask(ini, section);
    if (t.Active) tasks.append(t);
  }
  return tasks;
}
