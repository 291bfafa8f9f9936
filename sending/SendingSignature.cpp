#include "sending/SendingSignature.h"

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/FileRoutines.h"
#include "foundation/UserMessages.h"
#include "sending/SendingProfiles.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kSignatureCount = QStringLiteral("SignatureCount");

}  // namespace

QString SignatureSectionName(int Number) { return QStringLiteral("Signature_%1").arg(Number); }

void TSendingSignature::LoadFromIni(TCustomIniFile& Ini, const QString& Section) {
  ID = ReadIniInteger(Ini, Section, QStringLiteral("ID"), 0);
  Name = ReadIniString(Ini, Section, QStringLiteral("Name"), QStringLiteral("Untitled Signature"));
  PlainSignature = ReadIniLongText(Ini, Section, QStringLiteral("PlainSignature"));
  HTMLSignature = ReadIniLongText(Ini, Section, QStringLiteral("HTMLSignature"));
}

void TSendingSignature::SaveToIni(TCustomIniFile& Ini, const QString& Section) const {
  WriteIniInteger(Ini, Section, QStringLiteral("ID"), ID);
  Ini.WriteString(Section, QStringLiteral("Name"), Name);
  WriteIniLongText(Ini, Section, QStringLiteral("PlainSignature"), PlainSignature);
  WriteIniLongText(Ini, Section, QStringLiteral("HTMLSignature"), HTMLSignature);
  WriteIniBool(Ini, Section, QStringLiteral("Enabled"), true);
}

QString TSendingSignature::GetText(bool HTML, bool LeadingBreak, const QString& FontName, int FontSize) const {
  if (!HTML) {
    if (LeadingBreak && !PlainSignature.isEmpty()) return QStringLiteral("\r\n") + PlainSignature;
    return PlainSignature;
  }
  if (HTMLSignature.isEmpty()) return TextToHtml(PlainSignature, LeadingBreak, FontName, FontSize);
  if (!LeadingBreak) return HTMLSignature;
  if (!FontName.isEmpty())
    return TextToHtml(QStringLiteral("\r\n "), false, FontName, FontSize) + QStringLiteral("\r\n") + HTMLSignature;
  return QStringLiteral("\r\n<BR>") + HTMLSignature;
}

bool TSendingProfiles::FindSignatureSection(TCustomIniFile& Ini, int ID, QString& Section) {
  const int count = ReadIniInteger(Ini, kSettings, kSignatureCount, -1);
  for (int i = 1; i <= count; ++i) {
    const QString name = SignatureSectionName(i);
    if (ReadIniInteger(Ini, name, QStringLiteral("ID"), 0) == ID &&
        ReadIniBool(Ini, name, QStringLiteral("Enabled"), true)) {
      Section = name;
      return true;
    }
  }
  return false;
}

bool TSendingProfiles::GetSignature(int ID, TSendingSignature& Signature, bool ShowError) {
  Signature.Clear();
  if (ID <= 0) return false;
  TMemIniFile ini(GetProfilesIniFilename());
  QString section;
  if (FindSignatureSection(ini, ID, section)) {
    Signature.LoadFromIni(ini, section);
    return true;
  }
  if (ShowError) ShowUserMessage(TMessageKind::Error, QStringLiteral("Signature not found!"));
  return false;
}

void TSendingProfiles::LoadSignature(int ID, TSendingSignature& Signature) {
  if (!GetSignature(ID, Signature, false)) throw EError(QStringLiteral("Signature not found!"));
}

int TSendingProfiles::AppendSignatureSection(TCustomIniFile& Ini, TSendingSignature Signature) {
  if (Signature.PlainSignature.isEmpty() && Signature.HTMLSignature.isEmpty()) return 0;
  if (Signature.ID < 1) Signature.ID = NewRandomID(0);
  const int count = ReadIniInteger(Ini, kSettings, kSignatureCount, 0) + 1;
  Signature.SaveToIni(Ini, SignatureSectionName(count));
  WriteIniInteger(Ini, kSettings, kSignatureCount, count);
  return Signature.ID;
}

int TSendingProfiles::AddSignature(const TSendingSignature& Signature) {
  try {
    TMemIniFile ini(GetProfilesIniFilename());
    const int id = AppendSignatureSection(ini, Signature);
    if (id != 0) ini.UpdateFile();
    return id;
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered saving your signature"));
    return 0;
  }
}

