#pragma once

#include <QStringList>

#include "tableengine/sql/Component.h"
#include "tableengine/sql/ProviderSupport.h"

class TLORNEXDataSet;

// Supplies the SQL with which a dataset applies a provider's updates. A
// dataset and its update object serve each other one to one: the dataset's
// SetUpdateObject keeps both sides paired, and a descendant only stores
// what SetDataSet gives it.
class TLORNEXDataSetUpdateObject : public TComponent {
public:
  explicit TLORNEXDataSetUpdateObject(TComponent* owner = nullptr) : TComponent(owner) {}

  // The dataset served, or none.
  virtual TLORNEXDataSet* GetDataSet() const = 0;
  // Called by the dataset's SetUpdateObject only.
  virtual void SetDataSet(TLORNEXDataSet* dataSet) = 0;
  // Applies one update by itself; no operation here calls it.
  virtual void Apply(TUpdateKind /*kind*/) {}
  // The statement that applies the kind of update, its parameters named for
  // the delta's fields (":NAME" the new value, ":OLD_NAME" the old one);
  // empty when the kind is left to the provider.
  virtual QStringList GetSQL(TUpdateKind kind) = 0;
};
