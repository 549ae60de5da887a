// Reading an input script line by line into commands.
#include "platform/input_script.h"

#include "platform/text_encoding.h"
#include "platform/window_event.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace platform {

namespace {

// Turns the text of an input script into a list of ScriptCommand values, all or nothing. Load
// reads the file and hands its bytes to Parse, which cuts them into lines and gives each to
// ParseLine. That looks the first word up in a table, reads the arguments its kind needs and
// appends at most one command. On failure ParseLine leaves the reason in error, Parse wraps it
// with the text of the line, and the command list is emptied.
struct Syntax {
    const char* word;
    ScriptCommand::Kind kind;
    const char* usage;
};

// The word of a line picks its row here, and the usage text is quoted in the error message. A new
// command needs a row and also a case in the switch of ParseLine, since without one ok stays false
// and the line is refused.
const Syntax SYNTAX[] = {
    {"wait", ScriptCommand::Wait, "wait MS"},
    {"wait-gadget", ScriptCommand::WaitGadget, "wait-gadget ID [MS]"},
    {"move", ScriptCommand::Move, "move X Y"},
    {"click", ScriptCommand::Click, "click X Y"},
    {"rclick", ScriptCommand::RightClick, "rclick X Y"},
    {"press", ScriptCommand::Press, "press X Y"},
    {"release", ScriptCommand::Release, "release X Y"},
    {"wheel", ScriptCommand::Wheel, "wheel X Y STEPS"},
    {"click-gadget", ScriptCommand::ClickGadget, "click-gadget ID"},
    {"rclick-gadget", ScriptCommand::RightClickGadget, "rclick-gadget ID"},
    {"choose", ScriptCommand::Choose, "choose N"},
    {"key", ScriptCommand::Key, "key NAME"},
    {"type", ScriptCommand::Type, "type TEXT"},
    {"shot", ScriptCommand::Shot, "shot FILE.tga"},
    {"quit", ScriptCommand::Quit, "quit"},
};

struct KeyName {
    const char* name;
    int virtualKey;
};

const KeyName KEY_NAMES[] = {
    {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},     {"Backspace", VK_BACK},
    {"Delete", VK_DELETE}, {"Insert", VK_INSERT}, {"Home", VK_HOME},   {"End", VK_END},
    {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT}, {"Up", VK_UP},       {"Down", VK_DOWN},
    {"Left", VK_LEFT},     {"Right", VK_RIGHT},
};

struct ModifierName {
    const char* prefix;
    int bit;
};

const ModifierName MODIFIER_NAMES[] = {{"ctrl+", MOD_CTRL}, {"alt+", MOD_ALT}, {"shift+", MOD_SHIFT}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) i++;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) i++;
        // Trailing blanks end the loop with an empty run, which must not become a word, as callers
        // count the words.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::string Trimmed(const std::string& text)
{
    size_t a = 0, b = text.size();
    while (a < b && IsBlank(text[a])) a++;
    while (b > a && IsBlank(text[b - 1])) b--;
    return text.substr(a, b - a);
}

// A decimal number, '-' allowed before it, within [low, high].
bool ReadNumber(const std::string& word, long long low, long long high, int* out)
{
    // A lone "-" is not taken as a sign: i stays 0 and the digit test below refuses it.
    size_t i = word.size() > 1 && word[0] == '-' ? 1 : 0;
    if (i == word.size()) return false;
    long long value = 0;
    for (; i < word.size(); i++) {
        if (word[i] < '0' || word[i] > '9') return false;
        value = value * 10 + (word[i] - '0');
        // Checked after each digit, so value is at most 2^40 before the next multiplication and
        // cannot overflow, however long the word is.
        if (value > 1LL << 40) return false;
    }
    if (word[0] == '-') value = -value;
    if (value < low || value > high) return false;
    *out = int(value);
    return true;
}

