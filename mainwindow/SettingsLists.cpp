#include "mainwindow/SettingsLists.h"

#include <QFile>

#include <variant>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/ProgramDataFiles.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/StringListRoutines.h"
#include "foundation/UndeliverablePhrases.h"
#include "mainwindow/SettingsHost.h"
#include "mainwindow/SettingsRecords.h"

namespace {

using TPlainList = QStringList* (*)(TSettingsRecords&);
using TSortedList = TSortedStringList* (*)(TSettingsRecords&);

struct TListFile {
  const char* FileName;
  std::variant<TPlainList, TSortedList> List;
  const char* DefaultFile;  // beside the program, or nullptr
  QStringList BuiltIn;
};

#define PLAIN(Expr) TPlainList([](TSettingsRecords& S) { return &S.Expr; })
#define SORTED(Expr) TSortedList([](TSettingsRecords& S) { return &S.Expr; })

// In the order they are loaded.
const std::vector<TListFile>& ListFiles() {
  static const std::vector<TListFile> files{
      {"Searches.ddt", PLAIN(Window.SearchItems), nullptr, {}},
      {"Except.txt", SORTED(Blocking.BlockedAddresses), nullptr, {".com.com", "hotmial", "nothanks"}},
      {"Remstr.txt", SORTED(Commands.UnsubscribeWords), nullptr, {"REMOVE", "UNSCRIBE", "UNSUBSCRIBE", "UNSUSCRIBE"}},
      {"Modifystr.txt", SORTED(Commands.ModifyWords), nullptr, {"CHANGE", "MODIFY", "UPDATE"}},
      {"IgnoreWords.txt", SORTED(Commands.IgnoredWords), nullptr, {"me", "from", "to", "re:", "please"}},
      {"OutOfOffice.txt", SORTED(Bounce.OutOfOfficeSubjects), "OutOfOffice.ddt", {}},
      {"Addstr.txt", SORTED(Commands.SubscribeWords), nullptr, {"ADD", "JOIN", "SUBSCRIBE", "SUSCRIBE"}},
      {"WebFormSubjects.ddt", PLAIN(WebForms.WebFormSubjects), nullptr, {}},
      {"BlockedCountries.txt", SORTED(Blocking.BlockedCountries), nullptr, {}},
      {"Failed.txt", SORTED(Bounce.UndeliverableSubjects), "Undeliverable.ddt", DefaultUndeliverablePhrases()},
      {"MembersHeader.txt", PLAIN(MemberSending.HeaderText), nullptr, {}},
      {"MembersHeader.html", PLAIN(MemberSending.HeaderHtml), nullptr, {}},
      {"MembersFooter.txt", PLAIN(MemberSending.FooterText), nullptr, {}},
      {"MembersFooter.html", PLAIN(MemberSending.FooterHtml), nullptr, {}},
      {"RACAddresses.txt", PLAIN(RemoteAdminAddresses), nullptr, {}},
  };
  return files;
}

#undef PLAIN
#undef SORTED

const QStringList kDefaultMembersHeader{"*** Member's Message ****", "Sender: %FullName% <%Email%>", "Date: %Date%"};

const QString kSmsHostFile = QStringLiteral("SmsHost.ddt");

// The undeliverable list is written into the settings folder on the first
// start, so that the user finds it there to edit.
const QString kUndeliverableFile = QStringLiteral("Failed.txt");

}  // namespace

QStringList LoadSettingsLists(TSettingsRecords& S, TSettingsHost& Host) {
  QStringList found;
  for (const TListFile& f : ListFiles()) {
    const QString name = QString::fromLatin1(f.FileName);
    QStringList items;
    if (LoadSettingsList(items, name, f.DefaultFile ? QString::fromLatin1(f.DefaultFile) : QString(), f.BuiltIn) ==
        TSettingsListSource::SettingsFolder)
      found.append(name);
    std::visit(
        [&](auto list) {
          if constexpr (std::is_same_v<decltype(list), TPlainList>)
            *list(S) = items;
          else
            list(S)->Assign(items);
        },
        f.List);
    if (name == QLatin1String("Addstr.txt")) {
      const QString sms = SettingsFolderPath(kSmsHostFile, true);
      Host.LoadSmsHost(SafeFileExists(sms) ? sms : ProgramDataFile(QStringLiteral("SMSHosts/Clickatell.xsms")));
    }
  }
  if (IsStringsEmpty(&S.MemberSending.HeaderText))
    S.MemberSending.HeaderText = kDefaultMembersHeader;
  if (!found.contains(kUndeliverableFile) &&
      !SaveSettingsList(S.Bounce.UndeliverableSubjects.Items(), kUndeliverableFile))
    AddToDebugLog(QStringLiteral("LoadSettingsLists"), "Error: " + kUndeliverableFile + " could not be written");
  return found;
}

bool SaveSettingsLists(TSettingsRecords& S, TSettingsHost& Host) {
  bool ok = true;
  for (const TListFile& f : ListFiles()) {
    const QStringList items = std::visit(
        [&](auto list) -> QStringList {
          if constexpr (std::is_same_v<decltype(list), TPlainList>)
            return *list(S);
          else
            return list(S)->Items();
        },
        f.List);
    ok = SaveSettingsList(items, QString::fromLatin1(f.FileName)) && ok;
  }
  Host.SaveSmsHost(SettingsFolderPath(kSmsHostFile));
  return ok;
}

void TakeOverNeverList(TSettingsHost& Host) {
  try {
    const QString path = SettingsFolderPath(QStringLiteral("Never.txt"));
    if (!SafeFileExists(path)) return;
    HideSplash();
    QStringList lines;
    if (!LoadListFromFile(lines, path)) throw EError("Cannot read " + path);
    // The file is renamed only once every line is stored; otherwise it stays
    // for the next load, and lines already stored are not stored twice.
    if (!Host.ImportBlockedAddresses(lines) || !Host.MarkBlockedAddressesChecked())
      throw EError("The blocked-address list cannot take the lines of " + path);
    const QString old = ChangeFileExt(path, QStringLiteral(".old"));
    if (!SafeDeleteFile(old) || !QFile::rename(path, old)) throw EError("Cannot rename " + path);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("Import Blocked List"), "Error: " + ExceptionMessage(e));
  }
}
