// The club editor.
#include "editor/club_editor.h"

#include "editor/editor_messages.h"

#include "core/safeguards.h"

void ClubEditor::Run() { ReportMissingPart(396); }

void ClubEditor::EditClub(int32_t) { ReportMissingPart(396); }