bool ReadKeyName(const std::string& word, int* virtualKey, int* modifiers)
{
    std::string rest = word;
    *modifiers = 0;
    // Passes repeat until one strips nothing, so prefixes may come in any order. "Shift+Ctrl+a"
    // loses "Shift+" in the first pass and "Ctrl+" in the second, leaving "a" with both bits set.
    for (bool more = true; more;) {
        more = false;
        for (const ModifierName& m : MODIFIER_NAMES) {
            size_t n = strlen(m.prefix);
            // Something must remain after the prefix: "ctrl+" alone is left as it is and then
            // matches no key.
            if (rest.size() > n && strncasecmp(rest.c_str(), m.prefix, n) == 0) {
                // The same modifier given twice makes the whole name unknown.
                if (*modifiers & m.bit) return false;
                *modifiers |= m.bit;
                rest = rest.substr(n);
                more = true;
            }
        }
    }
    for (const KeyName& k : KEY_NAMES) {
        if (strcasecmp(rest.c_str(), k.name) == 0) {
            *virtualKey = k.virtualKey;
            return true;
        }
    }
    // A letter or digit: its virtual key is the upper-case character.
    if (rest.size() == 1 && isalnum(static_cast<unsigned char>(rest[0]))) {
        *virtualKey = toupper(static_cast<unsigned char>(rest[0]));
        return true;
    }
    int f = 0;
    // The test for '0' refuses "F01", which ReadNumber would read as 1. "F12" gives VK_F1 + 11.
    if (rest.size() >= 2 && (rest[0] == 'F' || rest[0] == 'f') && rest[1] != '0' &&
        ReadNumber(rest.substr(1), 1, 12, &f)) {
        *virtualKey = VK_F1 + f - 1;
        return true;
    }
    return false;
}

// What is wrong with a text to type, or null: it must be UTF-8 without control characters.
const char* TextFault(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        unsigned c = DecodeUtf8(text, &pos);
        // The decoder answers U+FFFD for a bad sequence; the character itself is three bytes.
        if (c == 0xFFFD && text.compare(start, pos - start, "\xEF\xBF\xBD") != 0) return "the text is not UTF-8";
        // A tab (0x09) is refused here too, although it counts as a blank elsewhere in a line.
        if (c < 0x20 || c == 0x7F) return "the text holds a control character";
    }
    return nullptr;
}

bool EndsWithTga(const std::string& name)
{
    // The name must be longer than the ending, so ".tga" alone is refused.
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".tga") == 0;
}

}  // namespace

int InputScript::Parse(const std::string& text)
{
    commands.clear();
    errorLine = 0;
    error.clear();
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Lines may end in CR LF. A '\r' left in place is not a blank, so "quit\r" would be an
        // unknown command.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Without a last newline this goes one past the size and ends the loop; with one it equals
        // the size, so no extra empty line is read.
        start = end + 1;
        if (!ParseLine(line, ++number)) {
            errorLine = number;
            // The right side still reads the reason ParseLine left in error before the assignment
            // replaces it.
            error = "cannot read \"" + line + "\": " + error;
            commands.clear();
            return 0;
        }
    }
    return 1;
}

