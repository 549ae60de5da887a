// A scripted input session read from a text file: one command a line, '#' starts a comment.
#pragma once

#include <string>
#include <vector>

namespace platform {

// How long wait-gadget waits when the line names no time.
constexpr int SCRIPT_DEFAULT_WAIT_MS = 5000;

struct ScriptCommand {
    enum Kind {
        Wait,              // wait MS
        WaitGadget,        // wait-gadget ID [MS]
        Move,              // move X Y
        Click,             // click X Y
        RightClick,        // rclick X Y
        Press,             // press X Y
        Release,           // release X Y
        Wheel,             // wheel X Y STEPS
        ClickGadget,       // click-gadget ID
        RightClickGadget,  // rclick-gadget ID
        Choose,            // choose N
        Key,               // key [ctrl+|alt+|shift+]NAME
        Type,              // type TEXT
        Shot,              // shot FILE.tga
        Quit,              // quit
    };
    Kind kind = Quit;
    int line = 0;        // from 1
    int x = 0, y = 0;    // picture pixels
    int ms = 0;          // Wait, WaitGadget
    int id = 0;          // the gadget id; Choose: the item, from 0
    int steps = 0;       // Wheel: signed, positive away from the user
    int virtualKey = 0;  // Key
    int modifiers = 0;   // Key: KeyModifier bits
    std::string text;    // Type: UTF-8 characters; Shot: the file name as written
};

class InputScript {
public:
    // Reads every line of the text; 1, or 0 at the first line that cannot be read (ErrorLine, Error).
    int Parse(const std::string& text);
    // Reads the file at a path on disk (UTF-8) and parses it; 0 also when the file cannot be read
    // (ErrorLine 0).
    int Load(const char* path);

    const std::vector<ScriptCommand>& Commands() const { return commands; }
    int ErrorLine() const { return errorLine; }
    const std::string& Error() const { return error; }

private:
    int ParseLine(const std::string& line, int number);

    std::vector<ScriptCommand> commands;
    int errorLine = 0;
    std::string error;
};

}  // namespace platform
