#include "tableengine/storage/EngineErrors.h"

#include <algorithm>
#include <iterator>

namespace {

struct TErrorEntry {
  std::uint16_t Code;
  const char* Name;
  const char* Arguments;
  const char* Template;
};

// Sorted by code.
const TErrorEntry kErrors[] = {
    {0, "LORNEX_NONE", nullptr, nullptr},
    {8705, "LORNEX_BOF", "T", "Beginning of table '%s' unexpectedly encountered"},
    {8706, "LORNEX_EOF", "T", "End of table '%s' unexpectedly encountered"},
    {8708, "LORNEX_KEYORRECDELETED", "T", "Record has been changed or deleted by another user, session, or table cursor in the table '%s'"},
    {8709, "LORNEX_NOCURRREC", "T", "No current record in the table '%s'"},
    {8710, "LORNEX_RECNOTFOUND", "T", "Record not found in the table '%s'"},
    {8711, "LORNEX_ENDOFBLOB", "T", "End of BLOB field in the table '%s' reached prematurely"},
    {8961, "LORNEX_HEADERCORRUPT", "T", "Header information corrupt in the table '%s'"},
    {8962, "LORNEX_FILECORRUPT", "T", "Data record buffers corrupt in the table '%s'"},
    {8963, "LORNEX_MEMOCORRUPT", "T", "BLOB block buffers corrupt in the table '%s'"},
    {8965, "LORNEX_INDEXCORRUPT", "T", "Index page buffers corrupt in the table '%s'"},
    {9217, "LORNEX_READERR", "T", "Error reading from the table or backup file '%s'"},
    {9218, "LORNEX_WRITEERR", "T", "Error writing to the table or backup file '%s'"},
    {9477, "LORNEX_RECTOOBIG", "T", "Maximum record size exceeded in the table '%s'"},
    {9479, "LORNEX_TABLEFULL", "T", "The table '%s' is full and cannot contain any more data"},
    {9480, "LORNEX_DATABASEFULL", "D", "The database '%s' is full and cannot contain any more tables"},
    {9482, "LORNEX_INTERNALLIMIT", "T", "Too many filters defined for the table '%s'"},
    {9487, "LORNEX_INDEXLIMIT", "T", "Maximum or minimum limits on the index page size, the number of indexes, or the number of fields in an index exceeded in the table '%s'"},
    {9492, "LORNEX_FLDLIMIT", "T", "Maximum or minimum limits on number of fields exceeded in the table '%s'"},
    {9494, "LORNEX_OPENBLOBLIMIT", "T", "Too many BLOBs opened in the table '%s'"},
    {9498, "LORNEX_BLOBLIMIT", "T", "Too many BLOB fields or invalid BLOB block size specified for the table '%s'"},
    {9729, "LORNEX_KEYVIOL", "IT", "Duplicate key found in the index '%s' of the table '%s'"},
    {9730, "LORNEX_MINVALERR", "FT", "The value for the field '%s' in the table '%s' is below the minimum allowable value"},
    {9731, "LORNEX_MAXVALERR", "FT", "The value for the field '%s' in the table '%s' is above the maximum allowable value"},
    {9732, "LORNEX_REQDERR", "FT", "A value must be provided for the field '%s' in the table '%s'"},
    {9985, "LORNEX_OUTOFRANGE", "FT", "Invalid field number or name '%s' specified for the table '%s'"},
    {9993, "LORNEX_PRIMARYKEYREDEFINE", "T", "A primary index is already defined for the table '%s' and cannot be added again"},
    {9998, "LORNEX_INVALIDBLOBOFFSET", "T", "Invalid BLOB offset into the table '%s' specified"},
    {10000, "LORNEX_INVALIDFLDTYPE", "FT", "Invalid field definition specified for the field '%s' in the table '%s'"},
    {10006, "LORNEX_INVALIDVCHKSTRUCT", "FT", "Invalid default expression or min/max constraint specified for the field '%s' in the table '%s'"},
    {10010, "LORNEX_INDEXNAMEREQUIRED", "T", "The secondary index name is missing or not specified for the table '%s'"},
    {10015, "LORNEX_INVALIDPASSWORD", "T", "Password provided for the table '%s' is invalid"},
    {10022, "LORNEX_INVALIDINDEXNAME", "IT", "Invalid secondary index name '%s' specified for the table '%s'"},
    {10023, "LORNEX_INVALIDIDXDESC", "FIT", "Invalid field number '%s' specified in the index '%s' for the table '%s'"},
    {10026, "LORNEX_INVALIDKEY", "IT", "Invalid key size specified in the index '%s' for the table '%s'"},
    {10027, "LORNEX_INDEXEXISTS", "IT", "The secondary index '%s' already exists for the table '%s'"},
    {10029, "LORNEX_INVALIDBLOBLEN", "T", "Invalid BLOB length in the table '%s'"},
    {10030, "LORNEX_INVALIDBLOBHANDLE", "T", "Invalid BLOB handle for the table '%s' specified"},
    {10031, "LORNEX_TABLEOPEN", "T", "The table '%s' is already in use"},
    {10038, "LORNEX_INVALIDFIELDNAME", "FT", "Invalid or duplicate field name '%s' specified for the table '%s'"},
    {10050, "LORNEX_NOSUCHFILTER", "T", "Invalid filter handle specified for the table '%s'"},
    {10051, "LORNEX_INVALIDFILTER", "TMLC", "Filter error for the table '%s' - %s at line %u, column %u"},
    {10221, "LORNEX_LOCKREADLOCK", "D", "Cannot read lock the lock file for the database '%s'"},
    {10222, "LORNEX_LOCKREADUNLOCK", "D", "Cannot read unlock the lock file for the database '%s'"},
    {10223, "LORNEX_LOCKWRITELOCK", "D", "Cannot write lock the lock file for the database '%s'"},
    {10224, "LORNEX_LOCKWRITEUNLOCK", "D", "Cannot write unlock the lock file for the database '%s'"},
    {10225, "LORNEX_READLOCK", "T", "Cannot read lock the table '%s'"},
    {10226, "LORNEX_READUNLOCK", "T", "Cannot read unlock the table '%s'"},
    {10227, "LORNEX_WRITELOCK", "T", "Cannot write lock the table '%s'"},
    {10228, "LORNEX_WRITEUNLOCK", "T", "Cannot write unlock the table '%s'"},
    {10229, "LORNEX_TRANSLOCK", "D", "Transaction cannot lock the database '%s'"},
    {10230, "LORNEX_TRANSUNLOCK", "D", "Transaction cannot unlock the database '%s'"},
    {10241, "LORNEX_LOCKED", "T", "Cannot lock the table '%s'"},
    {10242, "LORNEX_UNLOCKFAILED", "T", "Cannot unlock the table or record in the table '%s'"},
    {10253, "LORNEX_NEEDEXCLACCESS", "T", "The table '%s' must be opened exclusively"},
    {10258, "LORNEX_RECLOCKFAILED", "T", "Cannot lock record in the table '%s'"},
    {10498, "LORNEX_NOTSUFFTABLERIGHTS", "T", "Insufficient rights to the table '%s', a password is required"},
    {10753, "LORNEX_NOTABLOB", "FT", "Invalid BLOB field '%s' specified for the table '%s'"},
    {11010, "LORNEX_OSENOENT", "T", "Table or backup file '%s' does not exist"},
    {11012, "LORNEX_OSEMFILE", "T", "Too many operating system files open while attempting to open the table '%s'"},
    {11013, "LORNEX_OSEACCES", "T", "Access denied to table or backup file '%s'"},
    {11014, "LORNEX_OSEBADF", "T", "Invalid operating system file handle for the table '%s'"},
    {11016, "LORNEX_OSENOMEM", "", "There is insufficient operating system memory available for the current operation"},
    {11023, "LORNEX_OSENODEV", "T", "Access denied to logical operating system device for the table '%s'"},
    {11025, "LORNEX_OSENOTSAM", "T", "The table or backup file '%s' has been moved"},
    {11047, "LORNEX_OSUNKNOWN", "NT", "An unknown operating system error %u occurred with the table or backup file '%s'"},
    {11276, "LORNEX_REMOTECOMMLOST", nullptr, nullptr},
    {11277, "LORNEX_REMOTEENCRYPTREQ", nullptr, nullptr},
    {11279, "LORNEX_REMOTEUNKNOWN", nullptr, nullptr},
    {11280, "LORNEX_REMOTECONNECT", nullptr, nullptr},
    {11281, "LORNEX_REMOTENOLOGIN", nullptr, nullptr},
    {11282, "LORNEX_REMOTEMAXCONNECT", nullptr, nullptr},
    {11283, "LORNEX_REMOTEADDRESSBLOCK", nullptr, nullptr},
    {11284, "LORNEX_REMOTECALLBACK", nullptr, nullptr},
    {11285, "LORNEX_REMOTECALLBACKERR", nullptr, nullptr},
    {11286, "LORNEX_REMOTEVERSION", nullptr, nullptr},
    {11287, "LORNEX_REMOTEINVLOGIN", nullptr, nullptr},
    {11288, "LORNEX_REMOTENOTAUTH", nullptr, nullptr},
    {11289, "LORNEX_REMOTENOTADMIN", nullptr, nullptr},
    {11290, "LORNEX_REMOTEINVUSER", nullptr, nullptr},
    {11291, "LORNEX_REMOTENOUSER", nullptr, nullptr},
    {11292, "LORNEX_REMOTEDUPUSER", nullptr, nullptr},
    {11293, "LORNEX_REMOTEINVDB", nullptr, nullptr},
    {11294, "LORNEX_REMOTENODB", nullptr, nullptr},
    {11295, "LORNEX_REMOTEDUPDB", nullptr, nullptr},
    {11296, "LORNEX_REMOTEINVDBUSER", nullptr, nullptr},
    {11297, "LORNEX_REMOTENODBUSER", nullptr, nullptr},
    {11298, "LORNEX_REMOTEDUPDBUSER", nullptr, nullptr},
    {11308, "LORNEX_REMOTEINVREQUEST", nullptr, nullptr},
    {11309, "LORNEX_IMPORTERROR", "TM", "An error occurred during the import into the table '%s' - %s"},
    {11310, "LORNEX_EXPORTERROR", "TM", "An error occurred during the export from the table '%s' - %s"},
    {11312, "LORNEX_LOADSTREAMERROR", "TM", "An error occurred during the loading of a stream into the table '%s' - %s"},
    {11313, "LORNEX_SAVESTREAMERROR", "TM", "An error occurred during the saving of the table '%s' to a stream - %s"},
    {11314, "LORNEX_TRIGGERERROR", "TM", "An error occurred during a trigger on the table '%s' - %s"},
    {11949, "LORNEX_SQLPARSE", "MLC", "SQL parsing error - %s at line %u, column %u"},
    {11950, "LORNEX_SQLEXEC", "M", "SQL execution error - %s"},
    {12035, "LORNEX_OLDVERSION", "T", "The table '%s' is not the correct version"},
    {12036, "LORNEX_BADSIGNATURE", "T", "The table or backup file '%s' is not valid"},
    {12292, "LORNEX_SEARCHCOLREQD", "FIT", "Invalid field '%s' specified for the index '%s' in the table '%s'"},
    {13060, "LORNEX_TABLEEXISTS", "T", "The table '%s' already exists"},
    {15001, "LORNEX_COMPRESS", "", "Error compressing data"},
    {15002, "LORNEX_UNCOMPRESS", "", "Error uncompressing data"},
    {15878, "LORNEX_CANNOTLOADLDDRV", "T", "The locale support for the table '%s' is not available or installed"},
};

const TErrorEntry* FindEntry(std::uint16_t code) {
  auto it = std::lower_bound(std::begin(kErrors), std::end(kErrors), code,
                             [](const TErrorEntry& e, std::uint16_t c) { return e.Code < c; });
  return it != std::end(kErrors) && it->Code == code ? it : nullptr;
}

}  // namespace

std::string EngineErrorName(std::uint16_t code) {
  const TErrorEntry* entry = FindEntry(code);
  return entry ? entry->Name : std::string();
}

bool FindEngineErrorTemplate(std::uint16_t code, const char*& messageTemplate, const char*& arguments) {
  const TErrorEntry* entry = FindEntry(code);
  if (!entry || !entry->Template) return false;
  messageTemplate = entry->Template;
  arguments = entry->Arguments;
  return true;
}
