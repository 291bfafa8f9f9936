#include "outlook/harvest/HarvestSink.h"

#include "outlook/processing/AddressCollection.h"

THarvestSink AddressListSink(QStringList& List) {
  return [&List](const QString& Address, const QString& Name, const QString& Category, const QString& Details) {
    AddAddress(List, Address, Name, Category, Details);
  };
}

void SinkAddressList(const THarvestSink& Sink, const QString& Text, QChar Separator, const QString& Category) {
  for (const QString& piece : Text.split(Separator, Qt::SkipEmptyParts)) Sink(piece, QString(), Category, QString());
}
