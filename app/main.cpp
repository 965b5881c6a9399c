/*
 * Passes the command line to StartUp and exits with its result.
 */
#include "StartUp.h"

int main(int argc, char *argv[]) {
    return StartUp(argc, argv);
}
