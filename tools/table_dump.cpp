// Dumps the records of a table or export file as text, through the record file and the record codecs.
#include "tools/table_dump.h"

#include "core/strings.h"
#include "database/club_record.h"
#include "database/league_record.h"
#include "database/player_record.h"
#include "database/record_file.h"
#include "platform/file.h"
#include "platform/text_encoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/safeguards.h"

namespace {

// Turns a record file into a text dump and runs the command line around that job. RunTableDump
// parses the arguments and calls DumpTable, which reads the header name straight from the file,
// settles the record kind and checks it against that name. DumpRecords then opens the file through
// RecordFile and passes each record's bytes to the decoder of that kind, or to the hex printer.
// The decoders write through Dump, which appends to the caller's string. Failures travel back as 0
// with a reason in the error string, and DumpTable clears a half-built dump.
const char* const KIND_OPTIONS[] = {"player", "club", "league"};
// The index into the KIND_ arrays is the TableKind value itself, since the loops cast k to
// TableKind and the messages index by kind. A new kind therefore needs its enum value and its row
// in each array at the same position, and the loops' bound of 3 raised.
const char* const KIND_TABLES[] = {PLAYER_TABLE, CLUB_TABLE, LEAGUE_TABLE};
// The header names each kind of file carries: the table's, then the export files'.
const char* const KIND_HEADERS[][3] = {
    {PLAYER_TABLE_HEADER, "EXPORT Spieler", "EXP Spieler"},
    {CLUB_TABLE_HEADER, "EXPORT Verein", "EXP Verein"},
    {LEAGUE_TABLE_HEADER, "EXPORT Liga", nullptr},
};

// The whole name must match, case included. The null check covers the league row, which has one
// name fewer and would otherwise hand strcmp a null pointer.
TableKind KindOfHeader(const char* header)
{
    for (int k = 0; k < 3; k++) {
        for (const char* h : KIND_HEADERS[k]) {
            if (h && strcmp(h, header) == 0) return TableKind(k);
        }
    }
    return TABLE_KIND_UNKNOWN;
}

std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

// Plain text of a stored text field (Windows-1252): UTF-8, with '\' and control bytes escaped.
std::string Text(const char* field)
{
    // Escaping comes before the conversion: the escapes are plain ASCII, and bytes from 0x80 up
    // stay single Windows-1252 characters for Cp1252ToUtf8 to convert.
    std::string plain;
    char hex[8];
    for (const char* p = field; *p; p++) {
        // Where char is signed, a byte such as 0xE4 would be negative, fall below 0x20 and be
        // escaped as a control byte. The unsigned copy prevents that.
        unsigned char c = (unsigned char)*p;
        if (c == '\\') {
            plain += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            snprintf(hex, sizeof hex, "\\x%02x", c);
            plain += hex;
        } else {
            plain += char(c);
        }
    }
    return platform::Cp1252ToUtf8(plain);
}

// Formats fields as lines at the end of a string it does not own, so that string must outlive the
// Dump. Str escapes line feeds through Text, which keeps a field on one line whatever the record
// holds.
class Dump {
public:
    explicit Dump(std::string* out) : out(out) {}

