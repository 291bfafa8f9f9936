#pragma once

#include <QString>

#include <functional>

// Whether this machine is online, in place of the system's connected-state
// question. The answer carries the same flags that question gives.
enum TInternetStateFlag : int {
  isfModem = 0x01,      // connected through a modem
  isfLan = 0x02,        // connected through a local network
  isfProxy = 0x04,      // connected through a proxy
  isfModemBusy = 0x08,  // the modem is in use by something else
  isfOffline = 0x20,    // switched to offline work
};

struct TInternetState {
  bool Connected = false;  // the system's overall answer
  int Flags = 0;           // TInternetStateFlag bits
};

// The machine's internet state: from the installed provider, else from the
// system's routing tables (a default route through a ppp or wwan interface
// counts as modem, any other as local network) and its proxy settings.
TInternetState GetInternetState();

// Replaces how the state is found (tests, or a platform service); an empty
// provider restores the system's answer.
void SetInternetStateProvider(std::function<TInternetState()> Provider);

// The state read from the text of /proc/net/route and /proc/net/ipv6_route,
// with HasProxy when a proxy is configured.
TInternetState InternetStateFromRoutes(const QString& Ipv4Routes, const QString& Ipv6Routes, bool HasProxy);
