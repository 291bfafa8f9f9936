#pragma once

#include <vector>

#include "tableengine/sql/Component.h"
#include "tableengine/sql/DataSetTypes.h"

class TDataLink;
class TDataSet;

// What a dataset tells the links of its data sources.
enum TDataEvent : int {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord, deUpdateState,
  deCheckBrowseMode, dePropertyChange, deActiveChange
};

// Connects data links to one dataset: the dataset's events reach every
// link of the source while the source is enabled.
class TDataSource : public TComponent {
public:
  explicit TDataSource(TComponent* owner = nullptr) : TComponent(owner) {}
  ~TDataSource() override;

  TDataSet* DataSet() const { return fDataSet; }
  void SetDataSet(TDataSet* dataSet);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool value);
  // The dataset is set and active.
  bool Active() const;

  // Called by the dataset for each of its events.
  void NotifyDataLinks(TDataEvent event);
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);

private:
  TDataSet* fDataSet = nullptr;
  bool fEnabled = true;
  std::vector<TDataLink*> fLinks;
};

// A listener to one data source's dataset.
class TDataLink {
public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return fDataSource; }
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const;
  // The source is enabled and its dataset active.
  bool Active() const;

  // The dataset's event; the default passes active changes and record moves
  // on to ActiveChanged and RecordChanged.
  virtual void DataEvent(TDataEvent event);

protected:
  virtual void ActiveChanged() {}
  virtual void RecordChanged() {}

private:
  friend class TDataSource;
  TDataSource* fDataSource = nullptr;
};
