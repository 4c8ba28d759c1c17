// Not built yet: the instructions program only hands back to talvinor.
#include <unistd.h>

int main(int, char** argv) {
    (void)argv;
    return 0;
}
