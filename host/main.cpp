// vhost: runs a host script on a new document and prints one line per step.
#include <exception>
#include <fstream>
#include <iostream>

#include "host/ScriptRunner.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: vhost SCRIPT [STRUCTURE...]\n";
        return 2;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::cerr << "vhost: cannot open script " << argv[1] << '\n';
        return 2;
    }
    try {
        ScriptRunner runner;
        // A structure that cannot be read is reported and makes the exit status 1; the script
        // still runs.
        bool structuresRead = true;
        for (int i = 2; i < argc; ++i) structuresRead = runner.LoadStructure(argv[i], std::cout) && structuresRead;
        const int status = runner.Run(script, std::cout);
        std::cout.flush();
        return status != 0 ? status : structuresRead ? 0 : 1;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "vhost: " << e.what() << '\n';
        return 1;
    }
}
