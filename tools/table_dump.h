// The text dump of a table or export file that twktable prints: each record decoded field by field, or raw.
//
//   header TWK Spieler
//   version 1.1
//   records 2
//   record 0 id 1
//     name = Hans Muster
//     skills = 50 61 ...
//
// One line per field, "  <field> = <value>": texts in UTF-8 ('\' and control bytes as \\ and \xNN),
// numbers in decimal, number arrays blank-separated, squad and member entries one field per line.
#pragma once

#include <string>

enum TableKind { TABLE_KIND_UNKNOWN = -1, TABLE_KIND_PLAYER = 0, TABLE_KIND_CLUB = 1, TABLE_KIND_LEAGUE = 2 };

struct TableDumpOptions {
    TableKind kind = TABLE_KIND_UNKNOWN;  // unknown: from the file name, else from the header name
    bool raw = false;                     // each record's size and bytes in hex instead of its fields
};

// "player", "club" or "league"; unknown for anything else.
TableKind TableKindFromOption(const char* text);
// The kind a file name stands for: its last component without extension ends in "spieler", "verein"
// or "liga" (any case), as the tables ".twk" and the export files ".exp" are named.
TableKind TableKindFromFileName(const char* path);

// 1 with the dump in *out, or 0 with the reason in *error (and *out empty). path is a program name.
int DumpTable(const char* path, const TableDumpOptions& options, std::string* out, std::string* error);

// The command line of twktable (arguments in UTF-8): its exit code, 0 with the dump in *out, 1 for a
// file that cannot be dumped and 2 for a usage error, the reason in *err.
int RunTableDump(int argc, const char* const* argv, std::string* out, std::string* err);
