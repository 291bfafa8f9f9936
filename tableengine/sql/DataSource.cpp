#include "tableengine/sql/DataSource.h"

#include <algorithm>

#include "tableengine/sql/DataSet.h"

TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  for (TDataLink* link : fLinks) link->fDataSource = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == fDataSet) return;
  if (fDataSet) fDataSet->RemoveDataSource(this);
  fDataSet = dataSet;
  if (fDataSet) fDataSet->AddDataSource(this);
  NotifyDataLinks(deActiveChange);
}

void TDataSource::SetEnabled(bool value) {
  if (value == fEnabled) return;
  fEnabled = value;
  NotifyDataLinks(deActiveChange);
}

bool TDataSource::Active() const { return fDataSet && fDataSet->Active(); }

void TDataSource::NotifyDataLinks(TDataEvent event) {
  // A link may leave the source while it handles the event.
  const std::vector<TDataLink*> links = fLinks;
  for (TDataLink* link : links)
    if (std::find(fLinks.begin(), fLinks.end(), link) != fLinks.end()) link->DataEvent(event);
}

void TDataSource::AddLink(TDataLink* link) { fLinks.push_back(link); }

void TDataSource::RemoveLink(TDataLink* link) { fLinks.erase(std::remove(fLinks.begin(), fLinks.end(), link), fLinks.end()); }

TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == fDataSource) return;
  if (fDataSource) fDataSource->RemoveLink(this);
  fDataSource = source;
  if (fDataSource) fDataSource->AddLink(this);
  ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return fDataSource ? fDataSource->DataSet() : nullptr; }

bool TDataLink::Active() const { return fDataSource && fDataSource->Enabled() && fDataSource->Active(); }

void TDataLink::DataEvent(TDataEvent event) {
  switch (event) {
    case deActiveChange: ActiveChanged(); break;
    case deDataSetChange: case deDataSetScroll: case deRecordChange:
      if (Active()) RecordChanged();
      break;
    default: break;
  }
}
