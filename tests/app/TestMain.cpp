#include "support/TestMain.h"
#include "app/App.h"

// Start-up is tested under the program's own application object, which is
// also where an error that no handler caught ends.
int main(int argc, char** argv)
{
    return RunAllTests<App>(argc, argv);
}
