/*
 * Hands the command-line arguments that follow the program's name to the one global application
 * object and returns its result as the exit code.
 */
#include <string>
#include <vector>

#include "app/application.h"

namespace {

qv::app::CTessikApp the_app;

}  // namespace

int main(int argc, char** argv) { return the_app.Main(std::vector<std::string>(argv + 1, argv + argc)); }
