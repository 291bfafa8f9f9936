#include <gtest/gtest.h>

#include "platform/InternetState.h"

namespace {
const QString kIpv4Header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
QString Ipv4Route(const QString& iface, const QString& dest, const QString& flags) {
  return iface + "\t" + dest + "\t0100000A\t" + flags + "\t0\t0\t0\t00000000\t0\t0\t0\n";
}
QString Ipv6Route(const QString& dest, const QString& prefix, const QString& flags, const QString& iface) {
  return dest + " " + prefix + " 00000000000000000000000000000000 00 00000000000000000000000000000000 "
                               "00000400 00000001 00000000 " +
         flags + " " + iface + "\n";
}
const QString kZero6(32, '0');
}  // namespace

TEST(InternetState, DefaultRoutesDecideTheState) {
  struct Case {
    QString v4, v6;
    bool proxy;
    bool connected;
    int flags;
  };
  const Case cases[] = {
      {kIpv4Header, "", false, false, 0},
      {kIpv4Header + Ipv4Route("eth0", "0000A8C0", "0001"), "", true, false, 0},
      {kIpv4Header + Ipv4Route("eth0", "00000000", "0003"), "", false, true, isfLan},
      {kIpv4Header + Ipv4Route("eth0", "00000000", "0003"), "", true, true, isfLan | isfProxy},
      {kIpv4Header + Ipv4Route("ppp0", "00000000", "0001"), "", false, true, isfModem},
      {kIpv4Header + Ipv4Route("eth0", "00000000", "0002"), "", false, false, 0},  // not up
      {kIpv4Header, Ipv6Route(kZero6, "00", "00200200", "lo"), false, false, 0},
      {kIpv4Header, Ipv6Route(kZero6, "00", "00450003", "wlan0"), false, true, isfLan},
      {kIpv4Header, Ipv6Route(kZero6, "40", "00000001", "eth0"), false, false, 0},
  };
  for (const auto& c : cases) {
    const TInternetState state = InternetStateFromRoutes(c.v4, c.v6, c.proxy);
    EXPECT_EQ(state.Connected, c.connected) << c.v4.toStdString() << c.v6.toStdString();
    EXPECT_EQ(state.Flags, c.flags) << c.v4.toStdString() << c.v6.toStdString();
  }
}

TEST(InternetState, ProviderReplacesTheSystemAnswer) {
  SetInternetStateProvider([] { return TInternetState{true, isfModem}; });
  EXPECT_EQ(GetInternetState().Flags, isfModem);
  SetInternetStateProvider({});
  const TInternetState system = GetInternetState();
  EXPECT_EQ(system.Connected, system.Flags != 0);
}
