#include "outlook/harvest/EudoraAddressBooks.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/IniFile.h"
#include "foundation/NameRoutines.h"
#include "foundation/TextFiles.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"
#include "platform/RegistryStore.h"

namespace {

const QString kDefaultProgramFolder = QStringLiteral("C:/Program Files/Qualcomm/Eudora");
constexpr qint64 kMaxBookBytes = 32LL * 1024 * 1024;

QString FirstWord(const QString& S, QString& Rest) {
  const qsizetype blank = S.indexOf(u' ');
  Rest = blank < 0 ? QString() : S.mid(blank + 1);
  return blank < 0 ? S : S.left(blank);
}

}  // namespace

TEudoraRecord ParseEudoraLine(const QString& Line) {
  TEudoraRecord r;
  QString rest;
  const QString keyword = FirstWord(Line.trimmed(), rest).toUpper();
  rest = rest.trimmed();
  if (rest.startsWith(u'"')) {
    const qsizetype close = rest.indexOf(u'"', 1);
    if (close < 0) return r;
    r.Nickname = rest.mid(1, close - 1);
    rest = rest.mid(close + 1);
  } else {
    const QString words = rest;
    r.Nickname = FirstWord(words, rest);
  }
  r.Value = rest.trimmed();
  if (!r.Nickname.isEmpty() && !r.Value.isEmpty()) {
    if (keyword == QStringLiteral("ALIAS")) r.Kind = TEudoraKind::Alias;
    else if (keyword == QStringLiteral("NOTE")) r.Kind = TEudoraKind::Note;
  }
  return r;
}

void ParseEudoraNote(const QString& Note, TQVTAddress& Details, QString& FullName) {
  ClearQVTAddress(Details);
  FullName.clear();
  if (!Note.contains(u'<')) return;
  for (const QString& piece : Note.split(u'<')) {
    const qsizetype colon = piece.indexOf(u':');
    if (colon <= 0) continue;
    const QString field = piece.left(colon).toLower();
    const qsizetype close = piece.indexOf(u'>', colon);
    const QString value = piece.mid(colon + 1, close < 0 ? -1 : close - colon - 1);
    if (field == QStringLiteral("name")) FullName = value;
    else if (field == QStringLiteral("address")) Details.Address = QString(value).replace(QChar(3), QStringLiteral("\r\n"));
    else if (field == QStringLiteral("city")) Details.City = value;
    else if (field == QStringLiteral("state")) Details.State = value;
    else if (field == QStringLiteral("zip")) Details.ZIP = value;
    else if (field == QStringLiteral("country")) Details.Country = value;
    else if (field == QStringLiteral("phone")) Details.Phone = value;
    else if (field == QStringLiteral("fax")) Details.Fax = value;
    else if (field == QStringLiteral("mobile")) Details.Mobile = value;
    else if (field == QStringLiteral("title")) Details.Title = value;
    else if (field == QStringLiteral("company")) Details.Company = value;
    else if (field == QStringLiteral("last")) Details.LastName = value;
    else if (field == QStringLiteral("first")) Details.FirstName = value;
  }
}

QString GetEudoraDataFolder(const TRegistryStore& Store) {
  QString command;
  Store.ReadValue(TRegRoot::CurrentUser, QStringLiteral("Software\\Qualcomm\\Eudora\\CommandLine"),
                  QStringLiteral("current"), command);
  QString program = command.trimmed().section(u' ', 0, 0).replace(u'\\', u'/');
  program = program.isEmpty() ? kDefaultProgramFolder : QFileInfo(program).path();
  if (program.isEmpty() || program == QStringLiteral(".")) program = kDefaultProgramFolder;
  TMemIniFile ini(program + QStringLiteral("/deudora.ini"));
  return ini.ReadString(QStringLiteral("Settings"), QStringLiteral("DataFolder"), QString()).replace(u'\\', u'/');
}

TEudoraRead ReadEudoraFile(const QString& FileName, const QString& Book, const THarvestSink& Sink) {
  bool ok = QFileInfo(FileName).size() <= kMaxBookBytes;
  const QStringList lines = ok ? ReadTextLines(FileName, &ok) : QStringList();
  if (!ok) {
    MainWindow::ShowProgressError();
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("QVT encountered an error trying to open the following Eudora file: \r\n\r\n") +
                        FileName,
                    TMessageButtons::OK);
    return TEudoraRead::Unreadable;
  }
  QString text = QStringLiteral("Retrieving addresses from the Eudora Address Book");
  if (!Book.isEmpty()) text += QStringLiteral(" (") + Book + u')';
  const int count = int(lines.size());
  for (int i = 0; i < count; ++i) {
    if (!MainWindow::ShowProgress(QStringLiteral("Retrieving Addresses"), text, i + 1, count, false, true))
      return TEudoraRead::Cancelled;
    const TEudoraRecord alias = ParseEudoraLine(lines[i]);
    if (alias.Kind != TEudoraKind::Alias) continue;
    TQVTAddress details;
    QString name;
    if (i + 1 < count) {
      const TEudoraRecord note = ParseEudoraLine(lines[i + 1]);
      if (note.Nickname == alias.Nickname) ParseEudoraNote(note.Value, details, name);
    }
    if (name.isEmpty()) name = JoinFirstAndLastName(details.FirstName, details.LastName);
    if (name.isEmpty()) name = alias.Nickname;
    if (alias.Value.contains(u',')) SinkAddressList(Sink, alias.Value, u',', Book);
    else Sink(alias.Value, name, Book, QVTAddressToLine(details));
  }
  return TEudoraRead::Read;
}

bool ReadEudoraAddressBooks(const QString& DataFolder, const THarvestSink& Sink) {
  const QString main = DataFolder + QStringLiteral("/NNdbase.txt");
  if (DataFolder.isEmpty() || !QFileInfo::exists(main)) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Your Eudora address book could not be found."),
                    TMessageButtons::OK);
    return false;
  }
  bool result = ReadEudoraFile(main, QString(), Sink) != TEudoraRead::Cancelled;
  const QDir nicknames(DataFolder + QStringLiteral("/Nickname"));
  const QFileInfoList books = nicknames.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  for (int i = 0; result && i < books.size(); ++i)
    result = ReadEudoraFile(books[i].filePath(), books[i].completeBaseName(), Sink) != TEudoraRead::Cancelled;
  MainWindow::HideProgress(false);
  return result;
}
