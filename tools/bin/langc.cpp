// langc SOURCE OUTPUT: compiles a UTF-8 text source into a language file (see tools/language_compiler.h).
#include "tools/language_compiler.h"

#include <cstdio>
#include <string>

#include "core/safeguards.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: langc SOURCE OUTPUT\n");
        return 2;
    }
    std::string error;
    if (!CompileLanguageFile(argv[1], argv[2], &error)) {
        fprintf(stderr, "langc: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
