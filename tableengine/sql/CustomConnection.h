#pragma once

#include <vector>

#include "tableengine/sql/Component.h"
#include "tableengine/sql/LORNEXEngine.h"

class TDataSet;

// The connection base of a database component: Connected, Open and Close
// with the connect and disconnect events around the descendant's steps, and
// the datasets registered as its clients while they are open.
class TCustomConnection : public TComponent {
public:
  explicit TCustomConnection(TComponent* owner) : TComponent(owner) {}

  bool Connected() const { return GetConnected(); }
  void SetConnected(bool value);
  void Open() { SetConnected(true); }
  void Close() { SetConnected(false); }

  TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

  // The open datasets using the connection, in order of registration.
  void RegisterClient(TDataSet* dataSet);
  void UnRegisterClient(TDataSet* dataSet);
  const std::vector<TDataSet*>& DataSets() const { return fClients; }
  int DataSetCount() const { return static_cast<int>(fClients.size()); }

protected:
  virtual void DoConnect() = 0;
  virtual void DoDisconnect() = 0;
  virtual bool GetConnected() const = 0;
  // While loading, the value to apply when loading completes.
  bool fStreamedConnected = false;

private:
  std::vector<TDataSet*> fClients;
};