    void Field(const std::string& name, const std::string& value) { *out += "  " + name + " = " + value + "\n"; }
    void Str(const std::string& name, const char* value) { Field(name, Text(value)); }
    void Num(const std::string& name, long long value) { Field(name, std::to_string(value)); }
    template <typename T>
    void Nums(const std::string& name, const T* values, int count)
    {
        std::string line;
        for (int i = 0; i < count; i++) line += (i ? " " : "") + std::to_string(values[i]);
        Field(name, line);
    }
    // Bytes beyond what the codec reads are kept by the table but belong to no field.
    void Extra(size_t size, size_t used)
    {
        // The comparison comes first because both sizes are unsigned: a smaller size would wrap to
        // a huge difference.
        if (size > used) Num("extraBytes", (long long)(size - used));
    }

private:
    std::string* out;
};

// Builds the name of one array element: "squad", 2 and "name" give squad[2].name, while a null
// field gives just squad[2].
std::string Item(const char* array, int i, const char* field)
{
    return std::string(array) + "[" + std::to_string(i) + "]" + (field ? std::string(".") + field : "");
}

// Squad or member entries: an id and the name saved with it.
template <typename Entry>
void DumpEntries(Dump& d, const char* array, const char* idField, const Entry* entries, uint32_t count, uint32_t Entry::*id)
{
    for (int i = 0; i < int(count); i++) {
        d.Num(Item(array, i, idField), entries[i].*id);
        d.Str(Item(array, i, "name"), entries[i].name);
    }
}

void DumpKit(Dump& d, const char* name, const KitDescriptor& kit)
{
    d.Nums(std::string(name) + ".designs", kit.designs, KIT_PART_COUNT);
    d.Nums(std::string(name) + ".subdesigns", kit.subdesigns, KIT_PART_COUNT);
}

// A refused record returns 0 before any field is written; DumpRecords then builds the message. The
// club and league decoders follow the same contract.
int DumpPlayer(Dump& d, const std::vector<uint8_t>& bytes)
{
    PlayerRecord r;
    if (!ReadPlayerRecord(bytes.data(), bytes.size(), &r)) return 0;
    d.Str("name", r.name);
    d.Str("picture", r.picture);
    d.Num("face.present", r.face.present);
    d.Num("face.set", r.face.set);
    for (int i = 0; i < FACE_PART_COUNT; i++) {
        d.Num(Item("face.parts", i, "variant"), r.face.parts[i].variant);
        d.Num(Item("face.parts", i, "dx"), r.face.parts[i].dx);
        d.Num(Item("face.parts", i, "dy"), r.face.parts[i].dy);
    }
    d.Num("hasClub", r.hasClub);
    d.Num("clubId", r.clubId);
    d.Num("age", r.age);
    d.Num("height", r.height);
    d.Num("weight", r.weight);
    d.Num("nationCode", r.nationCode);
    d.Num("positionCode", r.positionCode);
    d.Nums("skills", r.skills, SKILL_COUNT);
    d.Nums("words", r.words, PLAYER_WORD_COUNT);
    d.Num("strength", r.strength);
    d.Num("valueField", r.valueField);
    d.Num("listedPosition", r.listedPosition);
    d.Extra(bytes.size(), PLAYER_RECORD_SIZE);
    return 1;
}

int DumpClub(Dump& d, const std::vector<uint8_t>& bytes)
{
    // Being static, the record is shared by all calls, so two threads must not dump clubs at once.
    static ClubRecord r;  // about 3.7 KB with its squad
    if (!ReadClubRecord(bytes.data(), bytes.size(), &r)) return 0;
    d.Str("name", r.name);
    d.Str("bigPicture", r.bigPicture);
    d.Str("smallPicture", r.smallPicture);
    d.Str("soundName", r.soundName);
    d.Str("text1", r.text1);
    d.Num("rangeIndex", r.rangeIndex);
    d.Num("rating", r.rating);
    d.Num("money", r.money);
    d.Num("amountA", r.amountA);
    d.Num("amountB", r.amountB);
    d.Num("squadCount", r.squadCount);
    d.Num("averageStrength", r.averageStrength);
    d.Num("nationCode", r.nationCode);
    d.Num("option", r.option);
    d.Str("text2", r.text2);
    DumpKit(d, "kitA", r.kitA);
    DumpKit(d, "kitB", r.kitB);
    DumpEntries(d, "squad", "playerId", r.squad, r.squadCount, &SquadEntry::playerId);
    // The used size depends on the squad count just decoded, unlike the fixed player size, so this
    // has to follow a successful read.
    d.Extra(bytes.size(), ClubRecordSize(r.squadCount));
    return 1;
}

int DumpLeague(Dump& d, const std::vector<uint8_t>& bytes)
{
    LeagueRecord r;
    if (!ReadLeagueRecord(bytes.data(), bytes.size(), &r)) return 0;
    d.Str("name", r.name);
    d.Num("kind", r.kind);
    d.Num("clubCount", r.clubCount);
    d.Num("nationCode", r.nationCode);
    d.Num("averageRating", r.averageRating);
    d.Num("optionA", r.optionA);
    d.Num("optionB", r.optionB);
    d.Num("optionC", r.optionC);
    d.Num("optionD", r.optionD);
    DumpEntries(d, "clubs", "clubId", r.clubs, r.clubCount, &LeagueClubEntry::clubId);
    d.Extra(bytes.size(), LeagueRecordSize(r.clubCount));
    return 1;
}

// Prints 16 bytes a line behind their hex offset: a 20-byte record gives a full line at 0000 and
// one with four bytes at 0010. An empty record prints nothing.
void DumpRaw(std::string* out, const std::vector<uint8_t>& bytes)
{
    // Two blanks, an offset of up to 16 digits and 16 times three characters make 66, so a line
    // fits with its NUL.
    char line[96];
    for (size_t at = 0; at < bytes.size(); at += 16) {
        int n = snprintf(line, sizeof line, "  %04zx", at);
        for (size_t i = at; i < at + 16 && i < bytes.size(); i++) n += snprintf(line + n, sizeof line - n, " %02x", bytes[i]);
        *out += line;
        *out += "\n";
    }
}

// The header name stored in the file's first 15 bytes; 0 when the file is too short to hold a header.
int ReadHeaderName(const char* path, std::string* name, std::string* error)
{
    std::vector<unsigned char> head;
    FILE* f = platform::OpenFile(path, "rb");
    if (!f) {
        *error = "cannot open the file";
        return 0;
    }
    // The whole header is demanded, not just the name, so a file cut inside its header is reported
    // here with the number of bytes found.
    head.resize(RECORD_HEADER_SIZE);
    size_t got = fread(head.data(), 1, head.size(), f);
    fclose(f);
    if (got < head.size()) {
        *error = "too short for a table header (" + std::to_string(got) + " bytes)";
        return 0;
    }
    const char* text = (const char*)head.data();
    // The name may fill its field without a NUL. The bounded length detects that before the text
    // is used as a C string.
    size_t len = strnlen(text, RECORD_HEADER_NAME_SIZE);
    if (len == size_t(RECORD_HEADER_NAME_SIZE)) {
        *error = "the header name is not terminated: not a table";
        return 0;
    }
    name->assign(text, len);
    return 1;
}

int DumpRecords(const char* path, const std::string& header, TableKind kind, bool raw, std::string* out, std::string* error)
{
    // RecordFile gets the name just read from this same file; whether that name suits the kind was
    // settled in DumpTable.
    RecordFile file(RECORD_FILE_VERSION, header.c_str());
    if (!file.Open(path, RecordFile::MODE_READ)) {
        *error = "corrupt or truncated table: header, count and index do not describe its records";
        return 0;
    }
    char version[32];
    // %g prints six significant digits without trailing zeros, so a version held as a float 1.1
    // shows as 1.1 and not with its rounding error.
    snprintf(version, sizeof version, "%g", file.Version());
    *out += "header " + Text(header.c_str()) + "\nversion " + version + "\nrecords " + std::to_string(file.Count()) + "\n";

    Dump d(out);
    std::vector<uint8_t> bytes;
    for (int i = 0; i < file.Count(); i++) {
        const RecordIndexEntry* e = file.Entry(i);
        std::string what = "record " + std::to_string(i) + " id " + std::to_string(e->id);
        bytes.resize(e->size);
        // A record of size 0 is still sought but not read, as there are no bytes to fetch.
        if (!file.SeekIndex(i) || (e->size && !file.Read(bytes.data(), e->size))) {
            *error = what + ": its bytes cannot be read (the file was cut short)";
            return 0;
        }
        // Raw output bypasses the decoders, so it also shows records they would refuse and works
        // with an unknown kind.
        if (raw) {
            *out += what + " size " + std::to_string(e->size) + "\n";
            DumpRaw(out, bytes);
            continue;
        }
        *out += what + "\n";
        // The last branch takes everything else as a league. That holds because DumpTable lets an
        // unknown kind through only for raw dumps, which never get here; KIND_OPTIONS[kind] below
        // relies on it too.
        int ok = kind == TABLE_KIND_PLAYER ? DumpPlayer(d, bytes) : kind == TABLE_KIND_CLUB ? DumpClub(d, bytes) : DumpLeague(d, bytes);
        if (!ok) {
            *error = what + ": its " + std::to_string(e->size) + " bytes are not a " + KIND_OPTIONS[kind] + " record";
            return 0;
        }
    }
    file.Close();
    return 1;
}

}  // namespace

