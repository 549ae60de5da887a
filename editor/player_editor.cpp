// The player editor.
#include "editor/player_editor.h"

#include "editor/editor_messages.h"

#include "core/safeguards.h"

void PlayerEditor::Run() { ReportMissingPart(371); }
