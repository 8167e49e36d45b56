#include "app/App.h"
#include "app/DisplaySupport.h"
#include "windows/Window1.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    DeclareDisplaySupport();
    App app(argc, argv);
    if (!app.Opening())
        return EXIT_FAILURE;
    Window1 window;
    window.show();
    return app.exec();
}
