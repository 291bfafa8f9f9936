/*
 * Drives connecting and disconnecting through one setter and keeps a duplicate-free list of client
 * datasets.
 */
#include "tableengine/sql/CustomConnection.h"

#include <algorithm>

void TCustomConnection::SetConnected(bool value) {
  if (Loading()) {
    fStreamedConnected = value;
    return;
  }
  // A request for the state already reached fires no events and runs no connect or disconnect
  // step.
  if (value == GetConnected()) return;
  if (value) {
    if (BeforeConnect) BeforeConnect(this);
    DoConnect();
    if (AfterConnect) AfterConnect(this);
  } else {
    if (BeforeDisconnect) BeforeDisconnect(this);
    DoDisconnect();
    if (AfterDisconnect) AfterDisconnect(this);
  }
}

void TCustomConnection::RegisterClient(TDataSet* dataSet) {
  if (std::find(fClients.begin(), fClients.end(), dataSet) == fClients.end()) fClients.push_back(dataSet);
}

void TCustomConnection::UnRegisterClient(TDataSet* dataSet) { std::erase(fClients, dataSet); }
