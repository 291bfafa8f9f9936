#include "platform/InternetState.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>

namespace {

std::function<TInternetState()>& Provider() {
  static std::function<TInternetState()> provider;
  return provider;
}

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT

int FlagsForInterface(const QString& iface) {
  if (iface == QLatin1String("lo")) return 0;
  if (iface.startsWith(QLatin1String("ppp")) || iface.startsWith(QLatin1String("wwan"))) return isfModem;
  return isfLan;
}

int Ipv4DefaultRouteFlags(const QString& table) {
  int flags = 0;
  const QStringList lines = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < lines.size(); ++i) {  // the first line names the columns
    const QStringList f = lines[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (f.size() < 4 || f[1] != QLatin1String("00000000")) continue;
    const unsigned routeFlags = f[3].toUInt(nullptr, 16);
    if ((routeFlags & kRouteUp) && !(routeFlags & kRouteReject)) flags |= FlagsForInterface(f[0]);
  }
  return flags;
}

int Ipv6DefaultRouteFlags(const QString& table) {
  int flags = 0;
  for (const QString& line : table.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (f.size() < 10 || f[0] != QString(32, QLatin1Char('0')) || f[1] != QLatin1String("00")) continue;
    const unsigned routeFlags = f[8].toUInt(nullptr, 16);
    if ((routeFlags & kRouteUp) && !(routeFlags & kRouteReject)) flags |= FlagsForInterface(f[9]);
  }
  return flags;
}

QString ReadProcFile(const char* name) {
  QFile file(QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(file.readAll());
}

bool ProxyConfigured() {
  for (const char* var : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
    const char* value = std::getenv(var);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

TInternetState InternetStateFromRoutes(const QString& Ipv4Routes, const QString& Ipv6Routes, bool HasProxy) {
  TInternetState state;
  state.Flags = Ipv4DefaultRouteFlags(Ipv4Routes) | Ipv6DefaultRouteFlags(Ipv6Routes);
  state.Connected = state.Flags != 0;
  if (state.Connected && HasProxy) state.Flags |= isfProxy;
  return state;
}

TInternetState GetInternetState() {
  if (Provider()) return Provider()();
  return InternetStateFromRoutes(ReadProcFile("/proc/net/route"), ReadProcFile("/proc/net/ipv6_route"),
                                 ProxyConfigured());
}

void SetInternetStateProvider(std::function<TInternetState()> Provider) { ::Provider() = std::move(Provider); }
