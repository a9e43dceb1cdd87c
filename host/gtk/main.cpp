/*
 * Passes the command line to `quillora::run` and returns its result as exit status.
 */
#include "gtk/run.hpp"

int main(int argc, char** argv) { return quillora::run(argc, argv); }
