/*
 * Gives each engine failure a fixed 16-bit number, with two lookups that turn a number into its
 * symbolic name or its message template. File-layer calls hand failures back as negated codes, and
 * TEngineFile turns them positive again before raising them, so 0 and above stay free for success
 * and handles. The values run in ascending order with gaps, and the numbers themselves matter:
 * EngineFile.cpp writes 9217 and 9218 as plain literals instead of using the constants. As
 * namespace-scope constexpr values they have internal linkage, so several sources can include the
 * header without clashing definitions.
 */
#pragma once

#include <cstdint>
#include <string>

// Engine error codes: every failure of the table engine is one of these.
constexpr std::uint16_t LORNEX_NONE = 0;
// Codes cluster by their high byte: 8705 is 0x2201 and 8711 is 0x2207, while the next cluster
// starts at 8961, 0x2301. A new code has to be a value that is not in the list yet, since both
// lookups get nothing but the number to go by.
constexpr std::uint16_t LORNEX_BOF = 8705;
constexpr std::uint16_t LORNEX_EOF = 8706;
constexpr std::uint16_t LORNEX_KEYORRECDELETED = 8708;
constexpr std::uint16_t LORNEX_NOCURRREC = 8709;
constexpr std::uint16_t LORNEX_RECNOTFOUND = 8710;
constexpr std::uint16_t LORNEX_ENDOFBLOB = 8711;
constexpr std::uint16_t LORNEX_HEADERCORRUPT = 8961;
constexpr std::uint16_t LORNEX_FILECORRUPT = 8962;
constexpr std::uint16_t LORNEX_MEMOCORRUPT = 8963;
constexpr std::uint16_t LORNEX_INDEXCORRUPT = 8965;
// Raised by TEngineFile::Read and ReadAt when fewer bytes arrive than asked for and the caller did
// not allow a short read, so reaching the end of the file early counts as well as a failed
// transfer.
constexpr std::uint16_t LORNEX_READERR = 9217;
// Covers more than failed writes: TEngineFile also raises it for a flush that is not confirmed and
// for a close that comes back as -9218, and the base TFileWriteCollector raises it when asked to
// spill.
constexpr std::uint16_t LORNEX_WRITEERR = 9218;
constexpr std::uint16_t LORNEX_RECTOOBIG = 9477;
constexpr std::uint16_t LORNEX_TABLEFULL = 9479;
constexpr std::uint16_t LORNEX_DATABASEFULL = 9480;
constexpr std::uint16_t LORNEX_INTERNALLIMIT = 9482;
constexpr std::uint16_t LORNEX_INDEXLIMIT = 9487;
constexpr std::uint16_t LORNEX_FLDLIMIT = 9492;
constexpr std::uint16_t LORNEX_OPENBLOBLIMIT = 9494;
constexpr std::uint16_t LORNEX_BLOBLIMIT = 9498;
constexpr std::uint16_t LORNEX_KEYVIOL = 9729;
constexpr std::uint16_t LORNEX_MINVALERR = 9730;
constexpr std::uint16_t LORNEX_MAXVALERR = 9731;
constexpr std::uint16_t LORNEX_REQDERR = 9732;
constexpr std::uint16_t LORNEX_OUTOFRANGE = 9985;
constexpr std::uint16_t LORNEX_PRIMARYKEYREDEFINE = 9993;
constexpr std::uint16_t LORNEX_INVALIDBLOBOFFSET = 9998;
constexpr std::uint16_t LORNEX_INVALIDFLDTYPE = 10000;
constexpr std::uint16_t LORNEX_INVALIDVCHKSTRUCT = 10006;
constexpr std::uint16_t LORNEX_INDEXNAMEREQUIRED = 10010;
constexpr std::uint16_t LORNEX_INVALIDPASSWORD = 10015;
constexpr std::uint16_t LORNEX_INVALIDINDEXNAME = 10022;
constexpr std::uint16_t LORNEX_INVALIDIDXDESC = 10023;
constexpr std::uint16_t LORNEX_INVALIDKEY = 10026;
constexpr std::uint16_t LORNEX_INDEXEXISTS = 10027;
constexpr std::uint16_t LORNEX_INVALIDBLOBLEN = 10029;
constexpr std::uint16_t LORNEX_INVALIDBLOBHANDLE = 10030;
constexpr std::uint16_t LORNEX_TABLEOPEN = 10031;
constexpr std::uint16_t LORNEX_INVALIDFIELDNAME = 10038;
constexpr std::uint16_t LORNEX_NOSUCHFILTER = 10050;
constexpr std::uint16_t LORNEX_INVALIDFILTER = 10051;
// From here to 10230 the values come in pairs, the unlock code one above its lock code: 10221 with
// 10222, up to 10229 with 10230.
constexpr std::uint16_t LORNEX_LOCKREADLOCK = 10221;
constexpr std::uint16_t LORNEX_LOCKREADUNLOCK = 10222;
constexpr std::uint16_t LORNEX_LOCKWRITELOCK = 10223;
constexpr std::uint16_t LORNEX_LOCKWRITEUNLOCK = 10224;
constexpr std::uint16_t LORNEX_READLOCK = 10225;
constexpr std::uint16_t LORNEX_READUNLOCK = 10226;
constexpr std::uint16_t LORNEX_WRITELOCK = 10227;
constexpr std::uint16_t LORNEX_WRITEUNLOCK = 10228;
constexpr std::uint16_t LORNEX_TRANSLOCK = 10229;
constexpr std::uint16_t LORNEX_TRANSUNLOCK = 10230;
constexpr std::uint16_t LORNEX_LOCKED = 10241;
constexpr std::uint16_t LORNEX_UNLOCKFAILED = 10242;
constexpr std::uint16_t LORNEX_NEEDEXCLACCESS = 10253;
constexpr std::uint16_t LORNEX_RECLOCKFAILED = 10258;
constexpr std::uint16_t LORNEX_NOTSUFFTABLERIGHTS = 10498;
constexpr std::uint16_t LORNEX_NOTABLOB = 10753;
// Engine codes, not errno values: ENOENT is 2 on common systems but 11010 here, so a system error
// has to be mapped before it is raised. TEngineFile::Open raises this one for a missing file.
constexpr std::uint16_t LORNEX_OSENOENT = 11010;
constexpr std::uint16_t LORNEX_OSEMFILE = 11012;
constexpr std::uint16_t LORNEX_OSEACCES = 11013;
constexpr std::uint16_t LORNEX_OSEBADF = 11014;
constexpr std::uint16_t LORNEX_OSENOMEM = 11016;
constexpr std::uint16_t LORNEX_OSENODEV = 11023;
constexpr std::uint16_t LORNEX_OSENOTSAM = 11025;
constexpr std::uint16_t LORNEX_OSUNKNOWN = 11047;
constexpr std::uint16_t LORNEX_REMOTECOMMLOST = 11276;
constexpr std::uint16_t LORNEX_REMOTEENCRYPTREQ = 11277;
constexpr std::uint16_t LORNEX_REMOTEUNKNOWN = 11279;
constexpr std::uint16_t LORNEX_REMOTECONNECT = 11280;
constexpr std::uint16_t LORNEX_REMOTENOLOGIN = 11281;
constexpr std::uint16_t LORNEX_REMOTEMAXCONNECT = 11282;
constexpr std::uint16_t LORNEX_REMOTEADDRESSBLOCK = 11283;
constexpr std::uint16_t LORNEX_REMOTECALLBACK = 11284;
constexpr std::uint16_t LORNEX_REMOTECALLBACKERR = 11285;
constexpr std::uint16_t LORNEX_REMOTEVERSION = 11286;
constexpr std::uint16_t LORNEX_REMOTEINVLOGIN = 11287;
constexpr std::uint16_t LORNEX_REMOTENOTAUTH = 11288;
constexpr std::uint16_t LORNEX_REMOTENOTADMIN = 11289;
constexpr std::uint16_t LORNEX_REMOTEINVUSER = 11290;
constexpr std::uint16_t LORNEX_REMOTENOUSER = 11291;
constexpr std::uint16_t LORNEX_REMOTEDUPUSER = 11292;
constexpr std::uint16_t LORNEX_REMOTEINVDB = 11293;
constexpr std::uint16_t LORNEX_REMOTENODB = 11294;
constexpr std::uint16_t LORNEX_REMOTEDUPDB = 11295;
constexpr std::uint16_t LORNEX_REMOTEINVDBUSER = 11296;
constexpr std::uint16_t LORNEX_REMOTENODBUSER = 11297;
constexpr std::uint16_t LORNEX_REMOTEDUPDBUSER = 11298;
constexpr std::uint16_t LORNEX_REMOTEINVREQUEST = 11308;
constexpr std::uint16_t LORNEX_IMPORTERROR = 11309;
constexpr std::uint16_t LORNEX_EXPORTERROR = 11310;
constexpr std::uint16_t LORNEX_LOADSTREAMERROR = 11312;
constexpr std::uint16_t LORNEX_SAVESTREAMERROR = 11313;
constexpr std::uint16_t LORNEX_TRIGGERERROR = 11314;
constexpr std::uint16_t LORNEX_SQLPARSE = 11949;
constexpr std::uint16_t LORNEX_SQLEXEC = 11950;
constexpr std::uint16_t LORNEX_OLDVERSION = 12035;
constexpr std::uint16_t LORNEX_BADSIGNATURE = 12036;
constexpr std::uint16_t LORNEX_SEARCHCOLREQD = 12292;
constexpr std::uint16_t LORNEX_TABLEEXISTS = 13060;
constexpr std::uint16_t LORNEX_COMPRESS = 15001;
constexpr std::uint16_t LORNEX_UNCOMPRESS = 15002;
// The highest code. Negated it is -15878, which fits easily into the 32-bit handle results through
// which the file layer reports failures.
constexpr std::uint16_t LORNEX_CANNOTLOADLDDRV = 15878;

// The symbolic name of a code ("LORNEX_TABLEOPEN"); empty for a code without one.
std::string EngineErrorName(std::uint16_t code);
// The message template of a code and the record fields that fill its
// placeholders in order (T table, F field, I index, D database, M message,
// L line, C column, N OSCode); false for a code without a message of its own.
bool FindEngineErrorTemplate(std::uint16_t code, const char*& messageTemplate, const char*& arguments);
