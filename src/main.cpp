#include "app/App.h"
#include "app/DisplaySupport.h"
#include "app/StandInMainWindow.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    DeclareDisplaySupport();
    App app(argc, argv);
    if (!app.Opening())
        return EXIT_FAILURE;
    StandInMainWindow window;
    window.show();
    return app.exec();
}
