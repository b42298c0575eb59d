// bundlebuilder <source folder> <output folder> [--manifest <platform>] [--no-result]
#include <iostream>
#include <string>

#include "BundleBuilder.h"

int main(int argc, char** argv) {
    bundlebuilder::BuildOptions options;
    // Counts the folder arguments seen so far. A third one sets it to 3, which no later argument
    // can turn back to 2, so the check after the loop rejects the call.
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // As the last argument, --manifest has no value to take and is handled as a folder name,
        // so "a b --manifest" ends in the usage text.
        if (arg == "--manifest" && i + 1 < argc) {
            options.manifestName = argv[++i];
        } else if (arg == "--no-result") {
            options.writeResultJson = false;
        } else if (positional == 0) {
            options.source = arg;
            ++positional;
        } else if (positional == 1) {
            options.output = arg;
            ++positional;
        } else {
            positional = 3;
        }
    }
    if (positional != 2) {
        std::cerr << "usage: bundlebuilder <source folder> <output folder> [--manifest <platform>] [--no-result]\n";
        // Exit code 2 means a bad command line, 1 a build that failed.
        return 2;
    }
    std::string error;
    const auto built = bundlebuilder::Build(options, error);
    if (!built) {
        std::cerr << "bundlebuilder: " << error << "\n";
        return 1;
    }
    std::cout << "bundlebuilder: " << built->size() << " bundles in " << options.output.string() << "\n";
    return 0;
}
