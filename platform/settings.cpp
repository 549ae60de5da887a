// The plain-text settings file that stands in for the registry.
#include "platform/settings.h"

#include "platform/process.h"
#include "platform/text_encoding.h"

#include <cstdio>

namespace platform {

namespace {

// Looks up one string in an ini-like text file whose sections are named hive\key.
// ReadRegistryString finds the file through RegistryFilePath, reads it whole and leaves the search
// to FindRegistryString, which works on text alone. Nothing is cached, so each read sees the file
// as it is then. A result of 0 covers every failure, and the output string is then left untouched.
constexpr long MAX_SETTINGS_BYTES = 1 << 20;

// Folds ASCII letters only, independent of the locale; accented letters must match byte for byte.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string RegistryFilePath()
{
    // The first variable that is not empty wins; the other two only lead to a directory. With none
    // of them set the path is empty and reads find nothing.
    std::string p = GetEnv("TWEDIT_REGISTRY");
    if (!p.empty()) return p;
    std::string config = GetEnv("XDG_CONFIG_HOME");
    if (config.empty()) {
        std::string home = GetEnv("HOME");
        if (home.empty()) return "";
        config = home + "/.config";
    }
    return config + "/twedit/registry.ini";
}

int FindRegistryString(const std::string& text, const char* hive, const char* key, const char* value,
                       std::string* out)
{
    // Hive "A" and key "B\C" match the line [A\B\C], in any letter case. A null counts as empty
    // text.
    std::string section = std::string(hive ? hive : "") + "\\" + (key ? key : "");
    std::string name = value ? value : "";
    bool inSection = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; start then passes the end and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.rfind(']');
            // A header without a closing bracket ends the current section, so the lines below it
            // are not taken for the section before.
            inSection = close != std::string::npos && SameText(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        size_t eq = line.find('=');
        // Only the first '=' divides the line, so a value may contain more. The first match is
        // returned, even if the section or name occurs again.
        if (eq == std::string::npos || !SameText(Trim(line.substr(0, eq)), name)) continue;
        std::string v = Trim(line.substr(eq + 1));
        // Quotes keep blanks at the ends that Trim would remove. The size test leaves a lone quote
        // as it is.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        *out = Utf8ToCp1252(v);
        return 1;
    }
    return 0;
}

int ReadRegistryString(const char* hive, const char* key, const char* value, std::string* out)
{
    std::string path = RegistryFilePath();
    if (path.empty()) return 0;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
        // Checked after each block, so memory use stays near the limit; a file over 1 MB counts as
        // having no value at all.
        if (long(text.size()) > MAX_SETTINGS_BYTES) {
            fclose(f);
            return 0;
        }
    }
    fclose(f);
    return FindRegistryString(text, hive, key, value, out);
}

}  // namespace platform
