// The scenario editor.
#include "editor/scenario_editor.h"

#include "editor/editor_messages.h"

#include "core/safeguards.h"

void ScenarioEditor::Run() { ReportMissingPart(386); }
