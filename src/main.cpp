/*
 * Hands the program's arguments to TomekeepMain, whose result becomes the exit code.
 */
#include "app/TomekeepMain.h"

int main(int argc, char** argv)
{
    return TomekeepMain(argc, argv);
}
