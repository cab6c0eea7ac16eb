// The program's entry: reads the command line and runs the application in the desktop window or,
// with --headless, under the script host.
#pragma once
#include <string>

int UIApplicationMain(int argc, char** argv, const std::string& delegateClassName);
