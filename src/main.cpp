#include "u_KVTAvvio.h"

int main(int argc, char** argv)
{
    return KVTMain(argc, argv);
}
