// The command-line options.
#include "app/start_options.h"

#include "core/strings.h"

#include <cstring>

#include "core/safeguards.h"

namespace {

// Splits the command line into words in a single pass and sets an option for each word it knows,
// leaving the other fields at their defaults.
constexpr int OPTION_WORD_LENGTH = 31;

// Signed, as the text's characters were: bytes of 0x80 and above are below the space.
int Signed(const char* p) { return static_cast<signed char>(*p); }

}  // namespace

void ScanOptions(const char* commandLine, StartOptions* options)
{
    if (!commandLine) return;
    const char* p = commandLine;
    for (;;) {
        while (*p == ' ') p++;
        // Past this test the byte is above the space, so the word loop takes at least one byte and
        // the scan moves on.
        if (Signed(p) < ' ') return;
        char word[OPTION_WORD_LENGTH + 1];
        int length = 0;
        while (Signed(p) > ' ') {
            bool quote = *p == '"';
            // Excess characters are dropped but still consumed, so the tail of a long word is not
            // read as another word.
            if (length < OPTION_WORD_LENGTH) word[length++] = *p;
            p++;
            if (!quote) continue;
            while (Signed(p) >= ' ' && *p != '"') {
                if (length < OPTION_WORD_LENGTH) word[length++] = *p;
                p++;
            }
            if (*p == '"') {
                if (length < OPTION_WORD_LENGTH) word[length++] = *p;
                p++;
            }
        }
        word[length] = 0;
        UpperCase(word);
        if (strcmp(word, "GDI") == 0) options->fullScreen = 0;
        else if (strcmp(word, "SOFTMOUSE") == 0) options->softMouse = 1;
    }
}
