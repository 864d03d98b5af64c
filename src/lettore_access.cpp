#include "u_KVTLetturaSeparata.h"

// The program's helper that reads an Access file in a process of its own (see
// TKVTLetturaSeparata): a damaged file may hang or crash it, never the program.
int main(int argc, char** argv)
{
    return KVTMainLettoreAccess(argc, argv);
}
