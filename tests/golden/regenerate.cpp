// Runs every golden key script and writes tests/golden/goldens.txt afresh
// (`make golden`). Refuses to write when a run fails or the command-line and
// in-process runs disagree.
#include <fstream>
#include <iostream>
#include <map>

#include "golden_runs.h"

int main() {
    using namespace caelomap::testing;
    std::map<std::string, GoldenHashes> goldens;
    for (const GoldenScript& script : goldenScripts()) {
        const GoldenRun run = runGoldenScript(script);
        if (run.exitStatus != 0 || run.inProcessExitStatus != 0 || !run.errors.empty() ||
            !run.sameText || !run.screenshotShowsShownPage) {
            std::cerr << "golden script " << script.name << " failed (exit " << run.exitStatus
                      << ", in-process " << run.inProcessExitStatus << "): " << run.errors << '\n';
            return 1;
        }
        goldens[script.name] = run.hashes;
    }
    std::ofstream out(goldenFile(), std::ios::binary | std::ios::trunc);
    out << formatGoldenFile(goldens);
    out.close();
    if (!out) {
        std::cerr << "cannot write " << goldenFile() << '\n';
        return 1;
    }
    std::cout << "wrote " << goldenFile().string() << '\n';
    return 0;
}
