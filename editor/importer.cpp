// The import of records from an export set.
#include "editor/importer.h"

#include "editor/editor_messages.h"

#include "core/safeguards.h"

void Importer::ImportPlayers() { ReportMissingPart(444); }
void Importer::ImportClubs() { ReportMissingPart(445); }
void Importer::ImportLeagues() { ReportMissingPart(443); }
