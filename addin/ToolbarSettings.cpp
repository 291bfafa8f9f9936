#include "addin/ToolbarSettings.h"

#include "foundation/BoolRoutines.h"
#include "foundation/RegistryRoutines.h"

const QString kToolbarExplorerValue = QStringLiteral("OutlookToolbarExplorer");
const QString kToolbarInspectorsValue = QStringLiteral("OutlookToolbarInspectors");
const QString kToolbarErrorsValue = QStringLiteral("ShowOutlookToolbarErrors");
const QString kToolbarRegisteredValue = QStringLiteral("OutlookToolbarRegistered");
const QString kToolbarVersionValue = QStringLiteral("OutlookToolbarVersion");
const QString kProgramPathValue = QStringLiteral("EXEPath");

namespace {

const QString kAppName = QStringLiteral("Quorvant");

bool ReadFlag(const QString& Name, bool Default) {
  return TextToBool(ReadAppRegString(kAppName, QString(), Name), Default);
}

void WriteValue(const QString& Name, const QString& Value) { WriteAppRegString(kAppName, QString(), Name, Value); }

}  // namespace

TToolbarSettings LoadToolbarSettings() {
  TToolbarSettings s;
  s.InExplorer = ReadFlag(kToolbarExplorerValue, true);
  s.InInspectors = ReadFlag(kToolbarInspectorsValue, true);
  s.ShowErrors = ReadFlag(kToolbarErrorsValue, true);
  return s;
}

void SaveToolbarSettings(const TToolbarSettings& Settings) {
  WriteValue(kToolbarExplorerValue, BoolToText(Settings.InExplorer));
  WriteValue(kToolbarInspectorsValue, BoolToText(Settings.InInspectors));
  WriteValue(kToolbarVersionValue, QString::number(kToolbarVersion));
}

void WriteToolbarRegistered(bool Registered) {
  WriteValue(kToolbarRegisteredValue, BoolToText(Registered));
  if (Registered) WriteValue(kToolbarVersionValue, QString::number(kToolbarVersion));
}

bool ToolbarRegistered() { return ReadFlag(kToolbarRegisteredValue, false); }
