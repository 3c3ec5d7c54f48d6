// main() of every test executable; see TestRegistry.h.
#include "support/TestRegistry.h"

int main(int argc, char *argv[])
{
    return brivo::test::runFromCommandLine(argc, argv);
}
