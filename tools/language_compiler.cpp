// The language-file compiler shared by the langc tool, the tests and the demo home.
#include "tools/language_compiler.h"

#include "core/byte_writer.h"
#include "platform/file.h"
#include "platform/text_encoding.h"

#include <cstdlib>

#include "core/safeguards.h"

namespace {

// Turns lines of the form "number = text" into the binary language file: ParseLanguageSource fills
// a list indexed by text number, DecodeText resolves escapes and converts UTF-8 to Windows-1252,
// and BuildLanguageBytes writes the count and the texts. The first error stops the work and is
// reported with its line number.
constexpr long MAX_TEXT_NUMBER = 99999;

bool Fail(std::string* error, int line, const std::string& what)
{
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// One text of a line, escapes resolved and encoded in Windows-1252.
bool DecodeText(const std::string& src, int line, std::string* out, std::string* error)
{
    out->clear();
    size_t pos = 0;
    while (pos < src.size()) {
        unsigned cp;
        if (src[pos] == '\\') {
            // A backslash at the very end of the text yields 0 here and is refused as an unknown
            // escape.
            char e = pos + 1 < src.size() ? src[pos + 1] : 0;
            switch (e) {
            case 'n': cp = '\n'; break;
            case 't': cp = '\t'; break;
            // The way to begin a text with a space, since the parser skips blanks after the '='.
            case 's': cp = ' '; break;
            case '\\': cp = '\\'; break;
            default: return Fail(error, line, "unknown escape");
            }
            pos += 2;
        } else {
            cp = platform::DecodeUtf8(src, &pos);
            if (cp == 0xFFFD) return Fail(error, line, "bad UTF-8");
        }
        int c = platform::CodePointToCp1252(cp);
        if (c < 0) return Fail(error, line, "character without a Windows-1252 code");
        // A zero byte ends each text in the output, so one inside a text would shift all the texts
        // after it.
        if (c == 0) return Fail(error, line, "NUL in a text");
        out->push_back(char(c));
    }
    return true;
}

}  // namespace

// The position in the list is the text number, so empty texts are written too, as a single zero
// byte.
std::vector<uint8_t> BuildLanguageBytes(const std::vector<std::string>& texts)
{
    ByteWriter w;
    w.I32(int32_t(texts.size()));
    for (const std::string& t : texts) {
        w.Write(t.data(), t.size());
        w.U8(0);
    }
    return w.Bytes();
}

int ParseLanguageSource(const std::string& source, std::vector<std::string>* texts, std::string* error)
{
    texts->clear();
    std::vector<bool> seen;
    size_t start = 0;
    int line = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        // The last line may lack its newline.
        if (end == std::string::npos) end = source.size();
        std::string l = source.substr(start, end - start);
        start = end + 1;
        line++;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        size_t p = l.find_first_not_of(" \t");
        if (p == std::string::npos || l[p] == '#') continue;
        size_t digits = p;
        while (digits < l.size() && l[digits] >= '0' && l[digits] <= '9') digits++;
        if (digits == p) return Fail(error, line, "expected a text number");
        // Checking the length before converting keeps the value far from overflow; it also refuses
        // 000001, leading zeros included.
        if (digits - p > 5) return Fail(error, line, "text number too large");
        long n = strtol(l.substr(p, digits - p).c_str(), nullptr, 10);
        if (n > MAX_TEXT_NUMBER) return Fail(error, line, "text number too large");
        p = l.find_first_not_of(" \t", digits);
        if (p == std::string::npos || l[p] != '=') return Fail(error, line, "expected '='");
        // Only the first '=' separates; later ones belong to the text. Nothing after it gives an
        // empty text.
        p = l.find_first_not_of(" \t", p + 1);
        std::string text;
        if (!DecodeText(p == std::string::npos ? std::string() : l.substr(p), line, &text, error)) return 0;
        // Numbers may come in any order. If 7 comes first the list grows to 8 entries, and 0 to 6
        // stay empty until a line gives them.
        if (size_t(n) >= texts->size()) {
            texts->resize(size_t(n) + 1);
            seen.resize(size_t(n) + 1, false);
        }
        // A separate list is needed because a text may be given as empty, which looks the same as
        // one not given.
        if (seen[size_t(n)]) return Fail(error, line, "text number " + std::to_string(n) + " given twice");
        seen[size_t(n)] = true;
        (*texts)[size_t(n)] = text;
    }
    return 1;
}

// *out is assigned only after the whole source has parsed, so a failure leaves it as it was.
int CompileLanguageSource(const std::string& source, std::vector<uint8_t>* out, std::string* error)
{
    std::vector<std::string> texts;
    if (!ParseLanguageSource(source, &texts, error)) return 0;
    *out = BuildLanguageBytes(texts);
    return 1;
}

int CompileLanguageFile(const char* sourceName, const char* outName, std::string* error)
{
    std::vector<unsigned char> src;
    if (!platform::ReadWholeFile(sourceName, &src)) {
        if (error) *error = std::string("cannot read ") + sourceName;
        return 0;
    }
    std::vector<uint8_t> bytes;
    // Compiling comes before writing, so a source with errors leaves an existing output file
    // untouched.
    if (!CompileLanguageSource(std::string(src.begin(), src.end()), &bytes, error)) return 0;
    if (!platform::WriteWholeFile(outName, bytes.data(), bytes.size())) {
        if (error) *error = std::string("cannot write ") + outName;
        return 0;
    }
    return 1;
}
