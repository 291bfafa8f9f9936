#include "outlook/harvest/WindowsContacts.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <vector>

#include "foundation/Exceptions.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "memberdb/MainWindowServices.h"

namespace {

constexpr int kMaxContactDepth = 64;

struct TLevel {
  QString Path;
  QHash<QString, int> Children;  // name -> count so far
};

}  // namespace

QHash<QString, QString> ReadContactElements(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("The file cannot be opened: ") + f.errorString());
  if (f.size() > kMaxContactFileBytes) throw EError(QStringLiteral("The file is too large."));
  const QByteArray bytes = f.read(kMaxContactFileBytes + 1);
  if (bytes.size() > kMaxContactFileBytes) throw EError(QStringLiteral("The file is too large."));
  QXmlStreamReader xml(bytes);
  QHash<QString, QString> r;
  std::vector<TLevel> stack;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::DTD: throw EError(QStringLiteral("The file declares a document type."));
      case QXmlStreamReader::EntityReference: throw EError(QStringLiteral("The file refers to an entity."));
      case QXmlStreamReader::StartElement: {
        if (stack.size() >= kMaxContactDepth) throw EError(QStringLiteral("The file is nested too deeply."));
        if (stack.empty()) {
          stack.push_back({QString(), {}});
          break;
        }
        TLevel& parent = stack.back();
        const QString name = xml.name().toString();
        const int n = ++parent.Children[name];
        const QString step = QStringLiteral("%1[%2]").arg(name).arg(n);
        stack.push_back({parent.Path.isEmpty() ? step : parent.Path + u'/' + step, {}});
        break;
      }
      case QXmlStreamReader::EndElement:
        if (!stack.empty()) stack.pop_back();
        break;
      case QXmlStreamReader::Characters:
        if (stack.size() > 1 && !xml.isWhitespace()) r[stack.back().Path] += xml.text();
        break;
      default: break;
    }
  }
  if (xml.hasError()) throw EError(xml.errorString());
  return r;
}

QString ContactValue(const QHash<QString, QString>& Elements, const QString& Path) {
  QStringList steps = Path.split(u'/');
  for (QString& s : steps)
    if (!s.endsWith(u']')) s += QStringLiteral("[1]");
  return Elements.value(steps.join(u'/')).trimmed();
}

QString DefaultWindowsContactsFolder() { return QDir::homePath() + QStringLiteral("/Contacts"); }

bool ReadWindowsContacts(const QString& Folder, const THarvestSink& Sink) {
  const QDir dir(Folder);
  if (Folder.isEmpty() || !dir.exists()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Windows Contacts were not found on your system"),
                    TMessageButtons::OK);
    return false;
  }
  const QStringList files = dir.entryList({QStringLiteral("*.contact")}, QDir::Files, QDir::Name);
  bool result = true;
  for (int i = 0; i < files.size(); ++i) {
    if (!MainWindow::ShowProgress(QStringLiteral("Retrieving Addresses"),
                                  QStringLiteral("Retrieving addresses from Windows Contacts"), i + 1,
                                  int(files.size()), false, true)) {
      result = false;
      break;
    }
    QHash<QString, QString> e;
    try {
      e = ReadContactElements(dir.filePath(files[i]));
    } catch (const std::exception& E) {
      MainWindow::ShowProgressError();
      if (ShowUserMessage(TMessageKind::Error,
                          QStringLiteral("An error was encountered processing a contact: ") + ExceptionMessage(E),
                          TMessageButtons::OKCancel) == TMessageAnswer::Cancel) {
        result = false;
        break;
      }
    }
    const auto value = [&e](const char* Path) { return ContactValue(e, QString::fromLatin1(Path)); };
    TQVTAddress d;
    d.Address = value("PhysicalAddressCollection/PhysicalAddress[1]/Street");
    d.City = value("PhysicalAddressCollection/PhysicalAddress[1]/Locality");
    d.State = value("PhysicalAddressCollection/PhysicalAddress[1]/Region");
    d.ZIP = value("PhysicalAddressCollection/PhysicalAddress[1]/PostalCode");
    d.Country = value("PhysicalAddressCollection/PhysicalAddress[1]/Country");
    d.Title = value("NameCollection/Name[1]/Prefix");
    d.Company = value("PositionCollection/Position[1]/Company");
    d.LastName = value("NameCollection/Name[1]/FamilyName");
    d.FirstName = value("NameCollection/Name[1]/GivenName");
    d.Gender = TextToGender(value("Gender"));
    Sink(value("EmailAddressCollection/EmailAddress[1]/Address"), value("NameCollection/Name[1]/FormattedName"),
         QString(), QVTAddressToLine(d));
  }
  MainWindow::HideProgress(false);
  return result;
}

bool ReadWindowsAddressBook() {
  ShowUserMessage(TMessageKind::Warning,
                  QStringLiteral("QVT encountered the following error while opening your address book: ") +
                      QStringLiteral("The Windows Address Book format cannot be read on this system."),
                  TMessageButtons::OK);
  return false;
}
