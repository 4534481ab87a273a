// Starts the program's batch road with the given arguments (as the program
// does for two or more), then prints the Nubra solver's choice lists as that
// road left them, one list a line: "name: code code ...". The exit code is
// the batch run's.
#include "app/startup.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"

#include <cstdio>

namespace {

void printList(const char* name, const QVector<int>& codes)
{
    std::printf("%s:", name);
    for (int code : codes)
        std::printf(" %d", code);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int code = CStartup::run(argc, argv, [] { CStartup::installServices(); });
    printList("convection flux", getConvectionFluxValueList());
    printList("transport model", getTransportModelValueList());
    printList("chemical equilibrium", getChemicalEquillibriumValueList());
    printList("neq scheme", getNeqSchemeValueList());
    std::fflush(stdout);
    return code;
}