int InputScript::ParseLine(const std::string& line, int number)
{
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) first++;
    // Blank and comment lines succeed without adding a command, but Parse has counted them, so
    // line numbers match the file.
    if (first == line.size() || line[first] == '#') return 1;

    size_t wordEnd = first;
    while (wordEnd < line.size() && !IsBlank(line[wordEnd])) wordEnd++;
    std::string word = line.substr(first, wordEnd - first);
    const Syntax* syntax = nullptr;
    for (const Syntax& s : SYNTAX)
        if (word == s.word) syntax = &s;
    if (!syntax) {
        error = "unknown command \"" + word + "\"";
        return 0;
    }
    ScriptCommand c;
    c.kind = syntax->kind;
    c.line = number;
    // Set ahead of the checks so that each plain failure below reports the usage. It stays set
    // after a success, so the return value tells the outcome, not error.
    error = std::string("expected \"") + syntax->usage + "\"";

    // The text to type runs to the end of the line, '#' included.
    if (c.kind == ScriptCommand::Type) {
        // Exactly one blank separates the word from the text; further blanks, leading or trailing,
        // are typed. "type" with nothing after that blank fails with the usage.
        if (wordEnd + 1 >= line.size()) return 0;
        c.text = line.substr(wordEnd + 1);
        if (const char* fault = TextFault(c.text)) {
            error = fault;
            return 0;
        }
        commands.push_back(c);
        return 1;
    }

    std::string rest = line.substr(wordEnd);
    size_t hash = rest.find('#');
    // A '#' cuts even inside a word: "shot a#b.tga" leaves "a", which then fails for lack of the
    // ending.
    if (hash != std::string::npos) rest.resize(hash);
    std::vector<std::string> args = Words(rest);
    const long long anyInt = INT_MAX;
    bool ok = false;
    switch (c.kind) {
    case ScriptCommand::Wait:
        ok = args.size() == 1 && ReadNumber(args[0], 0, INT_MAX, &c.ms);
        break;
    case ScriptCommand::WaitGadget:
        // The default goes in first; ReadNumber overwrites it only when a second word is given.
        c.ms = SCRIPT_DEFAULT_WAIT_MS;
        ok = (args.size() == 1 || args.size() == 2) && ReadNumber(args[0], 0, INT_MAX, &c.id) &&
             (args.size() == 1 || ReadNumber(args[1], 0, INT_MAX, &c.ms));
        break;
    case ScriptCommand::Move:
    case ScriptCommand::Click:
    case ScriptCommand::RightClick:
    case ScriptCommand::Press:
    case ScriptCommand::Release:
        ok = args.size() == 2 && ReadNumber(args[0], -anyInt, anyInt, &c.x) && ReadNumber(args[1], -anyInt, anyInt, &c.y);
        break;
    case ScriptCommand::Wheel:
        ok = args.size() == 3 && ReadNumber(args[0], -anyInt, anyInt, &c.x) &&
             ReadNumber(args[1], -anyInt, anyInt, &c.y) && ReadNumber(args[2], -anyInt, anyInt, &c.steps) && c.steps != 0;
        break;
    case ScriptCommand::ClickGadget:
    case ScriptCommand::RightClickGadget:
    case ScriptCommand::Choose:
        ok = args.size() == 1 && ReadNumber(args[0], 0, INT_MAX, &c.id);
        break;
    case ScriptCommand::Key:
        // Only a single word that names no key gets this message; a wrong number of words falls
        // through to the usage.
        if (args.size() == 1 && !ReadKeyName(args[0], &c.virtualKey, &c.modifiers)) {
            error = "unknown key \"" + args[0] + "\"";
            return 0;
        }
        ok = args.size() == 1;
        break;
    case ScriptCommand::Shot:
        // Taken from the rest of the line, not from the words, so a file name may hold blanks.
        c.text = Trimmed(rest);
        ok = EndsWithTga(c.text);
        break;
    case ScriptCommand::Quit:
        ok = args.empty();
        break;
    case ScriptCommand::Type:
        break;
    }
    if (!ok) return 0;
    commands.push_back(c);
    return 1;
}

int InputScript::Load(const char* path)
{
    // Cleared here as well because an unreadable file never reaches Parse, and an earlier script's
    // commands must not remain.
    commands.clear();
    errorLine = 0;
    std::string text;
    FILE* f = path && *path ? fopen(path, "rb") : nullptr;
    if (f) {
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        // Must be asked before fclose, after which the stream may not be used. A read error
        // discards the part already read.
        bool failed = ferror(f) != 0;
        fclose(f);
        if (!failed) return Parse(text);
    }
    error = "the file cannot be read";
    return 0;
}

}  // namespace platform
