// The editor's executable.
#include <cstdio>

#include "core/safeguards.h"

int main()
{
    printf("twedit: the editor's screens are not built yet\n");
    return 0;
}
