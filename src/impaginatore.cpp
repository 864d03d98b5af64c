#include "u_KVTImpaginatore.h"

// The program's helper that lays a printed document out in a process of its own (see
// KVTImpaginaSeparato): a document that would take too long, too much memory or crash the
// layout stops it, never the program.
int main(int argc, char** argv)
{
    return KVTMainImpaginatore(argc, argv);
}