bool TSendingProfiles::SaveSignature(const TSendingSignature& Signature) {
  try {
    TMemIniFile ini(GetProfilesIniFilename());
    QString section;
    if (!FindSignatureSection(ini, Signature.ID, section)) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Signature not found!"));
      return false;
    }
    Signature.SaveToIni(ini, section);
    ini.UpdateFile();
    return true;
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered saving your signature"));
    return false;
  }
}

int TSendingProfiles::AddSignatureText(const QString& Name, const QString& PlainText, const QString& HtmlText) {
  TSendingSignature signature;
  signature.Name = Name;
  signature.PlainSignature = PlainText;
  signature.HTMLSignature = HtmlText;
  return AddSignature(signature);
}

int TSendingProfiles::ImportSignatureFiles(const QString& Name, const QString& PlainFile, const QString& HtmlFile) {
  try {
    const QString plain = QFileInfo::exists(PlainFile) ? LoadFileToString(PlainFile) : QString();
    const QString html = QFileInfo::exists(HtmlFile) ? LoadFileToString(HtmlFile) : QString();
    if (plain.isEmpty() && html.isEmpty()) return 0;
    return AddSignatureText(Name, plain, html);
  } catch (const std::exception&) {
    return 0;
  }
}

bool TSendingProfiles::DeleteSignature(int ID) {
  TMemIniFile ini(GetProfilesIniFilename());
  QString section;
  if (!FindSignatureSection(ini, ID, section)) return false;
  TSendingSignature signature;
  signature.LoadFromIni(ini, section);
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("Are you sure you want to delete the signature: ") + signature.Name,
                      TMessageButtons::YesNo) != TMessageAnswer::Yes)
    return false;
  WriteIniBool(ini, section, QStringLiteral("Enabled"), false);
  ini.UpdateFile();
  return true;
}

void UpgradeSignatures(TCustomIniFile& Ini) {
  const QString tag = QStringLiteral("UpgradeSignatures");
  AddToDebugLog(tag, QStringLiteral("Start"));
  try {
    const int count = ReadIniInteger(Ini, kSettings, QStringLiteral("SendingProfileCount"), 0);
    for (int i = 1; i <= count; ++i) {
      const QString section = SendingProfileSectionName(i);
      TSendingSignature signature;
      signature.Name = Ini.ReadString(section, QStringLiteral("ProfileName"), QString()) + " Signature";
      signature.PlainSignature = ReadIniLongText(Ini, section, QStringLiteral("PlainSignature"));
      signature.HTMLSignature = ReadIniLongText(Ini, section, QStringLiteral("HTMLSignature"));
      const int id = TSendingProfiles::AppendSignatureSection(Ini, signature);
      WriteIniInteger(Ini, section, QStringLiteral("Signature"), id);
      if (id != 0) {
        WriteIniLongText(Ini, section, QStringLiteral("PlainSignature"), QString());
        WriteIniLongText(Ini, section, QStringLiteral("HTMLSignature"), QString());
      }
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered upgrading your sending profiles:") + ExceptionMessage(e));
  }
  Ini.UpdateFile();
  AddToDebugLog(tag, QStringLiteral("End"));
}

void AddSignaturesToCombo(QStringList& Items, int ID, QString* TextTarget) {
  const QString tag = QStringLiteral("AddSignaturesToCombo");
  AddToDebugLog(tag, QStringLiteral("Start"));
  Items.clear();
  if (TextTarget) TextTarget->clear();
  try {
    TMemIniFile ini(SendingProfiles().GetProfilesIniFilename());
    const int count = ReadIniInteger(ini, kSettings, kSignatureCount, -1);
    for (int i = 1; i <= count; ++i) {
      const QString section = SignatureSectionName(i);
      if (!ReadIniBool(ini, section, QStringLiteral("Enabled"), true)) continue;
      TSendingSignature signature;
      signature.LoadFromIni(ini, section);
      Items << signature.Name + u'~' + QString::number(signature.ID);
      if (TextTarget && signature.ID == ID) *TextTarget = signature.PlainSignature;
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, ExceptionMessage(e));
  }
  AddToDebugLog(tag, QStringLiteral("End"));
}

bool ParseSignatureComboItem(const QString& Item, int& ID, QString& Name) {
  const qsizetype at = Item.lastIndexOf(u'~');
  ID = -1;
  Name = Item;
  if (at < 0) return false;
  bool ok = false;
  const int id = Item.mid(at + 1).toInt(&ok);
  if (!ok) return false;
  ID = id;
  Name = Item.left(at);
  return true;
}
