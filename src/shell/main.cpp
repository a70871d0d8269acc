/*
 * Hands the arguments and GameMain to rtl_main and returns its result as the exit status.
 */
#include "platform/platform.h"
#include "shell/shell.h"

int main(int argc, char** argv) { return rtl_main(argc, argv, GameMain); }
