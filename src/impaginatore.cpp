#include "u_KVTImpaginazioneSeparata.h"

// The program's helper that lays printed documents out in a process of its own, one after
// another (see KVTImpaginaPdf): a document that would take too long, too much memory or crash
// the layout stops it, never the program.
int main(int argc, char** argv)
{
    return KVTMainImpaginatore(argc, argv);
}