TableKind TableKindFromOption(const char* text)
{
    for (int k = 0; k < 3; k++) {
        if (strcmp(text, KIND_OPTIONS[k]) == 0) return TableKind(k);
    }
    return TABLE_KIND_UNKNOWN;
}

// Directories go before the extension, so a dot in a folder name is not taken for one:
// data.old/MyVerein.exp is cut to MyVerein.
TableKind TableKindFromFileName(const char* path)
{
    std::string name = path;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    for (int k = 0; k < 3; k++) {
        size_t n = strlen(KIND_TABLES[k]);
        // The length test keeps the pointer from landing before the start of a name shorter than
        // the suffix.
        if (name.size() >= n && CompareNoCase(name.c_str() + name.size() - n, KIND_TABLES[k]) == 0) return TableKind(k);
    }
    return TABLE_KIND_UNKNOWN;
}

int DumpTable(const char* path, const TableDumpOptions& options, std::string* out, std::string* error)
{
    out->clear();
    std::string header;
    if (!ReadHeaderName(path, &header, error)) return 0;
    TableKind kind = options.kind;
    // The kind is settled in order: the option, the file name, then the header. A raw dump skips
    // the guessing, so it accepts any header name unless --kind was given.
    if (!options.raw) {
        if (kind == TABLE_KIND_UNKNOWN) kind = TableKindFromFileName(path);
        if (kind == TABLE_KIND_UNKNOWN) kind = KindOfHeader(header.c_str());
        if (kind == TABLE_KIND_UNKNOWN) {
            *error = "header " + Quoted(Text(header.c_str()).c_str()) + " is no player, club or league table's; name the kind with --kind";
            return 0;
        }
    }
    // A kind from the option or the file name must agree with the header, so a file named as a
    // club table but carrying a player header is refused instead of being decoded with the wrong
    // layout.
    if (kind != TABLE_KIND_UNKNOWN && KindOfHeader(header.c_str()) != kind) {
        std::string known;
        for (const char* h : KIND_HEADERS[kind]) {
            if (h) known += (known.empty() ? "" : ", ") + Quoted(h);
        }
        *error = "header " + Quoted(Text(header.c_str()).c_str()) + " is not a " + KIND_OPTIONS[kind] + " table's (" + known + ")";
        return 0;
    }
    if (!DumpRecords(path, header, kind, options.raw, out, error)) {
        // Records before the failing one are already in the string; clearing it keeps the promise
        // of an empty dump on failure.
        out->clear();
        return 0;
    }
    return 1;
}

