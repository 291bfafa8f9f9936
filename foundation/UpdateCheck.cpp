#include "foundation/UpdateCheck.h"

#include <QSysInfo>
#include <QUrl>

#include <cmath>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/HttpsGet.h"
#include "foundation/RegistryRoutines.h"
#include "foundation/SystemRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "foundation/VersionRoutines.h"
#include "platform/Registry.h"

namespace {

const QString kTag = QStringLiteral("QueryUpdateService");
constexpr int kDefaultFrequency = 7;
constexpr int kMaxFrequency = 366;
constexpr int kMarkerScan = 10;

// The system's name alone: no version, release or machine detail.
QString SystemName() {
  const QString kernel = QSysInfo::kernelType();
  if (kernel == QLatin1String("linux")) return QStringLiteral("Linux");
  return kernel.isEmpty() ? QStringLiteral("Unknown") : kernel;
}

QString Piece(const QString& Text) { return UrlEncode(Text, false); }

// The service's address with the path and query, or '' when the address is
// not a plain https origin.
QString RequestUrl(const QString& ServiceUrl, const QString& Query) {
  const QUrl base(ServiceUrl.trimmed(), QUrl::StrictMode);
  if (!base.isValid() || base.scheme() != QLatin1String("https") || base.host().isEmpty() ||
      !base.userInfo().isEmpty() || base.hasQuery() || base.hasFragment())
    return QString();
  QString origin = base.toString(QUrl::RemovePath);
  return origin + QLatin1String(kUpdateServicePath) + QLatin1Char('?') + Query;
}

}  // namespace

bool& UpdateCheckDone() {
  static bool done = false;
  return done;
}

QString UpdateQueryText(const QString& ProductCode, bool Manual) {
  QString major, minor;
  GetAppVersionParts(major, minor);
  QString q;
  q += Piece(QStringLiteral("vmajor=") + major) + Piece(QStringLiteral("&"));
  q += Piece(QStringLiteral("vminor=") + minor) + Piece(QStringLiteral("&"));
  q += Piece(QStringLiteral("win=") + SystemName()) + Piece(QStringLiteral("&"));
  q += Piece(QStringLiteral("sw=") + ProductCode) + Piece(QStringLiteral("&"));
  q += Piece(QStringLiteral("auto=") + (Manual ? QStringLiteral("0") : QStringLiteral("1"))) + Piece(QStringLiteral("&"));
  return q;
}

int ReadDesignDimension(const QString& Reply, const QString& Marker) {
  const qsizetype at = Reply.indexOf(Marker);
  if (at < 0) return 0;
  QString digits;
  const qsizetype from = at + Marker.size();
  for (qsizetype i = from; i < Reply.size() && i < from + kMarkerScan; ++i) {
    const QChar c = Reply.at(i);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    else if (!digits.isEmpty()) break;
  }
  bool ok = false;
  const int value = digits.toInt(&ok);
  return ok ? value : 0;
}

TUpdateCheckOutcome QueryUpdateService(const QString& ProductCode, const QString& RegistryKey, bool Manual,
                                       const TUpdateCheckOptions& Options) {
  const THourglass hourglass = ShowHourglass();
  try {
    UpdateCheckDone() = true;
    const TDateTime now = CurrentDateTime();
    TDateTime nextDate = 0;
    int frequency = kDefaultFrequency;
    {
      TRegistry reg(TRegRoot::CurrentUser, Options.Store);
      if (reg.OpenKey(RegistryKey, false)) {
        nextDate = RegReadDateTime(reg, QLatin1String(kNextUpdateCheckDate), 0);
        if (nextDate == 0) {
          nextDate = std::floor(now + 7);
          RegWriteDateTime(reg, QLatin1String(kNextUpdateCheckDate), nextDate);
        }
        frequency = RegReadInteger(reg, QLatin1String(kUpdateCheckFrequency), kDefaultFrequency);
        // A stored value out of reason counts as the default.
        if (frequency < 0 || frequency > kMaxFrequency) frequency = kDefaultFrequency;
        reg.CloseKey();
      } else {
        nextDate = now + 1;
      }
    }
    if (!Manual) {
      if (frequency == 0) return TUpdateCheckOutcome::NotDue;
      if (std::floor(now) < std::floor(nextDate)) return TUpdateCheckOutcome::NotDue;
      const bool online = Options.IsConnected ? Options.IsConnected() : IsInternetConnected();
      if (!online) return TUpdateCheckOutcome::NotDue;
    }
    const QString url = RequestUrl(Options.ServiceUrl, UpdateQueryText(ProductCode, Manual));
    if (url.isEmpty())
      throw EError(QStringLiteral("No https address of the update service is set") +
                   (Options.ServiceUrlSetting.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(Options.ServiceUrlSetting)) +
                   QLatin1Char('.'));
    AddToDebugLog(kTag, QStringLiteral("Request: ") + url);
    const QByteArray body = HttpsGet(QUrl(url, QUrl::StrictMode),
                                     Manual ? Options.ManualTimeOutMs : Options.AutomaticTimeOutMs,
                                     Options.ExtraRoots, kMaxUpdateReplyBytes);
    const QString reply = QString::fromUtf8(body);
    TUpdateCheckOutcome outcome = TUpdateCheckOutcome::NoUpdate;
    if (reply.contains(QLatin1String("UPDATE_AVAILABLE"))) {
      outcome = TUpdateCheckOutcome::UpdateShown;
      if (Options.ShowUpdateAvailable) Options.ShowUpdateAvailable(reply, frequency);
      else AddToDebugLog(kTag, QStringLiteral("No window to show the available update"));
    } else if (Manual) {
      if (reply.contains(QLatin1String("ERROR_ENCOUNTERED"))) throw EError(QStringLiteral("Unexpected result"));
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("There are no updates available.  You are using the latest version."));
    }
    TRegistry reg(TRegRoot::CurrentUser, Options.Store);
    if (!reg.OpenKey(RegistryKey, true)) throw EError(QStringLiteral("Error encountered saving registry"));
    RegWriteDateTime(reg, QLatin1String(kNextUpdateCheckDate), std::floor(now) + frequency);
    RegWriteInteger(reg, QLatin1String(kUpdateCheckFrequency), frequency);
    return outcome;
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("Error: ") + ExceptionMessage(E));
    if (Manual)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered checking for updates: \r\n\r\n") + ExceptionMessage(E));
    return TUpdateCheckOutcome::Failed;
  }
}
