/*
 * Hands the command line to RunMainProgram and returns its result.
 */
#include "mainwindow/MainProgram.h"

int main(int argc, char** argv) { return RunMainProgram(argc, argv); }