int RunTableDump(int argc, const char* const* argv, std::string* out, std::string* err)
{
    const char* usage = "usage: twktable [--kind player|club|league] [--raw] FILE\n";
    TableDumpOptions options;
    const char* file = nullptr;
    for (int i = 1; i < argc; i++) {
        // A --kind without a value fails the second test and ends in the usage error, as do
        // unknown options and a second file. A file name starting with '-' cannot be given.
        if (strcmp(argv[i], "--raw") == 0) {
            options.raw = true;
        } else if (strcmp(argv[i], "--kind") == 0 && i + 1 < argc) {
            options.kind = TableKindFromOption(argv[++i]);
            if (options.kind == TABLE_KIND_UNKNOWN) {
                *err = std::string("twktable: unknown kind ") + argv[i] + "\n" + usage;
                return 2;
            }
        } else if (argv[i][0] == '-' || file) {
            *err = usage;
            return 2;
        } else {
            file = argv[i];
        }
    }
    if (!file) {
        *err = usage;
        return 2;
    }
    std::string error;
    // The path is converted to the program's Windows-1252 form for opening, while the message
    // below keeps the UTF-8 argument as typed.
    if (!DumpTable(platform::Utf8ToCp1252(file).c_str(), options, out, &error)) {
        *err = std::string("twktable: ") + file + ": " + error + "\n";
        return 1;
    }
    return 0;
}
