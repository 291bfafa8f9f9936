/*
 * Hands over a callback that builds its options anew from the settings file at each conversion, so
 * an edited converter path counts from the next document on without installing the hook again.
 */
#include "importexport/DocumentConversionServices.h"

#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingsFolder.h"
#include "importexport/documents/WordDocumentConversion.h"
#include "messages/MessageFileReaders.h"

void InstallDocumentConversionServices() {
  SetDocumentConversionHook([](const QString& Document, const QString& Dest) {
    TWordConversionOptions options;
    TMemIniFile ini(GetSettingsIniFilename());
    options.ConverterPath =
        ReadIniString(ini, QStringLiteral("Toolbox"), QStringLiteral("WordConverter"), options.ConverterPath);
    return ConvertWordDocumentFile(Document, Dest, options);
  });
}
