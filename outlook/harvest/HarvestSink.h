#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// Where a reader hands each address it finds: with its name, the book it
// came from as category and the member details in their line form.
using THarvestSink =
    std::function<void(const QString& Address, const QString& Name, const QString& Category, const QString& Details)>;

// A sink that collects into List through AddAddress (so the program-wide
// detail lists receive the details and categories).
THarvestSink AddressListSink(QStringList& List);
// Every piece of Text between separators, without a name.
void SinkAddressList(const THarvestSink& Sink, const QString& Text, QChar Separator, const QString& Category);
