// The program: kurvo, and kurvo286 with its processor check.
#include <cstdio>

#include "core/startup.h"

int main(int argc, char** argv)
{
#ifdef KURVO_286
    // The second build may use instructions an 8086 lacks.
    if (ProcessorClass() < 1) {
        std::puts("Dies ist kein AT !  Kurvo286.exe kann nicht verwendet werden");
        return 1;
    }
#endif
    StartProgram(argc, argv);
}
