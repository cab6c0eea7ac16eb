// The program's entry point: runs the application with its delegate's class name.
#include "host/UIApplicationMain.h"

int main(int argc, char** argv) { return UIApplicationMain(argc, argv, "KvorraAppDelegate"); }
