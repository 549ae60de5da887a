// The editor's messages made of language texts about a name.
#pragma once

// Whether a language text formats exactly one "%s" and nothing else (any number of "%%" besides).
int IsNameFormat(const char* format);
// Shows the language text with the name in place of its "%s"; a text of another shape is shown with the
// name on a line of its own. 0 when no requester could be shown.
int ShowNameMessage(int text, const char* name);
// Asks the language text's question with the name on a line of its own below it: 1 for yes.
int AskAboutName(int text, const char* name);
