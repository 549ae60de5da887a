// The league editor.
#include "editor/league_editor.h"

#include "editor/editor_messages.h"

#include "core/safeguards.h"

void LeagueEditor::Run() { ReportMissingPart(336); }
