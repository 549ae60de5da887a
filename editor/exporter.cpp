// The export of records into an export set.
#include "editor/exporter.h"

#include "editor/editor_messages.h"

#include "core/safeguards.h"

void Exporter::ExportPlayers() { ReportMissingPart(440); }
void Exporter::ExportClubs() { ReportMissingPart(441); }
void Exporter::ExportLeagues() { ReportMissingPart(439); }
