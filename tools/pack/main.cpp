// installer-pack: makes installers and reads them back (see PackCommand.h and `installer-pack --help`).
#include "tools/pack/PackCommand.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    Pack::CommandOutput output;
    const int code = Pack::runPackCommand(arguments, output);
    std::fputs(output.out.c_str(), stdout);
    std::fputs(output.err.c_str(), stderr);
    return code;
}
